#include "shell/settingsfields.h"

#include "platform/base/AppError.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/widgets/units.h"

#include <QLineEdit>
#include <QMdiSubWindow>
#include <algorithm>
#include <cmath>

namespace {

QWidget *frameOf(QWidget *window)
{
    for (QWidget *w = window ? window->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    return window;
}

qint64 wholeNumber(const QString &text, const QString &key)
{
    bool ok = false;
    const qint64 n = text.trimmed().toLongLong(&ok);
    if (ok)
        return n;
    const double d = QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (ok && std::isfinite(d) && std::abs(d) < 9.2e18)
        return qint64(std::nearbyint(d));
    throw AppError(13, QStringLiteral("Quarvel Merix"),
                   QStringLiteral("Typen unverträglich: %1 = \"%2\"").arg(key, text));
}

} // namespace

QString appSetting(const QString &section, const QString &key, const QString &defaultValue)
{
    return settings::GetSetting(QString::fromLatin1(ui::kAppTitle), section, key, defaultValue);
}

void saveAppSetting(const QString &section, const QString &key, const QString &value)
{
    settings::SaveSetting(QString::fromLatin1(ui::kAppTitle), section, key, value);
}

qint64 colourSetting(const QString &section, const QString &key, qint64 defaultValue)
{
    return wholeNumber(appSetting(section, key, QString::number(defaultValue)), key);
}

ColorField::ColorField(QWidget *parent) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setMinimumSize(60, 18);
    setNumber(0);
}

void ColorField::setNumber(qint64 number)
{
    m_number = number;
    QPalette p = palette();
    const QColor colour = widgets::colorFromNumber(number);
    p.setColor(QPalette::Window, colour.isValid() ? colour : QColor(Qt::black));
    setPalette(p);
    update();
}

bool chooseColourFor(ColorField &field)
{
    QColor initial = widgets::colorFromNumber(field.number());
    if (!initial.isValid())
        initial = Qt::black;
    const auto chosen = ui::services().chooseColor(initial);
    if (!chosen || !chosen->isValid())
        return false;
    field.setNumber(widgets::numberFromColor(*chosen));
    return true;
}

std::optional<double> fontSizeNumber(const QString &text)
{
    bool ok = false;
    const double value = QString(text.trimmed()).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString fontSizeText(double size)
{
    return QString::number(size, 'g', 12).replace(QLatin1Char('.'), QLatin1Char(','));
}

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

QPoint storedWindowPosition(const QString &section)
{
    const qint64 top =
        wholeNumber(appSetting(section, QStringLiteral("Form Top"), QStringLiteral("0")), QStringLiteral("Form Top"));
    const qint64 left =
        wholeNumber(appSetting(section, QStringLiteral("Form Left"), QStringLiteral("0")), QStringLiteral("Form Left"));
    return QPoint(int(std::clamp<qint64>(left, -1000000, 1000000)), int(std::clamp<qint64>(top, -1000000, 1000000)));
}

void placeWindow(QWidget *window, const QPoint &twips)
{
    if (QWidget *frame = frameOf(window))
        frame->move(widgets::twipsToPixels(twips.x()), widgets::twipsToPixels(twips.y()));
}

void saveWindowPosition(QWidget *window, const QString &section)
{
    const QWidget *frame = frameOf(window);
    if (!frame)
        return;
    saveAppSetting(section, QStringLiteral("Form Top"), QString::number(widgets::pixelsToTwips(frame->y())));
    saveAppSetting(section, QStringLiteral("Form Left"), QString::number(widgets::pixelsToTwips(frame->x())));
}
