#include "shell/update.h"

#include "core/nz.h"
#include "core/programfolder.h"
#include "core/updatesettings.h"
#include "gui/frmAbout.h"
#include "platform/base/compression.h"
#include "platform/base/outsidetext.h"
#include "platform/base/ui.h"
#include "platform/net/http.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <filesystem>
#include <optional>
#include <system_error>
#include <unistd.h>

namespace {

const QString kVersionList = QStringLiteral("versions.txt");
const QString kPackage = QStringLiteral("merix.zip");
const QString kProgramFileName = QStringLiteral("merix");
// This program's row in the version list; the other numbers belong to other programs of the maker.
constexpr double kProductId = 0;

const QString kNoVersionOffered = QStringLiteral("Keine Versionsinformationen für dieses Programm gefunden!");
const QString kKept = QStringLiteral("\rDie installierte Programmversion bleibt erhalten.");

void inform(const QString &text)
{
    ui::MsgBox(text, ui::OkOnly | ui::Information);
}

void warn(const QString &text)
{
    ui::MsgBox(text, ui::OkOnly | ui::Exclamation);
}

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(path);
}

// The version text a line of the list offers to this program; nothing for a line
// of another program, a line without "#" or one whose first field is no number.
std::optional<QString> offeredVersion(const QString &line)
{
    QStringList fields;
    PRJ_Split(line, fields, QStringLiteral("#"));
    if (fields.size() < 2)
        return std::nullopt;
    bool isNumber = false;
    const double product = fields.at(0).trimmed().toDouble(&isNumber);
    if (!isNumber || product != kProductId)
        return std::nullopt;
    return fields.at(1);
}

// Copies the file's bytes into the open file and makes sure they reached the disk.
bool copyInto(const QString &sourcePath, QFile &target)
{
    QFile source(sourcePath);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    QByteArray buffer(256 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = source.read(buffer.data(), buffer.size());
        if (got < 0)
            return false;
        if (got == 0)
            break;
        if (target.write(buffer.constData(), got) != got)
            return false;
    }
    return target.flush() && ::fsync(target.handle()) == 0;
}

// The new program file goes beside the target under a temporary name first; then
// the old file becomes the backup and the new one takes its name, both by renames.
// Whatever fails, the old program file is in place afterwards.
bool replaceProgramFile(const QString &newProgram, const QString &target)
{
    const QFileInfo targetInfo(target);
    QTemporaryFile fresh(
        QDir(targetInfo.absolutePath()).filePath(targetInfo.fileName() + QStringLiteral(".neu.XXXXXX")));
    QFile::Permissions permissions = targetInfo.exists()
                                         ? QFile::permissions(target)
                                         : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    permissions |= QFile::ExeOwner | QFile::ExeUser;
    if (permissions & QFile::ReadGroup)
        permissions |= QFile::ExeGroup;
    if (permissions & QFile::ReadOther)
        permissions |= QFile::ExeOther;
    if (!fresh.open() || !copyInto(newProgram, fresh) || !fresh.setPermissions(permissions)) {
        warn(QStringLiteral("Die neue Programmdatei konnte nicht in den Programmordner \"%1\" geschrieben werden!")
                 .arg(shown(targetInfo.absolutePath())) +
             kKept);
        return false;
    }
    fresh.close();

    const QString backup = programBackupPath(target, ui::services().now());
    // A backup of this very second holds the program from before an installation
    // earlier in this run: it stays, and the file in place is simply replaced.
    bool movedAway = false;
    if (targetInfo.exists() && !QFileInfo::exists(backup)) {
        if (!QFile::rename(target, backup)) {
            warn(QStringLiteral("Die bisherige Programmdatei konnte nicht in \"%1\" umbenannt werden!")
                     .arg(shown(backup)) +
                 kKept);
            return false;
        }
        movedAway = true;
    }
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(fresh.fileName()).toStdString(), QFile::encodeName(target).toStdString(),
                            error);
    if (error) {
        if (movedAway && !QFile::rename(backup, target)) {
            warn(QStringLiteral("Die neue Programmdatei konnte nicht installiert werden, und die bisherige liegt "
                                "jetzt unter \"%1\"!\rBitte benennen Sie sie wieder in \"%2\" um.")
                     .arg(shown(backup), shown(target)));
            return false;
        }
        warn(QStringLiteral("Die neue Programmdatei konnte nicht installiert werden!") + kKept);
        return false;
    }
    fresh.setAutoRemove(false);
    return true;
}

