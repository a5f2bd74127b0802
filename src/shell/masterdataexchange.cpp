/*
 * Moves participants or clubs between the database and a compressed file of fixed-width records.
 * Export turns each query row into a StammdatenSatz, writes its bytes to a temporary stream and
 * compresses that to the target; records with characters outside Windows-1252 are logged and left
 * out. Import reverses the path: decompress, check the reserved integers, then book record by
 * record, club before participant, inside one transaction. Both directions share the file names
 * and the record layout, so toBytes, fromBytes and the reserved offsets must change together.
 * Outcomes are told in log lines, the last of which sums up the run.
 */
#include "shell/masterdataexchange.h"

#include "core/nz.h"
#include "core/textroutines.h"
#include "db/checkpeople.h"
#include "db/fieldcheck.h"
#include "db/fieldlabels.h"
#include "db/findorcreate.h"
#include "db/getters.h"
#include "db/recordrun.h"
#include "db/workingdatabase.h"
#include "gui/formlook.h"
#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/codec1252.h"
#include "platform/base/compression.h"
#include "platform/base/lenienttime.h"
#include "platform/base/ui.h"
#include "platform/base/userfolders.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

// The fields of the stream in their order; the widths are the column sizes.
enum Width : int {
    // One width can serve several fields: Name also covers streets, towns, the contact and the web
    // address, and Tel the fax number. Changing a value shifts every later field and makes
    // existing files unreadable.
    Name = 80,
    Sex = 1,
    Plz = 10,
    Tel = 25,
    StartPass = 25,
    Info = 255,
    Associations = 30,
    EMail = 40,
};

// Appends fields to a byte array it does not own; the array must outlive the writer.
class RecordWriter {
public:
    explicit RecordWriter(QByteArray &bytes) : m_bytes(bytes) {}
    void integer(qint32 value)
    {
        // The byte order is fixed as little-endian, so the file does not depend on the machine
        // that wrote it.
        char raw[4];
        qToLittleEndian(value, raw);
        m_bytes.append(raw, 4);
    }
    void text(const QString &value, int width)
    {
        // Longer text is cut to the width, shorter text filled with blanks: a postcode 1010
        // becomes those four bytes and six blanks. Windows-1252 has one byte per character, so the
        // cut cannot split one, and after it the number of blanks cannot be negative.
        QByteArray field = files::toWindows1252(value).left(width);
        field.append(QByteArray(width - field.size(), ' '));
        m_bytes.append(field);
    }

private:
    QByteArray &m_bytes;
};

// Walks over one record with a running position. It does not know where the data ends, so the
// caller must supply a complete record, and the reads must follow the order of the writes.
class RecordReader {
public:
    explicit RecordReader(const char *data) : m_data(data) {}
    qint32 integer()
    {
        const qint32 value = qFromLittleEndian<qint32>(m_data + m_pos);
        m_pos += 4;
        return value;
    }
    // A field is blank-padded to its width; names and every other text are
    // trimmed by the one rule of names from outside.
    QString text(int width)
    {
        // The whole width is decoded before trimming, so the position moves by the full width
        // however short the text is.
        const QString value = outsideName(files::fromWindows1252(m_data + m_pos, width));
        m_pos += width;
        return value;
    }

private:
    const char *m_data;
    int m_pos = 0;
};

const QString kImportTitle = QStringLiteral("Stammdaten importieren");

// An empty folder would name a file in whatever folder the program runs in.
bool folderGiven(const QString &folder, const QString &title)
{
    // Blanks alone count as empty too. The message is shown here, so callers just return.
    if (!folder.trimmed().isEmpty())
        return true;
    ui::MsgBox(QStringLiteral("Bitte ein Verzeichnis auswählen!"), ui::OkOnly | ui::Information, title);
    return false;
}

QString exportFailureLine(ExchangeKind kind)
{
    return kind == ExchangeKind::Teilnehmer ? QStringLiteral("-E- Fehler beim Export der Teilnehmer !!! Fehler: ")
                                            : QStringLiteral("-E- Fehler beim Export der Verein !!! Fehler: ");
}

