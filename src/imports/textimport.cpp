#include "imports/textimport.h"

#include "core/headingline.h"
#include "core/nz.h"
#include "core/textlines.h"
#include "core/textroutines.h"
#include "core/yearfield.h"
#include "db/fieldcheck.h"
#include "db/recordrun.h"
#include "db/workingdatabase.h"
#include "platform/base/outsidetext.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"

#include <QFile>
#include <algorithm>
#include <climits>
#include <utility>
#include <vector>

namespace {

// A box's bound: its trimmed text as a whole number, 0 for anything else.
qint64 wholeBound(const QString &text)
{
    bool whole = false;
    const qint64 value = text.trimmed().toLongLong(&whole);
    return whole ? value : 0;
}

// Leading characters of a box read as a number, as the name rule reads them
// (a text that does not begin with a number is 0).
bool holdsNumberOtherThanZero(const QString &text)
{
    return PRJ_NzLong(text) != 0;
}

ColumnBounds boundsOf(qint64 from, qint64 to)
{
    return {QString::number(from), QString::number(to)};
}

// The surname and first name from the full-name field: split at the first comma
// at or after its from column, within the field.
void splitFullName(const QString &line, const ColumnBounds &fullName, TeilnehmerVereinSatz &record, QStringList &faults)
{
    const qint64 from = wholeBound(fullName.from);
    const qint64 to = wholeBound(fullName.to);
    if (!holdsNumberOtherThanZero(fullName.from) || !holdsNumberOtherThanZero(fullName.to) || from < 1 || to < from) {
        faults << QStringLiteral("Die Spalten des Gesamtnamens fehlen.");
        return;
    }
    const qint64 last = std::min<qint64>(to, line.size());
    qint64 comma = 0;
    for (qint64 column = from; column <= last; ++column) {
        if (line.at(column - 1) == QLatin1Char(',')) {
            comma = column;
            break;
        }
    }
    if (comma == 0) {
        faults << QStringLiteral("Der Gesamtname enthält kein Komma.");
        return;
    }
    record.surname = cutField(line, boundsOf(from, comma - 1));
    record.firstName = cutField(line, boundsOf(comma + 1, to));
}

void addFaults(QStringList &faults, const QString &table, const std::vector<FieldValue> &values)
{
    faults << fieldFaults(table, values);
}

} // namespace

