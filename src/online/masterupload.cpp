/*
 * Sends three kinds of master data to the portal, one request per record: athletes from the
 * working database, start passes from rows read out of a separate database file, and events from
 * the lines of a text file. Each source is turned into a list of fields whose order is fixed here,
 * and sendPortalRecord encodes the list, sends it and judges the reply. An empty reply ends a run,
 * while a reply that confirms nothing is logged and the run goes on. Athletes and start passes
 * loop until done or until their callback stops them; the event file is opened once and then sent
 * a step per call.
 */
#include "online/masterupload.h"

#include "core/nz.h"
#include "db/entryroutines.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/outsidetext.h"
#include "platform/base/settings.h"
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <memory>

namespace {

// The members with their club's code, in the grid's column order.
const QString kAthletesSelect =
    QStringLiteral("SELECT members.strName, members.strForename, members.intYOB, members.intSex, members.strCode, "
                   "members.strTeam, clubs.strCode FROM clubs, members WHERE clubs.strName = members.strTeam");
// Must match the column count of kAthletesSelect: readAthletesFile fetches the cells by index, 0
// to 6, and uploadStartPasses relies on their order.
constexpr int kAthletesColumns = 7;

// The kind of an event: the first column of 3, 4 and 5 marked "X" or "x".
QString eventKindCode(const QStringList &columns)
{
    // Columns count from 1 here, so column 3 is columns.at(2). The order of the table decides when
    // several are marked: "X" in 3 and 5 gives "4". The list must hold at least five columns,
    // which eventRecord has checked before.
    const std::pair<int, const char *> kinds[] = {{3, "4"}, {4, "9"}, {5, "5"}};
    for (const auto &[column, code] : kinds) {
        const QString &cell = columns.at(column - 1);
        if (cell == QLatin1String("X") || cell == QLatin1String("x"))
            return QString::fromLatin1(code);
    }
    // A line without a mark gets the same code as one marked in column 3.
    return QStringLiteral("4");
}

} // namespace

PortalReply sendPortalRecord(const QString &base, const QString &endpoint, const QStringList &fields,
                             const PortalRecordName &record, const PortalTransport &send, LogSink &log)
{
    const PortalPayload payload = encodePortalRecord(fields);
    // Logged before sending, so the note is there even when no reply comes; the record still goes
    // out with the changed fields.
    for (const int field : payload.changedFields)
        log.addLine(QStringLiteral("-E- %1: Feld %2 geändert!").arg(record.name()).arg(field));
    const QString reply = send(portalAddress(base, endpoint, payload.text));
    // Nothing is logged for an empty reply; the caller learns of it from the result and ends its
    // run.
    if (reply.isEmpty())
        return PortalReply::Empty;
    if (const std::optional<QString> line = portalConfirmation(reply)) {
        log.addLine(*line);
        return PortalReply::Confirmed;
    }
    // Whatever came back (an error page, bytes of no meaning), the record is
    // not known to be there: the log says so rather than pass it as sent.
    log.addLine(QStringLiteral("-E- %1: Das Portal hat %2 nicht bestätigt!").arg(record.name(), record.what));
    return PortalReply::NotConfirmed;
}

namespace {

// Counts a reply into the run; false when the run is to end.
bool countReply(UploadRun &run, PortalReply reply)
{
    // Counts the request whatever came back: a confirmed, an unconfirmed and an empty reply in
    // turn leave sent at 3, confirmed at 1 and noReply true.
    ++run.sent;
    if (reply == PortalReply::Confirmed)
        ++run.confirmed;
    run.noReply = reply == PortalReply::Empty;
    return !run.noReply;
}

} // namespace

