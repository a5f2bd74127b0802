/*
 * Pins down the exact order in which the result sorts leave rows, ties included, and the error
 * numbers they raise. Rows get a letter for their starting place, are sorted, and the letters are
 * read back as one string to compare with a fixed one. Participant rows are sorted in two ways
 * that must agree: in place by QS_SortWertungen, and by sortedResultOrder, which returns positions
 * and leaves the rows alone. Relay, member and team sorts are checked in place only.
 */
#include "core/ergebnis.h"
#include "platform/base/AppError.h"

#include <algorithm>
#include <array>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Rows are tagged A, B, C ... in their starting order (in TN_Vorname); the golden
// orders below are where the lists' quicksort puts tied rows.
TeilnehmerErgebnisse tagged(int count, const std::function<void(TeilnehmerErgebnis &, int)> &fill)
{
    // The tag is set before fill runs, so fill must leave TN_Vorname alone or the order can no
    // longer be read back.
    TeilnehmerErgebnisse rows(static_cast<size_t>(count));
    for (int n = 0; n < count; ++n) {
        rows[static_cast<size_t>(n)].TN_Vorname = QString(QChar(u'A' + n));
        fill(rows[static_cast<size_t>(n)], n);
    }
    return rows;
}

QString order(const TeilnehmerErgebnisse &rows)
{
    QString tags;
    for (const auto &r : rows)
        tags += r.TN_Vorname;
    return tags;
}

// The pointers lead into the caller's vector, so it must outlive them and must not be resized or
// sorted while they are in use.
std::vector<const TeilnehmerErgebnis *> pointersTo(const TeilnehmerErgebnisse &rows)
{
    std::vector<const TeilnehmerErgebnis *> pointers;
    for (const TeilnehmerErgebnis &r : rows)
        pointers.push_back(&r);
    return pointers;
}

// The tags in the order sortedResultOrder gives; the rows stay as they are.
QString sortedTags(const TeilnehmerErgebnisse &rows, int key)
{
    const QString before = order(rows);
    QString tags;
    // Each returned value is an index into the rows as they stand: the first one names the row
    // that comes first in sorted order.
    for (const std::size_t p : sortedResultOrder(pointersTo(rows), key))
        tags += rows[p].TN_Vorname;
    EXPECT_EQ(order(rows), before) << "the rows stay where they are";
    return tags;
}

// The golden text lists the tags after sorting. For the values 5, 3, 5, 1, 3, 5 it is DEBFAC: D
// has 1, E and B have 3, then F, A and C have 5. E stands before B although it started behind it,
// so a stable sort would fail here.
struct KeyCase {
    const char *name;
    int key;
    std::vector<qint32> values;
    const char *golden;
};

TEST(SortWertungen, NumericKeysKeepTheGoldenTieOrder)
{
    const KeyCase cases[] = {
        {"ranking time", 1, {5, 3, 5, 1, 3, 5}, "DEBFAC"},
        {"ranking time all equal", 1, {2, 2, 2, 2}, "CDAB"},
        {"class place", 2, {7, 1, 7, 1, 7, 1, 7}, "DFBAGCE"},
        {"time of the basis", 5, {3, 1, 2, 3, 1, 2, 3, 1, 2, 0}, "JEHBIFCADG"},
        {"overall place", 6, {5, 3, 5, 1, 3, 5}, "DEBFAC"},
    };
    for (const auto &c : cases) {
        auto rows = tagged(static_cast<int>(c.values.size()), [&](TeilnehmerErgebnis &r, int n) {
            const qint32 v = c.values[static_cast<size_t>(n)];
            // Only the field of the key carries the value; the others disagree.
            r.ZeitReduziert = c.key == 1 ? v : -n;
            r.WT_Platz = c.key == 2 ? v : 100 - n;
            r.MillSekBasis = c.key == 5 ? v : n;
            r.PlatzGesamt = c.key == 6 ? v : -n;
        });
        // The positions are checked first, because the sort in place below rearranges the rows and
        // with them the starting order the golden text depends on.
        EXPECT_EQ(sortedTags(rows, c.key), QString::fromLatin1(c.golden)) << c.name << " as positions";
        QS_SortWertungen(rows, 0, static_cast<qsizetype>(rows.size()) - 1, c.key);
        EXPECT_EQ(order(rows), QString::fromLatin1(c.golden)) << c.name;
    }
}