QString exportSuccessLine(ExchangeKind kind)
{
    return kind == ExchangeKind::Teilnehmer ? QStringLiteral("-I- Export der Teilnehmer erfolgreich!")
                                            : QStringLiteral("-I- Export der Vereine erfolgreich!");
}

// The closing line of an export that left records out.
QString exportIncompleteLine(ExchangeKind kind, int read, qsizetype written)
{
    // With 5 records read and 4 written, the line reports 1 as not exported.
    return QStringLiteral("-E- Export der %1 unvollständig! Datensätze: %2 gelesen, %3 exportiert, %4 nicht "
                          "exportiert.")
        .arg(kind == ExchangeKind::Teilnehmer ? QStringLiteral("Teilnehmer") : QStringLiteral("Vereine"))
        .arg(read)
        .arg(written)
        .arg(read - written);
}

bool replaceConfirmed(ExchangeKind kind, const QString &target)
{
    const QString subject = kind == ExchangeKind::Teilnehmer ? QStringLiteral("Teilnehmer") : QStringLiteral("Vereine");
    const QString text = QStringLiteral("Es gibt schon ein Export File für die %1!\rSoll das File überschrieben "
                                        "werden?\r\rErstellungsdatum: %2")
                             .arg(subject, PRJ_GetFileDate(target).toString(kGermanDateTimeForm));
    // Only an explicit yes allows overwriting; any other answer counts as a refusal.
    return ui::MsgBox(text, ui::YesNo | ui::Critical) == ui::Yes;
}

// Builds the exchange record from the current row without moving the recordset. The club fields
// are filled for both kinds, so a participant carries its club along and the import can find or
// create it.
StammdatenSatz recordOfRow(ExchangeKind kind, const dao::Recordset &rs)
{
    StammdatenSatz r;
    if (kind == ExchangeKind::Teilnehmer) {
        r.TN_Vorname = PRJ_NzStr(rs.field(QStringLiteral("TN_Vorname")));
        r.TN_Zuname = PRJ_NzStr(rs.field(QStringLiteral("TN_Zuname")));
        r.TN_Geschlecht = PRJ_NzStr(rs.field(QStringLiteral("TN_Geschlecht")));
        r.TN_Jahrgang = PRJ_NzLong(rs.field(QStringLiteral("TN_Jahrgang")));
        r.TN_Straße = PRJ_NzStr(rs.field(QStringLiteral("TN_Straße")));
        r.TN_Plz = PRJ_NzStr(rs.field(QStringLiteral("TN_Plz")));
        r.TN_Ort = PRJ_NzStr(rs.field(QStringLiteral("TN_Ort")));
        r.TN_Tel = PRJ_NzStr(rs.field(QStringLiteral("TN_Tel")));
        // Read as a number but carried as text, since the record gives it a text field of 25
        // bytes.
        r.TN_StartpassNr = QString::number(PRJ_NzLong(rs.field(QStringLiteral("TN_StartpassNr"))));
        r.TN_Zusatzinfo = PRJ_NzStr(rs.field(QStringLiteral("TN_Zusatzinfo")));
    } else {
        // The club query is not asked for participant fields; they get the marker values by which
        // isClubOnly recognises the record later.
        r.setClubOnly();
    }
    r.VE_Nummer = PRJ_NzLong(rs.field(QStringLiteral("VE_Nummer")));
    r.VE_Name = PRJ_NzStr(rs.field(QStringLiteral("VE_Name")));
    r.VE_Landesverbände = PRJ_NzStr(rs.field(QStringLiteral("VE_Landesverbände")));
    r.VE_Ansprechpartner = PRJ_NzStr(rs.field(QStringLiteral("VE_Ansprechpartner")));
    r.VE_Straße = PRJ_NzStr(rs.field(QStringLiteral("VE_Straße")));
    r.VE_Plz = PRJ_NzStr(rs.field(QStringLiteral("VE_Plz")));
    r.VE_Ort = PRJ_NzStr(rs.field(QStringLiteral("VE_Ort")));
    r.VE_Tel = PRJ_NzStr(rs.field(QStringLiteral("VE_Tel")));
    r.VE_Fax = PRJ_NzStr(rs.field(QStringLiteral("VE_Fax")));
    r.VE_EMail = PRJ_NzStr(rs.field(QStringLiteral("VE_EMail")));
    r.VE_Http = PRJ_NzStr(rs.field(QStringLiteral("VE_Http")));
    return r;
}

