/*
 * Finds, creates and rewrites certificate layouts, their lines and the default records, using
 * names and line numbers instead of keys. The two import checks pass lookup, insert and update to
 * findOrCreate as small functions, while the start-up path runs from ensureDefaultRecords through
 * DB_CheckDefaults to DB_InsertUrkunde and DB_InsertVerein. The key getters at the end find the
 * default records by the shared name constants, so creation and lookup must go on using the same
 * ones. The organiser's name lives in the global gVeranstalterVerein, which start-up fills before
 * the records are checked.
 */
#include "db/layoutsdefaults.h"

#include "core/lastuser.h"
#include "core/nz.h"
#include "db/checkpeople.h"
#include "db/findorcreate.h"
#include "db/getters.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/errors.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"

namespace {

const QString kDefaultLayout = QStringLiteral("Default Urkunde");
const QString kNoClub = QStringLiteral("ohne Verein");
const QString kDefaultClub = QStringLiteral("Default Verein");

dao::Recordset layoutNamed(const QString &name)
{
    dao::QueryDef def = storedQuery("pS_CheckUrkunde");
    def.setParameter(QStringLiteral("iUK_Name"), name);
    return def.openRecordset();
}

qint32 clubKeyNamed(const QString &name)
{
    dao::QueryDef def = storedQuery("pS_CheckVerein");
    def.setParameter(QStringLiteral("iVE_Name"), name);
    const dao::Recordset rs = def.openRecordset();
    return rs.eof() ? 0 : PRJ_NzLong(rs.field(QStringLiteral("VE_REF")));
}

// The colour as the whole number its decimal text gives.
qint32 colourValue(const QString &text)
{
    bool ok = false;
    // Accepts a decimal number in the signed 32-bit range, blanks around it allowed: " 255 " gives
    // 255, while an empty text, "#FF0000" and "3000000000" leave ok false and raise the error.
    const qint32 value = text.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(err::TypeMismatch, QStringLiteral("DB_CheckUrkundeZeile"),
                       QStringLiteral("Typen unverträglich: \"%1\" ist keine Farbe").arg(text));
    return value;
}

} // namespace

bool DB_CheckUrkunde(const QString &name, const QString &description, const QString &background, qint32 orientation,
                     qint32 shiftX, qint32 shiftY, qint32 &ukRef, LogSink &report)
{
    // Insert and update both take their values from here, so both stored queries must know these
    // six parameters. The update adds the key as a seventh.
    auto withValues = [&](const char *query) {
        dao::QueryDef def = storedQuery(query);
        def.setParameter(QStringLiteral("iUK_Name"), name);
        def.setParameter(QStringLiteral("iUK_Beschreibung"), PRJ_NzStr(description));
        def.setParameter(QStringLiteral("iUK_Hintergrund"), storedText(background));
        def.setParameter(QStringLiteral("iUK_Orientation"), orientation);
        def.setParameter(QStringLiteral("iUK_BlockverschiebungX"), shiftX);
        def.setParameter(QStringLiteral("iUK_BlockverschiebungY"), shiftY);
        return def;
    };
    return findOrCreate({QStringLiteral("Urkunde"), name, "UK_REF", [&] { return layoutNamed(name); },
                         [&] { return withValues("pI_UK_Import"); },
                         [&](const dao::Recordset &, qint32 key) {
                             dao::QueryDef update = withValues("pU_UK_by_UKRef");
                             update.setParameter(QStringLiteral("iUK_REF"), key);
                             return update;
                         },
                         QStringLiteral("-E- Urkunde: %1 kann nicht modifiziert einfügen!").arg(name)},
                        ukRef, report);
}

bool DB_CheckUrkundeZeile(qint32 ukRef, qint32 line, const QString &dbField, const QString &fontName, qint32 bold,
                          qint32 fontSize, const QString &colour, qint32 x, qint32 y, const QString &defaultText,
                          qint32 &ukzRef, LogSink &report)
{
    // Converted before the first query, so a bad colour throws while the database is still
    // untouched.
    const qint32 colourNumber = colourValue(colour);
    auto withValues = [&](const char *query) {
        dao::QueryDef def = storedQuery(query);
        def.setParameter(QStringLiteral("iUK_REF"), ukRef);
        def.setParameter(QStringLiteral("iUKZ_Zeile"), line);
        def.setParameter(QStringLiteral("iUKZ_DBField"), storedText(dbField));
        def.setParameter(QStringLiteral("iUKZ_Fontname"), fontName);
        def.setParameter(QStringLiteral("iUKZ_Fontbold"), bold);
        def.setParameter(QStringLiteral("iUKZ_Fontsize"), fontSize);
        def.setParameter(QStringLiteral("iUKZ_Farbe"), colourNumber);
        def.setParameter(QStringLiteral("iUKZ_XPos"), x);
        def.setParameter(QStringLiteral("iUKZ_YPos"), y);
        def.setParameter(QStringLiteral("iUKZ_DefaultText"), storedText(defaultText));
        return def;
    };
    return findOrCreate({QStringLiteral("Urkundezeile"), QString::number(line), "UKZ_REF",
                         [&] {
                             dao::QueryDef def = storedQuery("pS_CheckUrkundenzeilen");
                             def.setParameter(QStringLiteral("iUK_REF"), ukRef);
                             def.setParameter(QStringLiteral("iUKZ_Zeile"), line);
                             return def.openRecordset();
                         },
                         [&] { return withValues("pI_UKZ_Import"); },
                         [&](const dao::Recordset &, qint32 key) {
                             dao::QueryDef update = withValues("pU_UKZ_by_UKZRef");
                             update.setParameter(QStringLiteral("iUKZ_REF"), key);
                             return update;
                         }},
                        ukzRef, report);
}

