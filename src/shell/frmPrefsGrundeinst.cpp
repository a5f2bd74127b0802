/*
 * Holds the basic settings window: it fills five tabs from the settings file and the database,
 * notices what the user changed and writes it back. fill() runs one loading step per tab and then
 * records the shown values as the baseline; holdsChanges() compares against it, so a return to the
 * window reloads it only when nothing would be lost. The hidden key box carries the chosen event,
 * and its change handler updates the combo text and the list-printing boxes. Ending the window
 * saves the event's database row first and the settings keys second, undoing the row if the keys
 * fail.
 */
#include "shell/frmPrefsGrundeinst.h"

#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/listfilesettings.h"
#include "core/listheaderdefaults.h"
#include "core/logsink.h"
#include "core/printsettings.h"
#include "core/textroutines.h"
#include "db/getters.h"
#include "db/workingdatabase.h"
#include "gui/controls.h"
#include "gui/eventlist.h"
#include "gui/usermessages.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/menu/CommandBar.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"
#include "shell/GridLookTab.h"
#include "shell/settingsfields.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>
#include <functional>

namespace {

const QString &kLastUser = kLastUserSection;
const QString &kHtml = kHtmlListsSection;
const QString &kCsv = kCsvListsSection;
// Holds just the window's position; the settings shown in the tabs go to other sections, such as
// kLastUser, kHtml and kCsv.
const QString kSection = QStringLiteral("Grundeinst");
const QString kLoadProcedure = QStringLiteral("frmPrefsGrundeinst - Form_Load");

// The HTML colour fields with their key, in the order a save writes them; an
// absent key shows the colour the page writer writes (htmlColourDefault).
struct HtmlColour {
    // Ties the parts of one colour together: it is the key in m_htmlColours and the number in the
    // names "shaFarbe_%1" and "cmdSelectColor2_%1".
    int index;
    const QString &key;
};
// The array order is the save order and does not follow the index: the first entry is the text
// colour with index 3.
const HtmlColour kHtmlColours[] = {
    {3, kTextColourKeyName}, {2, kPageColourKeyName}, {1, kTableHeadColourKeyName}, {0, kTableColourKeyName}};

// Sets an option without letting an exclusive group refuse "neither selected".
void setOption(QRadioButton *o, bool on)
{
    // Checking a button needs no special care, since Qt releases its neighbour in the group by
    // itself.
    if (on) {
        o->setChecked(true);
        return;
    }
    // Qt ignores setChecked(false) on the checked button of an auto-exclusive group. The
    // exclusiveness is therefore lifted for the one call and then put back as it was, so that
    // later clicks still release the neighbour.
    const bool exclusive = o->autoExclusive();
    o->setAutoExclusive(false);
    o->setChecked(false);
    o->setAutoExclusive(exclusive);
}

QString flag(bool on)
{
    return settings::fromBool(on);
}

// Said when the row fails, at which point no settings key has been written yet.
const QString kRowNotSaved = QStringLiteral("Die Einstellungen wurden nicht gespeichert: Kopf- und Fußzeile der "
                                            "Veranstaltung konnten nicht in die Datenbank geschrieben werden!");

// The text parameters of the event's row, in the order the fields are listed.
const QString kRowParameters[] = {QStringLiteral("iVAZ_PrintHeaderText"), QStringLiteral("iVAZ_PrintHeaderBitmap"),
                                  QStringLiteral("iVAZ_PrintFooterText"), QStringLiteral("iVAZ_PrintFooterBitmap")};

// The boxes as the event's row: trimmed.
EventListTexts listRowOf(const QString &header, const QString &headBitmap, const QString &footer,
                         const QString &footBitmap)
{
    // The order is header text, header bitmap, footer text, footer bitmap. Because of the
    // trimming, a box with " Stadtlauf " equals a stored "Stadtlauf" and causes no needless write.
    return {header.trimmed(), headBitmap.trimmed(), footer.trimmed(), footBitmap.trimmed()};
}

// Runs the insert (pI_VAZ) or the update (pU_VAZ) of the event's row, an empty
// text as Null (the table takes no empty text); the rows affected.
int runListRowQuery(const QString &name, qint32 vaRef, const EventListTexts &row)
{
    dao::QueryDef query = workingDatabase().queryDef(name);
    query.setParameter(QStringLiteral("iVA_Ref"), vaRef);
    // Must keep the order of kRowParameters, as the loop pairs the two arrays by position; a swap
    // would store the footer's text as the header's.
    const QString texts[] = {row.headerText, row.headerBitmap, row.footerText, row.footerBitmap};
    for (int i = 0; i < 4; ++i)
        query.setParameter(kRowParameters[i], texts[i].isEmpty() ? QVariant() : QVariant(texts[i]));
    return query.execute(true);
}

// A new row for the event, else its row changed; nothing for a key that names
// no event. A fault of the file is thrown on.
void writeListRow(qint32 vaRef, const EventListTexts &row)
{
    // Tries the insert first and falls back to the update, so no separate query has to ask whether
    // the row exists. An insert that affects no row and one refused because of the record both
    // lead to the update; other errors leave the function.
    try {
        if (runListRowQuery(QStringLiteral("pI_VAZ"), vaRef, row) > 0)
            return;
    } catch (const AppError &e) {
        // Normally the event has its row already; the update tells.
        if (!refusesTheRecord(e))
            throw;
    }
    // The number of changed rows is not looked at here. saveRowAndSettings() therefore asks
    // eventExists() before it counts the row as written.
    runListRowQuery(QStringLiteral("pU_VAZ"), vaRef, row);
}

bool eventExists(qint32 vaRef)
{
    return !DB_VA_GetByIndex(vaRef).eof();
}

// Puts the event's row back as it was before.
void restoreListRow(qint32 vaRef, const std::optional<EventListTexts> &before)
{
    // Without an earlier row the save has inserted one, so going back means deleting it; an update
    // would leave a row where none was. With an earlier row its four old texts are written again.
    if (before)
        runListRowQuery(QStringLiteral("pU_VAZ"), vaRef, *before);
    else
        workingDatabase().execute(QStringLiteral("DELETE FROM VAZusatz WHERE VA_REF = ?"), {vaRef}, true);
}

// A path box with its chooser button in one row.
QHBoxLayout *pathRow(QLineEdit *box, QPushButton *chooser)
{
    // The layout has no parent yet: the caller must hand it to addLayout(), which takes ownership.
    // The box takes the spare width, the button stays narrow.
    auto *row = new QHBoxLayout();
    row->addWidget(box, 1);
    chooser->setMaximumWidth(30);
    row->addWidget(chooser);
    return row;
}

} // namespace

