#include "raceday/frmWertungErfassen.h"

#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "core/timetext.h"
#include "db/entryservices.h"
#include "db/getters.h"
#include "db/placement.h"
#include "db/workingdatabase.h"
#include "eventdata/eventchoice.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/formlook.h"
#include "gui/gridlook.h"
#include "gui/owedplaces.h"
#include "gui/rerankhook.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/dao/cursor.h"
#include "platform/dao/dao.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/KeyBox.h"
#include "raceday/EntryMask.h"
#include "raceday/SplitTimesPanel.h"
#include "raceday/entriesgrid.h"
#include "raceday/entrymaskroutines.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kProcedure = QStringLiteral("frmErfassenWT - ");

frmStammdaten::Config resultsScreenConfig()
{
    frmStammdaten::Config c;
    c.caption = kResultsScreenCaption;
    c.section = QStringLiteral("WTE");
    c.editPanel = false;
    c.minimizeButton = false;
    c.markedRowsCaption = QStringLiteral("markierte Zeilem");
    c.infoPanel = false;
    return c;
}

// The grids of the pop-up panels take the stored layout each time the window
// comes to the front, and when a panel is made.
void layOutPanelGrids(QWidget *within)
{
    for (const char *name : {"dbgAnmeldungen", "dbgZZ", "dbgTN"})
        if (auto *grid = within->findChild<widgets::DataGrid *>(QString::fromLatin1(name))) {
            PU_SetGridLayout(*grid);
            PU_InitGrid(*grid);
        }
}

struct GridColumnLayout {
    const char *caption;
    const char *field;
    widgets::Alignment alignment;
    bool shown;
};

} // namespace

frmWertungErfassen::frmWertungErfassen(QWidget *parent) : frmStammdaten(resultsScreenConfig(), parent)
{
    setObjectName(QStringLiteral("frmWertungErfassen"));
    buildControls();
    connectControls();
    // Times booked elsewhere (the live link) re-rank the screen while it shows.
    registerReRank(this, [this] {
        if (isVisible())
            rankOwedOnTimer();
    });
    Form_Load();
}

void frmWertungErfassen::buildControls()
{
    auto *selection = new QFrame(this);
    selection->setObjectName(QStringLiteral("ssfVeranstaltung"));
    selection->setFrameShape(QFrame::StyledPanel);
    auto *row = new QGridLayout(selection);
    auto addChoice = [&](const char *key, const char *combo, const char *label, int column) {
        auto *box = new widgets::KeyBox(-1, selection);
        box->setObjectName(QString::fromLatin1(key));
        box->hide();
        auto *choice = keyCombo(QString::fromLatin1(combo), selection, column == 0 ? 300 : 200);
        row->addWidget(new QLabel(QString::fromUtf8(label), selection), 0, column * 2);
        row->addWidget(choice, 0, column * 2 + 1);
        return std::pair{box, choice};
    };
    std::tie(edtSelVA_Ref, cboSelVer) = addChoice("edtSelVA_Ref", "cboSelVer", "Veranstaltung:", 0);
    std::tie(edtSelLA_Ref, cboSelLauf) = addChoice("edtSelLA_Ref", "cboSelLauf", "Lauf:", 1);
    std::tie(edtSelVE_Ref, cboSelVerein) = addChoice("edtSelVE_Ref", "cboSelVerein", "Verein:", 2);
    row->setColumnStretch(6, 1);
    content()->addWidget(selection);

    dbgWT = new widgets::DataGrid(this);
    dbgWT->setObjectName(QStringLiteral("dbgWT"));
    dbgWT->setCaption(QStringLiteral("Bereits gemeldete Läufer"));
    dbgWT->setMinimumSize(600, 200);
    content()->addWidget(dbgWT, 1);
    setMainGrid(dbgWT);
    // A save asked for on a row click refills the grid: the click keeps to its entry.
    dbgWT->setKeyColumn(ColRef);

    m_mask = new EntryMask(this);
    content()->addWidget(m_mask);
    m_mask->setPanelHost(this);

    const RecordCommands records = addRecordCommands();
    m_commands[Einfuegen] = records.insert;
    m_commands[Speichern] = records.save;
    m_commands[Loeschen] = records.remove;
    m_commands[ZeitenLoeschen] = addCommand(ZeitenLoeschen, QStringLiteral("Zeiten löschen"));
    m_commands[NeuWerten] = addCommand(NeuWerten, QStringLiteral("Neu &werten"));
    m_commands[Zwischenzeit] = addCommand(Zwischenzeit, QStringLiteral("Zwischenzeit"));
}

