// The race-day screens on the race day of MERIX_BENCH_ENTRIES entries: each hot
// path is measured beside a baseline of bare prepared SQLite statements doing
// the same reads and writes, in the same run.

#include "db/placement.h"
#include "db/workingdatabase.h"
#include "platform/dao/jetcollation.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/MaskedEdit.h"
#include "raceday/EntryMask.h"
#include "raceday/frmShowWertung.h"
#include "raceday/frmWertungErfassen.h"
#include "raceday/quickentry.h"
#include "support/benchmain.h"
#include "support/benchraceday.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QToolButton>
#include <climits>
#include <initializer_list>

namespace {

using namespace bench;

// Saving a changed time in the results screen's mask: checks, the three writes
// in one transaction and the ranking of the entry's class; the grid refill of
// the window is not part of it. Every save stores the other of two times than
// the entry holds, in every repetition.
void BM_SaveChangedTime(benchmark::State &state)
{
    raceDay();
    EntryMask mask;
    mask.setSelWTRef(1);
    mask.GridRowToMask();
    auto *gross = mask.findChild<widgets::MaskedEdit *>(QStringLiteral("mskWT_Zeit_0"));
    const QString times[] = {QStringLiteral("00:41:07"), QStringLiteral("00:29:58")};
    // The first ranking of the day is not part of a save.
    PRJ_SetPlatzierung(nullptr, false);
    for (auto _ : state) {
        gross->setText(gross->text() == times[0] ? times[1] : times[0]);
        mask.SaveWertung();
    }
}
BENCHMARK(BM_SaveChangedTime)->Unit(benchmark::kMillisecond);

QVariant typedCell(sqlite3_stmt *statement, int column);

// Binds a cell read by its stored type.
void bindCell(sqlite3_stmt *statement, int index, const QVariant &cell)
{
    switch (cell.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
        sqlite3_bind_int64(statement, index, cell.toLongLong());
        break;
    case QMetaType::Double:
        sqlite3_bind_double(statement, index, cell.toDouble());
        break;
    case QMetaType::QString: {
        const QByteArray text = cell.toString().toUtf8();
        sqlite3_bind_text(statement, index, text.constData(), int(text.size()), SQLITE_TRANSIENT);
        break;
    }
    default:
        sqlite3_bind_null(statement, index);
    }
}

// The save's writes as bare statements in one transaction: the entry's club,
// its participant and the entry itself with every field the mask holds, the
// entry's key read back by its start number, the participant's registration
// deleted; then the entry's class ranked bare in another transaction, as the
// save commits before it ranks. The mask's checks before the writes are left out.
void BM_SaveChangedTimeBaseline(benchmark::State &state)
{
    RaceDay &day = raceDay();
    sqlite3 *db = day.db().handle();
    std::vector<QVariant> held;
    {
        Statement read(db, R"(SELECT Verein.VE_REF, Verein.VE_Name, Verein.VE_Landesverbände,
Teilnehmer.TN_REF, Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname, Teilnehmer.TN_Jahrgang,
Teilnehmer.TN_Geschlecht, Teilnehmer.TN_Zusatzinfo, Teilnehmer.TN_StartpassNr,
Wertung.WT_Platz, Wertung.LA_REF, Wertung.KL_REF, Wertung.DI_REF, Wertung.WT_StartNr, Wertung.WT_Bezahlt,
Wertung.WT_Portobezahlt, Wertung.WT_Titelverteidiger, Wertung.WT_AttribExt, Wertung.WT_SonderKz,
Wertung.WT_ZeitNetto, Wertung.WT_SekundenNetto, Wertung.WT_MillSekNetto, Lauf.VA_REF
FROM Wertung INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF
INNER JOIN Verein ON Teilnehmer.VE_REF = Verein.VE_REF INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
WHERE Wertung.WT_REF = 1)");
        if (sqlite3_step(read) != SQLITE_ROW)
            throw std::runtime_error("entry 1 is missing");
        for (int c = 0; c < sqlite3_column_count(read); ++c)
            held.push_back(typedCell(read, c));
    }
    enum Held {
        VeRef,
        VeName,
        VeCodes,
        TnRef,
        TnSurname,
        TnFirstName,
        TnYear,
        TnSex,
        TnInfo,
        TnPass,
        WtPlace,
        LaRef,
        KlRef,
        DiRef,
        StartNr,
        Paid,
        PostagePaid,
        Defender,
        AttribExt,
        SonderKz,
        NetText,
        NetSeconds,
        NetMs,
        VaRef
    };
    Statement club(db, "UPDATE Verein SET VE_Name = ?2, VE_Landesverbände = ?3 WHERE VE_REF = ?1");
    Statement person(db, "UPDATE Teilnehmer SET VE_REF = ?2, TN_Vorname = ?3, TN_Zuname = ?4, TN_Jahrgang = ?5, "
                         "TN_Geschlecht = ?6, TN_Zusatzinfo = ?7, TN_StartpassNr = ?8 WHERE TN_REF = ?1");
    Statement update(db, "UPDATE Wertung SET WT_Platz = ?2, LA_REF = ?3, KL_REF = ?4, DI_REF = ?5, TN_REF = ?6, "
                         "WT_StartNr = ?7, WT_Bezahlt = ?8, WT_Portobezahlt = ?9, WT_Titelverteidiger = ?10, "
                         "WT_AttribExt = ?11, WT_SonderKz = ?12, WT_Zeit = ?13, WT_Sekunden = ?14, WT_MillSek = ?15, "
                         "WT_ZeitNetto = ?16, WT_SekundenNetto = ?17, WT_MillSekNetto = ?18 WHERE WT_REF = ?1");
    Statement byNumber(db, "SELECT WT_REF FROM Wertung WHERE LA_REF = ?1 AND WT_StartNr = ?2");
    Statement registration(db, "DELETE FROM Anmeldung WHERE VA_REF = ?1 AND AM_Name = ?2 AND AM_Vorname = ?3 "
                               "AND AM_Jahrgang = ?4 AND AM_Geschlecht = ?5 AND AM_Verein = ?6");
    Statement select(db, kRankedClassRows);
    Statement place(db, kPlaceUpdate);
    const qint64 klRef = entryClassKey(1);
    const std::pair<const char *, qint64> times[] = {{"00:41:07", 2467}, {"00:29:58", 1798}};
    const auto bind = [&held](sqlite3_stmt *statement, std::initializer_list<Held> cells) {
        int index = 1;
        for (const Held h : cells)
            bindCell(statement, index++, held[size_t(h)]);
    };
    const auto run = [db](sqlite3_stmt *statement) {
        const int rc = sqlite3_step(statement);
        if (rc != SQLITE_DONE && rc != SQLITE_ROW)
            check(rc, SQLITE_DONE, db);
        sqlite3_reset(statement);
    };
    int n = 0;
    for (auto _ : state) {
        const auto &[text, seconds] = times[n++ % 2];
        exec(db, "BEGIN");
        bind(club, {VeRef, VeName, VeCodes});
        run(club);
        bind(person, {TnRef, VeRef, TnSurname, TnFirstName, TnYear, TnSex, TnInfo, TnPass});
        run(person);
        sqlite3_bind_int64(update, 1, 1);
        int index = 2;
        for (const Held h :
             {WtPlace, LaRef, KlRef, DiRef, TnRef, StartNr, Paid, PostagePaid, Defender, AttribExt, SonderKz})
            bindCell(update, index++, held[size_t(h)]);
        sqlite3_bind_text(update, 13, text, -1, SQLITE_STATIC);
        sqlite3_bind_int64(update, 14, seconds);
        sqlite3_bind_int64(update, 15, seconds * 1000);
        for (const Held h : {NetText, NetSeconds, NetMs})
            bindCell(update, index++ + 3, held[size_t(h)]);
        run(update);
        bind(byNumber, {LaRef, StartNr});
        run(byNumber);
        bind(registration, {VaRef, TnSurname, TnFirstName, TnYear, TnSex, VeName});
        run(registration);
        exec(db, "COMMIT");
        bareClassReRank(db, select, place, day.event(), klRef);
    }
}
BENCHMARK(BM_SaveChangedTimeBaseline)->Unit(benchmark::kMillisecond);

const char *const kSearchRows = R"(SELECT Teilnehmer.TN_REF, Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname,
Teilnehmer.TN_Jahrgang, Verein.VE_Name, Verein.VE_REF, Verein.VE_Landesverbände, Teilnehmer.TN_Geschlecht,
Teilnehmer.TN_StartpassNr
FROM Verein
INNER JOIN Teilnehmer ON Verein.VE_REF = Teilnehmer.VE_REF
WHERE jet_like(Teilnehmer.TN_Vorname, ?1) AND jet_like(Teilnehmer.TN_Zuname, ?2)
ORDER BY Teilnehmer.TN_Vorname, Teilnehmer.TN_Zuname)";