frmPrefsGrundeinst::frmPrefsGrundeinst(QWidget *parent) : MdiChild(parent)
{
    useFixedFrame(true);
    setObjectName(QStringLiteral("frmPrefsGrundeinst"));
    setWindowTitle(QStringLiteral("Grundeinstellungen"));

    m_bar = new menu::CommandBar(this);
    m_bar->setObjectName(QStringLiteral("ActiveBar1"));
    buildMenu();

    m_tabs = new QTabWidget(this);
    m_tabs->setObjectName(QStringLiteral("sstOptions"));
    auto *database = new QWidget(m_tabs);
    // Made before load(), which fills this tab through InitSheetAnzeige(). It builds its own
    // contents, unlike the four plain pages.
    m_gridLook = new GridLookTab(m_tabs);
    auto *event = new QWidget(m_tabs);
    auto *html = new QWidget(m_tabs);
    auto *csv = new QWidget(m_tabs);
    buildDatabaseTab(database);
    buildEventTab(event);
    buildHtmlTab(html);
    buildCsvTab(csv);
    m_tabs->addTab(database, QStringLiteral("Datenbanken"));
    m_tabs->addTab(m_gridLook, QStringLiteral("Anzeige Bildschirm"));
    m_tabs->addTab(event, QStringLiteral("Veranstaltung"));
    m_tabs->addTab(html, QStringLiteral("HTML-Listen"));
    m_tabs->addTab(csv, QStringLiteral("CSV-Listen"));
    body()->addWidget(m_tabs, 1);

    connect(addSettingsControlBar(this, body()), &QPushButton::clicked, this, &frmPrefsGrundeinst::cmdBeenden_Click);

    // The order matters: connectControls() looks buttons up by name and so needs the finished
    // tabs, and load() comes after it so that the key box already has its change handler when it
    // gets the stored event.
    connectControls();
    load();
    // Index 2 is "Veranstaltung" in the order of the addTab() calls above; moving a tab there
    // means changing this number.
    m_tabs->setCurrentIndex(2);
}

frmPrefsGrundeinst::~frmPrefsGrundeinst() = default;

void frmPrefsGrundeinst::buildMenu()
{
    buildSettingsMenu(this, m_bar);
    connect(m_bar, &menu::CommandBar::toolClick, this, &frmPrefsGrundeinst::ActiveBar1_ToolClick);
}

void frmPrefsGrundeinst::buildDatabaseTab(QWidget *tab)
{
    auto *layout = new QVBoxLayout(tab);

    auto *own = new QGroupBox(QStringLiteral("Quarvel Merix Datenbank"), tab);
    auto *ownLayout = new QVBoxLayout(own);
    ownLayout->addWidget(new QLabel(QStringLiteral("Access Datenbank:"), own));
    m_edtDatabase = namedLineEdit(QStringLiteral("edtDatabase"), own);
    // connectControls() finds the chooser by this object name. A renamed button would stay without
    // a click action and without a message, because a failed search is skipped there.
    ownLayout->addLayout(
        pathRow(m_edtDatabase, namedButton(QStringLiteral("cmdSelDatabase_0"), QStringLiteral("..."), own)));
    layout->addWidget(own);

    auto *series = new QGroupBox(QStringLiteral("Quarvel Serie Datenbank"), tab);
    auto *seriesLayout = new QVBoxLayout(series);
    seriesLayout->addWidget(new QLabel(QStringLiteral("Access Datenbank:"), series));
    m_edtDatabaseSer = namedLineEdit(QStringLiteral("edtDatabaseSer"), series);
    seriesLayout->addLayout(
        pathRow(m_edtDatabaseSer, namedButton(QStringLiteral("cmdSelDatabase_2"), QStringLiteral("..."), series)));
    layout->addWidget(series);

    auto *compact = new QGroupBox(QStringLiteral("autom. komprimieren der Datenbank beim Programmstart"), tab);
    auto *compactLayout = new QHBoxLayout(compact);
    m_autKompJa = namedOption(QStringLiteral("ssoAutKompJA"), QStringLiteral("Ja"), compact);
    // Not read when saving: shownValues() looks at "Ja" alone. This button serves to release "Ja",
    // which works because both share one parent.
    m_autKompNein = namedOption(QStringLiteral("ssoAutKompNein"), QStringLiteral("Nein"), compact);
    compactLayout->addWidget(m_autKompJa);
    compactLayout->addWidget(m_autKompNein);
    compactLayout->addStretch(1);
    layout->addWidget(compact);
    layout->addStretch(1);
}

