/*
 * Moves age classes, disciplines and associations between fixed-column text files and the program.
 * Reading decodes the bytes, cuts each data line into fields and hands the rows to a combo or
 * inserts them one by one. Writing turns the rows of a query into padded lines under a comment
 * header, and builds the whole text before the target file is opened. The kind selects file name,
 * columns and query on both ways. The header lines start with ";", so the reader skips them.
 */
#include "eventdata/vordefdateien.h"

#include "core/errordialog.h"
#include "core/nz.h"
#include "core/programfolder.h"
#include "core/textlines.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/errors.h"
#include "platform/base/outsidetext.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"

#include <algorithm>

namespace {

const QString kRule = QStringLiteral("; ") + QString(61, QLatin1Char('-'));

// Columns from to last (1-based, inclusive; last -1 = to the end of the line).
QString columns(const QString &line, int from, int last = -1)
{
    // Columns 45 to 47 become three characters from index 44. A line that ends inside the range
    // gives what is there; one that ends before it gives an empty field.
    const qsizetype start = from - 1;
    if (start >= line.size())
        return QString();
    return trimBlanks(last < 0 ? line.mid(start) : line.mid(start, last - from + 1));
}

// The oldest age a class line may name; beyond it (or below 0) the line is no
// class of runners, and its birth years would leave the range of a number.
constexpr double kOldestAge = 150;

// Fields 3 and 4 of a class row are the two ages. The test is written as a negated range so that a
// value that is not a number would fail it too.
bool agesInRange(const QStringList &classRow)
{
    for (const QString &text : {classRow.value(3), classRow.value(4)}) {
        const double age = readLeadingNumber(text);
        if (!(age >= 0 && age <= kOldestAge))
            return false;
    }
    return true;
}

void loadCombo(widgets::DataCombo &combo, VordefKind kind, const QString &missingMessage, bool &loaded)
{
    // Emptied before reading, so that each failure leaves no old rows behind. A file with nothing
    // but comment lines is no failure: it gives zero rows, passes the age test and counts as
    // loaded.
    combo.removeAll();
    const std::optional<std::vector<QStringList>> rows = readVordefFile(kind);
    if (!rows) {
        ui::MsgBox(missingMessage, ui::OkOnly | ui::Information);
        combo.setEnabled(false);
        loaded = false;
        return;
    }
    // A class file with an impossible age is refused whole; the window says the list could not be loaded.
    if (kind == VordefKind::Klassen && !std::all_of(rows->begin(), rows->end(), agesInRange)) {
        combo.setEnabled(false);
        loaded = false;
        return;
    }
    const ui::BusyCursor busy;
    for (const QStringList &row : *rows)
        combo.addRow(row);
    loaded = true;
}

void saveVordefDatei(VordefKind kind, qint32 eventKey)
{
    const ui::BusyCursor busy;
    const QString path = vordefFilePath(kind);
    // Filled in by textFileBytes while the bytes are made; after the commit it decides whether the
    // success message carries the UTF-8 note.
    files::TextCode code = files::TextCode::Windows1252;
    try {
        // The text is complete before the file is touched, so a failing query or an empty result
        // ends here with the old file as it was.
        const std::optional<QString> text = vordefFileText(kind, eventKey);
        if (!text) {
            // An emptied file would lose the old list for nothing.
            ui::MsgBox(QStringLiteral("Keine Daten für die vordef. Datei gefunden!\rDie bisherige Datei: ") + path +
                           QStringLiteral(" bleibt unverändert."),
                       ui::OkOnly | ui::Information);
            return;
        }
        files::AtomicFile file(path);
        if (!file.open()) {
            ui::MsgBox(QStringLiteral("Kann Vordef. Datei nicht öffnen!"), ui::OkOnly | ui::Information);
            return;
        }
        // The commit runs only after a successful write and is what replaces the old file. A
        // failure of either is raised and reported by the handler below, while a failed open has
        // its own message above.
        if (!file.write(files::textFileBytes(files::toCrLf(*text), &code)) || !file.commit())
            file.raise();
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("SaveVordefDatei"));
        return;
    }
    QString done = QStringLiteral("Daten erfolgreich in Datei: ") + path + QStringLiteral("\rgespeichert!");
    if (code == files::TextCode::Utf8)
        done += QStringLiteral("\r\r") + files::utf8FileNote(path);
    ui::MsgBox(done, ui::OkOnly | ui::Information);
}

} // namespace

