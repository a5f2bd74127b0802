/*
 * Builds the settings window for printed lists out of a table of font rows, two colour fields, a
 * grid-line choice and a time resolution. The constructor creates the controls first and then
 * calls fill, which loads the stored settings and records what the controls show. From there
 * shownValues is the one translation from controls back to entries: activation compares it with
 * the recorded state to decide on a reload, and saveSettings hands it over for writing. The
 * dialogs and arrows change only the controls, so nothing reaches the settings before a save.
 */
#include "shell/frmPrefsListendruck.h"

#include "core/errordialog.h"
#include "core/lastuser.h"
#include "core/printsettings.h"
#include "core/textroutines.h"
#include "core/timetext.h"
#include "gui/usermessages.h"
#include "platform/base/AppError.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/menu/CommandBar.h"
#include "platform/widgets/units.h"
#include "shell/settingsfields.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The same section holds the keys of the dialog and the stored window position, see
// restorePosition and savePosition below.
const QString &kSection = kListPrintSection;

// One font row: its index, label and keys. Sizes of every row but the column
// headings show as whole numbers.
struct FontRow {
    int index;
    const char *label;
    ListFontKeys keys;
    bool wholeSize;
};
// The index does three jobs: it is the key into m_rows, the suffix of the object names
// (edtFontname_100) and the number cmdSelect_Click receives. It must therefore stay clear of 5 and
// 6, which are the colour buttons. The order of the entries is the order of the grid lines and of
// the saved keys.
constexpr FontRow kFontRows[] = {{100, "Kopf- bzw. Fußzeile", kFooterFontKeys, true},
                                 {101, "Tabellenüberschrift", kGroupFontKeys, true},
                                 {102, "Spaltenüberschrift", kColumnHeadFontKeys, false},
                                 {103, "Zeilenfont", kSmallRowFontKeys, true},
                                 {104, "Zeilenfont", kLargeRowFontKeys, true}};

// The labels are narrow literals with umlauts and ß, so they have to be read as UTF-8. The key
// names of the table go through here as well.
QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A stored size as the row shows it: whole rows round a fraction half to even.
QString shownSize(const QString &stored, bool whole)
{
    // With whole set, a stored 8.5 shows as 8 and 9.5 as 10; the column heading row passes its
    // fraction through untouched. Text that is no number is also shown as stored, so the user can
    // see and correct it.
    if (!whole)
        return stored;
    const auto size = fontSizeNumber(stored);
    return size ? QString::number(roundToWhole(*size)) : stored;
}

} // namespace

