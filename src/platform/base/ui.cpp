#include "platform/base/ui.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QtGlobal>

namespace ui {
namespace {

std::unique_ptr<Services> &slot()
{
    static std::unique_ptr<Services> s;
    return s;
}

Windows *&windowsSlot()
{
    static Windows *w = nullptr;
    return w;
}

} // namespace

QString fontStandIn(const QString &family)
{
    if (family.isEmpty() || QFontDatabase::families().contains(family, Qt::CaseInsensitive))
        return family;
    return QFontInfo(QFont(family)).family();
}

Services &services()
{
    auto &s = slot();
    // The program installs the Qt services at its start, tests their double:
    // a call before that is a fault of the caller, not a dialog to guess at.
    if (!s)
        qFatal("ui::services(): no ui services installed");
    return *s;
}

std::unique_ptr<Services> install(std::unique_ptr<Services> impl)
{
    auto previous = std::move(slot());
    slot() = std::move(impl);
    return previous;
}

void installWindows(Windows *windows)
{
    windowsSlot() = windows;
}

Windows *installedWindows()
{
    return windowsSlot();
}

Answer MsgBox(const QString &text, int style, const QString &title)
{
    return services().messageBox(text, style, title);
}

} // namespace ui