// The record in the user's words for its log line: its number in the file and
// the participant with the club, or the club of a club-only record.
QString recordName(const StammdatenSatz &r, qsizetype number)
{
    // A control character in a name is shown, not written into the log.
    const auto shown = [](const QString &text) {
        // Works on a copy, so the record keeps its text. A tab between A and B shows as A?B, and a
        // name of nothing but blanks as the placeholder.
        QString visible = text;
        for (QChar &c : visible) {
            if (c.category() == QChar::Other_Control)
                c = QLatin1Char('?');
        }
        return visible.trimmed().isEmpty() ? QStringLiteral("(ohne Namen)") : visible.trimmed();
    };
    const QString record = QStringLiteral("Datensatz %1, ").arg(number);
    if (r.isClubOnly())
        return record + QStringLiteral("Verein ") + shown(r.VE_Name);
    // Empty parts are dropped before joining, so a participant with a single name gets no stray
    // comma.
    QStringList name;
    for (const QString &part : {r.TN_Vorname, r.TN_Zuname}) {
        if (!part.trimmed().isEmpty())
            name << part;
    }
    return record + QStringLiteral("Teilnehmer ") + shown(name.join(QStringLiteral(", "))) +
           QStringLiteral(", Verein ") + shown(r.VE_Name);
}

// Why the exchange file cannot hold the record, whose fields are one byte a
// character of Windows-1252: the characters it lacks and their fields; empty
// when every text fits.
QString unheldText(const StammdatenSatz &r)
{
    // Holds pointers into the record instead of copies; they are valid because the record outlives
    // this call.
    struct Text {
        const char *field;
        const QString *value;
    };
    std::vector<Text> texts;
    // A club-only record has just dashes and a zero in these fields, which always fit. The
    // integers are missing from the lists because they are not stored as text.
    if (!r.isClubOnly())
        texts = {{"Teilnehmer.TN_Vorname", &r.TN_Vorname},
                 {"Teilnehmer.TN_Zuname", &r.TN_Zuname},
                 {"Teilnehmer.TN_Geschlecht", &r.TN_Geschlecht},
                 {"Teilnehmer.TN_Straße", &r.TN_Straße},
                 {"Teilnehmer.TN_Plz", &r.TN_Plz},
                 {"Teilnehmer.TN_Ort", &r.TN_Ort},
                 {"Teilnehmer.TN_Tel", &r.TN_Tel},
                 {"Teilnehmer.TN_StartpassNr", &r.TN_StartpassNr},
                 {"Teilnehmer.TN_Zusatzinfo", &r.TN_Zusatzinfo}};
    texts.insert(texts.end(), {{"Verein.VE_Name", &r.VE_Name},
                               {"Verein.VE_Landesverbände", &r.VE_Landesverbände},
                               {"Verein.VE_Ansprechpartner", &r.VE_Ansprechpartner},
                               {"Verein.VE_Straße", &r.VE_Straße},
                               {"Verein.VE_Plz", &r.VE_Plz},
                               {"Verein.VE_Ort", &r.VE_Ort},
                               {"Verein.VE_Tel", &r.VE_Tel},
                               {"Verein.VE_Fax", &r.VE_Fax},
                               {"Verein.VE_EMail", &r.VE_EMail},
                               {"Verein.VE_Http", &r.VE_Http}});
    QStringList characters;
    QStringList fields;
    for (const Text &text : texts) {
        // Only texts that do not fit are searched character by character below, so an ordinary
        // record costs one check per field.
        if (files::fitsWindows1252(*text.value))
            continue;
        const QString field = QString::fromUtf8(text.field);
        QString label = fieldLabel(field);
        // The club's fields apart from the participant's of the same label.
        if (field.startsWith(QLatin1String("Verein.")) && !label.startsWith(QLatin1String("Verein")))
            label.prepend(QStringLiteral("Verein "));
        fields << label;
        const QString &value = *text.value;
        // Advances by whole characters, not by UTF-16 units. A lone half of a pair is taken as a
        // character of length 1, so the loop always moves on.
        for (qsizetype i = 0; i < value.size();) {
            // A character beyond the plane is two halves, named as one.
            const qsizetype length =
                value.at(i).isHighSurrogate() && i + 1 < value.size() && value.at(i + 1).isLowSurrogate() ? 2 : 1;
            const QString character = value.mid(i, length);
            const QString named = QLatin1Char('"') + character + QLatin1Char('"');
            // Each character is named once, even when it occurs in several fields. For Łukasz Żak
            // the list holds "Ł" and "Ż", while the letters that fit are passed over.
            if (!files::fitsWindows1252(character) && !characters.contains(named))
                characters << named;
            i += length;
        }
    }
    if (fields.isEmpty())
        return QString();
    return QStringLiteral("nicht exportiert, die Exportdatei kann %1 nicht aufnehmen (%2).")
        .arg(characters.join(QStringLiteral(", ")), fields.join(QStringLiteral(", ")));
}

