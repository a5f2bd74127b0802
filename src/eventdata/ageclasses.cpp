#include "eventdata/ageclasses.h"

#include "core/nz.h"
#include "core/timetext.h"
#include "db/workingdatabase.h"
#include "platform/base/apptitle.h"
#include "platform/base/rounding.h"
#include "platform/base/settings.h"
#include "platform/dao/dao.h"
#include "platform/widgets/RowSet.h"

#include <QRegularExpression>
#include <cmath>

const AgeClassColumn kAgeClassColumns[kAgeClassColumnCount] = {
    {"KL-REF", "Altersklasse.KL_REF"}, {"LA-REF", "Lauf.LA_REF"}, {"Lauf", "LA_Name"},
    {"Sort", "KL_SortIndex"},          {"AK kurz", "KL_Kz"},      {"AK lang", "KL_Beschreibung"},
    {"m/w", "KL_Geschlecht"},          {"JG (von)", "KL_JGvon"},  {"JG (bis)", "KL_JGbis"},
    {"Startgeld (", "KL_Startgeld"},   {"DI_Ref", "DI_REF"},      {"Kurz", "DI_Kz"},
    {"Disziplin", "DI_Besch"},         {"SoWe", "KL_SonderKz"},   {"Meister Zeit", "KL_MeisterZeit"},
};

QString feeCaption()
{
    return QStringLiteral("Startgeld (") +
           settings::GetSetting(appTitle(), QStringLiteral("Urkundendruck"), QStringLiteral("Währung"),
                                QStringLiteral("DM")) +
           QLatin1Char(')');
}

QString feeText(const QVariant &fee)
{
    if (fee.isNull() || !fee.isValid())
        return QString();
    const double cents = roundHalfEven(fee.toDouble() * 100.0);
    const bool negative = cents < 0;
    const qint64 whole = static_cast<qint64>(std::fabs(cents)) / 100;
    const qint64 fraction = static_cast<qint64>(std::fabs(cents)) % 100;
    QString text = negative ? QStringLiteral("-") : QString();
    if (whole != 0)
        text += QString::number(whole);
    return text + QLatin1Char(',') + QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0')) + QLatin1Char(' ');
}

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

int GetNextAKSortIdx(qint32 laRef)
{
    dao::QueryDef q = storedQuery("pS_GetNextAKSortIdx");
    q.setParameter(QStringLiteral("iLA_REF"), laRef);
    const dao::Recordset rs = q.openRecordset();
    if (rs.eof() || rs.field(0).isNull())
        return 1;
    const int highest = rs.field(0).toInt();
    return highest == 0 ? 2 : highest + 1;
}

QString fullBirthYearText(const QString &text, int currentYear)
{
    const QString t = text.trimmed();
    static const QRegularExpression twoDigits(QStringLiteral("^[0-9]{2}$"));
    if (!twoDigits.match(t).hasMatch())
        return text;
    return QString::number(fullYearOfTwoDigits(t.toInt(), currentYear));
}
