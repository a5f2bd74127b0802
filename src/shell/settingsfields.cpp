/*
 * Supplies the parts from which the settings dialogs are assembled: typed access to stored values,
 * input checks and the shared controls. Stored text becomes a colour number, a font size or a
 * resolution code, is shown in a field, and is turned back into a number or code for the save. The
 * menu keeps its tools in the command bar, and the visible Qt menu only forwards clicks to it by
 * id. What saving means stays with each dialog, which passes callbacks or connects the returned
 * button.
 */
#include "shell/settingsfields.h"

#include "core/commandids.h"
#include "core/nz.h"
#include "gui/controls.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/colornumber.h"
#include "platform/base/errors.h"
#include "platform/base/rounding.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/menu/CommandBar.h"
#include "platform/widgets/units.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

qint64 colourSetting(const QString &section, const QString &key, qint64 defaultValue)
{
    // The default goes through the store as text, so a stored value and an absent one take the
    // same parsing path.
    return settingWholeNumber(appSetting(section, key, QString::number(defaultValue)), key);
}

ColorField::ColorField(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setMinimumSize(60, 18);
    // The member already starts at 0; the call brings the palette into line with it.
    setNumber(0);
}

void ColorField::setNumber(qint64 number)
{
    m_number = number;
    QPalette p = palette();
    const QColor colour = colors::colorFromNumber(number);
    // A number without a valid colour is painted black, while m_number keeps the original value
    // for the save.
    p.setColor(QPalette::Window, colour.isValid() ? colour : QColor(Qt::black));
    setPalette(p);
    update();
}

bool chooseColourFor(ColorField &field)
{
    QColor initial = colors::colorFromNumber(field.number());
    if (!initial.isValid())
        initial = Qt::black;
    const auto chosen = ui::services().chooseColor(initial);
    if (!chosen || !chosen->isValid())
        return false;
    field.setNumber(colors::numberFromColor(*chosen));
    return true;
}

