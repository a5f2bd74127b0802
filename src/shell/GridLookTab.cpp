/*
 * Builds the settings page for the look of the grids, loads it and hands its values to a save. The
 * constructor creates the controls, InitSheetAnzeige fills them from the settings, and the button
 * handlers change a control first and the preview after it. The controls hold the only copy of
 * unsaved values: addShownValues reads them back from there. Font controls are found by 0 or 1,
 * colour fields by their number in m_colours, which the constructor must have filled before the
 * other methods run.
 */
#include "shell/GridLookTab.h"

#include "core/gridsettings.h"
#include "core/nz.h"
#include "core/textroutines.h"
#include "gui/gridlook.h"
#include "platform/base/AppError.h"
#include "platform/base/colornumber.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/units.h"
#include "shell/settingsfields.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Stands in the 3D combo as plain text after loading. It is not added as a row, so it carries no
// code that a save could write.
const QString kChooseMode = QStringLiteral("Bitte Modus auswählen!");

// The font rows: cells (0) and headings (1).
constexpr GridFont kFonts[2] = {GridFont::Cells, GridFont::Heads};

// Colour fields with their colour, in the order a save writes them.
struct ColourField {
    // Key of the field in m_colours and the number at the end of the object names of the field and
    // its button.
    int index;
    GridColour colour;
};
// Each index here needs a row in the constructor's colourRows, which creates the field. Without
// one, m_colours[index] would insert a null pointer and the setNumber call would go through it.
// The display order there (10, 11, 4, 12) is independent of this one.
constexpr ColourField kColourFields[] = {
    {10, GridColour::BackEven}, {11, GridColour::BackOdd}, {12, GridColour::Back}, {4, GridColour::ActiveRow}};

// The position of a name is its code: InitSheetAnzeige pairs entry 3, "ssFont3DInsetLight", with
// the code "3". Reordering the names would change which number a choice previews and saves.
constexpr const char *kFont3DNames[] = {"ssFont3DNone", "ssFont3DRaisedLight", "ssFont3DRaisedHeavy",
                                        "ssFont3DInsetLight", "ssFont3DInsetHeavy"};

QLineEdit *box(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

} // namespace

