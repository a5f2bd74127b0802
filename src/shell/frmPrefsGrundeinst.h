#pragma once

#include "gui/MdiChild.h"
#include "gui/shownsettings.h"

#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class EventList;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class ColorField;
class GridLookTab;
class ResolutionOptions;

namespace menu {
class CommandBar;
}
namespace widgets {
class DataCombo;
class KeyBox;
} // namespace widgets

// The basic settings: database paths, compaction at start, the current event
// with its list header and footer (table VAZusatz), tie resolution, split-time
// count, ranking basis, currency, grid look, HTML and CSV list options. Nothing
// takes effect before a save; "&Beenden" also stores the event's header and
// footer row. A save writes only what the user changed (ShownSettings): the
// current event a download or the events window set meanwhile stays. Activated
// without a change of the user's, the window shows the file as it is now.
class frmPrefsGrundeinst : public MdiChild {
    Q_OBJECT
public:
    explicit frmPrefsGrundeinst(QWidget *parent = nullptr);
    ~frmPrefsGrundeinst() override;

    menu::CommandBar *commandBar() const { return m_bar; }
    GridLookTab *gridLookTab() const { return m_gridLook; }

    // The window's menu (tools 20001 "&Abbrechen", 20002 "&Speichern", 20003 "&Ende").
    void ActiveBar1_ToolClick(int id);
    // Stores the keys the user changed (see ShownSettings); false (nothing
    // written) when a font size holds no number or the file did not take them.
    bool SaveAllSettings();
    // Stores the four header and footer boxes as the chosen event's row; a key
    // that names no event stores nothing. Throws AppError when the file
    // refuses the row (read-only, full, in use).
    void SaveListenSettings();

protected:
    bool queryUnload() override;
    void showEvent(QShowEvent *event) override;
    void activated() override;

private:
    void buildDatabaseTab(QWidget *tab);
    void buildEventTab(QWidget *tab);
    void buildHtmlTab(QWidget *tab);
    void buildCsvTab(QWidget *tab);
    // The frame "<kind> Anzeiger": whether a written list file is shown, and with which program.
    QGroupBox *viewerFrame(const QString &kind, QWidget *tab, QCheckBox *&show, QLineEdit *&program);
    void buildMenu();
    void connectControls();

    void load();
    // Fills every box from the file and takes what they show; at the opening
    // a failing step is reported and the events are read.
    void fill(bool opening);
    void InitSheetGrundEinst();
    void InitSheetAllgemein(bool readEvents);
    void InitSheetHTMLListen();
    void InitSheetCSVListen();
    void FillVACombo();
    void LoadListenSettings();
    void onKeyBoxChange();
    void onEventChosen(int row);
    // The settings keys as a save writes them from the boxes.
    std::vector<settings::Entry> shownValues() const;
    // The picture boxes, stored only in the event's row.
    QStringList rowPictures() const;
    bool holdsChanges() const;
    // The key box as an event key; nullopt when it holds no number.
    std::optional<qint32> chosenEvent() const;
    // "&Beenden": the event's row and the keys, both stored or neither; when
    // not, the user is told what was not stored and why, and false.
    bool saveRowAndSettings();

    void cmdBeenden_Click();
    void cmdSelDatabase_Click(int index);
    void cmdSelBitmap_Click(int index);
    void cmdSelViewer_Click(QLineEdit *box);
    void cmdSelectColor2_Click(int index);
    void cmdGetSysCurrency_Click();

    menu::CommandBar *m_bar;
    QTabWidget *m_tabs;
    GridLookTab *m_gridLook;

    QLineEdit *m_edtDatabase;
    QLineEdit *m_edtDatabaseSer;
    QRadioButton *m_autKompJa;
    QRadioButton *m_autKompNein;

    widgets::DataCombo *m_cboVeranstaltung;
    widgets::KeyBox *m_keyBox;
    EventList *m_events;
    QLineEdit *m_edtKopfzeile;
    QLineEdit *m_edtFusszeile;
    QLineEdit *m_edtHeadBitmap;
    QLineEdit *m_edtFooterBitmap;
    std::unique_ptr<ResolutionOptions> m_resolution;
    QLineEdit *m_edtAnzZwischenzeiten;
    QRadioButton *m_optWertungsZeit[2];
    QLineEdit *m_edtWaehrung;

    QRadioButton *m_optHTMLLayoutCSS;
    QRadioButton *m_optHTMLLayoutStandart;
    std::map<int, ColorField *> m_htmlColours;
    QCheckBox *m_sscHTMLAnzeiger;
    QLineEdit *m_edtHTMLAnzeiger;

    QCheckBox *m_sscCSVTableHeader;
    QLineEdit *m_edtCSVFielsSep;
    QCheckBox *m_sscCSVAnzeiger;
    QLineEdit *m_edtCSVAnzeiger;

    ShownSettings m_shown;
    QStringList m_picturesShown;
};