void frmWertungErfassen::connectControls()
{
    m_events = new EventList(this, {cboSelVer}, {.withPlace = true});
    // An event deleted meanwhile shows as a key of no event, without the
    // message a load of such a key gives: an event without races had no rows.
    m_events->watchChoice(cboSelVer, edtSelVA_Ref, [this] { cboSelVer->setText(kUnknownKey); });
    edtSelVA_Ref->setChangeHandler([this](int) { edtSelVA_Ref_Change(); });
    edtSelLA_Ref->setChangeHandler([this](int) { edtSelLA_Ref_Change(); });
    edtSelVE_Ref->setChangeHandler([this](int) { edtSelVE_Ref_Change(); });
    // A choice in the selection row refills the grid: typed input is settled
    // first, and kept with the selection as it was when the user cancels.
    watchRecordChoice(cboSelVer, [this] {
        const QString before = edtSelVA_Ref->text();
        edtSelVA_Ref->setText(cboSelVer->cell(QStringLiteral("REF")));
        // A race or club chosen in the event before filters nothing of this
        // one, and "Zeiten löschen" would clear that other event's race.
        if (edtSelVA_Ref->text() != before)
            step([&] { fillChoicesOfShownEvent(); });
        step([&] { FillGrid(); });
    });
    watchRecordChoice(cboSelLauf, [this] {
        edtSelLA_Ref->setText(cboSelLauf->cell(QStringLiteral("REF")));
        step([&] { FillGrid(); });
    });
    watchRecordChoice(cboSelVerein, [this] {
        edtSelVE_Ref->setText(cboSelVerein->cell(QStringLiteral("REF")));
        step([&] { FillGrid(); });
    });
    connect(dbgWT, &widgets::DataGrid::clicked, this, [this] { showGridRow(); });
    connect(dbgWT, &widgets::DataGrid::keyUp, this, [this](int, Qt::KeyboardModifiers) { showGridRow(); });
    // A row the user moved to outside a refill: also the click whose release a
    // question about typed input took.
    connect(dbgWT, &widgets::DataGrid::rowColChanged, this, [this](int) {
        if (dbgWT->redraw())
            showGridRow();
    });
    connect(dbgWT, &widgets::DataGrid::headClicked, this, [this](int column) { headClick(column); });
    connect(m_mask, &EntryMask::saveRequested, this, [this] { SSCommand1_Click(Speichern); });

    EntryMask::Hooks hooks;
    hooks.eventKey = [this] { return selectedEvent(); };
    hooks.gridKey = [this] { return currentEntryKey(); };
    hooks.fillGrid = [this] { FillGrid(); };
    hooks.fillComboSelVerein = [this] { FillComboSelVerein(selectedEvent(), selectedRace()); };
    hooks.fillComboVerein = [this] { m_mask->FillComboVerein(); };
    hooks.enableCommand = [this](int index, bool enabled) { m_commands[index]->setEnabled(enabled); };
    hooks.focusCommand = [this](int index) { m_commands[index]->setFocus(); };
    hooks.leaveGridRow = [this] {
        dbgWT->clearSelection();
        dbgWT->setCurrentRow(-1);
    };
    hooks.panelMade = [this](QWidget *panel) { panelMade(panel); };
    m_mask->setHooks(hooks);

    TypedInput typed;
    typed.pending = [this] { return m_mask->hasTypedInput(); };
    typed.save = [this] { return m_mask->SaveWertung(); };
    typed.discard = [this] { m_mask->discardTypedInput(); };
    setTypedInput(std::move(typed));
}