// Every fault of the record's fields, one sentence each; empty when it may be booked.
QStringList recordFaults(const StammdatenSatz &r, int currentYear)
{
    // Collects the faults instead of stopping at the first, so one refusal tells the user
    // everything that needs correcting in the record.
    QStringList faults;
    if (!r.isClubOnly()) {
        // A possible birth year lies within its column's range.
        const QString year = birthYearFault(r.TN_Jahrgang, currentYear);
        if (!year.isEmpty())
            faults << year;
        // The birth year is missing from this list because birthYearFault has judged it already.
        // For club-only records the whole block is skipped, as their dashes are markers and not
        // data.
        faults += fieldFaults(QStringLiteral("Teilnehmer"), {{"TN_Vorname", r.TN_Vorname},
                                                             {"TN_Zuname", r.TN_Zuname},
                                                             {"TN_Geschlecht", r.TN_Geschlecht},
                                                             {"TN_Straße", r.TN_Straße},
                                                             {"TN_Plz", r.TN_Plz},
                                                             {"TN_Ort", r.TN_Ort},
                                                             {"TN_Tel", r.TN_Tel},
                                                             {"TN_StartpassNr", r.TN_StartpassNr},
                                                             {"TN_Zusatzinfo", r.TN_Zusatzinfo}});
    }
    // Checked for both kinds, since each record books or finds a club.
    faults += fieldFaults(QStringLiteral("Verein"), {{"VE_Nummer", r.VE_Nummer},
                                                     {"VE_Name", r.VE_Name},
                                                     {"VE_Landesverbände", r.VE_Landesverbände},
                                                     {"VE_Ansprechpartner", r.VE_Ansprechpartner},
                                                     {"VE_Straße", r.VE_Straße},
                                                     {"VE_Plz", r.VE_Plz},
                                                     {"VE_Ort", r.VE_Ort},
                                                     {"VE_Tel", r.VE_Tel},
                                                     {"VE_Fax", r.VE_Fax},
                                                     {"VE_EMail", r.VE_EMail},
                                                     {"VE_Http", r.VE_Http}});
    return faults;
}

