/*
 * Packs one block of data into a marked zip container in memory and unpacks it again, and
 * separately extracts ordinary zip archives into a single folder. The file routines read the
 * source whole, convert it in memory and only then touch the target through AtomicFile. Extraction
 * instead streams each entry from the archive into its own AtomicFile. Failures of libzip, reading
 * and writing are turned into CompressionResult codes, and each step runs only if the one before
 * returned CompressionOk.
 */
#include "platform/base/compression.h"

#include "platform/base/AppError.h"
#include "platform/base/AtomicFile.h"

#include <QDir>
#include <QFileInfo>
#include <zip.h>

namespace files {

namespace {

// Used for writing only: decompressBytes takes entry 0 whatever its name. unzipFlat does not look
// at the marker, so it would unpack such a container to a file of this name.
constexpr char entryName[] = "content";
// Compared byte for byte on reading, so changing it makes existing compressed files come back as
// NotCompressedFile.
constexpr char marker[] = "Quarvel Merix compressed file 1";
// The most an entry of ours may hold. Exchange files hold a few MB; an entry
// claiming more is damaged, and its claim is never allocated.
constexpr zip_uint64_t largestEntry = zip_uint64_t(256) * 1024 * 1024;

// Owns a zip source until it is handed to libzip.
struct SourceGuard {
    zip_source_t *src = nullptr;
    ~SourceGuard()
    {
        if (src)
            zip_source_free(src);
    }
    zip_source_t *release()
    {
        zip_source_t *s = src;
        src = nullptr;
        return s;
    }
};

// Reads everything a zip source holds (after the archive on it was closed).
bool readSource(zip_source_t *src, QByteArray &out)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_source_stat(src, &st) < 0 || !(st.valid & ZIP_STAT_SIZE))
        return false;
    if (zip_source_open(src) < 0)
        return false;
    out.resize(qsizetype(st.size));
    // One read has to deliver the full size; a shorter count is reported as failure, with out
    // already resized.
    const zip_int64_t got = zip_source_read(src, out.data(), st.size);
    zip_source_close(src);
    return got == zip_int64_t(st.size);
}

int readSourceFile(const QString &path, QByteArray &data)
{
    try {
        data = readWholeFile(path);
        return CompressionOk;
    } catch (const AppError &e) {
        // The missing file is told apart by its error number; every other AppError counts as
        // unreadable.
        return e.number == err::FileNotFound ? int(SourceMissing) : int(SourceUnreadable);
    }
}

int writeTarget(const QString &path, const QByteArray &bytes)
{
    AtomicFile file(path);
    return file.write(bytes) && file.commit() ? int(CompressionOk) : int(TargetUnwritable);
}

} // namespace

int compressBytes(const QByteArray &data, QByteArray &out)
{
    zip_error_t error;
    zip_error_init(&error);
    SourceGuard buffer{zip_source_buffer_create(nullptr, 0, 0, &error)};
    zip_error_fini(&error);
    if (!buffer.src)
        return CompressionFailed;
    // ZIP_TRUNCATE starts an empty archive in the buffer. If opening fails, the source is still
    // ours and the guard frees it.
    zip_t *archive = zip_open_from_source(buffer.src, ZIP_TRUNCATE, nullptr);
    if (!archive)
        return CompressionFailed;
    // The archive frees its source on close; keep ours to read the result.
    zip_source_keep(buffer.src);

    // libzip does not copy the data here but reads it during zip_close, so data must stay
    // unchanged until then.
    zip_source_t *content = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
    zip_int64_t index = content ? zip_file_add(archive, entryName, content, ZIP_FL_ENC_UTF_8) : -1;
    // Only a successful zip_file_add passes content to the archive; before that it has to be freed
    // here.
    if (index < 0) {
        if (content)
            zip_source_free(content);
        zip_discard(archive);
        return CompressionFailed;
    }
    // Level 9 is deflate's strongest. The comment is stored without its terminating zero: 31
    // bytes, from an array of 32.
    if (zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 9) < 0 ||
        zip_set_archive_comment(archive, marker, zip_uint16_t(sizeof marker - 1)) < 0) {
        zip_discard(archive);
        return CompressionFailed;
    }
    // The compressing and writing happen in this call. When it fails the archive stays open, so it
    // still has to be discarded.
    if (zip_close(archive) < 0) {
        zip_discard(archive);
        return CompressionFailed;
    }
    return readSource(buffer.src, out) ? int(CompressionOk) : int(CompressionFailed);
}