// A cell read by the type the file holds it in, as the program's rows hold it.
QVariant typedCell(sqlite3_stmt *statement, int column)
{
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_INTEGER: {
        const qint64 v = sqlite3_column_int64(statement, column);
        return v >= INT_MIN && v <= INT_MAX ? QVariant(int(v)) : QVariant(v);
    }
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT:
        return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    case SQLITE_NULL:
        return QVariant();
    default:
        return QByteArray(static_cast<const char *>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    }
}

using TypedRows = std::vector<std::vector<QVariant>>;

// Every row of a bound select, each cell read by its stored type.
TypedRows readTyped(sqlite3_stmt *select)
{
    TypedRows rows;
    const int columns = sqlite3_column_count(select);
    while (sqlite3_step(select) == SQLITE_ROW) {
        std::vector<QVariant> row(static_cast<size_t>(columns));
        for (int c = 0; c < columns; ++c)
            row[size_t(c)] = typedCell(select, c);
        rows.push_back(std::move(row));
    }
    sqlite3_reset(select);
    return rows;
}

// Opening the participant panel of a new entry: the search of everyone read
// from the file and shown in the panel's grid. The panel was open before and
// the event loop has run since, as between two entries of the user.
void BM_OpenSearchPanel(benchmark::State &state)
{
    raceDay();
    EntryMask mask;
    auto *found = [&mask] {
        mask.NewWertung();
        return mask.findChild<widgets::DataGrid *>(QStringLiteral("dbgTN"));
    }();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        mask.NewWertung();
        state.counters["rows"] = found->rowCount();
    }
}
BENCHMARK(BM_OpenSearchPanel)->Unit(benchmark::kMillisecond);