// One accepted version: download, unpack and install it. Everything temporary
// lies in a folder of this run only, removed afterwards, so no file of an earlier
// run is ever taken for the new program.
bool installPackage(const QString &packageAddress)
{
    const QTemporaryDir work;
    const QString unpacked = work.filePath(QStringLiteral("entpackt"));
    if (!work.isValid() || !QDir().mkpath(unpacked)) {
        warn(QStringLiteral("Für das Update konnte kein temporärer Ordner angelegt werden!") + kKept);
        return false;
    }
    const QString package = work.filePath(kPackage);
    bool downloaded = false;
    {
        const ui::BusyCursor busy;
        downloaded = PRJ_DownloadFile(packageAddress, package);
    }
    if (!downloaded) {
        warn(QStringLiteral("Das Update-Paket \"%1\" konnte nicht heruntergeladen werden!").arg(kPackage) + kKept);
        return false;
    }
    if (const int result = files::unzipFlat(package, unpacked); result != files::CompressionOk) {
        warn(QStringLiteral("Das Update-Paket \"%1\" konnte nicht entpackt werden:\r%2")
                 .arg(kPackage, files::compressionResultText(result)) +
             kKept);
        return false;
    }
    const QString newProgram = QDir(unpacked).filePath(kProgramFileName);
    if (!PRJ_FileExists(newProgram)) {
        warn(QStringLiteral("Das Update-Paket \"%1\" enthält keine Programmdatei \"%2\"!")
                 .arg(kPackage, kProgramFileName) +
             kKept);
        return false;
    }
    return replaceProgramFile(newProgram, installedProgramFile());
}

} // namespace

QString updateBaseAddress()
{
    if (testMode())
        return kTestModeUpdateAddress;
    const QString configured = updateBaseAddressSetting();
    return configured.isEmpty() ? kUpdateBaseAddress : configured;
}

QString installedProgramFile()
{
    return programFile(kProgramFileName);
}

QString programBackupPath(const QString &programFile, const QDateTime &at)
{
    return programFile + QStringLiteral("_") + at.toString(QStringLiteral("yyyyMMddHHmmss"));
}

bool hasInstallRights(const QString &programFile)
{
    const QFileInfo file(programFile);
    return file.isFile() && file.isWritable() && QFileInfo(file.absolutePath()).isWritable();
}

bool PRJ_CheckUpdate()
{
    const QString base = updateBaseAddress();
    QString reply;
    {
        const ui::BusyCursor busy;
        // Read as every outside text: a list saved as UTF-8 with a byte-order
        // mark would hide this program's row behind it.
        reply = decodeOutsideText(net::httpGetBytes(base + kVersionList));
    }
    if (reply.isEmpty()) {
        inform(QStringLiteral("Keine Versionsinformationen im Internet gefunden!"));
        return false;
    }
    if (reply.contains(QStringLiteral("404 Not Found"), Qt::CaseInsensitive)) {
        inform(QStringLiteral("Keine Versions Informationen gefunden!"));
        return false;
    }
    QStringList lines;
    PRJ_Split(reply, lines, QStringLiteral("\n"));
    bool installed = false;
    bool offered = false;
    for (const QString &line : lines) {
        const std::optional<QString> version = offeredVersion(line);
        if (!version)
            continue;
        offered = true;
        if (ui::MsgBox(QStringLiteral("Auf unserer Homepage steht die Version ") + *version +
                           QStringLiteral(" für Sie bereit!\rSoll diese Programm Version installiert werden?"),
                       ui::YesNo | ui::Information) != ui::Yes)
            continue;
        if (installPackage(base + kPackage))
            installed = true;
    }
    if (!offered)
        inform(kNoVersionOffered);
    return installed;
}

void checkNewVersion()
{
    if (!hasInstallRights(installedProgramFile())) {
        inform(QStringLiteral("Sie benötigen Admin-Brechtigung für diese Funktion!!!"));
        return;
    }
    if (PRJ_CheckUpdate())
        inform(QStringLiteral("Bitte starten Sie das Programm neu, damit die Änderungen aktiv werden!"));
}

void installProgramUpdate()
{
    frmAbout::setUpdateRoutine(checkNewVersion);
}