TEST(SortWertungen, ClassSortIndexThenPlace)
{
    const std::pair<qint32, qint32> sortIndexAndPlace[] = {{2, 15}, {1, 999},    {1, 3}, {2, 1},
                                                           {1, 3},  {300000, 1}, {2, 15}};
    // Sort index and place act as one number, index times 10000 plus place: {1, 999} gives 10999
    // and so stays before {2, 1} with 20001. {300000, 1} gives 3000000001, which needs 64 bits.
    auto rows = tagged(7, [&](TeilnehmerErgebnis &r, int n) {
        r.KL_SortIndex = sortIndexAndPlace[n].first;
        r.WT_Platz = sortIndexAndPlace[n].second;
    });
    EXPECT_EQ(sortedTags(rows, 3), QStringLiteral("CEBDGAF"));
    QS_SortWertungen(rows, 0, 6, 3);
    // 10003, 10003, 10999, 20001, 20015, 20015, 3000000001 (beyond 32 bits, still last)
    EXPECT_EQ(order(rows), QStringLiteral("CEBDGAF"));
}

TEST(SortWertungen, InitialOfTheSecondNameTextUpperCasedByCodePage)
{
    const QString names[] = {QStringLiteral("maier"), QStringLiteral("Müller"), QStringLiteral("Zoe"),
                             QStringLiteral("Ärger"), QStringLiteral("Anna"),   QStringLiteral("mark"),
                             QStringLiteral("ölig"),  QStringLiteral("Otto")};
    // Only the first letter counts, so "maier", "mark" and "Müller" tie, and their order comes
    // from the sort and not from the rest of the name. Umlauts rank behind Z and not beside their
    // base letter.
    auto rows = tagged(8, [&](TeilnehmerErgebnis &r, int n) { r.TN_Zuname = names[n]; });
    EXPECT_EQ(sortedTags(rows, 4), QStringLiteral("EAFBHCDG"));
    QS_SortWertungen(rows, 0, 7, 4);
    // A(65) < m = M = m (77) < O(79) < Z(90) < Ä(196) < Ö(214); the three M stay as the sort leaves them.
    EXPECT_EQ(order(rows), QStringLiteral("EAFBHCDG"));
}

TEST(SortWertungen, EmptyRangesAndPartialRanges)
{
    // The values are A 9, B 4, C 3, D 4, E 1, F 0.
    const auto fill = [](TeilnehmerErgebnis &r, int n) { r.ZeitReduziert = std::array{9, 4, 3, 4, 1, 0}[n]; };
    auto rows = tagged(6, fill);
    QS_SortWertungen(rows, 3, 3, 1);
    EXPECT_EQ(order(rows), QStringLiteral("ABCDEF")) << "one row";
    QS_SortWertungen(rows, 4, 2, 1);
    EXPECT_EQ(order(rows), QStringLiteral("ABCDEF")) << "high below low";
    TeilnehmerErgebnisse none;
    // An empty list has size minus one, that is -1, as its upper bound; this must pass as nothing
    // to sort and not as a bad index.
    QS_SortWertungen(none, 0, -1, 1);
    EXPECT_TRUE(none.empty());

    // Positions 1 to 4 hold B, C, D and E and become E, C, B, D. F stays last despite its value 0,
    // the smallest, and A stays first despite its 9.
    QS_SortWertungen(rows, 1, 4, 1);
    EXPECT_EQ(order(rows), QStringLiteral("AECBDF")) << "rows outside the range stay put";
}

TEST(SortWertungen, FailuresPassToTheCaller)
{
    // The row in the middle gets an empty name, which matters only for key 4; the later calls use
    // the same rows with other keys.
    auto rows = tagged(3, [](TeilnehmerErgebnis &r, int n) { r.TN_Zuname = n == 1 ? QString() : QStringLiteral("X"); });
    try {
        QS_SortWertungen(rows, 0, 2, 4);
        FAIL() << "an empty name text has no first character";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 5);
    }
    try {
        // Three rows end at index 2, so an upper bound of 3 must raise error 9 and not read past
        // the end.
        QS_SortWertungen(rows, 0, 3, 1);
        FAIL() << "index beyond the array";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 9);
    }
    // Key 7 belongs to no sort order and must be refused by both ways of sorting, not treated as
    // leaving the rows unsorted.
    EXPECT_THROW(QS_SortWertungen(rows, 0, 2, 7), AppError);
    EXPECT_THROW(sortedResultOrder(pointersTo(rows), 4), AppError);
    EXPECT_THROW(sortedResultOrder(pointersTo(rows), 7), AppError);
}