void frmPrefsGrundeinst::buildEventTab(QWidget *tab)
{
    auto *layout = new QVBoxLayout(tab);

    auto *choose = new QGroupBox(QStringLiteral("Veranstaltung auswählen"), tab);
    auto *chooseLayout = new QHBoxLayout(choose);
    chooseLayout->addWidget(new QLabel(QStringLiteral("Veranstaltung:"), choose));
    m_cboVeranstaltung = keyCombo(QStringLiteral("cboVeranstaltung_0"), choose, 0, OpensOnKey::No);
    chooseLayout->addWidget(m_cboVeranstaltung, 1);
    // The combo shows a text, this hidden box holds the key behind it. Loading and saving read the
    // event from the box, so code that changes the choice must set the key here and not just the
    // combo's text.
    m_keyBox = hiddenKeyBox(3, choose);
    chooseLayout->addWidget(m_keyBox);
    // The events are read again at each activation: the choice stays, and an
    // event deleted meanwhile leaves none chosen.
    m_events = new EventList(this, {m_cboVeranstaltung}, {.withPlace = true});
    // Without a change of the user's the activation fills the window from the
    // file instead.
    m_events->watchChoice(m_cboVeranstaltung, m_keyBox, [this] {
        if (!holdsChanges())
            return;
        // The change is also handed to m_shown as the window's own, under the same section and key
        // that shownValues() uses for the event.
        m_keyBox->setText(QStringLiteral("0"));
        m_shown.shownByWindow({kLastUser, kCurrentEventKeyName, m_keyBox->text()});
    });
    layout->addWidget(choose);

    auto *list = new QGroupBox(QStringLiteral("Einstellungen für den Listendruck"), tab);
    auto *listLayout = new QGridLayout(list);
    m_edtKopfzeile = namedLineEdit(QStringLiteral("edtKopfzeile"), list);
    m_edtFusszeile = namedLineEdit(QStringLiteral("edtFußzeile"), list);
    // The footer cannot be typed here: its text comes from the event's row or from
    // defaultListFooterText(), and is saved again together with the other boxes.
    m_edtFusszeile->setReadOnly(true);
    m_edtHeadBitmap = namedLineEdit(QStringLiteral("edtHeadBitmap"), list);
    m_edtFooterBitmap = namedLineEdit(QStringLiteral("edtFooterBitmap"), list);
    // The event's row holds at most 200 characters per text.
    for (QLineEdit *e : {m_edtKopfzeile, m_edtFusszeile, m_edtHeadBitmap, m_edtFooterBitmap})
        e->setMaxLength(200);
    listLayout->addWidget(new QLabel(QStringLiteral("Text Kopfzeile:"), list), 0, 0);
    listLayout->addWidget(m_edtKopfzeile, 0, 1, 1, 2);
    listLayout->addWidget(new QLabel(QStringLiteral("Text Fußzeile:"), list), 1, 0);
    listLayout->addWidget(m_edtFusszeile, 1, 1, 1, 2);
    listLayout->addWidget(new QLabel(QStringLiteral("Bitmap Kopfzeile:"), list), 2, 0);
    listLayout->addLayout(
        pathRow(m_edtHeadBitmap, namedButton(QStringLiteral("cmdSelBitmap_0"), QStringLiteral("..."), list)), 2, 1, 1,
        2);
    listLayout->addWidget(new QLabel(QStringLiteral("Bitmap Fußzeile:"), list), 3, 0);
    listLayout->addLayout(
        pathRow(m_edtFooterBitmap, namedButton(QStringLiteral("cmdSelBitmap_1"), QStringLiteral("..."), list)), 3, 1, 1,
        2);
    layout->addWidget(list);

    auto *row = new QHBoxLayout();
    auto *resolution = new QGroupBox(QStringLiteral("Genauigkeit für Zeit <-> Platz Zuordnung"), tab);
    m_resolution = std::make_unique<ResolutionOptions>(resolution);
    row->addWidget(resolution);

    auto *right = new QVBoxLayout();
    auto *splits = new QGroupBox(QStringLiteral("Zwischenzeiten (Triathlon)"), tab);
    auto *splitsLayout = new QHBoxLayout(splits);
    m_edtAnzZwischenzeiten = namedLineEdit(QStringLiteral("edtAnzZwischenzeiten"), splits);
    splitsLayout->addWidget(m_edtAnzZwischenzeiten);
    right->addWidget(splits);
    auto *mode = new QGroupBox(QStringLiteral("Wertungsmodus (brutto bzw. netto Zeit)"), tab);
    auto *modeLayout = new QHBoxLayout(mode);
    // The stored value is one higher than the array index: gross time, index 0, is saved as "1"
    // and net time, index 1, as "2".
    m_optWertungsZeit[0] = namedOption(QStringLiteral("optWertungsZeit_0"), QStringLiteral("Bruttozeit"), mode);
    m_optWertungsZeit[1] = namedOption(QStringLiteral("optWertungsZeit_1"), QStringLiteral("Nettozeit"), mode);
    modeLayout->addWidget(m_optWertungsZeit[0]);
    modeLayout->addWidget(m_optWertungsZeit[1]);
    right->addWidget(mode);
    row->addLayout(right, 1);
    layout->addLayout(row);

    auto *currency = new QGroupBox(tab);
    auto *currencyLayout = new QHBoxLayout(currency);
    currencyLayout->addWidget(new QLabel(QStringLiteral("Währung für Finanzfunktionen:"), currency));
    m_edtWaehrung = namedLineEdit(QStringLiteral("edtWährung"), currency);
    currencyLayout->addWidget(m_edtWaehrung);
    auto *sysCurrency = namedButton(QStringLiteral("cmdGetSysCurrency"), QStringLiteral("..."), currency);
    sysCurrency->setToolTip(QStringLiteral("Währungssymbol aus den Systemeinstellungen laden"));
    sysCurrency->setMaximumWidth(30);
    currencyLayout->addWidget(sysCurrency);
    currencyLayout->addStretch(1);
    layout->addWidget(currency);
    layout->addStretch(1);
}

