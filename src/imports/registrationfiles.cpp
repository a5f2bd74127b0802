#include "imports/registrationfiles.h"

#include "core/headingline.h"
#include "core/nz.h"
#include "core/textlines.h"
#include "core/textroutines.h"
#include "core/yearfield.h"
#include "db/fieldcheck.h"
#include "db/registrations.h"
#include "db/workingdatabase.h"
#include "imports/registrationbooking.h"
#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/outsidetext.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"

#include <limits>
#include <vector>

namespace {

const QString kNoClub = QStringLiteral("ohne Verein");
constexpr qint64 kNoYear = 1900; // a birth year that is no number

// One line read: the registration with its two numbers as read, so that a
// number beyond the field's range is named rather than cut; or the file's
// heading.
struct LineRead {
    AnmeldeSatz registration;
    qint64 year = 0;
    qint64 chip = 0;
    bool heading = false;
};

// The file's lines as text, the file decoded whole.
using FileLines = std::function<QStringList(const QByteArray &bytes)>;
// Reads one line into a registration; nothing for a line that holds none (a
// line that is refused says so in log itself).
using LineReader = std::function<std::optional<LineRead>(const QString &line, int number, LogSink &log)>;

// The whole number a field begins with, blanks ignored; beyond 64 bits the
// nearest end, which the range check then names.
qint64 leadingNumber(const QString &text)
{
    try {
        return nzLongWide(text);
    } catch (const AppError &) {
        return readLeadingNumber(text) < 0 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    }
}

// A number as written, or the year of a birth date ("01.02.1980").
qint64 birthYear(const QString &text)
{
    if (isNumericText(text))
        return leadingNumber(text);
    const QString year = yearDigits(text);
    return year.isEmpty() ? kNoYear : leadingNumber(year);
}

// Lower case, "F" (female) as "w", one character.
QString sexCode(const QString &text)
{
    const QString code = text.trimmed();
    if (code == QLatin1String("F") || code == QLatin1String("f"))
        return QStringLiteral("w");
    return code.toLower().left(1);
}

QString clubOrNone(const QString &club)
{
    const QString name = outsideName(club);
    return name.isEmpty() ? kNoClub : name;
}

// "Muster, Anna, 1990 ,w ,LG Nordheide": how the log names a registration.
QString lineText(const LineRead &line)
{
    const AnmeldeSatz &r = line.registration;
    return r.AM_Name.trimmed() + QStringLiteral(", ") + r.AM_Vorname.trimmed() + QStringLiteral(", ") +
           QString::number(line.year) + QStringLiteral(" ,") + r.AM_Geschlecht.trimmed() + QStringLiteral(" ,") +
           r.AM_Verein.trimmed();
}

// Texts longer than their field are cut at its width; the sentences name each
// field cut. Names and the club are outside names before and after the cut.
QStringList cutTexts(AnmeldeSatz &r)
{
    QStringList cut;
    const std::pair<const char *, QString *> texts[] = {
        {"AM_Name", &r.AM_Name},     {"AM_Vorname", &r.AM_Vorname},
        {"AM_Verein", &r.AM_Verein}, {"AM_StartpassNr", &r.AM_StartpassNr},
        {"AM_EMail", &r.AM_EMail},   {"AM_Lauf", &r.AM_Lauf}};
    QString *const names[] = {&r.AM_Name, &r.AM_Vorname, &r.AM_Verein};
    for (QString *name : names)
        *name = outsideName(*name);
    for (const auto &[field, value] : texts)
        *value = cutToField(QStringLiteral("Anmeldung.") + QString::fromLatin1(field), *value, cut);
    // A cut may end in a blank.
    for (QString *name : names)
        *name = outsideName(*name);
    return cut;
}

// What the table would refuse of the line's values.
QStringList lineFaults(const LineRead &line, int currentYear)
{
    const AnmeldeSatz &r = line.registration;
    QStringList faults =
        fieldFaults(QStringLiteral("Anmeldung"), {{"AM_Jahrgang", line.year}, {"AM_Chipnummer", line.chip}});
    if (faults.isEmpty()) {
        const QString year = birthYearFault(line.year, currentYear);
        if (!year.isEmpty())
            faults << year;
    }
    std::vector<FieldValue> texts = {{"AM_Name", r.AM_Name}, {"AM_Vorname", r.AM_Vorname}, {"AM_Verein", r.AM_Verein}};
    // These may stay empty; the store keeps them as blanks.
    const std::pair<const char *, QString> optional[] = {{"AM_Geschlecht", r.AM_Geschlecht},
                                                         {"AM_StartpassNr", r.AM_StartpassNr},
                                                         {"AM_EMail", r.AM_EMail},
                                                         {"AM_Lauf", r.AM_Lauf}};
    for (const auto &[field, value] : optional) {
        if (!value.trimmed().isEmpty())
            texts.push_back({field, value});
    }
    return faults + fieldFaults(QStringLiteral("Anmeldung"), texts);
}

// The reading run both file forms share: every line in one transaction, then
// the booking with the form's start-number rule.
RegistrationReadResult readRegistrations(const QString &path, const RegistrationRun &run, LogSink &log,
                                         const FileLines &fileLines, const LineReader &readLine,
                                         const StartNumberRule &startNumber)
{
    RegistrationReadResult result;
    QByteArray bytes;
    try {
        bytes = files::readWholeFile(path);
    } catch (const AppError &) {
        return result;
    }
    result.opened = true;
    ui::BusyCursor busy;
    const int currentYear = ui::services().now().date().year();
    try {
        dao::Transaction reading(workingDatabase());
        int number = 0;
        for (const QString &fileLine : fileLines(bytes)) {
            ++number;
            std::optional<LineRead> line = readLine(fileLine, number, log);
            if (!line)
                continue;
            if (line->heading) {
                log.addLine(QStringLiteral("-I- Zeile %1: Überschrift übergangen!").arg(number));
                ++result.headings;
                continue;
            }
            line->registration.VA_REF = run.vaRef;
            const QStringList cut = cutTexts(line->registration);
            const QString text = lineText(*line);
            if (!cut.isEmpty())
                log.addLine(QStringLiteral("-I- ") + text + QStringLiteral(" - ") + cut.join(QLatin1Char(' ')));
            const QStringList faults = lineFaults(*line, currentYear);
            if (!faults.isEmpty()) {
                log.addLine(QStringLiteral("-E- ") + text + QStringLiteral(" - ") + faults.join(QLatin1Char(' ')));
                continue;
            }
            qint32 count = 0;
            if (!pI_Anmeldung(line->registration, count)) {
                log.addLine(QStringLiteral("-E- ") + text + QStringLiteral(" - Fehler bzw. Anmeldung schon da!"));
                continue;
            }
            log.addLine(QStringLiteral("-I- ") + text + QStringLiteral(" - Anmeldung erfasst!"));
            ++result.stored;
            if (run.counted)
                run.counted(result.stored);
        }
        reading.commit();
    } catch (const AppError &e) {
        // The file is one transaction: what the lines above called stored is not.
        if (run.counted)
            run.counted(0);
        log.addLine(QStringLiteral("-E- Einlesen abgebrochen, es wurde keine Anmeldung gespeichert: ") + e.description);
        throw;
    }
    if (run.book) {
        result.booking = BookAnmeldungen(run.vaRef, startNumber, log);
        if (!result.bookingFailed())
            log.addLine(registrationCountsLine(*result.booking));
    }
    return result;
}

// Decoded whole before the columns are counted: a mark before a pasted second
// file would shift them, and so would a letter read from two bytes.
QStringList fixedWidthLines(const QByteArray &bytes)
{
    const QString text = decodeOutsideText(bytes);
    QStringList lines;
    TextLines<QStringView> split(text);
    for (QStringView line; split.next(line);)
        lines << line.toString();
    return lines;
}

std::optional<LineRead> fixedWidthLine(const QString &text, int, LogSink &)
{
    const QString line = trimBlanks(text);
    if (line.isEmpty())
        return std::nullopt;
    // Columns counted from 1, after the outer blanks; beyond the line's end empty.
    auto columns = [&](int first, int width) { return line.mid(first - 1, width); };
    LineRead read;
    AnmeldeSatz &r = read.registration;
    const QStringList fields = {columns(1, 40),   columns(41, 40),  columns(81, 4),   columns(85, 1),  columns(86, 40),
                                columns(126, 15), columns(141, 15), columns(156, 40), columns(196, 80)};
    read.heading = isPersonHeading({fields[0], fields[1], fields[2], fields[3]});
    r.AM_Name = fields[0];
    r.AM_Vorname = fields[1];
    read.year = birthYear(fields[2]);
    r.AM_Geschlecht = sexCode(fields[3]);
    r.AM_Verein = clubOrNone(fields[4]);
    r.AM_StartpassNr = fields[5];
    read.chip = leadingNumber(fields[6]);
    r.AM_Lauf = fields[7];
    r.AM_EMail = fields[8];
    r.AM_Jahrgang = qint32(read.year);
    r.AM_Chipnummer = qint32(read.chip);
    return read;
}

// Quotes dropped and escapes made bytes first: an escaped byte counts in the
// file's code as a written one does.
QStringList csvLines(const QByteArray &bytes)
{
    QList<QByteArray> unescaped;
    TextLines<QByteArrayView> split(bytes);
    for (QByteArrayView line; split.next(line);) {
        QByteArray plain = line.toByteArray();
        plain.replace('"', QByteArrayView());
        unescaped << urlDecodedBytes(plain);
    }
    return decodeOutsideLines(unescaped);
}

std::optional<LineRead> csvLine(const QString &text, int number, const CsvColumns &c, LogSink &log)
{
    const QStringList fields = text.split(QLatin1Char(';'));
    if (fields.size() < 2)
        return std::nullopt;
    // The person's four columns tell a heading, also on a line too short for
    // the others; the club and race columns hold names of clubs and races.
    if (isPersonHeading({fields.value(c.name), fields.value(c.firstName), fields.value(c.year), fields.value(c.sex)})) {
        LineRead heading;
        heading.heading = true;
        return heading;
    }
    for (int column : {c.name, c.firstName, c.year, c.sex, c.club, c.race}) {
        if (column >= fields.size()) {
            log.addLine(QStringLiteral("-E- Zeile %1: Spalte %2 fehlt!").arg(number).arg(column));
            return std::nullopt;
        }
    }
    LineRead read;
    AnmeldeSatz &r = read.registration;
    r.AM_Name = fields[c.name];
    r.AM_Vorname = fields[c.firstName];
    read.year = birthYear(fields[c.year]);
    r.AM_Geschlecht = sexCode(fields[c.sex]);
    r.AM_Verein = clubOrNone(fields[c.club]);
    r.AM_Lauf = c.race > 0 ? fields[c.race] : QString();
    r.AM_Jahrgang = qint32(read.year);
    return read;
}

} // namespace