// The panel's query of everyone with a bare prepared statement, every cell read
// by its stored type into rows that are kept, as the panel keeps them.
void BM_OpenSearchPanelBaseline(benchmark::State &state)
{
    RaceDay &day = raceDay();
    sqlite3 *db = day.db().handle();
    Statement select(db, kSearchRows);
    for (auto _ : state) {
        sqlite3_bind_text(select, 1, "**", -1, SQLITE_STATIC);
        sqlite3_bind_text(select, 2, "**", -1, SQLITE_STATIC);
        const TypedRows rows = readTyped(select);
        state.counters["rows"] = double(rows.size());
    }
}
BENCHMARK(BM_OpenSearchPanelBaseline)->Unit(benchmark::kMillisecond);

// One keystroke in the open panel: every participant's surname begins with the
// text typed, so each narrows the rows read at the opening to all of them,
// shown in the grid. The event loop has run since the panel opened, as before
// the user's first keystroke.
void BM_SearchKeystroke(benchmark::State &state)
{
    raceDay();
    EntryMask mask;
    mask.NewWertung();
    QCoreApplication::processEvents();
    auto *search = mask.findChild<QLineEdit *>(QStringLiteral("edtVorname"));
    auto *found = mask.findChild<widgets::DataGrid *>(QStringLiteral("dbgTN"));
    const QString typed[] = {QStringLiteral("M"), QStringLiteral("Mu")};
    int n = 0;
    for (auto _ : state) {
        search->setText(typed[n++ % 2]);
        state.counters["rows"] = found->rowCount();
    }
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

// The same rows held in memory and narrowed bare: the surname of each matched
// against the pattern, the rows kept listed.
void BM_SearchKeystrokeBaseline(benchmark::State &state)
{
    RaceDay &day = raceDay();
    sqlite3 *db = day.db().handle();
    Statement select(db, kSearchRows);
    sqlite3_bind_text(select, 1, "**", -1, SQLITE_STATIC);
    sqlite3_bind_text(select, 2, "**", -1, SQLITE_STATIC);
    const TypedRows rows = readTyped(select);
    const QString patterns[] = {QStringLiteral("M*"), QStringLiteral("Mu*")};
    int n = 0;
    for (auto _ : state) {
        const QString &pattern = patterns[n++ % 2];
        std::vector<const std::vector<QVariant> *> kept;
        kept.reserve(rows.size());
        for (const std::vector<QVariant> &row : rows)
            if (!row[1].isNull() && dao::jet::like(row[1].toString(), pattern))
                kept.push_back(&row);
        state.counters["rows"] = double(kept.size());
    }
}
BENCHMARK(BM_SearchKeystrokeBaseline)->Unit(benchmark::kMillisecond);

// The cells the screen's grid holds of each entry, in its order.
const char *const kGridRows = R"(SELECT Wertung.WT_REF, Wertung.WT_Startnr, Teilnehmer.TN_Vorname,
Teilnehmer.TN_Zuname, Teilnehmer.TN_Jahrgang, Verein.VE_Name, Altersklasse.KL_Kz, Wertung.WT_MillSek,
Wertung.WT_MillSekNetto, Wertung.WT_Platz, Disziplin.DI_Besch, Lauf.LA_Name, Wertung.WT_Sekunden,
Teilnehmer.TN_StartpassNr, Wertung.WT_AttribExt, Wertung.WT_SonderKz
FROM Wertung
INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF
INNER JOIN Verein ON Teilnehmer.VE_REF = Verein.VE_REF
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF
INNER JOIN Altersklasse ON Wertung.KL_REF = Altersklasse.KL_REF
INNER JOIN Disziplin ON Wertung.DI_REF = Disziplin.DI_REF
WHERE Veranstaltung.VA_REF = ?1
ORDER BY Wertung.WT_Startnr)";