void frmPrefsGrundeinst::buildHtmlTab(QWidget *tab)
{
    auto *layout = new QVBoxLayout(tab);

    auto *look = new QGroupBox(QStringLiteral("Layout"), tab);
    auto *lookLayout = new QVBoxLayout(look);
    m_optHTMLLayoutCSS =
        namedOption(QStringLiteral("optHTMLLayoutCSS"), QStringLiteral("benutze CSS Style Sheet  (Classic.css)"), look);
    m_optHTMLLayoutStandart =
        namedOption(QStringLiteral("optHTMLLayoutStandart"), QStringLiteral("benutze Standart Einstellungen"), look);
    auto *cssNote = new QLabel(QStringLiteral("Die Datei Classic.css muss sich im gleichen Verzeichniss wie Ihre "
                                              "HTML-Dateien liegen. Ein vordefiniertes Style-Sheet finden Sie im "
                                              "Programmverzeichniss von Quarvel Merix."),
                               look);
    cssNote->setWordWrap(true);
    lookLayout->addWidget(m_optHTMLLayoutCSS);
    lookLayout->addWidget(cssNote);
    lookLayout->addWidget(m_optHTMLLayoutStandart);
    lookLayout->addWidget(new QLabel(QStringLiteral("Es werden die Einstellungen in diesen Dialog benutzt"), look));
    layout->addWidget(look);

    // Makes one colour row and registers its field in m_htmlColours under index, which is separate
    // from the grid row: "Dokument:" stands in row 0 but has index 2. The inner click handler
    // copies index, as it runs long after this lambda is gone.
    auto colourRow = [this](QGroupBox *frame, QGridLayout *grid, int row, int index, const QString &label) {
        grid->addWidget(new QLabel(label, frame), row, 0);
        auto *field = new ColorField(frame);
        field->setObjectName(QStringLiteral("shaFarbe_%1").arg(index));
        m_htmlColours[index] = field;
        grid->addWidget(field, row, 1);
        auto *b = namedButton(QStringLiteral("cmdSelectColor2_%1").arg(index), QStringLiteral("..."), frame);
        b->setMaximumWidth(30);
        grid->addWidget(b, row, 2);
        connect(b, &QPushButton::clicked, this, [this, index] { cmdSelectColor2_Click(index); });
    };
    auto *backgrounds = new QGroupBox(QStringLiteral("Hintergrundfarben"), tab);
    auto *backgroundsLayout = new QGridLayout(backgrounds);
    colourRow(backgrounds, backgroundsLayout, 0, 2, QStringLiteral("Dokument:"));
    colourRow(backgrounds, backgroundsLayout, 1, 1, QStringLiteral("Tabellenüberschrift:"));
    colourRow(backgrounds, backgroundsLayout, 2, 0, QStringLiteral("Tabelle:"));
    auto *texts = new QGroupBox(QStringLiteral("Textfarben"), tab);
    auto *textsLayout = new QGridLayout(texts);
    colourRow(texts, textsLayout, 0, 3, QStringLiteral("normale Textstellen:"));
    // Must follow the four colourRow() calls, because looking up a missing index with [] would
    // insert a null pointer. It gives the fields a defined colour even if the later loading step
    // fails.
    for (const HtmlColour &c : kHtmlColours)
        m_htmlColours[c.index]->setNumber(htmlColourDefault(c.key));
    auto *colourFrames = new QHBoxLayout();
    colourFrames->addWidget(backgrounds);
    colourFrames->addWidget(texts);
    layout->addLayout(colourFrames);

    layout->addWidget(viewerFrame(QStringLiteral("HTML"), tab, m_sscHTMLAnzeiger, m_edtHTMLAnzeiger));
    layout->addStretch(1);
}

// Builds the viewer frame for both list kinds and hands the new check box and path box back
// through the two reference parameters. The kind goes into the names: "CSV" gives
// "sscCSVAnzeiger", "edtCSVAnzeiger" and "cmdSelCSVAnzeiger".
QGroupBox *frmPrefsGrundeinst::viewerFrame(const QString &kind, QWidget *tab, QCheckBox *&show, QLineEdit *&program)
{
    auto *viewer = new QGroupBox(kind + QStringLiteral(" Anzeiger"), tab);
    auto *viewerLayout = new QVBoxLayout(viewer);
    show = new QCheckBox(kind + QStringLiteral("-Datei nach der Erstellung anzeigen mit ..."), viewer);
    show->setObjectName(QStringLiteral("ssc%1Anzeiger").arg(kind));
    viewerLayout->addWidget(show);
    program = namedLineEdit(QStringLiteral("edt%1Anzeiger").arg(kind), viewer);
    auto *choose = namedButton(QStringLiteral("cmdSel%1Anzeiger").arg(kind), QStringLiteral("..."), viewer);
    viewerLayout->addLayout(pathRow(program, choose));
    // The click handler keeps this pointer by value, so it knows its own box after this function
    // has returned.
    QLineEdit *box = program;
    connect(choose, &QPushButton::clicked, this, [this, box] { cmdSelViewer_Click(box); });
    return viewer;
}