std::optional<CsvColumns> csvColumns(const std::array<QString, 6> &boxes, QString &message)
{
    std::array<int, 6> numbers{};
    for (size_t i = 0; i < boxes.size(); ++i) {
        const QString text = boxes[i].trimmed();
        bool whole = !text.isEmpty();
        for (const QChar ch : text)
            whole = whole && ch.isDigit() && ch.unicode() < 128;
        if (whole)
            numbers[i] = text.toInt(&whole);
        const bool raceLeftOut = i == 5 && text.isEmpty();
        if (!whole && !raceLeftOut) {
            message = QStringLiteral("CSV Felder: \"%1\" braucht die Nummer einer Spalte (eine ganze Zahl ab 0)!")
                          .arg(kCsvColumnCaptions[i]);
            return std::nullopt;
        }
    }
    return CsvColumns{numbers[0], numbers[1], numbers[2], numbers[3], numbers[4], numbers[5]};
}

std::optional<RegistrationReadClosing> registrationReadClosing(const RegistrationReadResult &result)
{
    if (result.bookingFailed())
        return std::nullopt;
    RegistrationReadClosing closing{QString::number(result.stored) + QStringLiteral(" Anmeldungen eingelesen!"),
                                    ui::OkOnly | ui::Information};
    if (result.headings > 0)
        closing.box += QLatin1Char('\r') + headingsPassedOverText(result.headings);
    if (result.booking) {
        closing.box += QStringLiteral("\r\r") + registrationCountsBoxText(*result.booking);
        if (result.booking->refusedAny())
            closing.style = ui::OkOnly | ui::Exclamation;
    }
    return closing;
}

RegistrationReadResult ReadAnmeldedatei(const QString &path, const RegistrationRun &run, LogSink &log)
{
    return readRegistrations(path, run, log, fixedWidthLines, fixedWidthLine, fixedWidthStartNumber);
}

RegistrationReadResult ReadCSVDatei(const QString &path, const CsvColumns &columns, const RegistrationRun &run,
                                    LogSink &log)
{
    return readRegistrations(
        path, run, log, csvLines,
        [&columns](const QString &line, int number, LogSink &lineLog) {
            return csvLine(line, number, columns, lineLog);
        },
        csvStartNumber);
}