const char *const kSplitRows = R"(SELECT Zwischenzeit.WT_REF, Zwischenzeit.ZZ_MillSek FROM Zwischenzeit
INNER JOIN Wertung ON Zwischenzeit.WT_REF = Wertung.WT_REF
INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF
WHERE Lauf.VA_REF = ?1
ORDER BY Zwischenzeit.ZZ_REF)";

// The race day with three split times per entry, shown in three split columns.
RaceDay &raceDayWithSplits()
{
    static RaceDay &day = []() -> RaceDay & {
        RaceDay &d = raceDay();
        dao::Transaction t(d.db());
        d.db().execute(QStringLiteral("INSERT INTO Zwischenzeit (WT_REF, ZZ_MillSek) SELECT WT_REF, WT_MillSek / 3 "
                                      "FROM Wertung"));
        d.db().execute(QStringLiteral("INSERT INTO Zwischenzeit (WT_REF, ZZ_MillSek) SELECT WT_REF, WT_MillSek / 3 "
                                      "FROM Wertung"));
        d.db().execute(QStringLiteral("INSERT INTO Zwischenzeit (WT_REF, ZZ_MillSek) SELECT WT_REF, WT_MillSek / 3 "
                                      "FROM Wertung"));
        t.commit();
        settings::SaveSetting(appTitle(), QStringLiteral("LastUser"), QStringLiteral("AnzZZ"), QStringLiteral("3"));
        // Every page read once, so no benchmark pays for the first decryption alone.
        d.db().execute(QStringLiteral("PRAGMA cache_size = -65536"));
        for (const char *table :
             {"Wertung", "Teilnehmer", "Zwischenzeit", "Verein", "Lauf", "Altersklasse", "Disziplin"})
            d.db().openRecordset(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table)));
        return d;
    }();
    return day;
}