frmPrefsListendruck::frmPrefsListendruck(QWidget *parent) : MdiChild(parent)
{
    useFixedFrame(true);
    setObjectName(QStringLiteral("frmPrefsListendruck"));
    setWindowTitle(QStringLiteral("Listendruck Einstellungen"));

    m_bar = new menu::CommandBar(this);
    m_bar->setObjectName(QStringLiteral("ActiveBar1"));
    buildMenu();

    auto *fonts = new QGroupBox(QStringLiteral("Fonts"), this);
    auto *fontsLayout = new QGridLayout(fonts);
    int line = 0;
    for (const FontRow &r : kFontRows) {
        // A copy, because the click handlers capture it by value and outlive the loop.
        const int i = r.index;
        auto *label = new QLabel(text(r.label), fonts);
        label->setObjectName(QStringLiteral("lblFont_%1").arg(i));
        Row row;
        row.name = new QLineEdit(fonts);
        row.name->setObjectName(QStringLiteral("edtFontname_%1").arg(i));
        row.size = new QLineEdit(fonts);
        row.size->setObjectName(QStringLiteral("edtGroesse_%1").arg(i));
        row.size->setMaximumWidth(50);
        row.style = new QLineEdit(fonts);
        row.style->setObjectName(QStringLiteral("edtArt_%1").arg(i));
        row.style->setMaximumWidth(90);
        auto *select = new QPushButton(QStringLiteral("..."), fonts);
        select->setObjectName(QStringLiteral("cmdSelect_%1").arg(i));
        select->setMaximumWidth(30);
        connect(select, &QPushButton::clicked, this, [this, i] { cmdSelect_Click(i); });
        fontsLayout->addWidget(label, line, 0);
        fontsLayout->addWidget(row.name, line, 1);
        fontsLayout->addWidget(row.size, line, 2);
        if (i != 104) {
            auto *arrows = new QWidget(fonts);
            arrows->setObjectName(QStringLiteral("udFontSize_%1").arg(i));
            auto *arrowsLayout = new QVBoxLayout(arrows);
            arrowsLayout->setContentsMargins(0, 0, 0, 0);
            arrowsLayout->setSpacing(0);
            for (const auto &[name, arrow, step] :
                 {std::tuple{"up", Qt::UpArrow, 1}, std::tuple{"down", Qt::DownArrow, -1}}) {
                auto *b = new QToolButton(arrows);
                b->setObjectName(QString::fromLatin1(name));
                b->setArrowType(arrow);
                b->setFixedSize(16, 10);
                // A structured binding cannot be captured by a lambda before C++20, hence the
                // plain copy of the step.
                const int s = step;
                connect(b, &QToolButton::clicked, this, [this, i, s] { udFontSize_Change(i, s); });
                arrowsLayout->addWidget(b);
            }
            fontsLayout->addWidget(arrows, line, 3);
        }
        fontsLayout->addWidget(row.style, line, 4);
        fontsLayout->addWidget(select, line, 5);
        if (i == 104) {
            // Kept and saved for its keys' sake; nothing shows or reads it.
            for (QWidget *w :
                 {static_cast<QWidget *>(label), static_cast<QWidget *>(row.name), static_cast<QWidget *>(row.size),
                  static_cast<QWidget *>(row.style), static_cast<QWidget *>(select)})
                w->setVisible(false);
        }
        // The hidden row is registered like the others, so fill, shownValues and the size check
        // all find an entry for each index of kFontRows.
        m_rows[i] = row;
        ++line;
    }
    body()->addWidget(fonts);

    auto *lower = new QHBoxLayout();
    auto *colours = new QGroupBox(QStringLiteral("Farben"), this);
    auto *coloursLayout = new QGridLayout(colours);
    // Builds one line of the colour box and returns its field. The button reports through
    // cmdSelect_Click like the font buttons do, and the index alone tells the two kinds apart.
    auto colourRow = [this, colours, coloursLayout](int row, int index, const QString &name, const QString &label) {
        coloursLayout->addWidget(new QLabel(label, colours), row, 0);
        auto *field = new ColorField(colours);
        field->setObjectName(name);
        coloursLayout->addWidget(field, row, 1);
        auto *b = new QPushButton(QStringLiteral("..."), colours);
        b->setObjectName(QStringLiteral("cmdSelect_%1").arg(index));
        b->setMaximumWidth(30);
        coloursLayout->addWidget(b, row, 2);
        connect(b, &QPushButton::clicked, this, [this, index] { cmdSelect_Click(index); });
        return field;
    };
    m_shape1 = colourRow(0, 5, QStringLiteral("Shape1"), QStringLiteral("Tabellenüberschrift"));
    m_shape2 = colourRow(1, 6, QStringLiteral("Shape2"), QStringLiteral("Spaltenüberschrift"));
    lower->addWidget(colours);

    auto *grid = new QGroupBox(QStringLiteral("Gitterlinien anzeigen"), this);
    auto *gridLayout = new QVBoxLayout(grid);
    m_optGitterJa = namedOption(QStringLiteral("optGitterJa"), QStringLiteral("Ja"), grid);
    m_optGitterNein = namedOption(QStringLiteral("optGitterNein"), QStringLiteral("Nein"), grid);
    gridLayout->addWidget(m_optGitterJa);
    gridLayout->addWidget(m_optGitterNein);
    lower->addWidget(grid);

    auto *resolution = new QGroupBox(QStringLiteral("Genauigkeit für Zeitanzeigen"), this);
    m_resolution = std::make_unique<ResolutionOptions>(resolution);
    lower->addWidget(resolution);
    body()->addLayout(lower);

    // The control bar hands back its button, which saves and then closes.
    connect(addSettingsControlBar(this, body()), &QPushButton::clicked, this, &frmPrefsListendruck::cmdBeenden_Click);

    restorePosition(kSection);
    // Needs every control above to exist already: it writes to the rows, both colour fields, the
    // grid options and the resolution without checking them for null.
    fill();
    resize(widgets::twipsToPixels(6795), widgets::twipsToPixels(5775 + 350));
}

// Defined here rather than in the header, where ResolutionOptions is only declared: the unique_ptr
// needs the complete type to delete it.
frmPrefsListendruck::~frmPrefsListendruck() = default;

void frmPrefsListendruck::buildMenu()
{
    buildSettingsMenu(this, m_bar);
    connect(m_bar, &menu::CommandBar::toolClick, this, &frmPrefsListendruck::ActiveBar1_ToolClick);
}

void frmPrefsListendruck::fill()
{
    for (const FontRow &r : kFontRows) {
        // Operator [] would silently add a row of null pointers for an unknown index; the
        // constructor has filled the map from the same table, so that does not happen.
        Row &row = m_rows[r.index];
        // An absent font shows as the printers print it.
        const ListFontSetting font = listFontSetting(r.keys);
        row.name->setText(font.name);
        row.size->setText(shownSize(font.size, r.wholeSize));
        row.style->setText(font.style);
    }
    // A colour text that is no number shows black, as an absent one does.
    auto colour = [](const QString &key) {
        // The error is caught for each colour separately, so one unreadable value does not keep
        // the rest of the window from being filled.
        try {
            return colourSetting(kSection, key, 0);
        } catch (const AppError &) {
            return qint64(0);
        }
    };
    m_shape1->setNumber(colour(kGroupColourKeyName));
    m_shape2->setNumber(colour(kListHeadColourKeyName));

    if (listGridSetting())
        m_optGitterJa->setChecked(true);
    else
        m_optGitterNein->setChecked(true);

    m_resolution->select(listResolutionCode());
    // The recorded state is read back from the controls, not taken from the file. A stored size of
    // 8.5 shown as 8 is thus recorded as 8, and the rounding alone does not count as a change by
    // the user.
    m_shown.filled(shownValues());
}