// Only creates and connects the controls. The font boxes and the combo stay empty and the preview
// has no rows until InitSheetAnzeige runs.
GridLookTab::GridLookTab(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    auto *frame =
        new QGroupBox(QStringLiteral("Mit diesem Dialogfeld kann das Aussehen der Gitter beeinflußt werden."), this);
    outer->addWidget(frame);
    auto *frameLayout = new QHBoxLayout(frame);

    m_preview = new widgets::DataGrid(frame);
    m_preview->setObjectName(QStringLiteral("dbgAnzeige"));
    m_preview->setMinimumWidth(220);
    frameLayout->addWidget(m_preview, 1);

    auto *right = new QVBoxLayout();
    frameLayout->addLayout(right, 2);

    // Fills slot i of the four font arrays and places the controls in row 0 of the given grid, so
    // the callers put their own controls from row 1 on. The click handler copies i because it runs
    // long after this call has ended.
    auto fontRow = [this](int i, QWidget *parent, QGridLayout *grid) {
        grid->addWidget(new QLabel(QStringLiteral("Schrift:"), parent), 0, 0);
        m_fontName[i] = box(QStringLiteral("edtFontName_%1").arg(i), parent);
        m_fontSize[i] = box(QStringLiteral("edtFontSize_%1").arg(i), parent);
        m_fontSize[i]->setMaximumWidth(50);
        m_fontBold[i] = box(QStringLiteral("edtFontBold_%1").arg(i), parent);
        m_fontBold[i]->setMaximumWidth(90);
        m_selectFont[i] = new QPushButton(QStringLiteral("..."), parent);
        m_selectFont[i]->setObjectName(QStringLiteral("cmdSelectFont_%1").arg(i));
        m_selectFont[i]->setMaximumWidth(30);
        grid->addWidget(m_fontName[i], 0, 1);
        grid->addWidget(m_fontSize[i], 0, 2);
        grid->addWidget(m_fontBold[i], 0, 3);
        grid->addWidget(m_selectFont[i], 0, 4);
        connect(m_selectFont[i], &QPushButton::clicked, this, [this, i] { cmdSelectFont_Click(i); });
    };

    auto *cells = new QGroupBox(QStringLiteral("Text für Listenanzeige"), frame);
    auto *cellsLayout = new QGridLayout(cells);
    fontRow(0, cells, cellsLayout);
    auto *colours = new QGroupBox(QStringLiteral("Hintergrundfarben"), cells);
    auto *coloursLayout = new QGridLayout(colours);
    const std::pair<int, const char *> colourRows[] = {
        {10, "Text (gerade):"}, {11, "Text (ungerade):"}, {4, "Text (markiert):"}, {12, "Gesamt:"}};
    int row = 0;
    for (const auto &[index, label] : colourRows) {
        coloursLayout->addWidget(new QLabel(QString::fromUtf8(label), colours), row, 0);
        auto *field = new ColorField(colours);
        field->setObjectName(QStringLiteral("shaFarbe_%1").arg(index));
        m_colours[index] = field;
        coloursLayout->addWidget(field, row, 1);
        auto *button = new QPushButton(QStringLiteral("..."), colours);
        button->setObjectName(QStringLiteral("cmdSelectColor2_%1").arg(index));
        button->setMaximumWidth(30);
        coloursLayout->addWidget(button, row, 2);
        // A plain copy, because C++17 does not let a lambda capture a structured binding. Captured
        // by value, it leaves each button with its own index after the loop has moved on.
        const int i = index;
        connect(button, &QPushButton::clicked, this, [this, i] { cmdSelectColor2_Click(i); });
        ++row;
    }
    // Gives each field a valid colour before the settings are read. This has to follow the loop
    // above, which puts the fields into the map.
    for (const ColourField &c : kColourFields)
        m_colours[c.index]->setNumber(gridColourDefault(c.colour));
    cellsLayout->addWidget(colours, 1, 0, 1, 5);
    right->addWidget(cells);

    auto *heads = new QGroupBox(QStringLiteral("Überschrift"), frame);
    auto *headsLayout = new QGridLayout(heads);
    fontRow(1, heads, headsLayout);
    headsLayout->addWidget(new QLabel(QStringLiteral("Schrift 3D:"), heads), 1, 0);
    m_font3D = new widgets::DataCombo(heads);
    m_font3D->setObjectName(QStringLiteral("cboFont3D"));
    m_font3D->setColumns({QStringLiteral("Art"), QStringLiteral("Code")});
    headsLayout->addWidget(m_font3D, 1, 1, 1, 4);
    connect(m_font3D, &widgets::DataCombo::chosen, this, &GridLookTab::onFont3DChosen);
    right->addWidget(heads);
    right->addStretch(1);
}

// Fonts are read first, then colours, then the combo and the preview are rebuilt. If a stored
// colour makes settingWholeNumber throw, the fonts already show the stored values, while the combo
// and the preview are still as they were.
void GridLookTab::InitSheetAnzeige()
{
    for (int i = 0; i < 2; ++i) {
        const GridFontSetting stored = gridFontSetting(kFonts[i]);
        m_fontName[i]->setText(stored.name);
        m_fontSize[i]->setText(stored.size);
        m_fontBold[i]->setText(stored.style);
    }
    for (const ColourField &c : kColourFields)
        m_colours[c.index]->setNumber(settingWholeNumber(gridColourSetting(c.colour), gridColourKey(c.colour)));

    // Emptied first, so that loading the tab again does not list the five effects twice.
    m_font3D->removeAll();
    for (int code = 0; code < 5; ++code)
        m_font3D->addRow({QString::fromLatin1(kFont3DNames[code]), QString::number(code)});
    m_font3D->setText(kChooseMode);

    PU_SetGridLayout(*m_preview);
    m_preview->setCaption(QStringLiteral("Überschrift"));
    // Column and rows are also removed before they are added, which keeps the preview at one
    // column and four lines however often the tab is loaded.
    m_preview->removeColumns();
    m_preview->addColumn(QStringLiteral("Spaltenüberschrift")).setWidth(3000);
    m_preview->removeAll();
    for (int n = 1; n <= 4; ++n)
        m_preview->addRow(QStringList{QStringLiteral("Das wird ist die %1. Zeile").arg(n)});
}