void frmWertungErfassen::Form_Load()
{
    try {
        PRJ_SetFormStyle(this);
        InitGrid();
        LoadFormLayout();
        m_mask->setNeueWertung(false);
        // The events are read before the current one is shown: a file without
        // any says so in one box, not once more for the event it cannot show.
        if (!FillComboVeranstaltung()) {
            cboSelVer->setText(kUnknownKey);
            return;
        }
        edtSelVA_Ref->setText(currentEventText());
        m_currentTaken = currentEventKey();
        fillChoicesOfShownEvent();
        // The activation that follows the opening fills again and says it once.
        FillGrid(false);
        m_commands[Zwischenzeit]->setVisible(splitTimeCount() > 0);
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), kProcedure + QStringLiteral("Form_Load"));
    }
}

void frmWertungErfassen::fillChoicesOfShownEvent()
{
    m_mask->FillComboLauf(selectedEvent());
    // Choosing all races refills the club choice for them; it is filled
    // here only when the race choice showed all races already.
    const bool raceChoiceFillsClubs = edtSelLA_Ref->text() != QStringLiteral("0");
    FillComboSelLauf(selectedEvent());
    if (!raceChoiceFillsClubs)
        FillComboSelVerein(selectedEvent(), 0);
    if (m_choicesFilled)
        return;
    m_mask->FillComboVerein();
    m_mask->FillComboKeineWertung();
    m_choicesFilled = true;
}

void frmWertungErfassen::followCurrentEvent()
{
    // Downloads add events and make another one current while the screen
    // stays open: its list was read again (activation, refresh), and the
    // event made current since the screen last took it is shown.
    const qint32 current = currentEventKey();
    if (m_events->count() == 0 || current == m_currentTaken)
        return;
    // Never in place of what the mask holds of its own: the next activation
    // or refresh takes the event once it is saved or dropped.
    if (m_mask->holdsInput())
        return;
    m_currentTaken = current;
    if (current == selectedEvent() && m_choicesFilled)
        return;
    // An event that is no longer in the file is not followed.
    if (!m_events->lists(current))
        return;
    const QString key = QString::number(current);
    // The same key again (a load that found no event) shows it anew.
    if (edtSelVA_Ref->text() == key)
        edtSelVA_Ref_Change();
    else
        edtSelVA_Ref->setText(key);
    step([&] { fillChoicesOfShownEvent(); });
}

void frmWertungErfassen::Form_Activate()
{
    step([&] { sizeWindow(); });
    step([&] { PRJ_ShowFormInfo(this); });
    // The refresh below loads the current row into the mask; coming back to the
    // window never takes away what the mask holds of its own.
    step([&] { layOutPanelGrids(this); });
    step([&] { onRefresh(); });
}

bool frmWertungErfassen::queryUnload()
{
    frmStammdaten::queryUnload();
    PRJ_SetHourglass(false);
    return true;
}

// ---------------------------------------------------------------- selection row

qint32 frmWertungErfassen::selectedEvent() const
{
    return maskNumber(edtSelVA_Ref->text());
}

qint32 frmWertungErfassen::selectedRace() const
{
    return maskNumber(edtSelLA_Ref->text());
}

qint32 frmWertungErfassen::selectedClub() const
{
    return maskNumber(edtSelVE_Ref->text());
}

bool frmWertungErfassen::FillComboVeranstaltung()
{
    m_events->read();
    if (m_events->count() > 0)
        return true;
    showCreateEventMessage();
    return false;
}

void frmWertungErfassen::FillComboSelLauf(qint32 vaRef)
{
    dao::QueryDef def = storedQuery("pS_LA_GetBy_VARef");
    def.setParameter(QStringLiteral("iVA_Ref"), vaRef);
    fillCombo(cboSelLauf, def.openRecordset(), {QStringLiteral("LA_Name"), QStringLiteral("LA_REF")},
              {{QStringLiteral("Alle Läufe anzeigen"), QStringLiteral("0")}});
    edtSelLA_Ref->setText(QStringLiteral("0"));
}

