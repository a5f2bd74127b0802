#pragma once

#include "core/commandids.h"
#include "gui/MdiChild.h"
#include "platform/base/AppError.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <optional>

class QAbstractButton;
class QButtonGroup;
class QFrame;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QMdiSubWindow;
class QMenuBar;
class QPushButton;
class QShowEvent;
class QVBoxLayout;

namespace menu {
class CommandBar;
}
namespace widgets {
class DataGrid;
class RowSet;
} // namespace widgets

// The frame every master-data window stands on: a window menu "&Datei" with the
// child tools (10010 print panel, 10020 export panel, 10030 fit the grid, 10040
// where a window loads a definition file, 10090 close), one main grid, an
// optional edit panel ssfDisplay with its edit/display switch, the command bar
// ssfControl ending in "&Auffrischen" and "&Beenden", the print and export
// panels, and a settings section that keeps the grid's column widths and the
// window's position. Closing, whichever way, saves that layout; the window list
// drops the window's entry as it closes.
class frmStammdaten : public MdiChild {
    Q_OBJECT
public:
    struct Config {
        QString caption;
        QString section; // settings section of the layout keys
        // Caption of export kind 0 ("CSV Datei" in some windows).
        QString textKindCaption = QStringLiteral("Textdatei");
        // A third export kind "Vordef. Datei" writing the window's definition file.
        bool definitionFileKind = false;
        // End of the question asked before the definition file is overwritten.
        QString overwriteQuestionEnd = QStringLiteral("Soll ich weitermachen?");
        // Tool 10040 "Definitionsdatei laden".
        bool definitionTool = false;
        // Caption of tool 10030; some windows show it without an access key.
        QString gridWidthCaption = QStringLiteral("&Gridgröße anpassen");
        // Print and export panels with tools 10010, 10020, 10030; without them the
        // menu holds only 10090.
        bool printAndExport = true;
        // Without the panels, tool 10010 prints the window's own screen image,
        // fitted to the page (windowhardcopy.h).
        bool printsOwnImage = false;
        bool editPanel = true;
        // The window's frame offers minimising (never maximising: the size is fixed).
        bool minimizeButton = true;
        // Caption of range option 3 of the print and export panels.
        QString markedRowsCaption = QStringLiteral("markierte Zeilen");
        // The info panel at the window's top; a window that would only hide it goes without.
        bool infoPanel = true;
    };

    // The record commands SSCommand1(index) of the master-data windows: the
    // first three every such window has (addRecordCommands), merging and the
    // edit-mode switch where a window adds them; a window names what else it has.
    enum Command : int { Einfuegen = 0, Speichern = 1, Loeschen = 2, Verschmelzen = 3, Bearbeitungsmodus = 4 };

    // Tool ids of the window menu.
    enum ToolId : int {
        ToolPrint = cmd::ChildPrintPanel,
        ToolExport = cmd::ChildExportPanel,
        ToolGridWidth = cmd::ChildFitColumns,
        ToolDefinitionFile = cmd::ChildLoadDefinitionFile,
        ToolClose = cmd::ChildClose,
    };

    explicit frmStammdaten(const Config &config, QWidget *parent = nullptr);
    ~frmStammdaten() override;

    QString section() const { return m_config.section; }
    widgets::DataGrid *mainGrid() const { return m_grid; }
    // The model of the window menu ("ActiveBar1"); a click reaches ActiveBar1_ToolClick.
    menu::CommandBar *toolBar() const { return m_bar; }
    QGroupBox *editPanel() const { return m_display; }
    QFrame *controlBar() const { return m_control; }
    // The print and export panels are made when first needed (most openings
    // never use them) and then take the window's look; null for a window
    // without them.
    QFrame *printPanel();
    QFrame *exportPanel();

    void ActiveBar1_ToolClick(int id);
    void ShowPrintPanel();
    // Tool 10010 of a window that prints its own screen image.
    void printOwnImage();
    void ShowExportPanel();

    // Column widths ("ColWith<i>", twips) and position ("Form Top", "Form Left").
    void SaveFormLayout();
    // Column widths are stored only where the user set them by hand (dragged,
    // or fitted with tool 10030); the others are stored as 0, and a mark says
    // so. Restoring takes a stored width of 50 twips and more (none from a
    // section without the mark: its widths may be old fitted ones); every other column keeps the width the
    // window gives it or, without one, is fitted to its caption and values once
    // the grid has rows.
    void LoadFormLayout();

    // Edit mode: panel enabled, "Bearbeitungs - Modus"; display mode: disabled,
    // "Anzeige - Modus". The switch turns one into the other.
    void setEditMode();
    void setDisplayMode();
    void switchEditMode();
    bool isEditMode() const;

    // Closes the window (its MDI frame, when it has one), as "&Beenden" does.
    void closeWindow();

