/*
 * Lets the user choose event, race, association and target run, and writes the matching results
 * into the series database. A choice in a combo puts its key into a hidden box, and the export
 * reads the boxes, not the combos. The constructor builds and connects the controls before
 * Form_Load fills the lists. Each activation then brings the current event back into its box,
 * reloads the races if they belong to another event, and looks for the database file, without
 * which the export button stays disabled.
 */
#include "online/frmExportSerienwertung.h"

#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/logsink.h"
#include "core/nz.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "gui/closemenu.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/formlook.h"
#include "online/seriesdb.h"
#include "online/seriesexport.h"
#include "platform/base/AppError.h"
#include "platform/base/colornumber.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"
#include "platform/widgets/units.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("EXPSER");
const QString kRef = QStringLiteral("REF");
constexpr qint64 kGreen = 0x8000;
constexpr qint64 kRed = 0xFF;

// Null gives an empty text, so callers can join fields without testing them first.
QString fieldText(const dao::Recordset &rs, const char *field)
{
    const QVariant value = rs.field(QString::fromLatin1(field));
    return value.isNull() ? QString() : value.toString();
}

// The closing box: the counts, then the skipped persons with their reasons;
// a long list is cut so the box stays on the screen.
QString exportDoneText(const SeriesWriteCount &count, const QStringList &skipped)
{
    // The first number is what was written, the second what was left out: 12 and 3 give "12
    // Teilnehmer exportiert, 3 übersprungen."
    const QString text =
        QStringLiteral("%1 Teilnehmer exportiert, %2 übersprungen.").arg(count.exported).arg(count.skipped);
    return skipped.isEmpty() ? text : text + QStringLiteral("\r\r") + linesForBox(skipped);
}

// Changes a copy of the label's own palette, so its other colours stay as they are.
void setTextColor(QLabel *label, qint64 colorNumber)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colors::colorFromNumber(colorNumber));
    label->setPalette(palette);
}

} // namespace

frmExportSerienwertung::frmExportSerienwertung(QWidget *parent) : MdiChild(parent)
{
    setObjectName(QStringLiteral("frmExportSerienwertung"));
    setWindowTitle(QStringLiteral("Daten für Quarvel Serie erstellen"));
    useFixedFrame(true);
    m_bar = addClosingMenu(this);

    auto *ssfVeranstaltung = new QGroupBox(this);
    ssfVeranstaltung->setObjectName(QStringLiteral("ssfVeranstaltung"));
    auto *grid = new QGridLayout(ssfVeranstaltung);
    cboVeranstaltung = keyCombo(QStringLiteral("cboVeranstaltung"), ssfVeranstaltung, widgets::twipsToPixels(3720));
    cboLauf = keyCombo(QStringLiteral("cboLauf"), ssfVeranstaltung, widgets::twipsToPixels(3720));
    cboLandesverband = keyCombo(QStringLiteral("cboLandesverband"), ssfVeranstaltung, widgets::twipsToPixels(3720));
    cboLaufAuswahl = keyCombo(QStringLiteral("cboLaufAuswahl"), ssfVeranstaltung, widgets::twipsToPixels(3720));
    // The position here gives the grid row and the label's number, not the hidden box: the event
    // is in row 0 but its key in box 3, and the race in row 1 has box 0.
    const std::pair<const char *, widgets::DataCombo *> rows[] = {{"Veranstaltung:", cboVeranstaltung},
                                                                  {"Lauf:", cboLauf},
                                                                  {"Landesverband:", cboLandesverband},
                                                                  {"Import-Lauf für Quarvel Serie:", cboLaufAuswahl}};
    for (int i = 0; i < 4; ++i) {
        auto *label = new QLabel(QString::fromUtf8(rows[i].first), ssfVeranstaltung);
        label->setObjectName(QStringLiteral("lblDisplay_%1").arg(i));
        label->setBuddy(rows[i].second);
        grid->addWidget(label, i, 0);
        grid->addWidget(rows[i].second, i, 1);
    }
    // The target run stands apart from the choice of the results.
    grid->setRowMinimumHeight(3, widgets::twipsToPixels(500));
    lblSerDatabase = new QLabel(QStringLiteral("Database Quarvel Serie"), ssfVeranstaltung);
    lblSerDatabase->setObjectName(QStringLiteral("lblSerDatabase"));
    lblSerDatabase->setWordWrap(true);
    lblSerDatabase->setTextInteractionFlags(Qt::TextSelectableByMouse);
    setControlTag(lblSerDatabase, QStringLiteral("#"));
    setTextColor(lblSerDatabase, kGreen);
    grid->addWidget(lblSerDatabase, 4, 0, 1, 2);
    for (int i = 0; i < 4; ++i) {
        edtDisplay[std::size_t(i)] = hiddenKeyBox(i, ssfVeranstaltung);
    }
    body()->addWidget(ssfVeranstaltung);

    auto *ssfControl = new QFrame(this);
    ssfControl->setObjectName(QStringLiteral("ssfControl"));
    ssfControl->setFrameShape(QFrame::StyledPanel);
    auto *buttons = new QHBoxLayout(ssfControl);
    cmdExport = namedButton(QStringLiteral("cmdExport"), QStringLiteral("&Export starten"), ssfControl);
    cmdBeenden = namedButton(QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden"), ssfControl);
    buttons->addWidget(cmdExport);
    buttons->addStretch(1);
    buttons->addWidget(cmdBeenden);
    body()->addWidget(ssfControl);

    // The boxes share one handler and pass their index; edtDisplay_Change acts on the event's box
    // alone.
    for (widgets::KeyBox *box : edtDisplay)
        box->setChangeHandler([this](int index) { edtDisplay_Change(index); });
    connect(cboVeranstaltung, &widgets::DataCombo::chosen, this, [this] {
        // The box is written first, because the race list is then filled from the key read back
        // out of it.
        edtDisplay[3]->setText(cboVeranstaltung->cell(kRef));
        step([&] { FillComboLauf(boxKey(3)); });
    });
    // These choices have no list depending on them, so copying the key into the box is enough.
    const std::pair<widgets::DataCombo *, int> keyed[] = {{cboLauf, 0}, {cboLandesverband, 1}, {cboLaufAuswahl, 2}};
    for (const auto &[combo, index] : keyed)
        connect(combo, &widgets::DataCombo::chosen, this,
                [this, combo, index] { edtDisplay[std::size_t(index)]->setText(combo->cell(kRef)); });
    connect(cmdExport, &QPushButton::clicked, this, &frmExportSerienwertung::cmdExport_Click);
    connect(cmdBeenden, &QPushButton::clicked, this, &QWidget::close);

    // Comes last, since it fills the combos and boxes created above.
    Form_Load();
}

// Fills the lists once when the window is made. m_events must exist before FillComboVeranstaltung,
// which reads through it.
void frmExportSerienwertung::Form_Load()
{
    // The list is read again at each activation. An event deleted meanwhile
    // leaves the window without an event, as when none is current.
    m_events = new EventList(this, {cboVeranstaltung}, {});
    m_events->watchChoice(cboVeranstaltung, edtDisplay[3], [this] {
        cboVeranstaltung->setText(QString());
        // The 0 makes edtDisplay_Change return at once, so the combo just emptied is not given a
        // name again.
        edtDisplay[3]->setText(QStringLiteral("0"));
    });
    step([&] { FillComboVeranstaltung(); });
    // The event's box is not filled until the first activation, so the key is taken from the
    // current event directly. If that event is still current then, m_raceListEvent already matches
    // and the races are not read twice.
    step([&] { FillComboLauf(currentEventKey()); });
    step([&] { FillComboLandesverband(); });
    step([&] { FillComboLaufAuswahl(); });
    restorePosition(kSection);
}

// A spontaneous show event comes from the window system, as when a minimised window is restored;
// it does not start the watching again.
void frmExportSerienwertung::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    if (!event->spontaneous())
        watchActivation();
}