// Opening the results screen: its lists, the grid's columns and the fill of
// every entry's row with its split times.
void BM_OpenResultsScreen(benchmark::State &state)
{
    raceDayWithSplits();
    {
        // The baseline prepares its statements before it measures; so does the
        // first window (the stored queries' parse and statements are cached).
        frmWertungErfassen first;
    }
    for (auto _ : state) {
        frmWertungErfassen window;
        benchmark::DoNotOptimize(window.mask());
    }
}
BENCHMARK(BM_OpenResultsScreen)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The refill after a save. The user saves in a window whose event loop has
// run since it opened; the columns fitted to its first fill are only widened,
// by texts of the refill that may not fit them.
void BM_RefillAfterSave(benchmark::State &state)
{
    raceDayWithSplits();
    frmWertungErfassen window;
    QCoreApplication::processEvents();
    for (auto _ : state)
        window.FillGrid();
}
BENCHMARK(BM_RefillAfterSave)->Unit(benchmark::kMillisecond);

// A time booked while no results screen was open: entry 1 made the fastest or
// the slowest of its class in turn, so the class owes every place it has.
void bookUnranked(RaceDay &day, int n)
{
    day.db().execute(QStringLiteral("UPDATE Wertung SET WT_MillSek = ?1, WT_MillSekNetto = ?1 WHERE WT_REF = 1"),
                     QVariantList{n % 2 ? 1'799'000 : 3'601'000});
}

// Opening the results screen after such a booking: the class the event owes is
// ranked before the grid is filled. Its pair is BM_OpenResultsScreen, where
// nothing is owed.
void BM_OpenResultsScreenOwingOneClass(benchmark::State &state)
{
    RaceDay &day = raceDayWithSplits();
    {
        frmWertungErfassen first;
    }
    int n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        bookUnranked(day, n++);
        state.ResumeTiming();
        frmWertungErfassen window;
        benchmark::DoNotOptimize(window.mask());
    }
}
BENCHMARK(BM_OpenResultsScreenOwingOneClass)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Look-ups in the window of the quick look-up, the start numbers going round
// the event's; owing: each after a booking of a time no screen ranked.
template <typename LookUp> void measureLookUps(benchmark::State &state, bool owing, LookUp lookUp)
{
    RaceDay &day = raceDay();
    rankOwedPlaces(qint32(day.event()));
    frmShowWertung window;
    const int numbers = raceSizes(day.entries()).front();
    int n = 0;
    for (auto _ : state) {
        if (owing) {
            state.PauseTiming();
            bookUnranked(day, n);
            state.ResumeTiming();
        }
        lookUp(window, qint32(day.event()), 1 + n++ % numbers);
    }
}

// The look-up's read: the look whether the event owes a ranking and the
// entry's rows read through their stored query. Its pair is BM_LookUpBaseline.
void BM_LookUpRead(benchmark::State &state)
{
    measureLookUps(state, false, [](frmShowWertung &window, qint32 event, qint32 number) {
        benchmark::DoNotOptimize(window.readEntry(event, 0, number));
    });
}
BENCHMARK(BM_LookUpRead)->Unit(benchmark::kMicrosecond);

// The whole look-up of the window: the read and the boxes filled with the
// first entry.
void BM_LookUp(benchmark::State &state)
{
    measureLookUps(state, false, [](frmShowWertung &window, qint32 event, qint32 number) {
        benchmark::DoNotOptimize(window.ShowTeilnehmer(event, 0, number));
    });
}
BENCHMARK(BM_LookUp)->Unit(benchmark::kMicrosecond);

// The look-up's read after each booking: the class the event owes is ranked first.
void BM_LookUpReadOwingOneClass(benchmark::State &state)
{
    measureLookUps(state, true, [](frmShowWertung &window, qint32 event, qint32 number) {
        benchmark::DoNotOptimize(window.readEntry(event, 0, number));
    });
}
BENCHMARK(BM_LookUpReadOwingOneClass)->Unit(benchmark::kMicrosecond);

