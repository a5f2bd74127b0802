#pragma once

#include <QByteArray>
#include <QString>

// Single-file compression in a format of our own: a zip container (libzip,
// deflate) holding exactly one entry, marked by its archive comment. The
// container's checksum makes a damaged file fail instead of giving wrong bytes.
// Both routines return a result code, 0 on success, and write their target only
// whole (temporary file, then rename): on failure an existing target stays as it was.
// An entry that claims more than 256 MB counts as damaged.
namespace files {

enum CompressionResult : int {
    CompressionOk = 0,
    SourceMissing = 1,     // the source file does not exist
    SourceUnreadable = 2,  // the source file cannot be read
    TargetUnwritable = 3,  // the target file cannot be written
    NotCompressedFile = 4, // the source is not a file of this format
    CompressedDamaged = 5, // the compressed data fails its checksum or is cut short
    CompressionFailed = 6, // the compression library refused
    NotZipArchive = 7,     // the source is no zip archive
};

int compressFile(const QString &sourcePath, const QString &targetPath);
int decompressFile(const QString &sourcePath, const QString &targetPath);

// The same in memory; decompressBytes returns the code and fills out on success.
int compressBytes(const QByteArray &data, QByteArray &out);
int decompressBytes(const QByteArray &compressed, QByteArray &out);

// Unpacks every file of a zip archive directly into targetFolder under its own
// name: the folders stored in the archive are ignored, a file of the same name is
// replaced without asking. Each file is written whole or not at all; the first
// file that fails ends the unpacking with its code. 0 on success.
int unzipFlat(const QString &archivePath, const QString &targetFolder);

// A German text for a result code, for logs and messages.
QString compressionResultText(int result);

} // namespace files