// goOn is asked after each record that got a reply, the last one included, so a false there sets
// stopped even with no row left. An empty reply leaves the loop before goOn is asked, so stopped
// and noReply are not both set.
UploadRun uploadAthletes(LogSink &log, const PortalTransport &send, const std::function<bool()> &goOn)
{
    UploadRun run;
    const QString base = portalUploadBase();
    dao::Cursor rows(workingDatabase(), storedQuery("pS_frmPrefsTN"));
    const int surname = rows.fieldIndex(QStringLiteral("TN_Vorname"));
    const int firstName = rows.fieldIndex(QStringLiteral("TN_Zuname"));
    const int sex = rows.fieldIndex(QStringLiteral("TN_Geschlecht"));
    const int year = rows.fieldIndex(QStringLiteral("TN_Jahrgang"));
    const int club = rows.fieldIndex(QStringLiteral("VE_Name"));
    const int startPass = rows.fieldIndex(QStringLiteral("TN_StartpassNr"));
    while (rows.next()) {
        const QStringList fields{portalText(rows.value(surname)), portalText(rows.value(firstName)),
                                 portalText(rows.value(sex)),     portalNumber(rows.value(year)),
                                 portalText(rows.value(club)),    portalText(rows.value(startPass))};
        // The name is built only when a log line needs it. It refers to this row's fields, so the
        // record must not outlive the iteration.
        const PortalRecordName record{QStringLiteral("den Athleten"), [&fields] {
                                          return QStringLiteral("Athlet %1, %2").arg(fields.at(0), fields.at(1));
                                      }};
        if (!countReply(run, sendPortalRecord(base, kAthletesEndpoint, fields, record, send, log)))
            break;
        if (!goOn()) {
            run.stopped = true;
            break;
        }
    }
    return run;
}

QString athletesFilePath()
{
    const QString stored = appSetting(kOnlineSection, kAthletesFileKey).trimmed();
    return stored.isEmpty() ? QDir::temp().filePath(QStringLiteral("system.mdb")) : stored;
}

// An empty result can mean no file, an unreadable file or no matching members; only a fault while
// opening or reading is logged.
std::vector<QStringList> readAthletesFile(const QString &path, LogSink &log)
{
    std::vector<QStringList> rows;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return rows;
    try {
        const std::unique_ptr<dao::Database> file = dao::Database::openPlain(path, dao::Database::Access::ReadOnly);
        // The query joins on the club's name: a member whose team has no club of that name is left
        // out, and one whose team matches two clubs comes twice.
        dao::Cursor members(*file, kAthletesSelect, {});
        while (members.next()) {
            QStringList cells;
            cells.reserve(kAthletesColumns);
            for (int column = 0; column < kAthletesColumns; ++column)
                cells << members.text(column);
            rows.push_back(std::move(cells));
        }
    } catch (const AppError &e) {
        // Rows read before the fault are dropped too, so a file that fails at its 41st member
        // yields none rather than 40.
        rows.clear();
        log.addLine(QStringLiteral("-E- Die Athletendatei %1 kann nicht gelesen werden: %2")
                        .arg(QDir::toNativeSeparators(path), e.description));
    }
    return rows;
}

// afterRow is called for refused rows as well as sent ones, but not after an empty reply, which
// ends the run first.
UploadRun uploadStartPasses(const std::vector<QStringList> &rows, LogSink &log, const PortalTransport &send,
                            const std::function<bool(int pass)> &afterRow)
{
    UploadRun run;
    const QString base = portalUploadBase();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const QStringList &cells = rows[i];
        // The row's position from 0, also sent as the last field. A refused row keeps its number:
        // if row 1 is refused, the next one sent still carries 2.
        const int pass = int(i);
        bool isNumber = false;
        // A row with fewer than four cells yields an empty text here, which is no number, so it is
        // refused like any other unreadable value. Refused rows do not count as sent.
        const int sex = cells.value(3).trimmed().toInt(&isNumber);
        const PortalRecordName record{
            QStringLiteral("den Startpass"), [&cells] {
                return QStringLiteral("Startpass %1, %2").arg(cells.value(0).trimmed(), cells.value(1).trimmed());
            }};
        if (!isNumber) {
            log.addLine(QStringLiteral("-E- %1: Geschlecht '%2' ist keine Zahl, nicht übertragen!")
                            .arg(record.name(), cells.value(3)));
        } else {
            const QStringList fields{cells.value(0), cells.value(1), cells.value(2), PRJ_GeschlechtKz(sex),
                                     cells.value(4), cells.value(5), cells.value(6), QString::number(pass)};
            if (!countReply(run, sendPortalRecord(base, kStartPassEndpoint, fields, record, send, log)))
                break;
        }
        if (!afterRow(pass)) {
            run.stopped = true;
            break;
        }
    }
    return run;
}

