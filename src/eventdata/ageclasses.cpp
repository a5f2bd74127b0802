/*
 * Reads age classes with their race and discipline as rows of display texts, and stores or deletes
 * a class and its discipline through stored queries. Both readers pass their records through a row
 * set and ageClassCells, so a row reloaded alone gets the same formatting as the full list. In a
 * save, NormalizeMask comes first, then SaveAltersklasse, whose klRef result is the class key that
 * SaveDisziplin needs. Both saves try an update and insert only when it changed no row.
 */
#include "eventdata/ageclasses.h"

#include "core/nz.h"
#include "core/printsettings.h"
#include "core/timetext.h"
#include "db/findorcreate.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/rounding.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/widgets/RowSet.h"

#include <algorithm>
#include <cmath>

// An entry's position is its klcol index, so this order and the constants in the header must
// change together; ageClassCells finds the fee by position 9. KL_REF occurs in Altersklasse and
// Disziplin, LA_REF in Lauf and Altersklasse, hence the table names in front.
const AgeClassColumn kAgeClassColumns[kAgeClassColumnCount] = {
    {"KL-REF", "Altersklasse.KL_REF"}, {"LA-REF", "Lauf.LA_REF"}, {"Lauf", "LA_Name"},
    {"Sort", "KL_SortIndex"},          {"AK kurz", "KL_Kz"},      {"AK lang", "KL_Beschreibung"},
    {"m/w", "KL_Geschlecht"},          {"JG (von)", "KL_JGvon"},  {"JG (bis)", "KL_JGbis"},
    {"Startgeld (", "KL_Startgeld"},   {"DI_Ref", "DI_REF"},      {"Kurz", "DI_Kz"},
    {"Disziplin", "DI_Besch"},         {"SoWe", "KL_SonderKz"},   {"Meister Zeit", "KL_MeisterZeit"},
};

QString feeCaption()
{
    return QStringLiteral("Startgeld (") + currencySetting() + QLatin1Char(')');
}

QString feeText(const QVariant &fee)
{
    if (fee.isNull() || !fee.isValid())
        return QString();
    // Rounding to whole cents comes before the split, so that a carry reaches the whole part:
    // 12.999 becomes 1300 cents and shows as "13,00 ". The sign is taken from the rounded value
    // too, so -0.001 shows no minus.
    const double cents = roundHalfEven(fee.toDouble() * 100.0);
    const bool negative = cents < 0;
    const qint64 whole = static_cast<qint64>(std::fabs(cents)) / 100;
    const qint64 fraction = static_cast<qint64>(std::fabs(cents)) % 100;
    QString text = negative ? QStringLiteral("-") : QString();
    // A zero whole part is left out but the minus stays: -0.5 gives "-,50 ". The fraction is
    // padded to two digits, so 12.05 does not turn into "12,5 ".
    if (whole != 0)
        text += QString::number(whole);
    return text + QLatin1Char(',') + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0')) + QLatin1Char(' ');
}

namespace {

// The cells of each row, as the grid shows them.
std::vector<QStringList> ageClassCells(const widgets::RowSet &rows)
{
    std::vector<QStringList> result;
    result.reserve(static_cast<size_t>(rows.rowCount()));
    for (int r = 0; r < rows.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < kAgeClassColumnCount; ++c) {
            const QVariant v = rows.value(r, QString::fromLatin1(kAgeClassColumns[c].field));
            cells << (c == klcol::Fee ? feeText(v) : valueText(v));
        }
        result.push_back(cells);
    }
    return result;
}

} // namespace

std::vector<QStringList> ageClassGridRows(qint32 vaRef, qint32 laRef, const QString &sortField)
{
    dao::QueryDef q = storedQuery("pS_frmPrefsKl");
    q.setParameter(QStringLiteral("iVA_REF"), vaRef);
    q.setParameter(QStringLiteral("iLA_Ref"), laRef);
    // The rows go through a read-only row set, whose sort is the program's one order of values.
    widgets::RowSet rows;
    rows.setRows(q.openRecordset(), q.sql());
    if (!sortField.isEmpty())
        rows.sort(sortField);
    return ageClassCells(rows);
}