void frmPrefsGrundeinst::buildCsvTab(QWidget *tab)
{
    auto *layout = new QVBoxLayout(tab);

    auto *options = new QGroupBox(QStringLiteral("CSV Einstellungen"), tab);
    auto *optionsLayout = new QGridLayout(options);
    optionsLayout->addWidget(new QLabel(QStringLiteral("Listen mit Tabellenüberschrift:"), options), 0, 0);
    m_sscCSVTableHeader = new QCheckBox(options);
    m_sscCSVTableHeader->setObjectName(QStringLiteral("sscCSVTableHeader"));
    optionsLayout->addWidget(m_sscCSVTableHeader, 0, 1);
    optionsLayout->addWidget(new QLabel(QStringLiteral("Trennzeichen der Felder:"), options), 1, 0);
    m_edtCSVFielsSep = namedLineEdit(QStringLiteral("edtCSVFielsSep"), options);
    m_edtCSVFielsSep->setMaxLength(1);
    m_edtCSVFielsSep->setMaximumWidth(30);
    optionsLayout->addWidget(m_edtCSVFielsSep, 1, 1);
    layout->addWidget(options);

    layout->addWidget(viewerFrame(QStringLiteral("CSV"), tab, m_sscCSVAnzeiger, m_edtCSVAnzeiger));
    layout->addStretch(1);
}

void frmPrefsGrundeinst::connectControls()
{
    // The numbers are the suffixes of the button names: 0 is the program's own database, 2 the
    // series database; there is no button 1.
    for (int index : {0, 2})
        if (auto *b = findChild<QPushButton *>(QStringLiteral("cmdSelDatabase_%1").arg(index)))
            connect(b, &QPushButton::clicked, this, [this, index] { cmdSelDatabase_Click(index); });
    for (int index : {0, 1})
        if (auto *b = findChild<QPushButton *>(QStringLiteral("cmdSelBitmap_%1").arg(index)))
            connect(b, &QPushButton::clicked, this, [this, index] { cmdSelBitmap_Click(index); });
    if (auto *b = findChild<QPushButton *>(QStringLiteral("cmdGetSysCurrency")))
        connect(b, &QPushButton::clicked, this, &frmPrefsGrundeinst::cmdGetSysCurrency_Click);
    // Central point of the event choice: a pick in the combo sets the key through onEventChosen(),
    // and the key's change then updates the texts through onKeyBoxChange().
    m_keyBox->setChangeHandler([this](int) { onKeyBoxChange(); });
    connect(m_cboVeranstaltung, &widgets::DataCombo::chosen, this, &frmPrefsGrundeinst::onEventChosen);
}

// --- loading

void frmPrefsGrundeinst::load()
{
    // An unreadable position is reported but does not keep the tabs from being filled.
    try {
        placeAt(storedWindowPosition(kSection));
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), kLoadProcedure);
    }
    fill(true);
}

void frmPrefsGrundeinst::fill(bool opening)
{
    // The name beside each step goes into the error message. Each step has its own try block
    // below, so a failing tab does not leave the following ones unfilled.
    const std::pair<const char *, std::function<void()>> steps[] = {
        {"InitSheetGrundEinst", [this] { InitSheetGrundEinst(); }},
        {"InitSheetAnzeige", [this] { m_gridLook->InitSheetAnzeige(); }},
        {"InitSheetAllgemein", [this, opening] { InitSheetAllgemein(opening); }},
        {"InitSheetHTMLListen", [this] { InitSheetHTMLListen(); }},
        {"InitSheetCSVListen", [this] { InitSheetCSVListen(); }}};
    for (const auto &[name, step] : steps) {
        try {
            step();
        } catch (const AppError &e) {
            // Said once, at the opening; a later fill leaves the boxes as far as they came.
            if (opening)
                PRJ_ShowError(e, QString::fromLatin1(name), kLoadProcedure);
        }
    }
    // Taken after the last step and also when one failed: whatever the boxes hold now is the
    // baseline, so values that could not be loaded do not count as changes made by the user.
    m_shown.filled(shownValues());
    m_picturesShown = rowPictures();
}

// fill(false) neither reads the events again nor reports errors, so a fault that persists does not
// bring a message at each return to the window.
void frmPrefsGrundeinst::activated()
{
    // A download, the events window or the list-printing settings may have
    // changed the file meanwhile; with nothing of the user's to lose the
    // window shows it as it is now.
    if (!holdsChanges())
        fill(false);
}