QString vordefFileName(VordefKind kind)
{
    // The associations leave the switch by break and take the return after it, so the function
    // ends with a name on that path too.
    switch (kind) {
    case VordefKind::Klassen:
        return QStringLiteral("Klassenliste.txt");
    case VordefKind::Diszipline:
        return QStringLiteral("Diszipline.txt");
    case VordefKind::Landesverbaende:
        break;
    }
    return QStringLiteral("Landesverbaende.txt");
}

QString vordefFilePath(VordefKind kind)
{
    return programFile(vordefFileName(kind));
}

std::vector<QStringList> parseVordefLines(VordefKind kind, const QByteArray &bytes)
{
    std::vector<QStringList> rows;
    // The line views point into this text, so it must outlive the loop.
    const QString text = decodeOutsideText(bytes);
    TextLines<QStringView> lines{QStringView(text)};
    for (QStringView raw; lines.next(raw);) {
        const QString line = trimBlanks(raw.toString());
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // A class row has five fields however short its line is: one of 36 characters gives two
        // empty ages at the end. Code that takes fields 3 and 4 relies on this count.
        if (kind == VordefKind::Klassen)
            rows.push_back({columns(line, 1, 9), columns(line, 10, 34), columns(line, 36, 36).toLower(),
                            columns(line, 40, 42), columns(line, 45, 47)});
        else
            rows.push_back({columns(line, 1, 8), columns(line, 9)});
    }
    return rows;
}

std::optional<std::vector<QStringList>> readVordefFile(VordefKind kind)
{
    QByteArray bytes;
    try {
        // An AppError of any cause becomes nullopt, not only a missing file. A readable but empty
        // file gives an empty list instead, so callers can tell the two apart.
        bytes = files::readWholeFile(vordefFilePath(kind));
    } catch (const AppError &) {
        return std::nullopt;
    }
    return parseVordefLines(kind, bytes);
}

bool LoadVordefKlassen(widgets::DataCombo &combo)
{
    bool loaded = false;
    loadCombo(combo, VordefKind::Klassen, QStringLiteral("Keine vordefinierte Altersklassen-Datei gefunden!"), loaded);
    return loaded;
}

bool LoadVordefDiszipline(widgets::DataCombo &combo)
{
    bool loaded = false;
    loadCombo(combo, VordefKind::Diszipline, QStringLiteral("Keine vordefinierte Disziplin-Datei gefunden!"), loaded);
    return loaded;
}

void DI_LoadVordefDatei(widgets::DataCombo &combo)
{
    LoadVordefDiszipline(combo);
}

int LVA_LoadVordefDatei()
{
    const std::optional<std::vector<QStringList>> rows = readVordefFile(VordefKind::Landesverbaende);
    if (!rows) {
        ui::MsgBox(QStringLiteral("Keine vordefinierte Landesverbände-Datei gefunden!"), ui::OkOnly | ui::Information);
        // The same 0 comes back when the file has no data lines or the database refuses all of
        // them; only the message marks the missing file.
        return 0;
    }
    const ui::BusyCursor busy;
    int inserted = 0;
    for (const QStringList &row : *rows) {
        try {
            // The query is fetched anew for each line and inside the try, so a failure at any
            // point costs this line alone and adds nothing to the count.
            dao::QueryDef insert = storedQuery("pI_LVA_OhneReferenz");
            // A line with a code only is kept: its empty description goes in the form of empty texts.
            insert.setParameter(QStringLiteral("iLVA_Kz"), storedText(row.value(0)));
            insert.setParameter(QStringLiteral("iLVA_Beschreibung"), storedText(row.value(1)));
            inserted += insert.execute(true);
        } catch (const AppError &) {
            // A line the database refuses is left out; the next one is read.
        }
    }
    return inserted;
}

