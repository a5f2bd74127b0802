#pragma once

#include "gui/controls.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"

#include <QFrame>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QGroupBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace menu {
class CommandBar;
}

// Small pieces the settings dialogs share: store access under the program's
// title, colour fields, font sizes as the user types them, window positions.

// What a settings dialog says when its save did not reach the settings file
// (the reason follows); the dialog then stays open.
inline const QString kSettingsNotSaved = QStringLiteral("Die Einstellungen wurden nicht gespeichert!");

// A stored colour number; absent gives the default. A stored text that is no
// whole number throws AppError 13.
qint64 colourSetting(const QString &section, const QString &key, qint64 defaultValue);

// A filled shape showing one colour number of the settings store (shaFarbe,
// Shape1). System colours (negative numbers) are kept as numbers, so a colour
// the user never touched is written back exactly as it was read.
class ColorField : public QFrame {
    Q_OBJECT
public:
    explicit ColorField(QWidget *parent = nullptr);
    qint64 number() const { return m_number; }
    void setNumber(qint64 number);

private:
    qint64 m_number = 0;
};

// Opens the colour dialog on the field's colour; the field takes the chosen
// colour. Returns false when the user cancelled (the field is unchanged).
bool chooseColourFor(ColorField &field);

// A font size as typed: a number with decimal comma or point; nullopt for
// anything else, the empty text included.
std::optional<double> fontSizeNumber(const QString &text);
// A size as the boxes show it: "8", "9,75".
QString fontSizeText(double size);
// Checks every size box; the first one that holds no number gets a message and
// the focus, and the answer is false.
bool checkFontSizes(const std::vector<QLineEdit *> &boxes);

// The font dialog's preset of a row: its name box and its size box read as a
// number. A size that is no number is reported ("Fehler in Funktion InitFontReq
// Error: ...") and left at the dialog's own preset.
ui::FontChoice fontPreset(const QLineEdit *name, const QLineEdit *size);

// The four options of a time resolution, "Sekunden (1.0)" to "Tausendstel
// (0.001)", with their stored codes "Sek", "ZehnSek", "HundSek", "MillSek".
class ResolutionOptions {
public:
    // Puts the four options into the frame, one under the other.
    explicit ResolutionOptions(QGroupBox *frame);
    // The option of a stored code; any other text selects "Sekunden (1.0)".
    void select(const QString &code);
    // The code of the selected option, tested from "Tausendstel" down; nullopt
    // when none is selected.
    std::optional<QString> code() const;

private:
    QRadioButton *m_options[4];
};

// The menu "&File" of the settings windows with the tools 20001 "&Abbrechen",
// 20002 "&Speichern" and 20003 "&Ende", held by the bar and shown as the
// window's menu bar; a click reaches the bar's toolClick.
void buildSettingsMenu(QWidget *window, menu::CommandBar *bar);
// The bar's tools: 20001 closes the window unsaved, 20002 saves, 20003 saves and
// closes; any other id: "ToolID nicht definiert!".
void settingsToolClick(int id, QWidget *window, const std::function<void()> &save,
                       const std::function<void()> &saveAndClose);
// The frame ssfControl with "&Abbrechen" (closes the window unsaved) and
// "&Beenden"; returns the "&Beenden" button.
QPushButton *addSettingsControlBar(QWidget *window, QLayout *layout);