// This one list serves as baseline in fill(), for the comparison in holdsChanges() and as the data
// to save. A new setting must be added here, or its change is neither noticed nor stored.
std::vector<settings::Entry> frmPrefsGrundeinst::shownValues() const
{
    std::vector<settings::Entry> values = {databasePathEntry(m_edtDatabase->text()),
                                           seriesDatabasePathEntry(m_edtDatabaseSer->text())};
    m_gridLook->addShownValues(values);
    values.push_back({kLastUser, kCurrentEventKeyName, m_keyBox->text()});
    values.push_back({kLastUser, kAutoCompactKeyName, flag(m_autKompJa->isChecked())});
    values.push_back({kLastUser, kSplitCountKeyName, m_edtAnzZwischenzeiten->text()});
    // A choice that is not made leaves its key out of the list instead of adding an empty value.
    // The scoring mode below does the same when neither option is checked.
    if (const auto code = m_resolution->code())
        values.push_back({kLastUser, kResolutionKeyName, *code});
    if (m_optWertungsZeit[0]->isChecked())
        values.push_back({kLastUser, kScoringBasisKeyName, QStringLiteral("1")});
    else if (m_optWertungsZeit[1]->isChecked())
        values.push_back({kLastUser, kScoringBasisKeyName, QStringLiteral("2")});
    values.push_back(currencyEntry(m_edtWaehrung->text()));
    // Header and footer text go two ways: as settings keys from here and into the event's row
    // through saveRowAndSettings().
    values.push_back(listHeaderTextEntry(m_edtKopfzeile->text()));
    values.push_back(listFooterTextEntry(m_edtFusszeile->text()));
    for (const HtmlColour &c : kHtmlColours)
        values.push_back({kHtml, c.key, QString::number(m_htmlColours.at(c.index)->number())});
    values.push_back({kHtml, kViewerKeyName, m_edtHTMLAnzeiger->text()});
    values.push_back({kHtml, kShowFileKeyName, flag(m_sscHTMLAnzeiger->isChecked())});
    values.push_back({kHtml, kStyleSheetKeyName, flag(m_optHTMLLayoutCSS->isChecked())});
    values.push_back({kHtml, kStandardLayoutKeyName, flag(m_optHTMLLayoutStandart->isChecked())});
    values.push_back({kCsv, kViewerKeyName, m_edtCSVAnzeiger->text()});
    values.push_back({kCsv, kShowFileKeyName, flag(m_sscCSVAnzeiger->isChecked())});
    values.push_back({kCsv, kHeadingKeyName, flag(m_sscCSVTableHeader->isChecked())});
    values.push_back({kCsv, kFieldSeparatorKeyName, m_edtCSVFielsSep->text()});
    return values;
}

// The bitmap paths are not in shownValues(), as they belong to the event's row alone. They need
// their own comparison, or a change of just a bitmap would go unnoticed and be overwritten at the
// next activation.
QStringList frmPrefsGrundeinst::rowPictures() const
{
    return {m_edtHeadBitmap->text(), m_edtFooterBitmap->text()};
}

bool frmPrefsGrundeinst::holdsChanges() const
{
    return m_shown.changed(shownValues()) || rowPictures() != m_picturesShown;
}

void frmPrefsGrundeinst::InitSheetGrundEinst()
{
    m_edtDatabase->setText(databasePathSetting());
    m_edtDatabaseSer->setText(seriesDatabasePath());
    // False selects neither option: the stored choice is only ever "Ja" or not.
    setOption(m_autKompJa, autoCompactSetting());
    // A stored text other than "1" or "2" touches neither option.
    const QString mode = scoringBasisSetting();
    if (mode == QStringLiteral("1"))
        setOption(m_optWertungsZeit[0], true);
    else if (mode == QStringLiteral("2"))
        setOption(m_optWertungsZeit[1], true);
}

void frmPrefsGrundeinst::InitSheetAllgemein(bool readEvents)
{
    // An activation has read the events already.
    if (readEvents)
        FillVACombo();
    // Example: with "12" stored and event 12 deleted, the key becomes "0" and the combo shows
    // "Alle Veranstaltungen". A text that is no number is asked for as 0, which is what toInt()
    // returns then.
    QString current = currentEventText();
    // An event deleted meanwhile shows as none, as the choice shows it.
    if (m_events->gone(current.trimmed().toInt()))
        current = QStringLiteral("0");
    m_keyBox->setText(current);
    // Called directly as well, so that the combo's text is set whether or not setText() reports a
    // change of the key.
    onKeyBoxChange();
    // Needed although onKeyBoxChange() loads the boxes for an event it finds: for "0" and for an
    // unknown event it returns before that, and the boxes would keep the texts shown earlier.
    LoadListenSettings();

    m_edtAnzZwischenzeiten->setText(appSetting(kLastUser, kSplitCountKeyName, QStringLiteral("0")));
    m_resolution->select(rankingResolutionCode());
    m_edtWaehrung->setText(currencySetting());
}

void frmPrefsGrundeinst::InitSheetHTMLListen()
{
    for (const HtmlColour &c : kHtmlColours)
        m_htmlColours[c.index]->setNumber(colourSetting(kHtml, c.key, htmlColourDefault(c.key)));
    m_sscHTMLAnzeiger->setChecked(showListFileSetting(kHtml));
    m_edtHTMLAnzeiger->setText(listFileViewerSetting(kHtml));
    // Set in this order, so that both stored as true leave the standard layout chosen.
    setOption(m_optHTMLLayoutCSS, htmlStyleSheetSetting());
    setOption(m_optHTMLLayoutStandart, htmlStandardLayoutSetting());
}

void frmPrefsGrundeinst::InitSheetCSVListen()
{
    m_sscCSVTableHeader->setChecked(csvHeadingSetting());
    m_edtCSVFielsSep->setText(csvFieldSeparatorSetting());
    m_sscCSVAnzeiger->setChecked(showListFileSetting(kCsv));
    m_edtCSVAnzeiger->setText(listFileViewerSetting(kCsv));
}