int decompressBytes(const QByteArray &compressed, QByteArray &out)
{
    zip_error_t error;
    zip_error_init(&error);
    SourceGuard buffer{zip_source_buffer_create(compressed.constData(), zip_uint64_t(compressed.size()), 0, &error)};
    zip_error_fini(&error);
    if (!buffer.src)
        return CompressionFailed;
    zip_error_init(&error);
    zip_t *archive = zip_open_from_source(buffer.src, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    // The code must be fetched before zip_error_fini clears the error; it decides below between
    // "no zip at all" and "damaged zip".
    const int openError = zip_error_code_zip(&error);
    zip_error_fini(&error);
    if (!archive)
        return openError == ZIP_ER_NOZIP ? int(NotCompressedFile) : int(CompressedDamaged);
    // Without this the guard would free the source a second time after zip_discard.
    buffer.release(); // the archive owns it now

    int length = 0;
    const char *comment = zip_get_archive_comment(archive, &length, ZIP_FL_ENC_RAW);
    zip_stat_t st;
    zip_stat_init(&st);
    // The comment comes with a length and is compared over exactly that many bytes. A valid zip
    // from another program fails here, as does one with no entry or several.
    if (!comment || QByteArray(comment, length) != QByteArray(marker) || zip_get_num_entries(archive, 0) != 1 ||
        zip_stat_index(archive, 0, 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE)) {
        zip_discard(archive);
        return NotCompressedFile;
    }
    // Has to stand before the allocation below, which trusts the claimed size.
    if (st.size > largestEntry) {
        zip_discard(archive);
        return CompressedDamaged;
    }

    zip_file_t *entry = zip_fopen_index(archive, 0, 0);
    if (!entry) {
        zip_discard(archive);
        return CompressedDamaged;
    }
    QByteArray data(qsizetype(st.size), Qt::Uninitialized);
    zip_int64_t total = 0;
    bool ok = true;
    while (total < zip_int64_t(st.size)) {
        // zip_fread may return fewer bytes than asked for, hence the loop. An end or error before
        // the claimed size means damage.
        const zip_int64_t got = zip_fread(entry, data.data() + total, st.size - zip_uint64_t(total));
        if (got <= 0) {
            ok = false;
            break;
        }
        total += got;
    }
    // Reading to the end is what makes libzip compare the checksum.
    char probe;
    // Zero means the data ended exactly at the claimed size and the checksum matched; 1 means the
    // entry is longer than claimed, and a negative value is an error.
    if (ok && zip_fread(entry, &probe, 1) != 0)
        ok = false;
    zip_fclose(entry);
    zip_discard(archive);
    if (!ok)
        return CompressedDamaged;
    // Set only after all checks, so a failed call leaves the caller's out unchanged.
    out = std::move(data);
    return CompressionOk;
}

int compressFile(const QString &sourcePath, const QString &targetPath)
{
    QByteArray data;
    if (const int r = readSourceFile(sourcePath, data); r != CompressionOk)
        return r;
    QByteArray packed;
    if (const int r = compressBytes(data, packed); r != CompressionOk)
        return r;
    return writeTarget(targetPath, packed);
}

int decompressFile(const QString &sourcePath, const QString &targetPath)
{
    QByteArray packed;
    if (const int r = readSourceFile(sourcePath, packed); r != CompressionOk)
        return r;
    QByteArray data;
    if (const int r = decompressBytes(packed, data); r != CompressionOk)
        return r;
    return writeTarget(targetPath, data);
}

namespace {

// The name an entry gets in the target folder: the last part of its stored path;
// "" for a folder entry or a name that is no file name.
QString flatName(const char *storedName)
{
    // Both slash kinds separate folders: "a/b\c.txt" gives "c.txt", and "a/b/" gives "" because
    // nothing follows the last slash.
    const QString last = QString::fromUtf8(storedName).replace(u'\\', u'/').section(u'/', -1);
    if (last == QStringLiteral(".") || last == QStringLiteral(".."))
        return QString();
    return last;
}

// Writes one entry whole to path; the archive's checksum is compared on the way.
int unzipEntry(zip_t *archive, zip_uint64_t index, const QString &path)
{
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(archive, index, 0, &st) < 0 || !(st.valid & ZIP_STAT_SIZE))
        return CompressedDamaged;
    zip_file_t *entry = zip_fopen_index(archive, index, 0);
    if (!entry)
        return CompressedDamaged;
    AtomicFile target(path);
    if (!target.open()) {
        zip_fclose(entry);
        return TargetUnwritable;
    }
    // A fixed buffer of 64 KB keeps memory use independent of the entry's size.
    QByteArray buffer(64 * 1024, Qt::Uninitialized);
    zip_uint64_t total = 0;
    int result = CompressionOk;
    for (;;) {
        // Reading up to the end is what makes libzip compare the checksum.
        const zip_int64_t got = zip_fread(entry, buffer.data(), zip_uint64_t(buffer.size()));
        if (got < 0) {
            result = CompressedDamaged;
            break;
        }
        if (got == 0)
            break;
        total += zip_uint64_t(got);
        if (!target.write(QByteArray::fromRawData(buffer.constData(), qsizetype(got)))) {
            result = TargetUnwritable;
            break;
        }
    }
    zip_fclose(entry);
    // A clean end of data is not enough: the bytes delivered must also match the size stated in
    // the archive.
    if (result == CompressionOk && total != st.size)
        result = CompressedDamaged;
    if (result != CompressionOk) {
        target.discard();
        return result;
    }
    return target.commit() ? int(CompressionOk) : int(TargetUnwritable);
}

} // namespace

