// One text through every reader of the imports, in every form a file from
// outside comes in: each stored or shown text must be the one written.
#include "imports/frmImportFile.h"
#include "imports/registrationfiles.h"
#include "imports/timebooking.h"
#include "registrationtesting.h"
#include "support/outsideforms.h"
#include "support/realnames.h"

#include <QSet>
#include <functional>
#include <gtest/gtest.h>

namespace {

const CsvColumns kCsvColumns{0, 1, 2, 3, 4, 5};

// Four people whose fields carry every trap pair; each half of them holds a
// plain umlaut before a letter too, so that neither half is UTF-8 when
// written in Windows-1252. The second line holds nothing but ASCII and trap
// pairs, UTF-8 byte for byte in Windows-1252.
const FixedWidthFields kPeople[] = {
    {kSharpSNoBreak, QStringLiteral("Ömer"), QStringLiteral("1990"), QStringLiteral("m"),
     QStringLiteral("TSV Öhringen\u00A0"), QStringLiteral("P-1"), QStringLiteral("11"), kUmlautOMicro,
     QStringLiteral("oemer@example.de")},
    {QStringLiteral("Strauß\u00A0"), QStringLiteral("Jan"), QStringLiteral("1985"), QStringLiteral("m"), kSharpSDash,
     QStringLiteral("P-2"), QStringLiteral("12"), kSharpSLowQuote, QStringLiteral("jan@example.de")},
    {kSharpSLowQuote, QStringLiteral("Anna"), QStringLiteral("1991"), QStringLiteral("w"), kUmlautAQuote,
     QStringLiteral("P-3"), QStringLiteral("13"), kUmlautUDegree, QStringLiteral("anna@example.de")},
    {QStringLiteral("Müller"), QStringLiteral("Eva"), QStringLiteral("1988"), QStringLiteral("w"), kSharpSQuote,
     QStringLiteral("P-4"), QStringLiteral("14"), kSharpSDash, QStringLiteral("eva@example.de")},
};

// What a reader stores of a field: the white space at its ends goes.
QString stored(const QString &text)
{
    return text.trimmed();
}

// The text-import columns of the participant lines below.
ParticipantColumns textImportColumns()
{
    ParticipantColumns c;
    c.surname = {QStringLiteral("1"), QStringLiteral("20")};
    c.firstName = {QStringLiteral("21"), QStringLiteral("40")};
    c.year = {QStringLiteral("41"), QStringLiteral("44")};
    c.sex = {QStringLiteral("46"), QStringLiteral("46")};
    c.club = {QStringLiteral("48"), QStringLiteral("77")};
    c.century = QStringLiteral("19");
    return c;
}

QString textImportLine(const FixedWidthFields &p)
{
    return p.name.leftJustified(20) + p.firstName.leftJustified(20) + p.year.leftJustified(5) + p.sex.leftJustified(2) +
           p.club;
}

class OutsideReading : public ::testing::Test {
protected:
    QStringList readRegistrations(const QByteArray &bytes, bool csv, int people = 4)
    {
        const QString path = folder.file(csv ? QStringLiteral("anmeldung.csv") : QStringLiteral("anmeldung.txt"));
        writePlain(path, bytes);
        RegistrationRun run;
        run.vaRef = 1;
        LineLog log;
        const RegistrationReadResult result =
            csv ? ReadCSVDatei(path, kCsvColumns, run, log) : ReadAnmeldedatei(path, run, log);
        EXPECT_EQ(result.stored, people) << log.lines.join(u'\n').toStdString();
        return waiting(file.db());
    }

    ScriptedUiGuard ui;
    TempFolder folder; // before the race day, whose settings it would replace
    RaceDayFixture file;
};

} // namespace

