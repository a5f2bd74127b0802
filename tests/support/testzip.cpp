/*
 * Builds zip archives in memory by two routes. zipArchive lets libzip write into a growable buffer
 * source and then copies the bytes out. zipClaimingSize lays the records out field by field
 * through put and crc32Of, because its headers may state a size the content does not have.
 */
#include "testzip.h"

#include <gtest/gtest.h>
#include <zip.h>

QByteArray zipArchive(const std::vector<std::pair<QString, QByteArray>> &entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_error_fini(&error);
    EXPECT_NE(buffer, nullptr);
    zip_t *archive = zip_open_from_source(buffer, ZIP_TRUNCATE, nullptr);
    EXPECT_NE(archive, nullptr);
    // zip_close gives up the archive's reference to the buffer; this extra one keeps the bytes
    // readable afterwards and is released by zip_source_free.
    zip_source_keep(buffer);
    for (const auto &[path, bytes] : entries) {
        const QByteArray name = path.toUtf8();
        if (path.endsWith(u'/')) {
            EXPECT_GE(zip_dir_add(archive, name.constData(), ZIP_FL_ENC_UTF_8), 0);
            continue;
        }
        // libzip reads the bytes on close; the list outlives that.
        zip_source_t *content = zip_source_buffer(archive, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), content, ZIP_FL_ENC_UTF_8);
        EXPECT_GE(index, 0);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    EXPECT_EQ(zip_close(archive), 0);

    QByteArray out;
    zip_stat_t st;
    zip_stat_init(&st);
    // When the buffer cannot be read back, the result stays empty.
    if (zip_source_stat(buffer, &st) == 0 && zip_source_open(buffer) == 0) {
        out.resize(qsizetype(st.size));
        zip_source_read(buffer, out.data(), st.size);
        zip_source_close(buffer);
    }
    zip_source_free(buffer);
    return out;
}

namespace {

// Appends the low `width` bytes of value, lowest first: 0x04034b50 in 4 bytes becomes 50 4b 03 04.
void put(QByteArray &out, quint64 value, int width)
{
    for (int i = 0; i < width; ++i)
        out += char((value >> (8 * i)) & 0xff);
}

quint32 crc32Of(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (const char c : bytes) {
        crc ^= quint8(c);
        // The bracket is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // applied without a branch.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

} // namespace

QByteArray zipClaimingSize(const QString &path, const QByteArray &bytes, quint64 claimedSize,
                           const QByteArray &comment)
{
    const QByteArray name = path.toUtf8();
    QByteArray zip64; // the real sizes sit here; the 32-bit fields point to it
    put(zip64, 0x0001, 2);
    // The length counts only the two 8-byte sizes that follow, not this 4-byte head.
    put(zip64, 16, 2);
    put(zip64, claimedSize, 8);
    put(zip64, quint64(bytes.size()), 8);
    const quint32 crc = crc32Of(bytes);
    // Version 4.5, no flags, stored, 1980-01-01 00:00.
    auto common = [&](QByteArray &out) {
        put(out, 45, 2);
        put(out, 0, 2);
        put(out, 0, 2);
        put(out, 0, 2);
        put(out, 0x21, 2);
        put(out, crc, 4);
        // All ones in both 32-bit sizes sends a reader to the zip64 field.
        put(out, 0xffffffffu, 4);
        put(out, 0xffffffffu, 4);
        put(out, quint64(name.size()), 2);
        put(out, quint64(zip64.size()), 2);
    };
    QByteArray out;
    put(out, 0x04034b50, 4);
    common(out);
    out += name + zip64 + bytes;

    const qsizetype directoryAt = out.size();
    put(out, 0x02014b50, 4);
    // Only the directory record has this extra version field ahead of the common ones.
    put(out, 45, 2);
    common(out);
    put(out, 0, 2); // comment
    put(out, 0, 2); // disk
    put(out, 0, 2); // internal attributes
    put(out, 0, 4); // external attributes
    put(out, 0, 4); // local header at 0
    out += name + zip64;
    const qsizetype directorySize = out.size() - directoryAt;

    put(out, 0x06054b50, 4);
    put(out, 0, 2);
    put(out, 0, 2);
    put(out, 1, 2);
    put(out, 1, 2);
    put(out, quint64(directorySize), 4);
    put(out, quint64(directoryAt), 4);
    // The length field has two bytes, so the comment may hold at most 65535.
    put(out, quint64(comment.size()), 2);
    out += comment;
    return out;
}
