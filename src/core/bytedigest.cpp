#include "core/bytedigest.h"

#include <QtEndian>

namespace {

// A one-to-one mixing of a word (the finalizer of SplitMix64): a word taken
// in that differs gives a state that differs.
quint64 mixed(quint64 x)
{
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

} // namespace

void ByteDigest::add(QByteArrayView bytes)
{
    const auto *at = reinterpret_cast<const uchar *>(bytes.data());
    const uchar *const end = at + bytes.size();
    // The word the last part began, whole words, then the start of the next.
    while (at < end && m_size % 8 != 0)
        addByte(*at++);
    for (; end - at >= 8; at += 8) {
        m_state = mixed(m_state ^ qFromLittleEndian<quint64>(at));
        m_size += 8;
    }
    while (at < end)
        addByte(*at++);
}

void ByteDigest::addByte(uchar byte)
{
    m_word |= quint64(byte) << (8 * (m_size % 8));
    if (++m_size % 8 == 0) {
        m_state = mixed(m_state ^ m_word);
        m_word = 0;
    }
}

quint64 ByteDigest::value() const
{
    // The count too: bytes and the same bytes with zeros after them differ.
    return mixed(mixed(m_state ^ m_word) ^ quint64(m_size));
}