// Ages "30" and "34" in 2024 give 1990 to 1994, and so do "34" and "30". A fraction is cut off.
// The conversion to int relies on the range that agesInRange enforces, as a far larger number
// would not fit.
BirthYears birthYearsOfAges(const QString &ageFrom, const QString &ageTo, int currentYear)
{
    const auto age = [](const QString &text) { return static_cast<int>(readLeadingNumber(text)); };
    const int a = age(ageFrom);
    const int b = age(ageTo);
    return {currentYear - std::max(a, b), currentYear - std::min(a, b)};
}

QString vordefHeader(VordefKind kind)
{
    const QString title = kind == VordefKind::Diszipline
                              ? QStringLiteral("; Vordefinitions-Datei für den Dialog Verwalten Diszipline")
                              : QStringLiteral("; Vordefinitions-Datei für den Dialog Verwalten Altersklassen");
    const QString crlf = QStringLiteral("\r\n");
    return kRule + crlf + title + crlf + QStringLiteral("; In dieser Datei bitte keine TAB-Stops verwenden!") + crlf +
           kRule + crlf;
}

// The sex is used for classes only and is ignored otherwise. A class line ends at column 36,
// before the columns from which the reader takes the ages.
QString vordefLine(VordefKind kind, const QString &code, const QString &description, const QString &sex)
{
    switch (kind) {
    case VordefKind::Klassen:
        return fixedText(code, 10) + fixedText(description, 25) + fixedText(sex, 1);
    case VordefKind::Diszipline:
        return fixedText(code, 8) + fixedText(description, 80);
    case VordefKind::Landesverbaende:
        break;
    }
    return fixedText(code, 8) + fixedText(description, 40);
}

std::optional<QString> vordefFileText(VordefKind kind, qint32 eventKey)
{
    dao::Recordset rs;
    // These two names are the association fields; the branch for the other kinds replaces them.
    // The loop below can then treat all three queries alike.
    const char *code = "LVA_Kz";
    const char *description = "LVA_Beschreibung";
    if (kind == VordefKind::Landesverbaende) {
        rs = storedQuery("pS_LVA_GetAllValues").openRecordset();
    } else {
        const bool classes = kind == VordefKind::Klassen;
        dao::QueryDef q = storedQuery(classes ? "pS_KL_GetBy_VARef" : "pS_DI_GetBy_VARef_2");
        q.setParameter(QStringLiteral("iVA_REF"), eventKey);
        rs = q.openRecordset();
        code = classes ? "KL_Kz" : "DI_Kz";
        description = classes ? "KL_Beschreibung" : "DI_Besch";
    }
    // Tested before the header is added, so a text of comment lines alone never comes out.
    if (rs.eof())
        return std::nullopt;
    QString text = vordefHeader(kind);
    for (; !rs.eof(); rs.moveNext()) {
        // The sex field is asked for only on the class query.
        const QString sex =
            kind == VordefKind::Klassen ? rs.field(QStringLiteral("KL_Geschlecht")).toString() : QString();
        text += vordefLine(kind, rs.field(QString::fromLatin1(code)).toString(),
                           rs.field(QString::fromLatin1(description)).toString(), sex) +
                QStringLiteral("\r\n");
    }
    return text;
}

void KL_SaveVordefDatei(qint32 eventKey)
{
    saveVordefDatei(VordefKind::Klassen, eventKey);
}

void DI_SaveVordefDatei(qint32 eventKey)
{
    saveVordefDatei(VordefKind::Diszipline, eventKey);
}

void LVA_SaveVordefDatei()
{
    // The 0 is a filler: the association query takes no event key.
    saveVordefDatei(VordefKind::Landesverbaende, 0);
}