void frmWertungErfassen::FillComboSelVerein(qint32 vaRef, qint32 laRef)
{
    // The clubs with entries are looked for when the list is first wanted:
    // the search runs through every entry of the event, and most openings of
    // the window never use the club choice.
    cboSelVerein->setRowsWhenNeeded([vaRef, laRef] {
        const std::vector<QStringList> all{{QStringLiteral("Alle Vereine anzeigen"), QStringLiteral("0")}};
        try {
            dao::QueryDef def = storedQuery("pS_VE_GetBy_LARef");
            def.setParameter(QStringLiteral("iVA_REF"), vaRef);
            def.setParameter(QStringLiteral("iLA_REF"), laRef);
            // Only the two cells the list shows are read of every club.
            dao::Cursor clubs(workingDatabase(), def);
            return comboRows(clubs, {QStringLiteral("VE_Name"), QStringLiteral("VE_REF")}, all);
        } catch (const AppError &) {
            // As a failed refill of the choice: it offers all clubs.
            return all;
        }
    });
    edtSelVE_Ref->setText(QStringLiteral("0"));
}

QString frmWertungErfassen::eventText(qint32 vaRef)
{
    const dao::Recordset event = DB_VA_GetByIndex(vaRef);
    if (event.eof())
        return kUnknownKey;
    return PRJ_NzStr(event.field(QStringLiteral("VA_Name"))) + QLatin1Char(' ') +
           PRJ_NzStr(event.field(QStringLiteral("VA_Ort")));
}

QString frmWertungErfassen::raceText(qint32 laRef)
{
    const dao::Recordset race = DB_LA_GetByIndex(laRef);
    return race.eof() ? QStringLiteral("Alle Läufe anzeigen") : race.field(QStringLiteral("LA_Name")).toString();
}

QString frmWertungErfassen::clubText(qint32 veRef)
{
    const dao::Recordset club = DB_VE_GetByIndex(veRef);
    return club.eof() ? QStringLiteral("Alle Vereine anzeigen") : club.field(QStringLiteral("VE_Name")).toString();
}

void frmWertungErfassen::edtSelVA_Ref_Change()
{
    if (edtSelVA_Ref->text().trimmed().isEmpty())
        return;
    step([&] {
        const dao::Recordset event = DB_VA_GetByIndex(selectedEvent());
        cboSelVer->setText(eventText(selectedEvent()));
        if (event.eof()) {
            showChooseEventMessage();
            return;
        }
        m_mask->FillComboLauf(selectedEvent());
    });
}

void frmWertungErfassen::edtSelLA_Ref_Change()
{
    if (edtSelLA_Ref->text().trimmed().isEmpty())
        return;
    step([&] { cboSelLauf->setText(raceText(selectedRace())); });
    step([&] { FillComboSelVerein(selectedEvent(), selectedRace()); });
}

void frmWertungErfassen::edtSelVE_Ref_Change()
{
    if (edtSelVE_Ref->text().trimmed().isEmpty())
        return;
    step([&] { cboSelVerein->setText(clubText(selectedClub())); });
}

// ---------------------------------------------------------------- the entries grid