// Brings the window up to date whenever it becomes active. If the race list holds event 7 while
// event 5 is put back, the keys differ, so the races of 5 are loaded and the chosen race is
// dropped; with 5 in both places the chosen race is kept.
void frmExportSerienwertung::Form_Activate()
{
    step([&] {
        // The current event, or none when it was deleted meanwhile.
        m_events->followCurrent([&](const QString &current) {
            // The change of the box also brings the event's name into the combo, through
            // edtDisplay_Change.
            edtDisplay[3]->setText(current);
            // Putting the current event back takes its races along: a race of
            // the event chosen before would export nothing.
            if (boxKey(3) != m_raceListEvent)
                FillComboLauf(boxKey(3));
        });
    });
    step([&] { PRJ_ShowFormInfo(this); });
    showSeriesDatabase();
}

// Asks for the path anew at each activation, so a database that has appeared or gone meanwhile is
// noticed. A folder of that name does not count as found. The label's text and colour and the
// export button follow the same test.
void frmExportSerienwertung::showSeriesDatabase()
{
    const QString path = seriesDatabasePath();
    const bool found = QFileInfo(path).isFile();
    lblSerDatabase->setText(QDir::toNativeSeparators(path) +
                            (found ? QStringLiteral(" - gefunden!") : QStringLiteral(" - nicht gefunden!")));
    setTextColor(lblSerDatabase, found ? kGreen : kRed);
    cmdExport->setEnabled(found);
    if (!found)
        ui::MsgBox(QStringLiteral("Datenbank von Quarvel Serie nicht gefunden!\rKein Datenexport möglich!"),
                   ui::OkOnly | ui::Critical);
}

// Saves the window's position and agrees to the closing in any case.
bool frmExportSerienwertung::queryUnload()
{
    step([&] { savePosition(kSection); });
    return true;
}

// A text that cannot be read as a number counts as 0 instead of raising an error, so callers can
// use the key without a handler of their own.
qint32 frmExportSerienwertung::boxKey(int index) const
{
    try {
        return PRJ_NzLong(edtDisplay[std::size_t(index)]->text());
    } catch (const AppError &) {
        return 0;
    }
}

void frmExportSerienwertung::FillComboVeranstaltung()
{
    m_events->read();
}