int unzipFlat(const QString &archivePath, const QString &targetFolder)
{
    const QFileInfo source(archivePath);
    if (archivePath.isEmpty() || !source.isFile())
        return SourceMissing;
    // Answered before libzip is asked, so the result does not depend on how it treats a file of
    // zero bytes.
    if (source.size() == 0)
        return NotZipArchive;
    // The folder must exist already; it is not created here.
    if (targetFolder.isEmpty() || !QFileInfo(targetFolder).isDir())
        return TargetUnwritable;
    int openError = 0;
    zip_t *archive = zip_open(QFile::encodeName(archivePath).constData(), ZIP_RDONLY | ZIP_CHECKCONS, &openError);
    if (!archive) {
        switch (openError) {
        case ZIP_ER_NOZIP:
            return NotZipArchive;
        case ZIP_ER_OPEN:
        case ZIP_ER_READ:
            return SourceUnreadable;
        default:
            return CompressedDamaged;
        }
    }
    const QDir target(targetFolder);
    int result = CompressionOk;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // Files unpacked before a failing entry stay in the folder. An archive without entries
    // succeeds and writes nothing.
    for (zip_int64_t i = 0; i < count && result == CompressionOk; ++i) {
        const char *stored = zip_get_name(archive, zip_uint64_t(i), ZIP_FL_ENC_GUESS);
        if (!stored) {
            result = CompressedDamaged;
            break;
        }
        const QString name = flatName(stored);
        // Folder entries have an empty name and are skipped. "a/x.txt" and "b/x.txt" share one
        // target, so the later entry replaces the earlier.
        if (!name.isEmpty())
            result = unzipEntry(archive, zip_uint64_t(i), target.filePath(name));
    }
    // The archive was only read, so it is dropped without writing anything back.
    zip_discard(archive);
    return result;
}

QString compressionResultText(int result)
{
    switch (result) {
    case CompressionOk:
        return QStringLiteral("Erfolgreich");
    case SourceMissing:
        return QStringLiteral("Die Quelldatei fehlt.");
    case SourceUnreadable:
        return QStringLiteral("Die Quelldatei kann nicht gelesen werden.");
    case TargetUnwritable:
        return QStringLiteral("Die Zieldatei kann nicht geschrieben werden.");
    case NotCompressedFile:
        return QStringLiteral("Die Datei ist keine komprimierte Datei dieses Programms.");
    case CompressedDamaged:
        return QStringLiteral("Die komprimierte Datei ist beschädigt.");
    case NotZipArchive:
        return QStringLiteral("Die Datei ist kein Zip-Archiv.");
    // Serves CompressionFailed and any number outside the enumeration.
    default:
        return QStringLiteral("Die Komprimierung ist fehlgeschlagen.");
    }
}

} // namespace files