// The look-up's read bare: the same select prepared once, every cell of the
// rows of the number (one per race) read by its stored type.
void BM_LookUpBaseline(benchmark::State &state)
{
    RaceDay &day = raceDay();
    Statement read(day.db().handle(),
                   "SELECT Lauf.*, Wertung.*, Teilnehmer.*, Verein.*, Disziplin.*, Disziplin.*, Altersklasse.*, "
                   "Veranstaltung.*, Lauf.*, Verein.*, Teilnehmer.*, Wertung.*\n"
                   "FROM Wertung\n"
                   "INNER JOIN Teilnehmer ON Wertung.TN_REF = Teilnehmer.TN_REF\n"
                   "INNER JOIN Verein ON Teilnehmer.VE_REF = Verein.VE_REF\n"
                   "INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF\n"
                   "INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF\n"
                   "INNER JOIN Altersklasse ON Wertung.KL_REF = Altersklasse.KL_REF\n"
                   "INNER JOIN Disziplin ON Wertung.DI_REF = Disziplin.DI_REF\n"
                   "WHERE Veranstaltung.VA_REF = ?1 AND Wertung.WT_StartNr = ?2 "
                   "AND (Wertung.LA_REF = ?3 OR ?3 = 0)");
    const int numbers = raceSizes(day.entries()).front();
    int n = 0;
    for (auto _ : state) {
        sqlite3_bind_int64(read, 1, day.event());
        sqlite3_bind_int64(read, 2, 1 + n++ % numbers);
        sqlite3_bind_int64(read, 3, 0);
        benchmark::DoNotOptimize(readTyped(read));
    }
}
BENCHMARK(BM_LookUpBaseline)->Unit(benchmark::kMicrosecond);

// The widgets a window is made of, each as the stock Qt class nearest to it.
// The parts Qt makes inside a view, a combo or a menu bar are not counted:
// the stock widget makes them again.
using MakeWidget = QWidget *(*)(QWidget *parent);

struct PlainKind {
    const char *className;
    MakeWidget make;
};

const PlainKind kPlainKinds[] = {
    {"QTableView", [](QWidget *p) -> QWidget * { return new QTableView(p); }},
    {"QComboBox", [](QWidget *p) -> QWidget * { return new QComboBox(p); }},
    {"QLineEdit", [](QWidget *p) -> QWidget * { return new QLineEdit(p); }},
    {"QCheckBox", [](QWidget *p) -> QWidget * { return new QCheckBox(p); }},
    {"QRadioButton", [](QWidget *p) -> QWidget * { return new QRadioButton(p); }},
    {"QPushButton", [](QWidget *p) -> QWidget * { return new QPushButton(p); }},
    {"QToolButton", [](QWidget *p) -> QWidget * { return new QToolButton(p); }},
    {"QLabel", [](QWidget *p) -> QWidget * { return new QLabel(p); }},
    {"QMenuBar", [](QWidget *p) -> QWidget * { return new QMenuBar(p); }},
    {"QMenu", [](QWidget *p) -> QWidget * { return new QMenu(p); }},
    {"QGroupBox", [](QWidget *p) -> QWidget * { return new QGroupBox(p); }},
    {"QScrollArea", [](QWidget *p) -> QWidget * { return new QScrollArea(p); }},
    {"QFrame", [](QWidget *p) -> QWidget * { return new QFrame(p); }},
    {"QWidget", [](QWidget *p) -> QWidget * { return new QWidget(p); }},
};

bool madeByQtInside(const QWidget *w, const QWidget *window)
{
    if (w->objectName().startsWith(QLatin1String("qt_")))
        return true;
    for (const QWidget *up = w->parentWidget(); up && up != window; up = up->parentWidget())
        if ((up->inherits("QAbstractItemView") || up->inherits("QComboBox") || up->inherits("QAbstractSpinBox") ||
             up->inherits("QMenuBar")) &&
            !w->inherits("QMenu"))
            return true;
    return false;
}