bool DB_InsertUrkunde(const QString &name, LogSink &report)
{
    try {
        // An existing layout is left as it stands, so a user's changes to it survive the next
        // start.
        if (!layoutNamed(name).eof())
            return true;
        dao::QueryDef insert = storedQuery("pI_UK_Import");
        insert.setParameter(QStringLiteral("iUK_Name"), kDefaultLayout);
        insert.setParameter(QStringLiteral("iUK_Beschreibung"), QStringLiteral("Hier kommt die Beschreibung hin"));
        insert.setParameter(QStringLiteral("iUK_Hintergrund"), storedText(QString()));
        insert.setParameter(QStringLiteral("iUK_Orientation"), 0);
        insert.setParameter(QStringLiteral("iUK_BlockverschiebungX"), 0);
        insert.setParameter(QStringLiteral("iUK_BlockverschiebungY"), 0);
        // The answer comes from the number of rows written: none means False without an exception,
        // which leaves the message to the caller.
        return insert.execute() > 0;
    } catch (const AppError &e) {
        // Turns the database error into a message and False, which lets DB_CheckDefaults go on
        // with the clubs. Exceptions of other types pass through.
        report.report(Report::failure(e, QStringLiteral("DB_InsertUrkunde")));
        return false;
    }
}

void DB_CheckDefaults(QString &organiser, LogSink &report)
{
    const auto notCreated = [&report](const QString &text) {
        report.report(Report::refusal(text, ui::OkOnly | ui::Critical));
    };
    if (!DB_InsertUrkunde(kDefaultLayout, report))
        notCreated(QStringLiteral("Urkunde (Default Urkunde) konnte nicht angelegt werden!"));
    // A copy, since DB_InsertVerein may change the variable it gets, as it does for a blank
    // organiser, and the constant must keep its text.
    QString noClub = kNoClub;
    if (!DB_InsertVerein(noClub, report))
        notCreated(QStringLiteral("Verein (ohne Verein) konnte nicht angelegt werden!"));
    if (!DB_InsertVerein(organiser, report))
        notCreated(QStringLiteral("Verein (%1) konnte nicht angelegt werden!").arg(organiser));
}

void ensureDefaultRecords(LogSink &report)
{
    gVeranstalterVerein = organiserSetting();
    DB_CheckDefaults(gVeranstalterVerein, report);
}

QString DB_SpaceIfEmpty(QString &value)
{
    if (value.isEmpty())
        value = QStringLiteral(" ");
    return value;
}

qint32 DB_ValLong(const QVariant &value)
{
    if (value.isNull())
        return 0;
    QString text;
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        // 17 significant digits are enough to tell any two doubles apart, so the text loses
        // nothing before it is parsed. A value of 2.5 travels as "2.5" and ends as 2, since halves
        // go to even.
        text = QString::number(value.toDouble(), 'g', 17);
        break;
    default:
        text = value.toString();
    }
    return PRJ_NzLong(text);
}

qint32 defaultLayoutKey(bool create, LogSink &report)
{
    dao::Recordset found = layoutNamed(kDefaultLayout);
    if (found.eof() && create) {
        // A failed creation throws instead of returning 0, so 0 keeps the single meaning that no
        // such layout was found.
        if (!DB_InsertUrkunde(kDefaultLayout, report))
            throw AppError(err::NoCurrentRecord, QStringLiteral("DB"),
                           QStringLiteral("Urkunde (Default Urkunde) konnte nicht angelegt werden!"));
        // Searched again because the insert hands back no key.
        found = layoutNamed(kDefaultLayout);
    }
    return found.eof() ? 0 : PRJ_NzLong(found.field(QStringLiteral("UK_REF")));
}

qint32 noClubKey()
{
    return clubKeyNamed(kNoClub);
}

QString organiserClubName(const QString &organiser)
{
    // The trimmed text serves the test only: a text of blanks gives the default club, but " Club "
    // comes back with its blanks.
    return organiser.trimmed().isEmpty() ? kDefaultClub : organiser;
}

qint32 organiserClubKey(const QString &organiser)
{
    return clubKeyNamed(organiserClubName(organiser));
}