void frmExportSerienwertung::FillComboLauf(qint32 eventKey)
{
    // Noted so that Form_Activate can tell whether the list still fits the event in the box.
    m_raceListEvent = eventKey;
    // The race chosen before may belong to another event. Both the box and the shown text are
    // emptied, because the export would still use a key left in the box.
    edtDisplay[0]->clear();
    cboLauf->setText(QString());
    dao::QueryDef query = storedQuery("pS_LA_GetBy_VARef");
    query.setParameter(QStringLiteral("iVA_REF"), eventKey);
    fillCombo(cboLauf, query.openRecordset(), {QStringLiteral("LA_Name"), QStringLiteral("LA_REF")});
}

void frmExportSerienwertung::FillComboLandesverband()
{
    // The added row "Alle Teilnehmer" with the code "-" is the one chosen below by its position 0,
    // so it has to stay first.
    fillCombo(cboLandesverband, storedQuery("pS_LVA_GetAllValues").openRecordset(),
              {QStringLiteral("LVA_Beschreibung"), QStringLiteral("LVA_Kz")},
              {{QStringLiteral("Alle Teilnehmer"), QStringLiteral("-")}});
    tellAssociationsApart(cboLandesverband);
    // Until the user narrows it, the export takes every club, also one of no
    // association.
    cboLandesverband->choose(0);
    // Written directly, so the export finds the code whether or not choose announces the choice.
    edtDisplay[1]->setText(QStringLiteral("-"));
}

// The count is kept because the export checks the chosen run against the number offered here. Runs
// start at 1, which leaves 0 free for "none chosen": a count of 3 offers 1, 2 and 3.
void frmExportSerienwertung::FillComboLaufAuswahl()
{
    m_runCount = seriesRunCount();
    cboLaufAuswahl->removeAll();
    for (int run = 1; run <= m_runCount; ++run)
        cboLaufAuswahl->addRow({QStringLiteral("Import-Lauf: %1").arg(run), QString::number(run)});
}

// Shows the name and place of the event whose key was put into box 3. A key of 0 leaves the combo
// alone, and a failed lookup keeps the text it had.
void frmExportSerienwertung::edtDisplay_Change(int index)
{
    if (index != 3 || edtDisplay[3]->text().trimmed() == QLatin1String("0"))
        return;
    try {
        const dao::Recordset event = DB_VA_GetByIndex(boxKey(3));
        // An event that is not found shows as question marks between dashes. The backslashes keep
        // the characters from forming the trigraph for "~", which compilers with trigraphs enabled
        // would put in their place.
        cboVeranstaltung->setText(event.eof()
                                      ? QStringLiteral("-?\?\?-")
                                      : fieldText(event, "VA_Name") + QLatin1Char(' ') + fieldText(event, "VA_Ort"));
    } catch (const AppError &) {
    }
}

// Checks the run, then reads the results, and opens the series database only when there is
// something to write. A missing run, an empty result or a "no" to overwriting therefore ends the
// export with nothing written.
void frmExportSerienwertung::cmdExport_Click()
{
    const int run = chosenSeriesRun(edtDisplay[2]->text(), m_runCount);
    if (run == 0) {
        ui::MsgBox(QStringLiteral("Bitte einen Import-Lauf auswählen!"), ui::OkOnly | ui::Exclamation);
        return;
    }
    try {
        const TeilnehmerErgebnisse rows = seriesExportRows(boxKey(3), boxKey(0), edtDisplay[1]->text().trimmed());
        if (rows.empty()) {
            ui::MsgBox(QStringLiteral("Keine Daten für die Landesverbands-Wertung gefunden!"),
                       ui::OkOnly | ui::Information);
            return;
        }
        // With this setting a third place counts 3 points; without it, whatever the series' points
        // table gives for place 3.
        const bool placesAsPoints = seriesPlacesAsPoints();
        // Count and skipped persons are declared outside the block, since the closing box needs
        // them after the database object is gone.
        SeriesWriteCount count;
        LineLog skipped;
        {
            // The block ends the database object's life before the closing box opens, so it does
            // not last while that box waits for the user.
            SeriesDatabase series(seriesDatabasePath());
            // A run counts as filled when its points add up to more than 0; otherwise it is
            // written without a question.
            if (series.runPointSum(run) > 0 &&
                ui::MsgBox(QStringLiteral("Lauf enthält bereits Daten -\rDaten überschreiben?"),
                           ui::YesNo | ui::Question) != ui::Yes)
                return;
            ui::Progress progress(int(rows.size()));
            // Fetched once before writing, and then asked for each place through the callback.
            const SeriesPoints points = series.points();
            count = series.writeRun(
                rows, run, [&](qint32 place) { return placesAsPoints ? qint64(place) : points.forPlace(place); },
                skipped, [&] { progress.step(); });
        }
        // The box warns as soon as one person was skipped, even if the others were exported.
        ui::MsgBox(exportDoneText(count, skipped.lines),
                   ui::OkOnly | (count.skipped > 0 ? ui::Exclamation : ui::Information));
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("cmdExport_Click"));
    }
}