// The club of the record, found by name or inserted; false when it could not be
// booked (reported to log).
bool CheckVerein(const StammdatenSatz &r, qint32 &veRef, LogSink &log)
{
    return reportingFailures(QStringLiteral("CheckVerein"), log, [&] {
        // On success veRef holds the reference of the club, which CheckTeilnehmer then needs.
        return findOrCreateClub({.name = storedText(r.VE_Name),
                                 .number = r.VE_Nummer,
                                 .associations = storedText(r.VE_Landesverbände),
                                 .contact = storedText(r.VE_Ansprechpartner),
                                 .street = storedText(r.VE_Straße),
                                 .postcode = storedText(r.VE_Plz),
                                 .town = storedText(r.VE_Ort),
                                 .phone = storedText(r.VE_Tel),
                                 .fax = storedText(r.VE_Fax),
                                 .email = storedText(r.VE_EMail),
                                 .web = storedText(r.VE_Http)},
                                veRef, log);
    });
}

// The participant of the record in the club, found or inserted; a club-only
// record has none.
bool CheckTeilnehmer(const StammdatenSatz &r, qint32 veRef, LogSink &log)
{
    // Having no participant counts as success, otherwise bookRecord would take the club back
    // again.
    if (r.isClubOnly())
        return true;
    return reportingFailures(QStringLiteral("CheckTeilnehmer"), log, [&] {
        // Required as an output by the call, but not used afterwards.
        qint32 tnRef = 0;
        // TN_Vorname goes in as the surname and TN_Zuname as the first name, and the joined name
        // has them in that same order. Keep this pairing when touching the fields.
        return findOrCreateParticipant({.surname = storedText(r.TN_Vorname),
                                        .firstName = storedText(r.TN_Zuname),
                                        .year = r.TN_Jahrgang,
                                        .sex = storedText(r.TN_Geschlecht),
                                        .veRef = veRef,
                                        .street = storedText(r.TN_Straße),
                                        .postcode = storedText(r.TN_Plz),
                                        .town = storedText(r.TN_Ort),
                                        .phone = storedText(r.TN_Tel),
                                        .startPass = storedText(r.TN_StartpassNr),
                                        .info = storedText(r.TN_Zusatzinfo),
                                        .name = r.TN_Vorname + QLatin1Char(',') + r.TN_Zuname},
                                       {}, tnRef, log);
    });
}

// Books one record in a savepoint of its own: checked field by field first, then
// its club and participant; a refusal is one line in log and leaves nothing of
// the record behind. True when booked.
bool bookRecord(RecordRun &run, const StammdatenSatz &r, qsizetype number, int currentYear, LogSink &log)
{
    // Everything reported for this record goes through this wrapper, so that the messages can be
    // matched to the record by its number and names.
    RecordLog named(log, recordName(r, number));
    const QStringList faults = recordFaults(r, currentYear);
    // The field check comes before any access to the database, so a faulty record does not even
    // look up its club.
    if (!faults.isEmpty()) {
        named.report(Report::refusal(faults.join(QLatin1Char(' ')), ui::OkOnly));
        return false;
    }
    // A participant refused takes the record's club back too.
    return run.record([&] {
        qint32 veRef = 0;
        // The order matters: the participant is booked with the veRef that CheckVerein fills in,
        // and the short circuit skips the participant when the club failed.
        return CheckVerein(r, veRef, named) && CheckTeilnehmer(r, veRef, named);
    });
}

// Our writer leaves the reserved integers 0 in every record: a stream whose
// records hold anything else there is not ours.
bool reservedIntegersClear(const QByteArray &stream, qsizetype records)
{
    // Byte offsets of the three zeros that toBytes writes. The third follows from the widths: 8
    // for the first two integers, 160 for the names, 1 for the sex, 4 for the year, 80 + 10 + 80
    // for the address, 25 + 25 for phone and start pass and 255 for the information make 648.
    static constexpr int kReserved[] = {0, 4, 648};
    // Looks at complete records only. A stream shorter than one record passes, as there is nothing
    // to compare; the import deals with the leftover bytes itself.
    for (qsizetype i = 0; i < records; ++i) {
        const char *record = stream.constData() + i * StammdatenSatz::Size;
        for (int offset : kReserved) {
            if (qFromLittleEndian<qint32>(record + offset) != 0)
                return false;
        }
    }
    return true;
}

} // namespace