void frmPrefsListendruck::showEvent(QShowEvent *event)
{
    MdiChild::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; only a show by the program itself starts the watching.
    if (!event->spontaneous())
        watchActivation();
}

void frmPrefsListendruck::activated()
{
    // An event download sets the resolution, another window may have saved
    // these keys meanwhile; with nothing of the user's to lose the window
    // shows the file as it is now.
    if (!m_shown.changed(shownValues()))
        fill();
}

std::vector<settings::Entry> frmPrefsListendruck::shownValues() const
{
    // Reads the rows with at(), which works on a const map and throws for a missing index instead
    // of adding one.
    std::vector<settings::Entry> values;
    for (const FontRow &r : kFontRows) {
        const Row &row = m_rows.at(r.index);
        values.push_back({kSection, text(r.keys.name), row.name->text()});
        values.push_back({kSection, text(r.keys.size), row.size->text()});
        values.push_back({kSection, text(r.keys.style), row.style->text()});
    }
    values.push_back({kSection, kGroupColourKeyName, QString::number(m_shape1->number())});
    values.push_back({kSection, kListHeadColourKeyName, QString::number(m_shape2->number())});
    // With no resolution chosen the key is left out of the list altogether, instead of being given
    // an empty value.
    if (const auto code = m_resolution->code())
        values.push_back({kSection, kResolutionKeyName, *code});
    values.push_back(listGridEntry(m_optGitterJa->isChecked()));
    return values;
}

bool frmPrefsListendruck::saveSettings()
{
    // The sizes are checked before anything is handed to m_shown, so a rejected size means that
    // none of the values is written.
    std::vector<QLineEdit *> sizes;
    for (const FontRow &r : kFontRows)
        sizes.push_back(m_rows.at(r.index).size);
    if (!checkFontSizes(sizes))
        return false;
    return m_shown.save(shownValues(), kSettingsNotSaved);
}

void frmPrefsListendruck::cmdBeenden_Click()
{
    // A failed save keeps the window open with the user's input still in it.
    if (saveSettings())
        close();
}

void frmPrefsListendruck::ActiveBar1_ToolClick(int id)
{
    // Saving from the menu ignores the result and leaves the window open; ending goes through
    // cmdBeenden_Click and so depends on the save.
    settingsToolClick(
        id, this, [this] { saveSettings(); }, [this] { cmdBeenden_Click(); });
}

void frmPrefsListendruck::cmdSelect_Click(int index)
{
    try {
        // The row map decides first: 100 to 104 are fonts, 5 and 6 colours, and any other index
        // does nothing.
        if (m_rows.count(index))
            chooseFont(index);
        else if (index == 5 || index == 6)
            chooseColour(index);
    } catch (const AppError &e) {
        // "&beenden" ends the program inside the error dialog; any answer leaves the command.
        PRJ_ShowError(e, QStringLiteral("cmdSelect_Click"), QStringLiteral("cmdSelect_Click"));
    }
}

void frmPrefsListendruck::chooseFont(int index)
{
    Row &row = m_rows.at(index);
    // Name and size come from the row, but bold and italic from the last confirmed dialog,
    // whichever row that was for. After choosing bold for row 100, the dialog for row 101 opens
    // with bold set too.
    ui::FontChoice preset = fontPreset(row.name, row.size);
    preset.bold = m_dialogBold;
    preset.italic = m_dialogItalic;
    const auto chosen = ui::services().chooseFont(preset);
    if (!chosen)
        return; // cancelled: the row keeps name, size and style
    // Remembered only after a confirmed choice, so cancelling changes neither the row nor the next
    // preset.
    m_dialogBold = chosen->bold;
    m_dialogItalic = chosen->italic;
    row.name->setText(chosen->name);
    row.size->setText(fontSizeText(chosen->size));
    row.style->setText(PRJ_GetFontArtName(chosen->bold, chosen->italic));
}

void frmPrefsListendruck::chooseColour(int index)
{
    // Relies on cmdSelect_Click letting only 5 and 6 through; every index other than 5 would end
    // up at the second field.
    chooseColourFor(index == 5 ? *m_shape1 : *m_shape2);
}

void frmPrefsListendruck::udFontSize_Change(int row, int step)
{
    // Looks the row up without adding it, so an unknown index is ignored. For a known row the
    // number in the box moves by the step: 11 becomes 12 with +1 and 10 with -1.
    auto it = m_rows.find(row);
    if (it == m_rows.end())
        return;
    // A box that holds no number is left for the user to correct.
    if (const auto size = fontSizeNumber(it->second.size->text()))
        it->second.size->setText(fontSizeText(*size + step));
}

bool frmPrefsListendruck::queryUnload()
{
    // Returns true whatever happens, so a position that cannot be stored never keeps the window
    // from closing.
    try {
        savePosition(kSection);
    } catch (const AppError &) {
        // failures while closing are ignored
    }
    return true;
}