std::optional<QStringList> readTextLines(const QString &path)
{
    QFile file(path);
    if (path.trimmed().isEmpty() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QString text = decodeOutsideText(file.readAll());
    QStringList lines;
    TextLines<QStringView> split(text);
    for (QStringView line; split.next(line);)
        lines << line.toString();
    return lines;
}

QString cutField(const QString &line, const ColumnBounds &bounds)
{
    const qint64 from = wholeBound(bounds.from);
    const qint64 to = wholeBound(bounds.to);
    if (from < 1 || to < from || from > line.size())
        return QString();
    const qint64 last = std::min<qint64>(to, line.size());
    return line.mid(from - 1, last - from + 1).trimmed();
}

QString previewRuler()
{
    QString tens;
    for (int ten = 1; ten <= 10; ++ten)
        tens += QString(9, QLatin1Char(' ')) + QString::number(ten % 10);
    const QString crLf = QStringLiteral("\r\n");
    return tens + crLf + QStringLiteral("1234567890").repeated(10) + crLf + QString(100, QLatin1Char('-')) + crLf;
}

PreviewMarks previewMarks(const QStringList &fromBoxes, const QStringList &toBoxes)
{
    // A column marks when ",<column>," occurs in the boxes' texts joined by
    // commas: every comma-separated piece that is a column's plain decimal text.
    auto columnsOf = [](const QStringList &boxes) {
        QSet<int> columns;
        for (const QString &box : boxes) {
            for (const QString &piece : box.trimmed().split(QLatin1Char(','))) {
                bool number = false;
                const int column = piece.toInt(&number);
                if (number && column >= 1 && QString::number(column) == piece)
                    columns.insert(column);
            }
        }
        return columns;
    };
    return {columnsOf(fromBoxes), columnsOf(toBoxes)};
}

QString markedPreviewLine(QString line, const PreviewMarks &marks)
{
    const qsizetype length = line.size();
    for (qsizetype p = 1; p <= length; ++p) {
        if (line.at(p - 1) == QLatin1Char('\t'))
            line[p - 1] = QLatin1Char(' ');
        if (p > 1 && p <= INT_MAX && marks.from.contains(int(p)))
            line[p - 2] = QLatin1Char('|');
        if (p < length && p <= INT_MAX && marks.to.contains(int(p)))
            line[p] = QLatin1Char('|');
    }
    return line;
}

std::optional<PreviewText> previewFile(const QString &path, const PreviewMarks &marks)
{
    const std::optional<QStringList> lines = readTextLines(path);
    if (!lines)
        return std::nullopt;
    PreviewText preview{previewRuler(), 0};
    for (const QString &raw : *lines) {
        if (preview.lines == kPreviewLines)
            break;
        const QString line = trimBlanks(raw);
        if (line.isEmpty())
            continue;
        preview.text += markedPreviewLine(line, marks) + QStringLiteral("\r\n");
        ++preview.lines;
    }
    return preview;
}

LineCheck participantLine(const QString &line, const ParticipantColumns &columns)
{
    LineCheck check;
    TeilnehmerVereinSatz &r = check.record;
    QStringList &faults = check.faults;

    const bool separateNames =
        holdsNumberOtherThanZero(columns.surname.from) && holdsNumberOtherThanZero(columns.surname.to) &&
        holdsNumberOtherThanZero(columns.firstName.from) && holdsNumberOtherThanZero(columns.firstName.to);
    if (separateNames) {
        r.surname = cutField(line, columns.surname);
        r.firstName = cutField(line, columns.firstName);
    } else {
        splitFullName(line, columns.fullName, r, faults);
    }
    if (r.surname.isEmpty() || r.firstName.isEmpty())
        faults << QStringLiteral("Name oder Vorname fehlt.");
    // The person's fields as the columns cut them; a full name without a comma
    // whole ("Name" over a column of "Meier, Kim").
    const bool unsplit = !separateNames && r.surname.isEmpty() && r.firstName.isEmpty();
    check.heading = isPersonHeading({unsplit ? cutField(line, columns.fullName) : r.surname, r.firstName,
                                     cutField(line, columns.year), cutField(line, columns.sex)});
    // Names from outside; a cut may end in a blank.
    r.surname = outsideName(cutToField(QStringLiteral("Teilnehmer.TN_Vorname"), r.surname, check.cut));
    r.firstName = outsideName(cutToField(QStringLiteral("Teilnehmer.TN_Zuname"), r.firstName, check.cut));

    QString year = cutField(line, columns.year);
    // A birth date gives its year, a two-digit one the century too.
    if (const QString digits = yearDigits(year); !digits.isEmpty())
        year = digits;
    if (year.size() == 2)
        year = columns.century + year;
    if (year.trimmed().isEmpty())
        faults << QStringLiteral("Der Jahrgang fehlt.");
    else
        addFaults(faults, QStringLiteral("Teilnehmer"), {{"TN_Jahrgang", year}});
    r.birthYear = qint32(year.trimmed().toLongLong());

    const QString sex = cutField(line, columns.sex).toUpper();
    const QString chosenSex = sex == QLatin1String("M") || sex == QLatin1String("W") ? sex : columns.defaultSex;
    if (chosenSex == QLatin1String("M") || chosenSex == QLatin1String("W"))
        r.sex = chosenSex.toLower();
    else
        faults << QStringLiteral("Das Geschlecht ist weder M noch W.");

    r.importStartPass = columns.importStartPass;
    if (columns.importStartPass) {
        const QString pass = cutField(line, columns.startPass);
        r.startPass = cutToField(QStringLiteral("Teilnehmer.TN_StartpassNr"),
                                 pass.isEmpty() ? QStringLiteral("0") : pass, check.cut);
    } else {
        r.startPass = QStringLiteral("0");
    }

    const QString club = cutField(line, columns.club);
    r.clubName = outsideName(
        cutToField(QStringLiteral("Verein.VE_Name"), club.isEmpty() ? QStringLiteral("ohne Verein") : club, check.cut));

    // A "-" surname stores no participant: only its club is checked then.
    if (r.surname != QLatin1String("-"))
        addFaults(faults, QStringLiteral("Teilnehmer"),
                  {{"TN_Vorname", r.surname}, {"TN_Zuname", r.firstName}, {"TN_StartpassNr", r.startPass}});
    addFaults(faults, QStringLiteral("Verein"), {{"VE_Name", r.clubName}});
    return check;
}

LineCheck clubLine(const QString &line, const ClubColumns &columns)
{
    LineCheck check;
    TeilnehmerVereinSatz &r = check.record;
    r.clubName = outsideName(cutToField(QStringLiteral("Verein.VE_Name"), cutField(line, columns.name), check.cut));
    QStringList others;
    for (const OptionalColumn *column :
         {&columns.number, &columns.contact, &columns.street, &columns.postcode, &columns.town, &columns.phone}) {
        if (column->used)
            others << cutField(line, column->bounds);
    }
    check.heading = isClubHeading(r.clubName, others);
    if (r.clubName.isEmpty())
        check.faults << QStringLiteral("Der Vereinsname fehlt.");

    if (columns.number.used) {
        const QString number = cutField(line, columns.number.bounds);
        if (!number.isEmpty()) {
            const QString fault = fieldFault(QStringLiteral("Verein.VE_Nummer"), number);
            if (fault.isEmpty())
                r.clubNumber = qint32(number.toLongLong());
            else
                check.faults << fault;
        }
    }
    auto text = [&](const OptionalColumn &column, const char *field) {
        const QString value = column.used ? cutField(line, column.bounds) : QString();
        return cutToField(QStringLiteral("Verein.") + QString::fromUtf8(field),
                          value.isEmpty() ? QStringLiteral("-") : value, check.cut);
    };
    r.contact = text(columns.contact, "VE_Ansprechpartner");
    r.street = text(columns.street, "VE_Straße");
    r.postcode = text(columns.postcode, "VE_Plz");
    r.town = text(columns.town, "VE_Ort");
    r.phone = text(columns.phone, "VE_Tel");
    addFaults(check.faults, QStringLiteral("Verein"),
              {{"VE_Name", r.clubName},
               {"VE_Ansprechpartner", r.contact},
               {"VE_Straße", r.street},
               {"VE_Plz", r.postcode},
               {"VE_Ort", r.town},
               {"VE_Tel", r.phone}});
    return check;
}

std::optional<int> importTextFile(const QString &path, const TextImportRun &run)
{
    const std::optional<QStringList> lines = readTextLines(path);
    if (!lines) {
        ui::services().messageBox(QStringLiteral("Keine Datei gefunden!"), ui::OkOnly | ui::Information, run.title);
        return std::nullopt;
    }
    const ui::BusyCursor busy;
    dao::Database &db = workingDatabase();
    std::optional<RecordRun> batch;
    int stored = 0;  // lines committed
    int inBatch = 0; // lines stored in the open batch
    auto tell = [&run](int count) {
        if (run.counted)
            run.counted(count);
    };
    // A batch whose commit fails is taken back whole: the count goes back to
    // the lines committed before it.
    auto commitBatch = [&] {
        if (!batch)
            return;
        try {
            batch->commit();
        } catch (const AppError &) {
            batch.reset();
            inBatch = 0;
            tell(stored);
            throw;
        }
        batch.reset();
        stored += inBatch;
        inBatch = 0;
    };
    tell(0);
    int number = 0;
    bool first = true;
    for (const QString &raw : *lines) {
        ++number;
        const QString line = trimBlanks(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        const LineCheck checked = run.check(line);
        // Only the first line can be the heading: with columns that miss their
        // fields every line would look like one, and each is asked about.
        if (std::exchange(first, false) && checked.heading) {
            if (run.heading)
                run.heading();
            continue;
        }
        if (!checked.faults.isEmpty()) {
            commitBatch();
            const ui::Answer answer = ui::services().messageBox(QStringLiteral("Fehler in Zeile: \r") + line +
                                                                    QStringLiteral("\rWeitermachen?"),
                                                                ui::YesNo | ui::Information, run.title);
            if (answer != ui::Yes)
                break;
            continue;
        }
        if (!batch)
            batch.emplace(db);
        // A store's messages wait until its line is undone and the batch committed.
        HeldReports held;
        LineStored result = LineStored::Dropped;
        try {
            batch->record([&] {
                result = run.store(checked.record, held);
                return result == LineStored::Stored;
            });
        } catch (const AppError &) {
            // A fault of the file rather than of the line ends the run: the line
            // is undone, the lines stored before it stay when their commit does,
            // and the caller says it once.
            commitBatch();
            tell(stored);
            throw;
        }
        // A refusal is a line of the run's log, not a box: a file of refused
        // lines would otherwise ask once per line.
        if (!held.empty()) {
            LineLog lines;
            RecordLog named(lines, QStringLiteral("Zeile %1").arg(number));
            held.replay(named);
            if (run.refused)
                for (const QString &refusal : lines.lines)
                    run.refused(refusal);
        }
        if (result == LineStored::Stored) {
            if (!checked.cut.isEmpty() && run.cut)
                run.cut(QStringLiteral("Zeile %1: ").arg(number) + checked.cut.join(QLatin1Char(' ')));
            ++inBatch;
            tell(stored + inBatch);
        }
        if (result == LineStored::EndRun)
            break;
    }
    commitBatch();
    return stored;
}

QString abandonedImportText(int stored, const ImportedThings &things)
{
    if (stored == 0)
        return QStringLiteral("Einlesen abgebrochen, es wurde nichts eingelesen.");
    return QStringLiteral("Einlesen abgebrochen, es %1 nur %2 eingelesen.")
        .arg(stored == 1 ? QStringLiteral("wurde") : QStringLiteral("wurden"),
             countedText(stored, things.one, things.many));
}