std::optional<double> fontSizeNumber(const QString &text)
{
    bool ok = false;
    // Only the comma is replaced: "9,75" becomes "9.75" and parses, but "1.234,5" becomes
    // "1.234.5" and is rejected.
    const double value = QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString fontSizeText(double size)
{
    // Format 'g' drops trailing zeros, and twelve digits hide binary rounding: 0.1 + 0.2 gives
    // "0,3".
    return QString::number(size, 'g', 12).replace(QLatin1Char('.'), QLatin1Char(','));
}

// Call this before the save writes anything, because the message tells the user that nothing was
// saved. Null entries are skipped.
bool checkFontSizes(const std::vector<QLineEdit *> &boxes)
{
    for (QLineEdit *box : boxes) {
        if (!box || fontSizeNumber(box->text()))
            continue;
        ui::MsgBox(QStringLiteral("Die Schriftgröße \"%1\" ist keine Zahl!\nBitte geben Sie eine Zahl ein, "
                                  "die Einstellungen wurden nicht gespeichert.")
                       .arg(box->text()),
                   ui::OkOnly | ui::Exclamation);
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

// Both boxes must exist; unlike checkFontSizes, this does not test for null.
ui::FontChoice fontPreset(const QLineEdit *name, const QLineEdit *size)
{
    ui::FontChoice preset;
    preset.name = name->text();
    if (const auto number = fontSizeNumber(size->text()))
        preset.size = *number;
    else
        ui::MsgBox(QStringLiteral("Fehler in Funktion InitFontReq Error: Typen unverträglich"), ui::OkOnly);
    return preset;
}

namespace {
// A row's index is also the option's index in m_options, so the table and that array must keep the
// same length and order.
struct Resolution {
    const char *name;
    const char *caption;
    const char *code;
};
// Shown in this order; a save tests them from the last to the first.
constexpr Resolution kResolutions[4] = {{"optSekunden", "Sekunden (1.0)", "Sek"},
                                        {"optZehntel", "Zehntel (0.1)", "ZehnSek"},
                                        {"optHundertstel", "Hundertstel (0.01)", "HundSek"},
                                        {"optTausendstel", "Tausendstel (0.001)", "MillSek"}};
} // namespace

ResolutionOptions::ResolutionOptions(QGroupBox *frame)
{
    auto *layout = new QVBoxLayout(frame);
    for (int i = 0; i < 4; ++i) {
        m_options[i] =
            namedOption(QString::fromLatin1(kResolutions[i].name), QString::fromLatin1(kResolutions[i].caption), frame);
        layout->addWidget(m_options[i]);
    }
    // One option is checked from the start, so code() has an answer even before select() is
    // called.
    m_options[0]->setChecked(true);
}

void ResolutionOptions::select(const QString &code)
{
    // Row 0 needs no test because it is the fallback: "HundSek" gives 2, while "Sek", an empty
    // text or "hundsek" leaves 0, as the comparison is case-sensitive.
    int chosen = 0;
    for (int i = 1; i < 4; ++i)
        if (code == QLatin1String(kResolutions[i].code))
            chosen = i;
    m_options[chosen]->setChecked(true);
}

std::optional<QString> ResolutionOptions::code() const
{
    for (int i = 3; i >= 0; --i)
        if (m_options[i]->isChecked())
            return QString::fromLatin1(kResolutions[i].code);
    return std::nullopt;
}

void buildSettingsMenu(QWidget *window, menu::CommandBar *bar)
{
    const QString fileBand = QStringLiteral("&File");
    bar->addBand(QStringLiteral("Menu"), QString(), menu::BandType::MenuBar);
    bar->addBand(fileBand, fileBand, menu::BandType::Popup);
    menu::addTools(*bar, fileBand, QStringLiteral("File"),
                   {{cmd::SettingsCancel, "&Abbrechen", "Abbrechen - nicht speichern !!!"},
                    {cmd::SettingsSave, "&Speichern", "Speichert die Einstellungen"},
                    {cmd::SettingsSaveAndClose, "&Ende", "Beendet den Dialog und speichert"}});
    // The Qt menu is a copy of the band made once, here; tools added to the band later do not
    // appear in it.
    auto *menuBar = new QMenuBar(window);
    menuBar->setObjectName(QStringLiteral("ActiveBar1Menu"));
    QMenu *file = menuBar->addMenu(fileBand);
    file->setToolTipsVisible(true);
    for (const menu::Tool &tool : bar->band(fileBand)->tools) {
        QAction *action = file->addAction(tool.caption);
        action->setToolTip(tool.toolTip);
        // The id is copied because the lambda outlives the loop's reference. With bar as context
        // object, the connection ends when the bar is destroyed.
        const int id = tool.id;
        QObject::connect(action, &QAction::triggered, bar, [bar, id] { bar->click(id); });
    }
    // The window needs its QVBoxLayout before this call; with another layout or none, the menu bar
    // is not placed in it.
    if (auto *outer = qobject_cast<QVBoxLayout *>(window->layout()))
        outer->setMenuBar(menuBar);
}

void settingsToolClick(int id, QWidget *window, const std::function<void()> &save,
                       const std::function<void()> &saveAndClose)
{
    switch (id) {
    case cmd::SettingsCancel:
        window->close();
        break;
    case cmd::SettingsSave:
        save();
        break;
    case cmd::SettingsSaveAndClose:
        // The callback has to close the window itself; nothing here does so after it returns.
        saveAndClose();
        break;
    default:
        ui::MsgBox(QStringLiteral("ToolID nicht definiert!"), ui::OkOnly);
        break;
    }
}

// The frame is appended at the layout's current end, so call this after adding whatever belongs
// above it. The returned button is not connected yet; the caller decides what its click does.
QPushButton *addSettingsControlBar(QWidget *window, QLayout *layout)
{
    auto *control = new QFrame(window);
    control->setObjectName(QStringLiteral("ssfControl"));
    auto *row = new QHBoxLayout(control);
    row->addStretch(1);
    const auto buttons = buttonRow(control, row,
                                   {{QStringLiteral("cmdAbbruch"), QStringLiteral("&Abbrechen")},
                                    {QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden")}});
    // The indices follow the order of the list passed to buttonRow.
    QPushButton *abbruch = buttons[0];
    QPushButton *beenden = buttons[1];
    layout->addWidget(control);
    QObject::connect(abbruch, &QPushButton::clicked, window, &QWidget::close);
    return beenden;
}