// How to make the widgets of a window plainly, in the order they stand in it.
std::vector<MakeWidget> plainWidgetsOf(const QWidget &window)
{
    std::vector<MakeWidget> makes;
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        if (madeByQtInside(w, &window))
            continue;
        for (const PlainKind &kind : kPlainKinds)
            if (w->inherits(kind.className)) {
                makes.push_back(kind.make);
                break;
            }
    }
    return makes;
}

// The read rows as a table model, as plain as a view takes them.
class PlainRowsModel : public QAbstractTableModel {
public:
    PlainRowsModel(std::vector<std::vector<QVariant>> rows, int columns, QObject *parent)
        : QAbstractTableModel(parent), m_rows(std::move(rows)), m_columns(columns)
    {
    }
    int rowCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent) const override { return parent.isValid() ? 0 : m_columns; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        const auto &row = m_rows[size_t(index.row())];
        return size_t(index.column()) < row.size() ? row[size_t(index.column())] : QVariant();
    }

private:
    std::vector<std::vector<QVariant>> m_rows;
    int m_columns;
};

// Opening the screen done plainly: a window of the same widgets, each the stock
// Qt class nearest to the screen's own, made and thrown away again; the same
// rows and split times read with bare prepared statements, each cell the grid
// holds read by its stored type into a row made with room for the three split
// cells, each entry's first three split times put into its row (found by its
// key), and the rows given to the window's table as a model. The screen fits
// its columns to the widest texts as well; the plain window does not.
void BM_ResultsScreenBaseline(benchmark::State &state)
{
    RaceDay &day = raceDayWithSplits();
    const std::vector<MakeWidget> makes = [] {
        frmWertungErfassen screen;
        return plainWidgetsOf(screen);
    }();
    sqlite3 *db = day.db().handle();
    Statement rows(db, kGridRows);
    Statement splits(db, kSplitRows);
    constexpr size_t kSplitCells = 3;
    const size_t columns = size_t(sqlite3_column_count(rows));
    for (auto _ : state) {
        QWidget window;
        QTableView *table = nullptr;
        for (const MakeWidget make : makes) {
            QWidget *w = make(&window);
            if (!table)
                table = qobject_cast<QTableView *>(w);
        }
        TypedRows grid;
        QHash<qint64, size_t> rowOf;
        sqlite3_bind_int64(rows, 1, day.event());
        while (sqlite3_step(rows) == SQLITE_ROW) {
            std::vector<QVariant> row;
            row.reserve(columns + kSplitCells);
            for (size_t c = 0; c < columns; ++c)
                row.push_back(typedCell(rows, int(c)));
            rowOf.insert(sqlite3_column_int64(rows, 0), grid.size());
            grid.push_back(std::move(row));
        }
        sqlite3_reset(rows);
        sqlite3_bind_int64(splits, 1, day.event());
        while (sqlite3_step(splits) == SQLITE_ROW) {
            const auto found = rowOf.constFind(sqlite3_column_int64(splits, 0));
            if (found != rowOf.constEnd() && grid[*found].size() < columns + kSplitCells)
                grid[*found].push_back(typedCell(splits, 1));
        }
        sqlite3_reset(splits);
        state.counters["rows"] = double(grid.size());
        if (table)
            table->setModel(new PlainRowsModel(std::move(grid), int(columns + kSplitCells), table));
    }
    state.counters["widgets"] = double(makes.size());
}
BENCHMARK(BM_ResultsScreenBaseline)->Unit(benchmark::kMillisecond);

// A quick time store by Enter on a chosen entry of the race day: the read by key,
// the overwrite check, the tie-break maximum of the second and the update, in
// one transaction. The time alternates so that every store writes.
void BM_QuickTimeStore(benchmark::State &state)
{
    RaceDay &day = raceDay();
    const qint32 entry =
        qint32(day.db().openRecordset(QStringLiteral("SELECT MAX(WT_REF) FROM Wertung")).field(0).toLongLong());
    const std::pair<QString, qint64> times[] = {{QStringLiteral("00:41:07"), 2467}, {QStringLiteral("00:29:58"), 1798}};
    int n = 0;
    for (auto _ : state) {
        const auto &[text, seconds] = times[n++ % 2];
        benchmark::DoNotOptimize(SaveSchnellZeit(entry, text, seconds, 0, false, [](const QString &) { return true; }));
    }
}
BENCHMARK(BM_QuickTimeStore)->Unit(benchmark::kMicrosecond);