void frmPrefsGrundeinst::FillVACombo()
{
    // Without an open database the list stays as it is, and the step raises no error at opening.
    if (gDatenbank)
        m_events->read();
}

void frmPrefsGrundeinst::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored. The watching is set up just for those the program causes itself.
    MdiChild::showEvent(event);
    if (!event->spontaneous())
        watchActivation();
}

// Turns the key into the text of the combo. "0" stands for the whole set of events, a key that
// finds a record shows its name and place, and the rest, including a database error, shows the
// question marks. Just the second case goes on to load the event's list-printing texts.
void frmPrefsGrundeinst::onKeyBoxChange()
{
    const QString key = m_keyBox->text().trimmed();
    if (key == QStringLiteral("0")) {
        m_cboVeranstaltung->setText(QStringLiteral("Alle Veranstaltungen"));
        return;
    }
    bool found = false;
    try {
        // toInt() returns 0 for unreadable text as well; ok keeps such a text from being looked up
        // as event 0.
        bool ok = false;
        const qint32 vaRef = key.toInt(&ok);
        if (ok && gDatenbank) {
            dao::Recordset event = DB_VA_GetByIndex(vaRef);
            if (!event.eof()) {
                // Name and place are joined by a blank: "Stadtlauf" and "Ulm" give "Stadtlauf
                // Ulm".
                m_cboVeranstaltung->setText(event.field(QStringLiteral("VA_Name")).toString() + QLatin1Char(' ') +
                                            event.field(QStringLiteral("VA_Ort")).toString());
                found = true;
            }
        }
    } catch (const AppError &) {
        found = false;
    }
    if (!found) {
        // The text reads as three question marks between hyphens. The backslashes keep two
        // question marks and a hyphen from forming a trigraph, which older C++ standards turn into
        // a tilde.
        m_cboVeranstaltung->setText(QStringLiteral("-?\?\?-"));
        return;
    }
    LoadListenSettings();
}

void frmPrefsGrundeinst::onEventChosen(int row)
{
    // Sets the key alone; text and list settings follow from the key box's change handler.
    m_keyBox->setText(m_cboVeranstaltung->cellAt(row, QStringLiteral("REF")));
}

void frmPrefsGrundeinst::LoadListenSettings()
{
    try {
        // Caught by this function's own handler, so without a database the call ends quietly and
        // the boxes keep their contents.
        if (!gDatenbank)
            throw AppError(err::ObjectNotSet, QStringLiteral("LoadListenSettings"),
                           QStringLiteral("Keine Datenbank geöffnet."));
        bool isKey = false;
        const qint32 vaRef = m_keyBox->text().trimmed().toInt(&isKey);
        // No row and an empty row differ: an event without a row shows the default header and
        // footer, while a row whose header is Null shows an empty box.
        const std::optional<EventListTexts> row = isKey ? DB_VAZ_GetByIndex(vaRef) : std::nullopt;
        // An empty field is stored as Null; the box then shows it empty, so that
        // no text of the event shown before stays behind.
        const EventListTexts shown =
            row.value_or(EventListTexts{defaultListHeaderText(), QString(), defaultListFooterText(), QString()});
        m_edtKopfzeile->setText(shown.headerText);
        m_edtFusszeile->setText(shown.footerText);
        m_edtHeadBitmap->setText(shown.headerBitmap);
        m_edtFooterBitmap->setText(shown.footerBitmap);
    } catch (const AppError &) {
        // the boxes keep what they hold
    }
}

// --- saving

std::optional<qint32> frmPrefsGrundeinst::chosenEvent() const
{
    // The result says whether the key is a number, not whether the event exists. "0" therefore
    // yields 0 and not an empty result; saveRowAndSettings() checks the existence separately.
    bool isKey = false;
    const qint32 vaRef = m_keyBox->text().trimmed().toInt(&isKey);
    return isKey ? std::optional<qint32>(vaRef) : std::nullopt;
}

void frmPrefsGrundeinst::SaveListenSettings()
{
    // Errors of the write are not caught here. They reach saveRowAndSettings(), which reports them
    // and stops before the keys are stored.
    if (!gDatenbank)
        return;
    if (const std::optional<qint32> vaRef = chosenEvent())
        writeListRow(*vaRef, listRowOf(m_edtKopfzeile->text(), m_edtHeadBitmap->text(), m_edtFusszeile->text(),
                                       m_edtFooterBitmap->text()));
}