// A blank line returns neither fields nor fault, a refused one only a fault, a good one 22 fields.
// Callers tell the cases apart by that.
EventLine eventRecord(const QString &line)
{
    EventLine read;
    const QString trimmed = trimBlanks(line);
    if (trimmed.isEmpty())
        return read;
    QStringList c;
    PRJ_Split(trimmed, c, QStringLiteral("|"));
    // The highest column used is c.at(13), hence 14; columns beyond are ignored.
    if (c.size() < 14) {
        read.fault = QStringLiteral("%1 Spalten statt 14").arg(c.size());
        return read;
    }
    QStringList words;
    PRJ_Split(c.at(7), words, QStringLiteral(" "));
    // Only the first two words are sent: "A B C" gives "A" and "B".
    if (words.size() < 2) {
        read.fault = QStringLiteral("Spalte 8 '%1' hat keine zwei Wörter").arg(c.at(7));
        return read;
    }
    // The order is the portal's field order, not the file's. c.at(3) and c.at(4) go twice, first
    // swapped and later in file order, and c.at(9) is not sent.
    read.fields = QStringList{c.at(0),
                              c.at(1),
                              c.at(2),
                              c.at(5),
                              QStringLiteral("0"),
                              eventKindCode(c),
                              c.at(13),
                              c.at(11),
                              c.at(12),
                              c.at(4),
                              c.at(3),
                              words.at(0),
                              words.at(1),
                              QStringLiteral("m"),
                              QStringLiteral("1900"),
                              c.at(6),
                              c.at(8),
                              c.at(3),
                              c.at(4),
                              c.at(10),
                              QStringLiteral(" "),
                              QString()};
    return read;
}

bool EventFileUpload::open(const QString &path)
{
    // Dropped first, so after a failed open sendNext returns End at once.
    m_lines.reset();
    m_base = portalUploadBase();
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    // A file that breaks off while read is not sent in part.
    if (file.error() != QFileDevice::NoError)
        return false;
    // The lines are handed out as views, so the decoded text is kept in a member for as long as
    // m_lines walks it.
    m_text = decodeOutsideText(bytes);
    m_lines.emplace(m_text);
    return true;
}

// Sends at most one record per call, passing over blank and refused lines on the way. Sent means a
// reply came, confirmed or not.
EventFileUpload::Step EventFileUpload::sendNext(LogSink &log, const PortalTransport &send)
{
    QStringView text;
    while (m_lines && m_lines->next(text)) {
        ++m_lineNumber;
        const EventLine line = eventRecord(text.toString());
        if (!line.fault.isEmpty())
            log.addLine(QStringLiteral("-E- Zeile %1: %2, nicht übertragen!").arg(m_lineNumber).arg(line.fault));
        if (line.fields.isEmpty())
            continue;
        ++m_sent;
        const qint64 number = m_lineNumber;
        const PortalRecordName record{QStringLiteral("die Veranstaltung"),
                                      [number] { return QStringLiteral("Zeile %1").arg(number); }};
        const PortalReply reply = sendPortalRecord(m_base, kEventsEndpoint, line.fields, record, send, log);
        if (reply == PortalReply::Empty) {
            // Ends the reading for good: a further call returns End, and the lines left are not
            // sent unless the file is opened again.
            m_lines.reset();
            return Step::NoReply;
        }
        if (reply == PortalReply::Confirmed)
            ++m_confirmed;
        return Step::Sent;
    }
    m_lines.reset();
    return Step::End;
}