TEST_F(OutsideReading, EveryImportReaderReadsEveryFormAsWritten)
{
    QStringList csvLines;
    QStringList fixedLines;
    QStringList textImportLines;
    QStringList registrations;
    QStringList participants;
    for (const FixedWidthFields &p : kPeople) {
        csvLines << QStringList{p.name, p.firstName, p.year, p.sex, p.club, p.race}.join(u';');
        fixedLines << fixedWidthLine(p);
        textImportLines << textImportLine(p);
        registrations << QStringList{QStringLiteral("1"), stored(p.name), p.firstName, p.year, p.sex,
                                     stored(p.club),      p.pass,         p.chip,      p.race, p.email}
                             .join(u'|');
        participants << QStringList{stored(p.name), p.firstName, p.year, p.sex, stored(p.club)}.join(u'|');
    }
    QStringList csvRegistrations;
    for (const FixedWidthFields &p : kPeople)
        csvRegistrations << QStringList{QStringLiteral("1"), stored(p.name), p.firstName,         p.year, p.sex,
                                        stored(p.club),      QString(),      QStringLiteral("0"), p.race, QString()}
                                .join(u'|');
    // A time field that is no number is shown in its line's fault as written.
    QStringList timeLines{QStringLiteral("Ömer;101")};
    QStringList timeFaults{QStringLiteral("-E- Zeile 1: Zeit 'Ömer' ist keine ganze Zahl!")};
    for (const QString &trap : kTrapTexts) {
        timeLines << trap + QStringLiteral(";101");
        timeFaults << QStringLiteral("-E- Zeile %1: Zeit '%2' ist keine ganze Zahl!").arg(timeLines.size()).arg(trap);
    }

    const struct {
        const char *name;
        QStringList lines;
        std::function<QStringList(const QByteArray &bytes)> read;
        QStringList readAs;
    } readers[] = {
        {"registration CSV", csvLines, [&](const QByteArray &bytes) { return readRegistrations(bytes, true); },
         csvRegistrations},
        {"fixed-width registration file", fixedLines,
         [&](const QByteArray &bytes) { return readRegistrations(bytes, false); }, registrations},
        {"text import", textImportLines,
         [&](const QByteArray &bytes) {
             const QString path = folder.file(QStringLiteral("import.txt"));
             writePlain(path, bytes);
             frmImportFile window;
             EXPECT_EQ(window.importParticipantFile(path, textImportColumns()), std::optional<int>(4));
             return rows(file.db(), QStringLiteral("SELECT TN_Vorname, TN_Zuname, TN_Jahrgang, TN_Geschlecht, VE_Name "
                                                   "FROM Teilnehmer JOIN Verein USING (VE_REF) WHERE TN_REF > 7 "
                                                   "ORDER BY TN_REF"));
         },
         participants},
        {"time file", timeLines,
         [&](const QByteArray &bytes) {
             const QString path = folder.file(QStringLiteral("zeiten.txt"));
             writePlain(path, bytes);
             LineLog log;
             importTimeFile(path, TimingTarget{1, 0}, log);
             return log.lines.filter(QStringLiteral("Zeile"));
         },
         timeFaults},
    };
    for (const auto &reader : readers) {
        for (const OutsideForm &form : outsideForms(reader.lines)) {
            SCOPED_TRACE(std::string(reader.name) + ", " + form.name);
            dao::Transaction scope(file.db()); // every reading starts from the race day
            EXPECT_EQ(reader.read(form.bytes), reader.readAs);
        }
    }
}