void frmWertungErfassen::InitGrid()
{
    if (dbgWT->columnCount() > 0 && dbgWT->column(0).caption() == QStringLiteral("REF"))
        return;
    PU_SetGridLayout(*dbgWT);
    PU_InitGrid(*dbgWT);
    using widgets::Alignment;
    const GridColumnLayout columns[] = {
        {"REF", "WT_REF", Alignment::Center, false},
        {"Start Nr.", "WT_Startnr", Alignment::Center, true},
        {"Name", "TN_Vorname", Alignment::Left, true},
        {"Vorname", "TN_Zuname", Alignment::Left, true},
        {"JG", "TN_Jahrgang", Alignment::Center, true},
        {"Verein", "VE_Name", Alignment::Left, true},
        {"AK", "KL_Kz", Alignment::Center, true},
        {"Zeit (brutto)", "WT_Zeit", Alignment::Center, true},
        {"Zeit (netto)", "WT_ZeitNetto", Alignment::Center, true},
        {PRJ_IsBruttoWertung() ? "Platz (brutto)" : "Platz (netto)", "WT_Platz", Alignment::Center, true},
        {"Disziplin", "DI_Besch", Alignment::Center, true},
        {"Lauf", "LA_Name", Alignment::Left, true},
        {"Sekunden", "WT_Sekunden", Alignment::Left, false},
        {"Startpass Nr.", "TN_StartpassNr", Alignment::Left, true},
    };
    std::vector<widgets::ColumnSpec> specs;
    for (const GridColumnLayout &c : columns)
        specs.push_back({QString::fromUtf8(c.caption), QString::fromLatin1(c.field), c.alignment, c.shown});
    m_splitColumns = splitTimeCount();
    for (int j = 1; j <= m_splitColumns; ++j)
        specs.push_back({QStringLiteral("ZZ%1").arg(j), QString()});
    specs.push_back({QStringLiteral("Attribute"), QStringLiteral("WT_AttribExt")});
    specs.push_back({QStringLiteral("Sonderwertung"), QStringLiteral("WT_SonderKz")});
    dbgWT->removeColumns();
    dbgWT->addColumns(specs);
    m_timesShownAt = -1;
}

void frmWertungErfassen::FillGrid(bool sayWhenEmpty)
{
    // The places the event owes (times booked while no screen was open) are
    // ranked before the grid and the mask read them.
    m_owedPlaces.rankEvent(selectedEvent());
    fillRowsWithoutRanking(sayWhenEmpty);
}

void frmWertungErfassen::fillRowsWithoutRanking(bool sayWhenEmpty, EntryMask::Loading loading)
{
    const QString sortField = mSortFeld;
    mSortFeld.clear();
    // Input of its own (a new entry, typed changes) stays in the mask; else the
    // mask shows the row the refill makes current.
    const bool keepMask = m_mask->holdsInput();
    if (!keepMask)
        m_mask->setNeueWertung(false);
    widgets::RedrawOff redraw(*dbgWT);
    dbgWT->removeAll();
    // The split columns are those of the layout; the setting read now counts
    // only up to them, so the cells never shift into other columns.
    const int splits = qMin(splitTimeCount(), m_splitColumns);
    std::vector<QVariantList> rows =
        entriesGridRows(selectedEvent(), selectedRace(), selectedClub(), splits, sortField);
    if (rows.empty()) {
        dbgWT->setCaption(QString());
        if (!keepMask)
            m_mask->showNoEntry();
        // An event that is not there was said when it was shown: an empty
        // list of it is no news.
        if (sayWhenEmpty && m_events->lists(selectedEvent()))
            ui::MsgBox(QStringLiteral("Keine Daten gefunden!"), ui::OkOnly | ui::Information);
        return;
    }
    if (splits < m_splitColumns)
        for (QVariantList &row : rows)
            for (int j = splits; j < m_splitColumns; ++j)
                row.insert(ColFirstSplit + j, QStringLiteral("-"));
    // The entry the mask holds, or for a mask without input of its own the one
    // remembered last; a new entry has no row.
    const qint32 wanted = keepMask ? m_mask->entryKey() : m_mask->selWTRef();
    int current = -1;
    for (int r = 0; wanted > 0 && r < int(rows.size()); ++r)
        if (rows[size_t(r)].value(ColRef).toLongLong() == wanted) {
            current = r;
            break;
        }
    dbgWT->setCaption(QStringLiteral("Bereits gemeldete Läufer: %1").arg(rows.size()));
    // The times are shown at the list resolution of this fill. Set again only
    // when it changed: other texts make the grid measure every time anew.
    const Resolution shown = listResolution();
    if (m_timesShownAt != int(shown)) {
        m_timesShownAt = int(shown);
        const auto timeTexts = [shown](const QVariant &cell) { return entriesGridTimeText(cell, shown); };
        dbgWT->column(ColZeit).setTextOf(timeTexts);
        dbgWT->column(ColZeitNetto).setTextOf(timeTexts);
        for (int j = 0; j < m_splitColumns; ++j)
            dbgWT->column(ColFirstSplit + j).setTextOf(timeTexts);
    }
    dbgWT->addRows(std::move(rows));
    dbgWT->clearSelection();
    if (current >= 0) {
        dbgWT->setCurrentRow(current);
        dbgWT->selectRow(current);
    } else if (keepMask) {
        // No row stands for what the mask holds.
        dbgWT->setCurrentRow(-1);
        return;
    } else {
        // Without the remembered entry the first row is current (not marked).
        dbgWT->setCurrentRow(0);
    }
    if (!keepMask)
        m_mask->GridRowToMask(loading);
}