std::optional<QStringList> storedAgeClassRow(qint32 klRef, qint32 diRef)
{
    // The grid's own join, the discipline only where it is still the class's.
    const QString sql = QStringLiteral("SELECT Altersklasse.*, Lauf.*, Disziplin.* FROM Lauf "
                                       "INNER JOIN Altersklasse ON Lauf.LA_REF = Altersklasse.LA_REF "
                                       "LEFT JOIN Disziplin ON Altersklasse.KL_REF = Disziplin.KL_REF "
                                       "AND Disziplin.DI_REF = ?2 "
                                       "WHERE Altersklasse.KL_REF = ?1");
    widgets::RowSet rows;
    // The values fill ?1 and ?2 in this order. The discipline key is tested in the join condition
    // and not in WHERE, so a class without that discipline still yields its row, with the
    // Disziplin fields Null; in WHERE the whole row would drop out and the class would seem to be
    // gone.
    rows.setRows(workingDatabase().openRecordset(sql, {klRef, diRef}), sql);
    const std::vector<QStringList> cells = ageClassCells(rows);
    if (cells.empty())
        return std::nullopt;
    return cells.front();
}

int GetNextAKSortIdx(qint32 laRef)
{
    dao::QueryDef q = storedQuery("pS_GetNextAKSortIdx");
    q.setParameter(QStringLiteral("iLA_REF"), laRef);
    const dao::Recordset rs = q.openRecordset();
    // No record and a Null value both count as a race without classes.
    if (rs.eof() || rs.field(0).isNull())
        return 1;
    const int highest = rs.field(0).toInt();
    // Because 0 leads to 2, the result 1 comes back only when no highest index was found.
    return highest == 0 ? 2 : highest + 1;
}

namespace {

// The number a text reads as (with "." as decimal point) as text; "0" for no number.
QString numberText(const QString &text)
{
    if (!isNumericText(text))
        return QStringLiteral("0");
    // Format 'g' drops trailing zeros, so "12.50" comes back as "12.5", and 15 digits keep years
    // and keys free of an exponent.
    return QString::number(readLeadingNumber(text), 'g', 15);
}

QString textOrDash(const QString &text)
{
    const QString t = text.trimmed();
    return t.isEmpty() ? QStringLiteral("-") : t;
}

// Update and insert share these parameters so that both write the same fields. The class key is
// left to the caller, as only the update takes one.
void setClassValues(dao::QueryDef &q, const AgeClassMask &m)
{
    q.setParameter(QStringLiteral("iLA_REF"), m.laRef);
    q.setParameter(QStringLiteral("iKL_SortIndex"), m.sortIndex);
    q.setParameter(QStringLiteral("iKL_Kz"), m.kz.trimmed());
    q.setParameter(QStringLiteral("iKL_Beschreibung"), m.besch.trimmed());
    q.setParameter(QStringLiteral("iKL_Geschlecht"), m.sex.trimmed());
    q.setParameter(QStringLiteral("iKL_JGvon"), m.jgVon);
    q.setParameter(QStringLiteral("iKL_JGbis"), m.jgBis);
    // A blank fee is sent as "0" here as well, for a mask that did not go through NormalizeMask.
    q.setParameter(QStringLiteral("iKL_Startgeld"), m.fee.trimmed().isEmpty() ? QStringLiteral("0") : m.fee);
    // These two refuse an empty text: an empty box is stored as the form of empty texts.
    q.setParameter(QStringLiteral("iKL_SonderKz"), storedText(m.sonderKz.trimmed()));
    q.setParameter(QStringLiteral("iKL_MeisterZeit"), storedText(m.meisterZeit.trimmed()));
}

} // namespace

void NormalizeMask(AgeClassMask &m)
{
    m.fee = m.fee.trimmed();
    // The comma must be replaced before numberText runs, which reads only "." as decimal point:
    // "12,50" becomes "12.50" and then "12.5".
    const qsizetype comma = m.fee.indexOf(QLatin1Char(','));
    if (comma >= 0)
        m.fee[comma] = QLatin1Char('.');
    for (QString *number : {&m.klRef, &m.laRef, &m.sortIndex})
        *number = numberText(*number);
    for (QString *text : {&m.kz, &m.besch, &m.sex})
        *text = textOrDash(*text);
    for (QString *number : {&m.jgVon, &m.jgBis, &m.fee})
        *number = numberText(*number);
    m.diKz = textOrDash(m.diKz);
    m.diBesch = textOrDash(m.diBesch);
}