    // Row flag of a range option index: 0 all rows (7), 1 current (1), 2 not
    // marked (4), 3 marked (2).
    static int rowFlagOf(int optionIndex);

protected:
    // The grid that printing, export, fitting and the layout keys act on. A
    // click or key that would move it to another row first settles the typed
    // input (settleTypedInput).
    void setMainGrid(widgets::DataGrid *grid);
    // The typed input of a window whose boxes are bound to its rows: the
    // current row's unstored changes. save defaults to saveBoundRow.
    // Leaving a row either asks about its changes first, or, in a window whose
    // rows are typed straight into the grid, writes them as the row set does
    // (then only closing the window asks). Typing into a bound box while no row
    // is current and none is pending starts a new row as "&Einfügen" does.
    enum class LeavingRow { Asks, Writes };
    void watchBoundRows(widgets::RowSet &rows, std::function<bool()> save = {}, LeavingRow leaving = LeavingRow::Asks);
    // Each text box bound to a field of table takes only what the field can
    // hold (limitToField); call it after binding the boxes.
    static void limitBoundBoxes(const widgets::RowSet &rows, const QString &table);
    // The typed input of a window whose boxes hold copies of the current row's
    // values: a box's text differs from what the window showed last
    // (maskShown, called whenever the boxes show a stored row or are emptied
    // for a new one). save is the window's "&Speichern", discard shows the
    // current row again. showStored shows the row the mask holds as the file
    // holds it now, ending in maskShown; false, the boxes untouched, when the
    // file holds no such row (a new one, one deleted meanwhile).
    void watchMask(const QList<QLineEdit *> &boxes, std::function<bool()> save, std::function<void()> discard,
                   std::function<bool()> showStored = {});
    void maskShown();
    // After a write the window did not make through its mask (a command of its
    // own, another window, before its save): the mask shows its row as the
    // file holds it, and a box the user typed into keeps the typing over it,
    // still pending. So no save writes back a value shown before another
    // write. Each activation does it for a window given showStored.
    void followStoredRow();
    // Where the window puts its grid and other controls (above the edit panel).
    QVBoxLayout *content() const { return m_content; }
    // A record command SSCommand1(index); buttons appear in the order added,
    // before "&Auffrischen" and "&Beenden". A click calls onCommand(index).
    QPushButton *addCommand(int index, const QString &caption);
    // "&Einfügen", "&Speichern" and "&Löschen" as commands Einfuegen, Speichern
    // and Loeschen, in that order.
    struct RecordCommands {
        QPushButton *insert;
        QPushButton *save;
        QPushButton *remove;
    };
    RecordCommands addRecordCommands();

    // Every activation: the frame's share (window size, info panel). Windows
    // add their own steps around it.
    virtual void Form_Activate();
    void sizeWindow();
    virtual void onCommand(int index) { Q_UNUSED(index); }
    virtual void onRefresh() {}
    // Tool 10040.
    virtual void loadDefinitionFile() {}
    // Export kind "Vordef. Datei".
    virtual void SaveVordefDatei() {}

    // The failure box of the new-record command: source, description and number,
    // one per line, critical icon.
    static void showStepError(const AppError &error);
    // A row the database refused to store: a missing value (isMissingValue)
    // gives "Bitte alle Felder mit korrekten Werten befüllen!" (information), a
    // rule of the program its own words (exclamation), any other refusal the
    // failure box.
    static void showRefusedRow(const AppError &error);
    // After "&Speichern" or a command that settled the row first: the boxes
    // lock (display mode) only once nothing waits to be stored. A refused row
    // keeps them editable, so the user corrects it where the refusal left off.
    void lockUnlessPending(const widgets::RowSet &rows);
    // "&Speichern" of a window whose boxes are bound to its rows: a new row is
    // inserted; of an existing row what was typed into the bound boxes is
    // written, with the main grid's redrawing off. A refusal shows as
    // showRefusedRow says and keeps the row as typed; false then.
    bool saveBoundRow(widgets::RowSet &rows);
    // Before "&Einfügen" starts a new row: a row still waiting to be stored is
    // stored first. Refused again, the panel is editable, the save's message
    // shows and the answer is false: the new row must not be started.
    bool storePendingRow(widgets::RowSet &rows);
    // Before a delete: "Bitte einen Datensatz markieren!" without a marked row
    // of the main grid, else the question "Datensatz wirklich löschen ???"
    // (with the given title); true when the user answered yes.
    bool confirmDeleteOfMarkedRow(const QString &title = QString());
    // "&Löschen" of the current row, the record deleted by remove(key of the
    // row): "Bitte einen Datensatz markieren!" without a marked row of the main
    // grid; asked "Datensatz wirklich löschen ???"; a new row not yet stored is
    // dropped. The next row is current afterwards. Without a current row
    // "Kein Datensatz ausgewählt!"; a record that other rows still refer to shows
    // the database's reason; any other failure the failure box.
    void askAndDeleteRow(widgets::RowSet &rows, const QString &keyField, const std::function<void(qint32)> &remove);
    // The new-record command's preparation: every step runs even when one before
    // it failed; afterwards the last failure, if any, shows in the failure box.
    static void runNewRecordSteps(std::initializer_list<std::function<void()>> steps);

    bool queryUnload() override;
    void showEvent(QShowEvent *event) override;
    void activated() override;

private:
    void buildMenu();
    QFrame *buildPanel(const QString &name, const QString &caption);
    void buildPrintPanel();
    void buildExportPanel();
    QMdiSubWindow *subWindow() const;
    // A record command as its button runs it: a failure shows in the failure box.
    void runCommand(int index);
    void cmdDrucken_Click();
    void cmdExpSpeichern_Click();
    void sspExpKind_Click(int index);

    Config m_config;
    widgets::DataGrid *m_grid = nullptr;
    menu::CommandBar *m_bar;
    QMenuBar *m_menuBar;
    QVBoxLayout *m_content;
    QGroupBox *m_display = nullptr;
    QFrame *m_control;
    QHBoxLayout *m_commands;
    QFrame *m_printPanel = nullptr;
    QFrame *m_exportPanel = nullptr;
    QButtonGroup *m_printMode = nullptr;
    QButtonGroup *m_expKind = nullptr;
    QButtonGroup *m_expMode = nullptr;
    QFrame *m_expModeFrame = nullptr;
    QString m_lastExportFolder;
    bool m_activating = false;
    bool m_leavingWrites = false;
    bool m_boundRowsWatched = false;
    QList<QPointer<QLineEdit>> m_maskBoxes;
    QStringList m_maskShown;
    std::function<bool()> m_showStored;
};