void frmWertungErfassen::panelMade(QWidget *panel)
{
    styleLatePart(panel, this);
    step([&] { layOutPanelGrids(panel); });
}

void frmWertungErfassen::showGridRow()
{
    // The row the mask holds already: what was typed stays, and a shown entry
    // is not read twice for one click.
    const int row = dbgWT->currentRow();
    if (row < 0 || currentEntryKey() == m_mask->entryKey())
        return;
    m_mask->GridRowToMask();
}

qint32 frmWertungErfassen::currentEntryKey() const
{
    const int row = dbgWT->currentRow();
    return row < 0 ? 0 : maskNumber(dbgWT->cellText(row, ColRef));
}

void frmWertungErfassen::headClick(int column)
{
    if (!settleTypedInput())
        return;
    // The gross time sorts by its whole seconds; a split column has no field.
    mSortFeld = column == ColZeit ? QStringLiteral("WT_Sekunden") : dbgWT->column(column).field();
    step([&] { FillGrid(); });
}

// ---------------------------------------------------------------- commands

void frmWertungErfassen::SSCommand1_Click(int index)
{
    try {
        switch (index) {
        case Einfuegen:
            // A new entry empties the mask: what was typed for the one shown is asked about first.
            if (settleTypedInput())
                m_mask->NewWertung();
            break;
        case Speichern:
            m_mask->SaveWertung();
            break;
        case Loeschen:
            DeleteWertungen();
            break;
        case ZeitenLoeschen:
            DeleteLaufZeiten();
            break;
        case NeuWerten:
            rankShownEvent();
            break;
        case Zwischenzeit:
            ShowZwischenzeiten();
            break;
        default:
            break;
        }
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), kProcedure + QStringLiteral("SSCommand1_Click"));
    }
}

void frmWertungErfassen::onRefresh()
{
    followCurrentEvent();
    refillAtCurrentRow();
}

void frmWertungErfassen::refillAtCurrentRow()
{
    if (!m_mask->holdsInput())
        m_mask->setSelWTRef(currentEntryKey());
    FillGrid();
}

void frmWertungErfassen::DeleteWertungen()
{
    if (PRJ_IsShiftDown()) {
        if (ui::MsgBox(QStringLiteral("Wirklich alle Wertungen löschen?"), ui::YesNo | ui::Critical) == ui::Yes) {
            // Only the entries of the event this window shows, with their split times.
            deleteEventEntries(selectedEvent());
            onRefresh();
        }
        m_mask->setNeueWertung(false);
        return;
    }
    const QList<int> marked = dbgWT->selectedRows();
    if (marked.size() != 1) {
        ui::MsgBox(QStringLiteral("Bitte nur einen Datensatz auswählen!"), ui::OkOnly | ui::Information);
        m_mask->setNeueWertung(false);
        return;
    }
    const int row = marked.first();
    const QString description = dbgWT->cellText(row, ColName) + QLatin1Char(' ') + dbgWT->cellText(row, ColVorname) +
                                QStringLiteral(" - ") + dbgWT->cellText(row, ColJahrgang) + QStringLiteral(" - ") +
                                dbgWT->cellText(row, ColVerein);
    if (ui::MsgBox(QStringLiteral("Wertungen von <") + description + QStringLiteral("> wirklich löschen?"),
                   ui::YesNo | ui::Critical) == ui::Yes) {
        const qint32 wtRef = maskNumber(dbgWT->cellText(row, ColRef));
        const qint32 klRef = entryClassKey(wtRef);
        if (DB_DeleteWertung(1, wtRef)) {
            // The entries behind it in its class move up; the delete stands
            // whether or not their places could be written.
            try {
                PRJ_SetPlatzierung(ClassKeys{klRef}, nullptr, false);
            } catch (const AppError &e) {
                PRJ_ShowError(e, QString(), kProcedure + QStringLiteral("DeleteWertungen"));
            }
            ui::MsgBox(QStringLiteral("Datensatz erfolgreich gelöscht!"), ui::OkOnly | ui::Information);
            // What the mask held of the deleted entry goes with it.
            if (m_mask->entryKey() == wtRef)
                m_mask->showNoEntry();
            FillGrid();
        } else {
            ui::MsgBox(QStringLiteral("Fehler beim löschen von <") + description + QLatin1Char('>'), ui::OkOnly);
        }
    }
    m_mask->setNeueWertung(false);
}