// Appends to values and leaves what is already there alone: first the cell font, then the heading
// font, the four colours and, if chosen, the 3D effect. The texts go out as typed, so checkSizes
// has to be asked beforehand if a size that is no number must not be saved.
void GridLookTab::addShownValues(std::vector<settings::Entry> &values) const
{
    for (int i = 0; i < 2; ++i)
        for (settings::Entry &e :
             gridFontEntries(kFonts[i], {m_fontName[i]->text(), m_fontSize[i]->text(), m_fontBold[i]->text()}))
            values.push_back(std::move(e));
    for (const ColourField &c : kColourFields)
        values.push_back(gridColourEntry(c.colour, m_colours.at(c.index)->number()));
    // Without a choice the stored effect stays: the combo only offers to change it.
    if (m_font3D->chosenRow() >= 0)
        values.push_back(gridHeadFont3DEntry(m_font3D->cell(QStringLiteral("Code"))));
}

bool GridLookTab::checkSizes() const
{
    return checkFontSizes({m_fontSize[0], m_fontSize[1]});
}

// Turns the row's texts into a preset for the font dialog and writes the choice back as texts. The
// preview changes only after a choice, not after a cancel.
void GridLookTab::cmdSelectFont_Click(int index)
{
    // The index goes straight into arrays of two elements, so anything but 0 and 1 must stop here.
    if (index < 0 || index > 1)
        return;
    // InitFontReq: each preset that fails is reported and the next one runs.
    bool bold = false;
    bool italic = false;
    PRJ_ParseFontArt(bold, italic, m_fontBold[index]->text());
    ui::FontChoice preset = fontPreset(m_fontName[index], m_fontSize[index]);
    preset.bold = bold;
    preset.italic = italic;

    const auto chosen = ui::services().chooseFont(preset);
    if (!chosen) {
        // Cancelled: the row keeps its values; a style never chosen shows as the
        // plain style it stands for instead of an empty box.
        if (m_fontBold[index]->text().trimmed().isEmpty())
            m_fontBold[index]->setText(PRJ_GetFontArtName(false, false));
        return;
    }
    // The boxes have to be filled before applyFontToPreview, which reads the font from them and is
    // not given the choice itself.
    m_fontName[index]->setText(chosen->name);
    m_fontSize[index]->setText(fontSizeText(chosen->size));
    m_fontBold[index]->setText(PRJ_GetFontArtName(chosen->bold, chosen->italic));
    applyFontToPreview(index);
}

// Starts from the font the preview already has and replaces family, size and style, so its other
// attributes survive. A size text that is empty, no number or not above zero leaves the old size,
// since QFont accepts only positive point sizes.
void GridLookTab::applyFontToPreview(int index)
{
    QFont font = index == 0 ? m_preview->cellFont() : m_preview->headFont();
    font.setFamily(m_fontName[index]->text());
    if (const auto size = fontSizeNumber(m_fontSize[index]->text()); size && *size > 0)
        font.setPointSizeF(*size);
    bool bold = false;
    bool italic = false;
    PRJ_ParseFontArt(bold, italic, m_fontBold[index]->text());
    font.setBold(bold);
    font.setItalic(italic);
    if (index == 0)
        m_preview->setCellFont(font);
    else
        m_preview->setHeadFont(font);
    m_preview->update();
}

// chooseColourFor puts the new colour into the field itself; the preview then takes it from there.
// For index 4 the field changes and will be saved, though the preview stays the same.
void GridLookTab::cmdSelectColor2_Click(int index)
{
    // Searched with find, because the [] operator would add a null field for an unknown index.
    auto it = m_colours.find(index);
    if (it == m_colours.end() || !chooseColourFor(*it->second))
        return;
    const QColor colour = colors::colorFromNumber(it->second->number());
    switch (index) {
    case 10:
        m_preview->setBackColorEven(colour);
        break;
    case 11:
        m_preview->setBackColorOdd(colour);
        break;
    case 12:
        m_preview->setBackColor(colour);
        break;
    default:
        break; // the preview has no selected row to show the marked colour on
    }
    m_preview->update();
}

void GridLookTab::onFont3DChosen(int row)
{
    // A code that does not read as a number leaves ok false, and the preview keeps its effect.
    // Choosing "ssFont3DRaisedHeavy" reads "2" and passes 2 on.
    bool ok = false;
    const int code = m_font3D->cellAt(row, QStringLiteral("Code")).toInt(&ok);
    if (ok)
        m_preview->setHeadFont3D(code);
    m_preview->update();
}
