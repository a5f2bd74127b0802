#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <memory>

// Shared text, file and encoding routines.

// Compress a file into a new file; the result code, 0 on success (see
// files::CompressionResult). The target is written whole or not at all.
qint32 PRJ_CompressFile(const QString &sourcePath, const QString &targetPath);
// Restores a file written by PRJ_CompressFile byte for byte; result code, 0 on success.
qint32 PRJ_DecompressFile(const QString &sourcePath, const QString &targetPath);

// The font style names the settings store keeps: "Kursiv/Fett", "Fett", "Kursiv", "Standart".
QString PRJ_GetFontArtName(bool bold, bool italic);
// Sets both flags from a style name; the comparison is exact, anything else is neither.
void PRJ_ParseFontArt(bool &bold, bool &italic, const QString &styleName);

// The currency symbol of the user's locale (ui::Services::systemLocale), or ""
// when the locale names none.
QString PRJ_GetSysCurrency();

// A colour number is red + 256 * green + 65536 * blue (red in the low byte).
void PRJ_SplitRGB(qint32 colour, qint16 &red, qint16 &green, qint16 &blue);
// The decimal text of the colour number; each part is limited to 0..255.
QString PRJ_RGBText(qint32 red, qint32 green, qint32 blue);

// When value holds a list, replaces it by a list of count null elements and
// returns true; false when it holds no list or count is negative.
bool PRJ_RedimVariantArray(QVariant &value, qint32 count);

// "+" becomes a blank and "%" with two hexadecimal digits becomes that byte; a "%"
// not followed by two hexadecimal digits stays as it is. The bytes are read as
// PRJ_UTF8ToString reads them.
QString PRJ_URLDecode(const QString &text);
// The bytes with "+" as a blank and each "%" with two hexadecimal digits as
// that byte, undecoded: for a reader that decides the code of a whole file.
QByteArray urlDecodedBytes(QByteArrayView bytes);
// The first byteCount bytes as outside text is read (decodeOutsideText,
// platform/base/outsidetext.h): UTF-8 or Windows-1252 by what the letters
// would be; no byte-order mark.
QString PRJ_UTF8ToString(const QByteArray &bytes, qint32 byteCount);

// "Win" when the file holds CR LF anywhere, else "Unix" for LF, "Mac" for CR, else "".
// Throws AppError 53 when the file is missing, 75 when it cannot be read.
QString PRJ_GetLineEnding(const QString &path);
// Writes a copy with CR LF line breaks to the path followed by "_conv" (replacing
// such a file whole), stores that path in the argument and returns it. Line breaks
// that already are CR LF stay as they are. Throws AppError when reading or writing fails.
QString PRJ_ConvertLFToCRLF(QString &path);
QString PRJ_ConvertCRToCRLF(QString &path);

// The count with its noun, the one form for one and the other for every other
// count: "1 Verein", "3 Vereine", "0 Vereine".
QString countedText(qint64 count, const QString &one, const QString &many);

// True when the reference refers to no object.
inline bool QS_IsNothing(const void *object)
{
    return object == nullptr;
}
template <typename T> bool QS_IsNothing(const std::unique_ptr<T> &object)
{
    return !object;
}
template <typename T> bool QS_IsNothing(const std::shared_ptr<T> &object)
{
    return !object;
}
