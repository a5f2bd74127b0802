#pragma once

#include <QFrame>
#include <QString>
#include <optional>
#include <vector>

class QLineEdit;
class QWidget;

// Small pieces the settings dialogs share: store access under the program's
// title, colour fields, font sizes as the user types them, window positions.

QString appSetting(const QString &section, const QString &key, const QString &defaultValue = QString());
void saveAppSetting(const QString &section, const QString &key, const QString &value);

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

// A window's position in twips from "Form Top" and "Form Left" of its section;
// a stored text that is no number throws AppError 13.
QPoint storedWindowPosition(const QString &section);
// Moves the window (its MDI frame when it has one) to a position in twips.
void placeWindow(QWidget *window, const QPoint &twips);
// Writes the window's (its MDI frame's) position in twips; failures are ignored.
void saveWindowPosition(QWidget *window, const QString &section);
