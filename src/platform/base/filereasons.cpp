#include "platform/base/filereasons.h"

#include <QFileDevice>
#include <cerrno>
#include <cstring>

namespace files {
namespace {

QString systemText(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}

// The causes a user meets and can mend; every other one keeps the system's text.
const int kCommon[] = {ENOENT, ENOTDIR, EACCES, EPERM, EROFS, ENOSPC, EDQUOT};

} // namespace

QString systemReason(int number)
{
    switch (number) {
    case ENOENT:
    case ENOTDIR:
        return QStringLiteral("der Ordner ist nicht vorhanden");
    case EACCES:
    case EPERM:
        return QStringLiteral("keine Berechtigung");
    case EROFS:
        return QStringLiteral("der Datenträger ist schreibgeschützt");
    // Named as the database's opening names it: the user needs room, not another name.
    case ENOSPC:
        return QStringLiteral("der Datenträger ist voll");
    case EDQUOT:
        return QStringLiteral("der zugeteilte Speicherplatz ist aufgebraucht");
    default:
        return systemText(number);
    }
}

QString systemReason(const QFileDevice &file)
{
    return systemReasonOfText(file.errorString());
}

QString systemReasonOfText(const QString &text)
{
    for (int number : kCommon)
        if (text == systemText(number))
            return systemReason(number);
    return text;
}

} // namespace files
