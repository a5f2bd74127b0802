/*
 * Looks up entries by start number and stores finish, split and penalty times on them. A typed
 * start number becomes an integer, the lookup gives the rows that carry it, and the WT_Ref of one
 * row goes to a store function. Both store functions read the entry and write it in one write
 * transaction, so what they hand back unchanged is what the database holds at that moment. The
 * scoring basis picks the gross or the net trio; the finish and penalty stores send both trios
 * through the same update.
 */
#include "raceday/quickentry.h"

#include "core/nz.h"
#include "core/timetext.h"
#include "db/workingdatabase.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/rounding.h"
#include "platform/dao/dao.h"
#include "raceday/entrymaskroutines.h"

#include <QRegularExpression>
#include <limits>

namespace {

// A null counts as 0, and a half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
qint64 wholeOf(const QVariant &value)
{
    return value.isNull() ? 0 : qint64(roundHalfEven(value.toDouble()));
}

// Writes the typed trio (time text, whole seconds, milliseconds) on the
// scoring basis and hands the other trio on as stored; the rows changed.
int writeTimes(qint32 wtRef, const dao::Recordset &entry, bool gross, const TimeForms &time)
{
    // The update takes both trios at once, so the one that was not typed must be passed on from
    // the entry, or its parameters would have no value. The entry must stand on a row.
    dao::QueryDef update = storedQuery("pU_WT_Zeiten");
    update.setParameter(QStringLiteral("iWT_Ref"), wtRef);
    auto trio = [&](bool typed, const char *zeit, const char *sekunden, const char *millSek) {
        const QString z = QString::fromLatin1(zeit), s = QString::fromLatin1(sekunden),
                      m = QString::fromLatin1(millSek);
        update.setParameter(QStringLiteral("i") + z, typed ? QVariant(time.text) : entry.field(z));
        update.setParameter(QStringLiteral("i") + s, typed ? QVariant(time.seconds) : entry.field(s));
        update.setParameter(QStringLiteral("i") + m, typed ? QVariant(time.ms) : entry.field(m));
    };
    // The two flags are opposites, so exactly one trio gets the new time and the other keeps its
    // stored fields.
    trio(gross, "WT_Zeit", "WT_Sekunden", "WT_MillSek");
    trio(!gross, "WT_ZeitNetto", "WT_SekundenNetto", "WT_MillSekNetto");
    return update.execute(true);
}

// Callers check eof() before they read a field, since an entry deleted meanwhile gives no row.
dao::Recordset readEntry(qint32 wtRef)
{
    dao::QueryDef read = storedQuery("pS_WT_SchnellZeit");
    read.setParameter(QStringLiteral("iWT_Ref"), wtRef);
    return read.openRecordset();
}

// The stored gross or net trio: time text, whole seconds, milliseconds.
QVariantList storedTrio(const dao::Recordset &entry, bool gross)
{
    const QString suffix = gross ? QString() : QStringLiteral("Netto");
    return {entry.field(QStringLiteral("WT_Zeit") + suffix), entry.field(QStringLiteral("WT_Sekunden") + suffix),
            entry.field(QStringLiteral("WT_MillSek") + suffix)};
}

// Both trios, as a question about the entry's time saw them.
struct StoredTimes {
    QVariantList gross, net;
    bool operator==(const StoredTimes &) const = default;
};

// Both trios are kept, not just the one to be replaced, so a change on the other basis also leads
// to a new question.
StoredTimes storedTimes(const dao::Recordset &entry)
{
    return {storedTrio(entry, true), storedTrio(entry, false)};
}

// The question again after times were stored since the last one: it names
// them and the typed time that replaces one of them.
QString askedAgain(const StoredTimes &asked, const StoredTimes &now, bool gross, const QString &typed)
{
    // Lists the trios that differ from those the user was asked about; one or both can appear.
    QStringList changed;
    if (now.gross != asked.gross)
        changed << namedTime(true, now.gross.first());
    if (now.net != asked.net)
        changed << namedTime(false, now.net.first());
    return storedMeanwhileQuestion(changed, {namedTime(gross, typed)},
                                   QStringLiteral("Soll die Zeit überschrieben werden?"));
}

} // namespace

bool readsAsNumber(const QString &text)
{
    // Digits may be missing on one side of the separator but not on both: "12,", ",5" and " -3 "
    // match, while "", "," and "1.2.3" do not.
    static const QRegularExpression number(QStringLiteral("^\\s*[-+]?(\\d+([.,]\\d*)?|[.,]\\d+)\\s*$"));
    return number.match(text).hasMatch();
}

std::optional<qint32> quickStartNumber(const QString &text)
{
    if (text.trimmed().isEmpty())
        return std::nullopt;
    // The range is checked on the double, before the cast, because converting a double outside the
    // range of the target type is undefined in C++.
    const double value = roundHalfEven(readLeadingNumber(text));
    if (value < double(std::numeric_limits<qint32>::min()) || value > double(std::numeric_limits<qint32>::max()))
        return std::nullopt;
    return qint32(value);
}

// An unknown number gives an empty vector, and a number used in several races of the event gives
// one row for each. The cells are read by position, so their order must not change.
std::vector<QVariantList> startNumberRows(qint32 vaRef, qint32 startNr)
{
    dao::QueryDef def = storedQuery("pS_WT_by_StartNr");
    def.setParameter(QStringLiteral("iVA_Ref"), vaRef);
    def.setParameter(QStringLiteral("iWT_StartNr"), startNr);
    std::vector<QVariantList> rows;
    for (dao::Recordset rs = def.openRecordset(); !rs.eof(); rs.moveNext())
        rows.push_back({rs.field(QStringLiteral("WT_Ref")), rs.field(QStringLiteral("LA_Name")).toString().trimmed(),
                        rs.field(QStringLiteral("TN_Vorname")), rs.field(QStringLiteral("TN_Zuname")),
                        rs.field(QStringLiteral("TN_Jahrgang")), rs.field(QStringLiteral("VE_Name")),
                        rs.field(QStringLiteral("Wertung.LA_Ref"))});
    return rows;
}