// A Windows-1252 file whose only bytes beyond ASCII are "ß" before a no-break
// space and before a dash is UTF-8 byte for byte; a Windows-1252 file pasted
// without a mark behind a UTF-8 one is not. Each reader stores exactly the
// people written, every field in its column.
TEST_F(OutsideReading, WindowsFilesThatAreUtf8ByteForByteAndFilesPastedWithoutAMarkReadAsWritten)
{
    const FixedWidthFields strauss{QStringLiteral("Strauß\u00A0"), QStringLiteral("Jan"),
                                   QStringLiteral("1985"),         QStringLiteral("m"),
                                   QStringLiteral("TuS Groß–Gerau"), QStringLiteral("P-2"),
                                   QStringLiteral("12"),           QStringLiteral("10 km"),
                                   QStringLiteral("jan@example.de")};
    const FixedWidthFields gross{QStringLiteral("Groß\u00A0"),       QStringLiteral("Kim"),
                                 QStringLiteral("1990"),             QStringLiteral("w"),
                                 QStringLiteral("TSV Öhringen\u00A0"), QStringLiteral("P-1"),
                                 QStringLiteral("11"),               QStringLiteral("5 km"),
                                 QStringLiteral("kim@example.de")};
    const FixedWidthFields mueller{QStringLiteral("Müller"), QStringLiteral("Eva"), QStringLiteral("1988"),
                                   QStringLiteral("w"),      QStringLiteral("TuS Süd"), QStringLiteral("P-4"),
                                   QStringLiteral("14"),     QStringLiteral("10 km"), QStringLiteral("eva@example.de")};
    const auto csv = [](const FixedWidthFields &p) {
        return QStringList{p.name, p.firstName, p.year, p.sex, p.club, p.race}.join(u';');
    };
    const auto stored = [](const FixedWidthFields &p) {
        return QStringList{QStringLiteral("1"), p.name.trimmed(), p.firstName, p.year, p.sex, p.club.trimmed(),
                           p.pass,              p.chip,           p.race,      p.email}
            .join(u'|');
    };
    const auto storedFromCsv = [](const FixedWidthFields &p) {
        return QStringList{QStringLiteral("1"), p.name.trimmed(), p.firstName,         p.year, p.sex,
                           p.club.trimmed(),    QString(),        QStringLiteral("0"), p.race, QString()}
            .join(u'|');
    };
    const auto pasted = [](const QString &utf8Line, const QString &windowsLine) {
        return kUtf8Mark + (utf8Line + QStringLiteral("\r\n")).toUtf8() +
               files::toWindows1252(windowsLine + QStringLiteral("\r\n"));
    };
    const struct {
        const char *name;
        bool csv;
        QByteArray bytes;
        QStringList readAs;
    } cases[] = {
        {"fixed width, one Windows-1252 line", false, files::toWindows1252(fixedWidthLine(strauss)),
         {stored(strauss)}},
        {"CSV, one Windows-1252 line", true, files::toWindows1252(csv(strauss)), {storedFromCsv(strauss)}},
        {"fixed width, Windows-1252 pasted behind UTF-8 with a mark", false,
         pasted(fixedWidthLine(gross), fixedWidthLine(mueller)), {stored(gross), stored(mueller)}},
        {"CSV, Windows-1252 pasted behind UTF-8 with a mark", true, pasted(csv(gross), csv(mueller)),
         {storedFromCsv(gross), storedFromCsv(mueller)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        dao::Transaction scope(file.db()); // every reading starts from the race day
        EXPECT_EQ(readRegistrations(c.bytes, c.csv, int(c.readAs.size())), c.readAs);
    }
}

// Real names and clubs of every tried language in a file pasted together from
// exports of both codes, each line behind one of the other code: every reader
// stores each as written, each fixed column in its place.
TEST_F(OutsideReading, RealNamesReadAsWrittenBehindALineOfTheOtherCode)
{
    // Each text in its own field, the others plain; a club of the line's own
    // and a year and sex that change from line to line keep any two lines from
    // being one person.
    const auto person = [](const RealText &t, int number) {
        const auto in = [&t](RealText::Field field, const QString &plain) { return t.field == field ? t.text : plain; };
        return FixedWidthFields{in(RealText::Field::Surname, QStringLiteral("Roth")),
                                in(RealText::Field::FirstName, QStringLiteral("Anna")),
                                QString::number(1930 + number % 75),
                                number / 75 % 2 == 0 ? QStringLiteral("w") : QStringLiteral("m"),
                                in(RealText::Field::Club, QStringLiteral("TV %1").arg(number)),
                                QStringLiteral("P-%1").arg(number),
                                QString::number(number + 1),
                                QStringLiteral("10 km"),
                                QStringLiteral("lauf%1@example.de").arg(number)};
    };
    const auto storedPerson = [](const FixedWidthFields &f) {
        return QStringList{f.name, f.firstName, f.year, f.sex, f.club}.join(u'|');
    };
    const auto registrationsOf = [](dao::Database &db, bool everyColumn) {
        return rows(db, everyColumn ? QStringLiteral("SELECT TRIM(AM_Name), TRIM(AM_Vorname), AM_Jahrgang, "
                                                     "TRIM(AM_Geschlecht), TRIM(AM_Verein), TRIM(AM_StartpassNr), "
                                                     "AM_Chipnummer, TRIM(AM_Lauf), TRIM(AM_EMail) FROM Anmeldung "
                                                     "ORDER BY AM_REF")
                                    : QStringLiteral("SELECT TRIM(AM_Name), TRIM(AM_Vorname), AM_Jahrgang, "
                                                     "TRIM(AM_Geschlecht), TRIM(AM_Verein) FROM Anmeldung "
                                                     "ORDER BY AM_REF"));
    };
    const auto runRegistrations = [&](const QByteArray &bytes, bool csv) {
        const QString path = folder.file(csv ? QStringLiteral("anmeldung.csv") : QStringLiteral("anmeldung.txt"));
        writePlain(path, bytes);
        RegistrationRun run;
        run.vaRef = 1;
        LineLog log;
        csv ? ReadCSVDatei(path, kCsvColumns, run, log) : ReadAnmeldedatei(path, run, log);
        return log.lines.filter(QStringLiteral("-E-"));
    };
    // The boxes a text import shows from now on: a line with faults asks
    // "Fehler in Zeile: …".
    const auto messagesFromNow = [&] {
        const std::size_t before = ui->messages().size();
        return [&, before] {
            const std::vector<QString> shown = ui->messages();
            return QStringList(shown.begin() + qsizetype(before), shown.end());
        };
    };
    ClubColumns clubColumns;
    clubColumns.name = {QStringLiteral("1"), QStringLiteral("30")};
    clubColumns.contact = {{QStringLiteral("31"), QStringLiteral("70")}, true};
    clubColumns.town = {{QStringLiteral("71"), QStringLiteral("100")}, true};

    const struct {
        const char *name;
        std::function<QString(const FixedWidthFields &)> line;
        // Reads the file; the faults it logged.
        std::function<QStringList(const QByteArray &bytes)> read;
        // What was stored, and what each line should have stored (nothing
        // when it adds nothing to what the lines before stored).
        std::function<QStringList()> stored;
        std::function<QStringList(const FixedWidthFields &)> storedOf;
    } readers[] = {
        {"registration CSV",
         [](const FixedWidthFields &f) {
             return QStringList{f.name, f.firstName, f.year, f.sex, f.club, f.race}.join(u';');
         },
         [&](const QByteArray &bytes) { return runRegistrations(bytes, true); },
         [&] { return registrationsOf(file.db(), false); },
         [&](const FixedWidthFields &f) { return QStringList{storedPerson(f)}; }},
        {"fixed-width registration file", [](const FixedWidthFields &f) { return fixedWidthLine(f); },
         [&](const QByteArray &bytes) { return runRegistrations(bytes, false); },
         [&] { return registrationsOf(file.db(), true); },
         [&](const FixedWidthFields &f) {
             return QStringList{storedPerson(f) + u'|' + QStringList{f.pass, f.chip, f.race, f.email}.join(u'|')};
         }},
        {"text import of participants", [](const FixedWidthFields &f) { return textImportLine(f); },
         [&](const QByteArray &bytes) {
             const QString path = folder.file(QStringLiteral("import.txt"));
             writePlain(path, bytes);
             const auto shown = messagesFromNow();
             frmImportFile window;
             window.importParticipantFile(path, textImportColumns());
             return shown();
         },
         [&] {
             return rows(file.db(), QStringLiteral("SELECT TN_Vorname, TN_Zuname, TN_Jahrgang, TN_Geschlecht, VE_Name "
                                                   "FROM Teilnehmer JOIN Verein USING (VE_REF) WHERE TN_REF > 7 "
                                                   "ORDER BY TN_REF"));
         },
         [&](const FixedWidthFields &f) { return QStringList{storedPerson(f)}; }},
        {"text import of clubs",
         [](const FixedWidthFields &f) {
             return f.club.leftJustified(30) + (f.name + u' ' + f.firstName).leftJustified(40) + f.firstName;
         },
         [&](const QByteArray &bytes) {
             const QString path = folder.file(QStringLiteral("vereine.txt"));
             writePlain(path, bytes);
             const auto shown = messagesFromNow();
             frmImportFile window;
             window.importClubFile(path, clubColumns);
             return shown();
         },
         [&] {
             return rows(file.db(), QStringLiteral("SELECT VE_Name, TRIM(VE_Ansprechpartner), TRIM(VE_Ort) FROM "
                                                   "Verein WHERE VE_REF > 3 ORDER BY VE_REF"));
         },
         [&, clubs = QSet<QString>()](const FixedWidthFields &f) mutable {
             // A club already stored is found, not changed.
             if (clubs.contains(f.club))
                 return QStringList();
             clubs.insert(f.club);
             return QStringList{QStringList{f.club, f.name + u' ' + f.firstName, f.firstName}.join(u'|')};
         }},
    };
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.name);
        const std::vector<PastedLine> lines =
            pastedTexts([&](const RealText &t, int number) { return reader.line(person(t, number)); });
        dao::Transaction scope(file.db()); // every reading starts from the race day
        EXPECT_EQ(reader.read(pastedBytes(lines)), QStringList());
        const QStringList stored = reader.stored();
        qsizetype row = 0;
        for (const PastedLine &line : lines) {
            SCOPED_TRACE(line.trace());
            for (const QString &expected : reader.storedOf(person(line.real, line.number)))
                EXPECT_EQ(stored.value(row++), expected);
        }
        EXPECT_EQ(stored.size(), row);
    }
}