// Writes the fields one after another without separators, so their order and widths are the file
// format. They add up to 1186 bytes: 648 up to the third reserved integer and 538 from there to
// the end. Text beyond a width is cut, and characters outside Windows-1252 should have been ruled
// out before with unheldText.
QByteArray StammdatenSatz::toBytes() const
{
    QByteArray bytes;
    bytes.reserve(Size);
    RecordWriter w(bytes);
    w.integer(0);
    w.integer(0);
    w.text(TN_Vorname, Name);
    w.text(TN_Zuname, Name);
    w.text(TN_Geschlecht, Sex);
    w.integer(TN_Jahrgang);
    w.text(TN_Straße, Name);
    w.text(TN_Plz, Plz);
    w.text(TN_Ort, Name);
    w.text(TN_Tel, Tel);
    w.text(TN_StartpassNr, StartPass);
    w.text(TN_Zusatzinfo, Info);
    w.integer(0);
    w.integer(VE_Nummer);
    w.text(VE_Name, Name);
    w.text(VE_Landesverbände, Associations);
    w.text(VE_Ansprechpartner, Name);
    w.text(VE_Straße, Name);
    w.text(VE_Plz, Plz);
    w.text(VE_Ort, Name);
    w.text(VE_Tel, Tel);
    w.text(VE_Fax, Tel);
    w.text(VE_EMail, EMail);
    w.text(VE_Http, Name);
    return bytes;
}

// Mirrors toBytes field by field; data must point to a full record. The reserved integers are read
// only to step over them, since reservedIntegersClear has to judge them for the whole stream
// beforehand.
StammdatenSatz StammdatenSatz::fromBytes(const char *data)
{
    StammdatenSatz r;
    RecordReader in(data);
    in.integer();
    in.integer();
    r.TN_Vorname = in.text(Name);
    r.TN_Zuname = in.text(Name);
    r.TN_Geschlecht = in.text(Sex);
    r.TN_Jahrgang = in.integer();
    r.TN_Straße = in.text(Name);
    r.TN_Plz = in.text(Plz);
    r.TN_Ort = in.text(Name);
    r.TN_Tel = in.text(Tel);
    r.TN_StartpassNr = in.text(StartPass);
    r.TN_Zusatzinfo = in.text(Info);
    in.integer();
    r.VE_Nummer = in.integer();
    r.VE_Name = in.text(Name);
    r.VE_Landesverbände = in.text(Associations);
    r.VE_Ansprechpartner = in.text(Name);
    r.VE_Straße = in.text(Name);
    r.VE_Plz = in.text(Plz);
    r.VE_Ort = in.text(Name);
    r.VE_Tel = in.text(Tel);
    r.VE_Fax = in.text(Tel);
    r.VE_EMail = in.text(EMail);
    r.VE_Http = in.text(Name);
    return r;
}

// Leaves the club fields alone, so it can be called before or after they are filled.
void StammdatenSatz::setClubOnly()
{
    const QString dash = QStringLiteral("-");
    TN_Vorname = TN_Zuname = TN_Geschlecht = TN_Straße = TN_Plz = TN_Ort = TN_Tel = TN_Zusatzinfo = dash;
    TN_Jahrgang = 0;
    TN_StartpassNr = QStringLiteral("0");
}

// Looks at TN_Vorname alone. The marker survives the file because reading trims the padding: a
// dash and 79 blanks come back as a dash.
bool StammdatenSatz::isClubOnly() const
{
    return TN_Vorname == QLatin1String("-");
}

QString exchangeFileName(ExchangeKind kind)
{
    return kind == ExchangeKind::Teilnehmer ? QStringLiteral("Teilnehmer.exp") : QStringLiteral("Vereine.exp");
}

// Both export and import build their path here, so a file written to a folder is found there
// again. The path is only put together, not checked for existence.
QString exchangeFilePath(const QString &folder, ExchangeKind kind)
{
    return QDir(folder).filePath(exchangeFileName(kind));
}

QString defaultExchangeFolder()
{
    return documentsFolder();
}