// The same three statements, bare and prepared, in one transaction.
void BM_QuickTimeStoreBaseline(benchmark::State &state)
{
    RaceDay &day = raceDay();
    sqlite3 *db = day.db().handle();
    const qint64 entry =
        day.db().openRecordset(QStringLiteral("SELECT MAX(WT_REF) FROM Wertung")).field(0).toLongLong();
    sqlite3_stmt *read = nullptr;
    sqlite3_stmt *highest = nullptr;
    sqlite3_stmt *update = nullptr;
    sqlite3_stmt *begin = nullptr;
    sqlite3_stmt *commit = nullptr;
    check(sqlite3_prepare_v2(db,
                             "SELECT Wertung.* FROM Wertung INNER JOIN Lauf ON Wertung.LA_REF = Lauf.LA_REF "
                             "INNER JOIN Veranstaltung ON Lauf.VA_REF = Veranstaltung.VA_REF WHERE Wertung.WT_REF = ?1",
                             -1, &read, nullptr),
          SQLITE_OK, db);
    check(sqlite3_prepare_v2(db, "SELECT MAX(WT_MillSek) FROM Wertung WHERE LA_REF = ?1 AND WT_Sekunden = ?2", -1,
                             &highest, nullptr),
          SQLITE_OK, db);
    check(sqlite3_prepare_v2(db,
                             "UPDATE Wertung SET WT_Zeit = ?2, WT_Sekunden = ?3, WT_MillSek = ?4, WT_ZeitNetto = ?5, "
                             "WT_SekundenNetto = ?6, WT_MillSekNetto = ?7 WHERE WT_REF = ?1",
                             -1, &update, nullptr),
          SQLITE_OK, db);
    check(sqlite3_prepare_v2(db, "BEGIN", -1, &begin, nullptr), SQLITE_OK, db);
    check(sqlite3_prepare_v2(db, "COMMIT", -1, &commit, nullptr), SQLITE_OK, db);
    const std::pair<const char *, qint64> times[] = {{"00:41:07", 2467}, {"00:29:58", 1798}};
    int n = 0;
    for (auto _ : state) {
        const auto &[text, seconds] = times[n++ % 2];
        sqlite3_bind_int64(read, 1, entry);
        qint64 race = 0;
        if (sqlite3_step(read) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(read); ++c)
                if (qstrcmp(sqlite3_column_name(read, c), "LA_REF") == 0)
                    race = sqlite3_column_int64(read, c);
        sqlite3_reset(read);
        sqlite3_step(begin);
        sqlite3_reset(begin);
        sqlite3_bind_int64(highest, 1, race);
        sqlite3_bind_int64(highest, 2, seconds);
        sqlite3_step(highest);
        const qint64 ms =
            (sqlite3_column_type(highest, 0) == SQLITE_NULL ? seconds * 1000 : sqlite3_column_int64(highest, 0)) + 1;
        sqlite3_reset(highest);
        sqlite3_bind_int64(update, 1, entry);
        sqlite3_bind_text(update, 2, text, -1, SQLITE_STATIC);
        sqlite3_bind_int64(update, 3, seconds);
        sqlite3_bind_int64(update, 4, ms);
        sqlite3_bind_text(update, 5, text, -1, SQLITE_STATIC);
        sqlite3_bind_int64(update, 6, seconds);
        sqlite3_bind_int64(update, 7, ms);
        check(sqlite3_step(update), SQLITE_DONE, db);
        sqlite3_reset(update);
        check(sqlite3_step(commit), SQLITE_DONE, db);
        sqlite3_reset(commit);
    }
    for (sqlite3_stmt *statement : {read, highest, update, begin, commit})
        sqlite3_finalize(statement);
}
BENCHMARK(BM_QuickTimeStoreBaseline)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