bool SaveAltersklasse(const AgeClassMask &m, qint32 &klRef)
{
    return reportingFailures(QStringLiteral("SaveAltersklasse"), [&] {
        dao::QueryDef update = storedQuery("pU_KL_by_KLRef");
        update.setParameter(QStringLiteral("iKL_REF"), m.klRef);
        setClassValues(update, m);
        // Zero changed rows means that no class has the panel's key, and only then does the insert
        // follow. klRef is taken from the panel only after an update that found its row.
        if (update.execute(true) > 0) {
            klRef = PRJ_NzLong(m.klRef);
            return true;
        }
        dao::QueryDef insert = storedQuery("pI_KL_OhneReferenz");
        setClassValues(insert, m);
        if (insert.execute(true) == 0) {
            ui::MsgBox(QStringLiteral("-E- Kann Altersklasse: ") + m.besch + QStringLiteral(" nicht anlegen!"),
                       ui::OkOnly);
            return false;
        }
        dao::QueryDef found = storedQuery("pS_KL_GetBy_KzBesch");
        found.setParameter(QStringLiteral("iLA_Ref"), m.laRef);
        // The lookup must use the same trimmed texts that setClassValues stored, or it could miss
        // the row just inserted.
        found.setParameter(QStringLiteral("iKL_Kz"), m.kz.trimmed());
        found.setParameter(QStringLiteral("iKL_Beschreibung"), m.besch.trimmed());
        klRef = keyField(found.openRecordset(), "KL_REF");
        return true;
    });
}

bool SaveDisziplin(const AgeClassMask &m, qint32 klRef, qint32 &diRef)
{
    // A discipline key that is no number is passed as 0; storeDisziplin tries it as a key and
    // inserts when no row has it.
    return storeDisziplin(isNumericText(m.diRef) ? PRJ_NzLong(m.diRef) : 0, klRef, m.diKz.trimmed(),
                          m.diBesch.trimmed(), diRef);
}

bool storeDisziplin(qint32 diRef, qint32 klRef, const QString &code, const QString &description, qint32 &storedKey)
{
    dao::QueryDef update = storedQuery("pU_DI_By_DI_Ref");
    update.setParameter(QStringLiteral("iDI_Ref"), diRef);
    update.setParameter(QStringLiteral("iKL_Ref"), klRef);
    update.setParameter(QStringLiteral("iDI_Kz"), code);
    update.setParameter(QStringLiteral("iDI_Besch"), description);
    if (update.execute(true) > 0) {
        storedKey = diRef;
        return true;
    }
    dao::QueryDef insert = storedQuery("pI_DI_OhneReferenz");
    insert.setParameter(QStringLiteral("iKL_REF"), klRef);
    insert.setParameter(QStringLiteral("iDI_KZ"), code);
    insert.setParameter(QStringLiteral("iDI_Besch"), description);
    if (insert.execute(true) == 0)
        return false;
    // Keys are never reused, so the class's highest key is the row just inserted.
    dao::QueryDef q = storedQuery("pS_DI_GetBy_KLRef");
    q.setParameter(QStringLiteral("iKL_REF"), klRef);
    qint32 newest = 0;
    // The maximum makes the result independent of the query's order: keys 4, 9 and 7 give 9.
    for (dao::Recordset rs = q.openRecordset(); !rs.eof(); rs.moveNext())
        newest = std::max(newest, rs.field(QStringLiteral("DI_REF")).toInt());
    storedKey = newest;
    return true;
}

bool DeleteDisziplin(qint32 diRef)
{
    dao::QueryDef q = storedQuery("pD_DI_By_DI_Ref");
    q.setParameter(QStringLiteral("iDI_REF"), diRef);
    return q.execute(true) > 0;
}

bool doDelete(qint32 diRef, qint32 klRef)
{
    dao::Transaction transaction(workingDatabase());
    // The refusal is caught inside each step and counted as zero rows, so it neither skips the
    // next step nor leaves the function before the commit.
    const auto run = [](const char *query, const char *parameter, qint32 key) {
        try {
            dao::QueryDef q = storedQuery(query);
            q.setParameter(QString::fromLatin1(parameter), key);
            return q.execute(true);
        } catch (const AppError &) {
            // What the relations forbid stays; the next step runs.
            return 0;
        }
    };
    // The discipline goes first because it refers to the class and would keep it from being
    // deleted. Its result is ignored: a discipline that is not there does not stop the class from
    // going.
    run("pD_DI_By_DI_Ref", "iDI_REF", diRef);
    const bool deleted = run("pD_KL_By_KL_Ref", "iKL_REF", klRef) > 0;
    // The commit also runs when the class stayed, so a discipline can be gone although the answer
    // is false.
    transaction.commit();
    return deleted;
}