// An empty result means that nothing was attempted: no folder was given or the user kept the
// existing file. Otherwise the lines about single records come first and the closing line last.
QStringList exportMasterData(ExchangeKind kind, const QString &folder, const std::function<void(int)> &counter,
                             const StreamCompressor &compress)
{
    if (!folderGiven(folder, QStringLiteral("Stammdaten exportieren")))
        return {};
    const QString target = exchangeFilePath(folder, kind);
    if (QFileInfo::exists(target) && !replaceConfirmed(kind, target))
        return {};

    QStringList log;
    QString failure;
    int count = 0;
    qsizetype written = 0;
    try {
        dao::Recordset rs =
            storedQuery(kind == ExchangeKind::Teilnehmer ? "pS_Stammdaten" : "pS_VE_GetAllValues").openRecordset();
        // Taken before the loop because the countdown and the final comparison with the written
        // records both need the total.
        count = rs.recordCount();
        if (count > 0) {
            // The stream lives in a folder of its own that goes with this export,
            // whatever its outcome.
            QTemporaryDir streamFolder;
            if (!streamFolder.isValid())
                throw AppError{err::PathFileAccess, QStringLiteral("Stammdaten exportieren"),
                               QStringLiteral("Der temporäre Ordner kann nicht angelegt werden.")};
            const QString stream = streamFolder.filePath(
                kind == ExchangeKind::Teilnehmer ? QStringLiteral("Teilnehmer.tmp") : QStringLiteral("Vereine.tmp"));
            files::AtomicFile out(stream);
            if (!out.open())
                out.raise();
            // The position counts rows left out as well, so the number in a log line is the place
            // in the query. If row 2 of 5 does not fit, it is named as record 2, and 4 records are
            // written.
            for (int position = 0; !rs.eof(); rs.moveNext(), ++position) {
                const StammdatenSatz record = recordOfRow(kind, rs);
                // A record the file cannot hold is left out and named: written
                // with "?" it would come back as another name, beside the right one.
                const QString unheld = unheldText(record);
                if (!unheld.isEmpty()) {
                    log << QStringLiteral("-E- ") + recordName(record, position + 1) + QStringLiteral(": ") + unheld;
                } else {
                    if (!out.write(record.toBytes()))
                        out.raise();
                    ++written;
                }
                // Counts down the records still to do, this one included: three rows report 3, 2
                // and 1.
                if (counter)
                    counter(count - position);
            }
            // The compression opens the stream by its path, so the file has to be complete and
            // closed off first.
            if (!out.commit())
                out.raise();
            // An empty compress falls back to the regular compression; a caller can pass its own.
            // Both report success as 0.
            const qint32 result = compress ? compress(stream, target) : PRJ_CompressFile(stream, target);
            // A compression failure is not thrown but noted, and gives two lines: this one and the
            // closing line with the reason.
            if (result != 0) {
                log << QStringLiteral("-E- Fehler bei der Dateikomprimierung!");
                failure = files::compressionResultText(result);
            }
        }
    } catch (const AppError &e) {
        failure = e.description;
    }
    // The count ends on what the file holds, not on the last record's place.
    if (counter)
        counter(failure.isEmpty() ? int(written) : 0);
    // A failure outranks left-out records: their lines are already in the log, but the closing
    // line then tells the failure and not the counts.
    if (!failure.isEmpty())
        log << exportFailureLine(kind) + failure;
    else if (written < count)
        log << exportIncompleteLine(kind, count, written);
    else
        log << exportSuccessLine(kind);
    return log;
}

