#include "db/maintenance.h"

#include "db/workingdatabase.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/filereasons.h"
#include "platform/base/lenienttime.h"
#include "platform/base/ui.h"
#include "platform/dao/dao.h"
#include "platform/dao/maintenance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        throw AppError(err::PathFileAccess, QStringLiteral("DB_CopyDatabase"),
                       QStringLiteral("Die Datei \"%1\" kann nicht gelesen werden (%2).")
                           .arg(shownSource, files::systemReason(in)));
    files::AtomicFile out(target);
    auto fail = [&](const QString &reason) {
        out.discard();
        throw AppError(
            out.diskFull() ? err::DiskFull : err::PathFileAccess, QStringLiteral("DB_CopyDatabase"),
            QStringLiteral("Die Sicherungskopie \"%1\" konnte nicht angelegt werden (%2).").arg(shownTarget, reason));
    };
    if (!out.open())
        fail(out.reason());
    QByteArray chunk;
    while (!(chunk = in.read(1 << 20)).isEmpty()) {
        if (!out.write(chunk))
            fail(out.reason());
    }
    if (in.error() != QFileDevice::NoError)
        fail(files::systemReason(in));
    if (!out.commit())
        fail(out.reason());
}

// The rewrite works on the closed file; a connection of this program still open
// on it would hold a lock of its own against the rewrite.
QStringList rebuildClosedFile(dao::Rebuild mode)
{
    if (gDatenbank && gDatenbank->handle() && !gDatenbankPfad.isEmpty() &&
        QFileInfo(gDatenbank->path()).canonicalFilePath() == QFileInfo(gDatenbankPfad).canonicalFilePath())
        throw AppError(err::FileInUse, QStringLiteral("DAO"),
                       QStringLiteral("Die Datenbank \"%1\" ist im Programm geöffnet.")
                           .arg(QDir::toNativeSeparators(gDatenbankPfad)));
    // Opened with our own checks first: a file that is not ours is never rewritten.
    std::unique_ptr<dao::Database> db = openProgramDatabase(gDatenbankPfad, PageCheck::Skipped);
    // The check reads every page and the rewrite reads them again: held
    // decrypted between the two, each page is decrypted once.
    db->execute(QStringLiteral("PRAGMA cache_size = -65536"));
    return dao::rebuildFile(*db, mode);
}

// Faults of the file itself: the opening of the working database right after
// the start-up compaction names each of them once.
bool faultOfTheFile(int number)
{
    switch (number) {
    case err::DatabaseFileNotFound:
    case err::DatabasePathNotFound:
    case err::NotAValidPassword:
    case err::InvalidFileFormat:
    case err::FileTruncated:
    case err::DatabaseDamaged:
    case err::DatabaseReadOnly:
    case err::FileInUse:
    case err::DiskFull:
        return true;
    default:
        return false;
    }
}

// A temporary file beside the database, left by a run of an earlier version
// that broke off; a folder or anything else of that name stays.
void removeLeftover(const QString &path)
{
    const QString leftover = dao::temporaryPath(path);
    if (QFileInfo(leftover).isFile() || QFileInfo(leftover).isSymLink())
        QFile::remove(leftover);
    for (const char *suffix : {"-journal", "-wal", "-shm"}) {
        const QString side = leftover + QLatin1String(suffix);
        if (QFileInfo(side).isFile())
            QFile::remove(side);
    }
}

} // namespace

QString datedCopyPath(const QString &path, const QDate &date)
{
    QString base = path;
    if (base.endsWith(QLatin1String(".mdb"), Qt::CaseInsensitive))
        base.chop(4);
    return base + QLatin1Char('_') + date.toString(kGermanDateForm) + QLatin1String(".mdb");
}

std::optional<AppError> compactDatabaseFile()
{
    ui::InfoShown info(QStringLiteral("Datenbank wird komprimiert ... bitte warten !!!"));
    ui::BusyCursor busy;
    try {
        removeLeftover(gDatenbankPfad);
        rebuildClosedFile(dao::Rebuild::Compact);
    } catch (const AppError &e) {
        return e;
    }
    return std::nullopt;
}

bool DB_CompactDatabase(LogSink &report)
{
    const std::optional<AppError> failure = compactDatabaseFile();
    if (failure && !faultOfTheFile(failure->number)) {
        const AppError &e = *failure;
        report.report(Report::refusal(QStringLiteral("Die Datenbank konnte nicht komprimiert werden:\n%1\n\nDie Datei "
                                                     "bleibt unverändert.")
                                          .arg(e.description),
                                      ui::OkOnly | ui::Exclamation));
    }
    return !failure;
}

void DB_RepairDatabase(LogSink &report)
{
    {
        ui::BusyCursor busy;
        removeLeftover(gDatenbankPfad);
        rebuildClosedFile(dao::Rebuild::Repair);
    }
    report.report(
        Report::information(QStringLiteral("Reperatur der Datenbank abgeschlossen!"), ui::OkOnly | ui::Information));
}

std::optional<AppError> copyDatabaseFile()
{
    try {
        const QString target = datedCopyPath(gDatenbankPfad, ui::services().now().date());
        // What the write-ahead log beside the file still holds (a run that
        // ended unclean) goes into the file first: the last connection to
        // close writes it there. A file that does not open is copied as it is.
        if (QFileInfo(gDatenbankPfad + QLatin1String("-wal")).isFile()) {
            try {
                dao::Database::open(gDatenbankPfad, QString::fromLatin1(dao::kPassword));
            } catch (const AppError &) {
            }
        }
        // Side files of an earlier copy would be read into the new one.
        for (const char *side : {"-wal", "-shm"})
            QFile::remove(target + QLatin1String(side));
        copyWhole(gDatenbankPfad, target);
    } catch (const AppError &e) {
        return e;
    }
    return std::nullopt;
}

void DB_CopyDatabase(LogSink &report)
{
    if (const std::optional<AppError> failure = copyDatabaseFile())
        report.report(Report::failure(*failure, QStringLiteral("DB_CopyDatabase")));
}