qint64 GetNextMillSek(qint32 laRef, qint64 seconds, bool gross)
{
    // Works on total milliseconds, not on the part below the second. With nothing stored for
    // second 3725 the result is 3725001; with 3725001 and 3725500 stored it is 3725501, as the
    // highest value counts and gaps stay unfilled.
    QVariant highest;
    if (gross) {
        dao::QueryDef def = storedQuery("pS_WT_CheckMillSek");
        def.setParameter(QStringLiteral("iLA_Ref"), laRef);
        def.setParameter(QStringLiteral("iWT_Sekunden"), seconds);
        highest = def.openRecordset().field(0);
    } else {
        // MAX without grouping gives one row even when no entry matches, with a null in it, so no
        // eof() check is needed.
        highest = workingDatabase()
                      .select(QStringLiteral("SELECT MAX(WT_MillSekNetto) FROM Wertung WHERE LA_REF = ?1 AND "
                                             "WT_SekundenNetto = ?2"),
                              {laRef, seconds})
                      .field(0);
    }
    return (highest.isNull() ? seconds * 1000 : wholeOf(highest)) + 1;
}

QuickStore SaveSchnellZeit(qint32 wtRef, const QString &timeText, qint64 seconds, qint64 typedMs, bool split,
                           const std::function<bool(const QString &question)> &overwrite)
{
    const bool gross = PRJ_IsBruttoWertung();
    dao::Database &db = workingDatabase();
    // The stored times the user agreed to write over; none before a question.
    std::optional<StoredTimes> agreed;
    // Each round opens a new transaction and ends in a return or in a question. Without a stored
    // time the first round writes; after a yes the next round reads again and writes if nothing
    // has changed.
    for (;;) {
        QString question;
        StoredTimes now;
        {
            // Read inside the write: a question's box lets a timer book (the
            // live link), so a time read before it is never written back.
            dao::Transaction transaction(db, dao::Lock::Write);
            const dao::Recordset entry = readEntry(wtRef);
            if (entry.eof())
                return QuickStore::EntryGone;
            if (!split) {
                now = storedTimes(entry);
                const QVariant stored =
                    entry.field(gross ? QStringLiteral("WT_Sekunden") : QStringLiteral("WT_SekundenNetto"));
                // A null or 0 counts as no time and needs no question. While agreed is empty the
                // comparison is unequal, so an existing time is asked about at least once; later
                // it is unequal when either trio has changed since the answer.
                if (wholeOf(stored) > 0 && now != agreed)
                    question = agreed ? askedAgain(*agreed, now, gross, timeText) : kQuickOverwriteQuestion;
            }
            if (question.isEmpty()) {
                const qint32 laRef = PRJ_NzLong(entry.field(QStringLiteral("LA_REF")));
                // Typed milliseconds are added to the second: 3725 and 40 give 3725040. The next
                // free value is fetched in the transaction that writes it, so that two stores do
                // not take the same one.
                const qint64 ms = typedMs != 0 ? seconds * 1000 + typedMs : GetNextMillSek(laRef, seconds, gross);
                int changed = 0;
                if (split) {
                    dao::QueryDef insert = storedQuery("pI_ZZ_OhneReferenz");
                    insert.setParameter(QStringLiteral("iWT_REF"), wtRef);
                    insert.setParameter(QStringLiteral("iZZ_MillSek"), ms);
                    changed = insert.execute(true);
                } else {
                    changed = writeTimes(wtRef, entry, gross, TimeForms{ms, seconds, timeText});
                }
                transaction.commit();
                return changed > 0 ? QuickStore::Stored : QuickStore::NothingChanged;
            }
        }
        // Asked with the file free: nothing of this store is written yet.
        if (!overwrite || !overwrite(question))
            return QuickStore::Declined;
        // The next round compares with the times this question was about, so a change made while
        // the box was open is noticed.
        agreed = now;
    }
}

// The penalty is added to the stored milliseconds: 3725001 with 2 misses at 30 seconds becomes
// 3785001. Calling it twice adds the penalty twice.
std::optional<QuickStore> SaveStrafZeit(qint32 wtRef, double misses, double penalty)
{
    const bool gross = PRJ_IsBruttoWertung();
    // Read inside the write, as the quick time is: what it passes on is what
    // the file holds.
    dao::Transaction transaction(workingDatabase(), dao::Lock::Write);
    const dao::Recordset entry = readEntry(wtRef);
    if (entry.eof())
        return std::nullopt;
    const qint64 base = wholeOf(entry.field(gross ? QStringLiteral("WT_MillSek") : QStringLiteral("WT_MillSekNetto")));
    // The sum stays a double until the limits are checked, so a value that is too large throws
    // before the cast and before the write.
    const double sum = roundHalfEven(penalty * misses * 1000.0 + double(base));
    if (sum < double(std::numeric_limits<qint32>::min()) || sum > double(std::numeric_limits<qint32>::max()))
        throw AppError(err::Overflow, QStringLiteral("SaveStrafZeit"),
                       QStringLiteral("Die Zeit mit Strafsekunden ist zu groß!"));
    // Text and whole seconds are derived again from the new milliseconds, which keeps the three
    // fields of the trio in step.
    const TimeForms time = timeForms(qint64(sum));
    const int changed = writeTimes(wtRef, entry, gross, time);
    transaction.commit();
    return changed > 0 ? QuickStore::Stored : QuickStore::NothingChanged;
}