bool frmPrefsGrundeinst::saveRowAndSettings()
{
    // The event's row and the keys are one save: the row goes first, as the
    // file refuses it at once (read-only, full); keys that do not reach the
    // settings file then take it back.
    // A row that holds what the boxes show already, or a key that names no
    // event, leaves nothing to store: the keys alone are then saved, also on a
    // file that may only be read.
    const std::optional<qint32> chosen = chosenEvent();
    // Starts as "a row could be written" and is narrowed below to "a row was written", which later
    // decides whether there is something to take back.
    bool withRow = gDatenbank && chosen;
    // The 0 is a mere filler for an unreadable key; withRow is false then and vaRef is not used.
    const qint32 vaRef = chosen.value_or(0);
    std::optional<EventListTexts> rowBefore;
    try {
        if (withRow) {
            const EventListTexts shown = listRowOf(m_edtKopfzeile->text(), m_edtHeadBitmap->text(),
                                                   m_edtFusszeile->text(), m_edtFooterBitmap->text());
            // Must be read before the write, because restoreListRow() needs the old texts, or the
            // knowledge that there was no row.
            rowBefore = DB_VAZ_GetByIndex(vaRef);
            // An event without a row compares as different even if the four boxes are empty, so it
            // gets one. The event is looked up just when the texts differ.
            withRow = rowBefore != shown && eventExists(vaRef);
            if (withRow)
                SaveListenSettings();
        }
    } catch (const AppError &e) {
        tellNotSaved(kRowNotSaved, e);
        return false;
    }
    // The keys go second. Without a fault both parts are stored and the window may close.
    const std::optional<AppError> fault = m_shown.store(shownValues());
    if (!fault)
        return true;
    QString notSaved = kSettingsNotSaved;
    if (withRow) {
        try {
            // If taking the row back fails as well, the message says instead that the row stays
            // saved. Either way the error passed on below is the one from the settings file, which
            // started it.
            restoreListRow(vaRef, rowBefore);
            notSaved += QStringLiteral("\rAuch Kopf- und Fußzeile der Veranstaltung bleiben, wie sie waren.");
        } catch (const AppError &) {
            notSaved +=
                QStringLiteral("\rKopf- und Fußzeile der Veranstaltung sind aber in der Datenbank gespeichert.");
        }
    }
    tellNotSaved(notSaved, *fault);
    return false;
}

bool frmPrefsGrundeinst::SaveAllSettings()
{
    // Checked before anything is written. The tab is brought to the front so that the user sees
    // the sizes in question.
    if (!m_gridLook->checkSizes()) {
        m_tabs->setCurrentWidget(m_gridLook);
        return false;
    }
    // Stores the keys alone; the event's row, and with it the bitmap paths, is written by
    // saveRowAndSettings() when the window is ended.
    return m_shown.save(shownValues(), kSettingsNotSaved);
}

// --- commands

void frmPrefsGrundeinst::cmdBeenden_Click()
{
    // Both failures, sizes that do not pass and a save that does not succeed, leave the window
    // open with its entries, so the user can correct them and try again.
    if (!m_gridLook->checkSizes()) {
        m_tabs->setCurrentWidget(m_gridLook);
        return;
    }
    if (saveRowAndSettings())
        close();
}

void frmPrefsGrundeinst::ActiveBar1_ToolClick(int id)
{
    settingsToolClick(
        id, this, [this] { SaveAllSettings(); }, [this] { cmdBeenden_Click(); });
}

void frmPrefsGrundeinst::cmdSelDatabase_Click(int index)
{
    // Index 0 is the program's own database; the other connected index, 2, is the series database.
    QLineEdit *box = index == 0 ? m_edtDatabase : m_edtDatabaseSer;
    const QString before = box->text();
    const QString chosen = ui::services().saveFileName(QString(), before, QStringLiteral("Access (*.mdb)"), false);
    if (chosen.isEmpty())
        return; // cancelled
    box->setText(chosen);
    // Choosing the same file again needs no restart and brings no message. The series database
    // does not lead here either.
    if (index == 0 && chosen != before) {
        saveQueriesInstalledMark(false);
        ui::MsgBox(QStringLiteral("Um die ausgewählte Datenbank verwenden zu können,\r"
                                  "müssen Sie das Programm neu starten!"),
                   ui::OkOnly | ui::Information);
    }
}

void frmPrefsGrundeinst::cmdSelBitmap_Click(int index)
{
    QLineEdit *box = index == 0 ? m_edtHeadBitmap : m_edtFooterBitmap;
    const QString chosen =
        ui::services().saveFileName(QString(), box->text(), QStringLiteral("Bitmaps (*.bmp)"), false);
    if (!chosen.isEmpty())
        box->setText(chosen);
}

// Serves both viewer frames; viewerFrame() passes the box that belongs to the clicked button.
void frmPrefsGrundeinst::cmdSelViewer_Click(QLineEdit *box)
{
    // Programs of this platform carry no file extension.
    const QString chosen = ui::services().openFileName(QString(), box->text(), QStringLiteral("Programm (*)"));
    if (!chosen.isEmpty())
        box->setText(chosen);
}

void frmPrefsGrundeinst::cmdSelectColor2_Click(int index)
{
    // find() leaves the map unchanged for an unknown index, where [] would insert a null pointer
    // to be dereferenced.
    if (auto it = m_htmlColours.find(index); it != m_htmlColours.end())
        chooseColourFor(*it->second);
}

void frmPrefsGrundeinst::cmdGetSysCurrency_Click()
{
    const QString symbol = PRJ_GetSysCurrency();
    // An empty box would be saved, and every amount would then show without a currency.
    if (symbol.trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Die Systemeinstellungen nennen kein Währungssymbol.\rDie Währung bleibt "
                                  "unverändert."),
                   ui::OkOnly | ui::Information);
        return;
    }
    // Changes just the box; the symbol is stored with the other values at the next save.
    m_edtWaehrung->setText(symbol);
}

// --- window

bool frmPrefsGrundeinst::queryUnload()
{
    // Saves the position and nothing else: cmdBeenden_Click() has stored the settings before it
    // calls close(). An error here does not stop the closing, as the result is true in either
    // case.
    try {
        savePosition(kSection);
    } catch (const AppError &) {
        // the position is a convenience; closing goes on
    }
    return true;
}
