#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// A 64-bit digest of bytes taken as they come: the same however the bytes are
// cut into parts, so a file read a block at a time and the same bytes read at
// once give one digest. Bytes of one length that differ in one place always
// give another digest; any other difference does but by a chance of 2^-64.
// Stable across runs and machines: it may be kept in a file. Not meant to
// withstand someone who makes bytes to a digest on purpose.
class ByteDigest {
public:
    void add(QByteArrayView bytes);
    quint64 value() const;
    // How many bytes it was taken of.
    qint64 size() const { return m_size; }

private:
    void addByte(uchar byte);

    quint64 m_state = 0x6A09E667F3BCC909ULL;
    // The bytes of a word still to be whole (size() % 8 of them), the first lowest.
    quint64 m_word = 0;
    qint64 m_size = 0;
};