void frmWertungErfassen::DeleteLaufZeiten()
{
    if (selectedRace() == 0) {
        ui::MsgBox(QStringLiteral("Bitte einen Lauf auswählen!"), ui::OkOnly | ui::Information);
        return;
    }
    if (ui::MsgBox(QStringLiteral("Wirklich alle Zeiten das aktuell ausgewählen Laufs löschen?"),
                   ui::YesNo | ui::Question) == ui::No)
        return;
    DB_ResetLaufZeiten(selectedRace());
    // The refill reads the entry in the mask again: a later save does not
    // write back the times it showed before.
    onRefresh();
}

void frmWertungErfassen::rankShownEvent()
{
    // The event the screen shows, whichever is current: its rows are what the
    // user asks to be ranked.
    const qint32 shown = selectedEvent();
    if (splitTimeCount() > 0 &&
        ui::MsgBox(QStringLiteral("Zwischenwertungen zusammenfassen?"), ui::YesNo | ui::Question) == ui::Yes) {
        const QList<qint32> leftOut = SumZwischenzeiten(shown);
        if (!leftOut.isEmpty()) {
            QStringList numbers;
            for (qint32 n : leftOut)
                numbers << QString::number(n);
            ui::MsgBox(QStringLiteral("Die Zwischenzeiten ergeben 24 Stunden oder mehr; keine Zeit übernommen für "
                                      "Startnummer: ") +
                           numbers.join(QStringLiteral(", ")),
                       ui::OkOnly | ui::Information);
        }
    }
    PRJ_SetPlatzierung(nullptr, false, shown);
    // The refill reads the entry in the mask again: a later save does not
    // write back the places it showed before.
    onRefresh();
}

void frmWertungErfassen::rankOwedOnTimer()
{
    // Called on the live link's timer, in front of a user who may be typing,
    // here or in another window: nothing is asked, the split times stay split
    // times, an empty list is not said, and the keyboard, the active window
    // and the window order stay as they are. A failure of the ranking or of
    // the reads goes back to the caller, whose log names it. The booking
    // marked its class as owing its places: only that is ranked, not the
    // whole event at every line.
    rankOwedPlaces(selectedEvent());
    if (!m_mask->holdsInput())
        m_mask->setSelWTRef(currentEntryKey());
    // Only the rows: on a timer no other ranking runs, and none says a failure.
    fillRowsWithoutRanking(false, EntryMask::Loading::OnTimer);
}

void frmWertungErfassen::ShowZwischenzeiten()
{
    if (splitTimeCount() <= 0)
        return;
    if (!m_splits) {
        // The split times are those of the entry in the mask: a new entry has none.
        m_splits = new SplitTimesPanel(this, [this] { return m_mask->entryKey(); });
        connect(m_splits, &SplitTimesPanel::closed, this, [this] { onRefresh(); });
        connect(m_mask, &EntryMask::entryShown, m_splits, &SplitTimesPanel::follow);
        m_splits->hide();
        panelMade(m_splits);
    }
    m_splits->open(m_mask->entryKey());
}