TEST(SortByKeyText, NumbersInTextWithGoldenTieOrder)
{
    using Sort = void (*)(TeilnehmerErgebnisse &, qsizetype, qsizetype);
    const std::pair<const char *, Sort> sorts[] = {{"relay legs", QS_SortStaffelwertung},
                                                   {"team members", QS_SortMannschaftswertung},
                                                   {"relay start list", QS_SortStartlisteStaffel}};
    // "0012" equals "12"; club 12 rank 3 ("00120003") sorts before club 13 rank 1 ("00130001").
    const char *keys[] = {"0012", "00130001", "12", "00120003", "7", "0007", "00120003"};
    for (const auto &[name, sort] : sorts) {
        auto rows =
            tagged(7, [&](TeilnehmerErgebnis &r, int n) { r.Sortierschluessel = QString::fromLatin1(keys[n]); });
        sort(rows, 0, 6);
        EXPECT_EQ(order(rows), QStringLiteral("FECAGDB")) << name;
    }
}

TEST(SortByKeyText, TextThatIsNoNumberFails)
{
    auto rows = tagged(3, [](TeilnehmerErgebnis &r, int n) {
        r.Sortierschluessel = n == 2 ? QStringLiteral("zwölf") : QString::number(n);
    });
    // Error 13 tells a text that cannot be read as a number from the bad index (9) and the empty
    // name (5).
    try {
        QS_SortMannschaftswertung(rows, 0, 2);
        FAIL() << "no number";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 13);
    }
}

TEST(SortTeams, EachSortReadsItsOwnSumAndMovesWholeRecords)
{
    // Sorted upwards these give F 5, D and B 10, C 20, A and E 30.
    const std::vector<qint64> sums = {30, 10, 20, 10, 30, 5};
    struct Case {
        const char *name;
        void (*sort)(MannschaftsErgebnisse &, qsizetype, qsizetype);
        qint64 MannschaftsErgebnis::*sum;
    } cases[] = {{"place sum", QS_SortMannschaftenPlatz, &MannschaftsErgebnis::PlatzSumme},
                 {"time sum", QS_SortMannschaftenZeit, &MannschaftsErgebnis::ZeitSumme},
                 {"finish-rank sum", QS_SortMannschaftenPunkte, &MannschaftsErgebnis::EinlaufSumme}};
    for (const auto &c : cases) {
        MannschaftsErgebnisse teams(sums.size());
        for (size_t n = 0; n < sums.size(); ++n) {
            auto &t = teams[n];
            // The three sums first fall from team to team, then the one under test is overwritten,
            // so this order of assignments matters. A sort that read a wrong sum would give
            // FEDCBA.
            t.PlatzSumme = 100 - qint64(n);
            t.ZeitSumme = 100 - qint64(n);
            t.EinlaufSumme = 100 - qint64(n);
            t.*(c.sum) = sums[n];
            t.Titel = QString(QChar(u'A' + int(n)));
            // Team A has one member, B two and so on, and the last member bears the team's title.
            // A sort that moved the sums without the member lists would be caught below.
            t.Mitglieder.resize(n + 1);
            t.Mitglieder.back().TN_Vorname = t.Titel;
        }
        c.sort(teams, 0, 5);
        QString titles;
        for (const auto &t : teams) {
            titles += t.Titel;
            EXPECT_EQ(t.Mitglieder.size(), size_t(t.Titel.at(0).unicode() - u'A' + 1)) << "members travel along";
            EXPECT_EQ(t.Mitglieder.back().TN_Vorname, t.Titel);
        }
        EXPECT_EQ(titles, QStringLiteral("FDBCAE")) << c.name;
    }
}

TEST(SortWertungen, LargeRangesSortCompletely)
{
    // Sorted, reversed and all-equal input of a big event must neither lose rows nor exhaust the stack.
    const int n = 20000;
    for (int pattern = 0; pattern < 3; ++pattern) {
        TeilnehmerErgebnisse rows(n);
        for (int k = 0; k < n; ++k) {
            // Pattern 0 rises, pattern 1 falls from 20000 to 1, and pattern 2 gives 7 to every
            // row.
            rows[size_t(k)].ZeitReduziert = pattern == 0 ? k : pattern == 1 ? n - k : 7;
            rows[size_t(k)].WT_REF = k;
        }
        QS_SortWertungen(rows, 0, n - 1, 1);
        EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(), [](const auto &x, const auto &y) {
            return x.ZeitReduziert < y.ZeitReduziert;
        })) << pattern;
        // There are as many flags as rows, so if every flag is set, no row was lost and none
        // stands there twice.
        std::vector<bool> seen(n);
        for (const auto &r : rows)
            seen[size_t(r.WT_REF)] = true;
        EXPECT_TRUE(std::all_of(seen.begin(), seen.end(), [](bool b) { return b; })) << pattern;
    }
}

} // namespace
