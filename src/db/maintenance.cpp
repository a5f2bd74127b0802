#include "db/maintenance.h"

#include "core/errordialog.h"
#include "db/workingdatabase.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/dao/maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <optional>

namespace {

// Copies source to target so that target is either the whole copy or stays as
// it was. Throws AppError 53/75/76.
void copyWhole(const QString &source, const QString &target)
{
    const QString shownSource = QDir::toNativeSeparators(source);
    const QString shownTarget = QDir::toNativeSeparators(target);
    QFile in(source);
    if (!in.exists())
        throw AppError(err::FileNotFound, QStringLiteral("DB_CopyDatabase"),
                       QStringLiteral("Die Datei \"%1\" wurde nicht gefunden.").arg(shownSource));
    if (!in.open(QIODevice::ReadOnly))
        throw AppError(
            err::PathFileAccess, QStringLiteral("DB_CopyDatabase"),
            QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden (%2).").arg(shownSource, in.errorString()));
    QSaveFile out(target);
    auto fail = [&](const QString &reason) {
        out.cancelWriting();
        throw AppError(
            err::PathFileAccess, QStringLiteral("DB_CopyDatabase"),
            QStringLiteral("Die Sicherungskopie \"%1\" konnte nicht angelegt werden (%2).").arg(shownTarget, reason));
    };
    if (!out.open(QIODevice::WriteOnly))
        fail(out.errorString());
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (out.write(chunk) != chunk.size())
            fail(out.errorString());
    }
    if (in.error() != QFileDevice::NoError)
        fail(in.errorString());
    if (!out.commit())
        fail(out.errorString());
}

// The rewrite replaces the file; a connection of this program still open on it
// would go on writing into the replaced file and lose that work.
void rebuildClosedFile()
{
    if (gDatenbank && gDatenbank->handle() && !gDatenbankPfad.isEmpty() &&
        QFileInfo(gDatenbank->path()).canonicalFilePath() == QFileInfo(gDatenbankPfad).canonicalFilePath())
        throw AppError(err::FileInUse, QStringLiteral("DAO"),
                       QStringLiteral("Die Datenbank \"%1\" ist im Programm geöffnet.")
                           .arg(QDir::toNativeSeparators(gDatenbankPfad)));
    dao::rebuildFile(gDatenbankPfad, QString::fromLatin1(dao::kPassword));
}

} // namespace

QString datedCopyPath(const QString &path, const QDate &date)
{
    QString base = path;
    if (base.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QLatin1Char('_') + date.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1String(".mdb");
}

void DB_CompactDatabase()
{
    std::optional<AppError> failure;
    {
        ui::InfoShown info(QStringLiteral("Datenbank wird komprimiert ... bitte warten !!!"));
        ui::BusyCursor busy;
        try {
            rebuildClosedFile();
        } catch (const AppError &e) {
            failure = e;
        }
    }
    if (failure) {
        const AppError &e = *failure;
        ui::MsgBox(QStringLiteral("Die Datenbank konnte nicht komprimiert werden:\n%1\n\nDie Datei bleibt "
                                  "unverändert.")
                       .arg(e.description),
                   ui::OkOnly | ui::Exclamation);
    }
}

void DB_RepairDatabase()
{
    {
        ui::BusyCursor busy;
        rebuildClosedFile();
    }
    ui::MsgBox(QStringLiteral("Reperatur der Datenbank abgeschlossen!"), ui::OkOnly | ui::Information);
}

void DB_CopyDatabase()
{
    try {
        const QString target = datedCopyPath(gDatenbankPfad, ui::services().now().date());
        copyWhole(gDatenbankPfad, target);
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), QStringLiteral("DB_CopyDatabase"));
    }
}