// False means that the import never started, for want of a folder or file, and the user has been
// told in a message box. True means that it ran and the log holds the outcome, which may well be a
// failure.
bool importMasterData(ExchangeKind kind, const QString &folder, const std::function<void(int)> &counter, LogSink &log)
{
    if (!folderGiven(folder, kImportTitle))
        return false;
    const QString fileName = exchangeFileName(kind);
    const QString path = exchangeFilePath(folder, kind);
    if (!QFileInfo(path).isFile()) {
        ui::MsgBox(QStringLiteral("Kein File %1 gefunden!").arg(fileName), ui::Critical, kImportTitle);
        return false;
    }

    const ui::BusyCursor busy;
    if (counter)
        counter(0);
    QString failure;
    qsizetype read = 0;
    qsizetype booked = 0;
    qsizetype refused = 0;
    try {
        // The inner block ends the temporary folder as soon as its content is in memory, so no
        // decompressed copy remains on disk during the booking.
        QByteArray stream;
        {
            QTemporaryDir streamFolder;
            if (!streamFolder.isValid())
                throw AppError{err::PathFileAccess, kImportTitle,
                               QStringLiteral("Der temporäre Ordner kann nicht angelegt werden.")};
            const QString streamPath = streamFolder.filePath(QStringLiteral("Stammdaten.tmp"));
            const qint32 result = PRJ_DecompressFile(path, streamPath);
            if (result != 0)
                throw AppError{err::InvalidFileFormat, kImportTitle,
                               QStringLiteral("Die Datei ist keine Stammdaten-Datei oder beschädigt. ") +
                                   files::compressionResultText(result)};
            stream = files::readWholeFile(streamPath);
        }
        // With 1186 bytes a record, a stream of 2400 bytes gives 2 records and a rest of 28 bytes.
        const qsizetype records = stream.size() / StammdatenSatz::Size;
        const qsizetype rest = stream.size() % StammdatenSatz::Size;
        // Must come before the booking: fixed-width fields would otherwise turn any foreign bytes
        // into records that look like data.
        if (!reservedIntegersClear(stream, records))
            throw AppError{
                err::InvalidFileFormat, kImportTitle,
                QStringLiteral("Die Datei enthält keine Stammdaten-Datensätze. Es wurde nichts übernommen.")};

        // One transaction: the import is booked whole or, when the run ends
        // on the way (a fault of the file rather than of a record), not at all.
        const int currentYear = ui::services().now().date().year();
        RecordRun booking(workingDatabase(), dao::Lock::Write);
        // Counted apart from booked, because until the commit these records can still be lost. If
        // the run breaks off, booked stays 0 and the closing line does not claim records that were
        // rolled back.
        qsizetype bookedHere = 0;
        for (qsizetype i = 0; i < records; ++i) {
            const StammdatenSatz r = StammdatenSatz::fromBytes(stream.constData() + i * StammdatenSatz::Size);
            ++read;
            // A refused record does not end the run; its reason is in the log and the loop goes on
            // with the next.
            if (bookRecord(booking, r, read, currentYear, log))
                ++bookedHere;
            else
                ++refused;
            if (counter)
                counter(int(read));
        }
        booking.commit();
        // Reached only when the commit has not thrown, so the number is now final.
        booked = bookedHere;
        // The complete records are already booked at this point. The incomplete end only makes the
        // closing line an error, with the counts showing what was taken over.
        if (rest != 0)
            failure = QStringLiteral("Unvollständiger Datensatz am Ende der Datei (%1 Bytes) wurde nicht übernommen.")
                          .arg(rest);
    } catch (const AppError &e) {
        failure = e.description;
    }
    const QString counts =
        QStringLiteral("Datensätze: %1 gelesen, %2 gebucht, %3 abgewiesen.").arg(read).arg(booked).arg(refused);
    // The failure text and the counts go in with one multi-argument call, which replaces all
    // placeholders in a single pass; a percent sign with a digit inside an error text is thus left
    // as it is.
    if (!failure.isEmpty())
        log.addLine(
            QStringLiteral("-E- Fehler beim Import der Datei %1 !!! Fehler: %2 %3").arg(fileName, failure, counts));
    else if (refused > 0)
        log.addLine(QStringLiteral("-E- Import der Datei %1 mit abgewiesenen Datensätzen! %2").arg(fileName, counts));
    else
        log.addLine(QStringLiteral("-I- Import der Datei %1 erfolgreich! %2").arg(fileName, counts));
    return true;
}
