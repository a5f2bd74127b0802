#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

class QIODevice;

// A file's text line by line: CR LF, CR and LF each end a line; a last line
// without an end counts, and nothing after the last end makes no line. The
// lines are views into the text, which must outlive them. View is
// QByteArrayView for the bytes of a file, QStringView for its decoded text.
template <typename View> class TextLines {
public:
    explicit TextLines(View text) : m_text(text) {}

    // The next line; false after the last.
    bool next(View &line)
    {
        const qsizetype size = m_text.size();
        if (m_at >= size)
            return false;
        qsizetype end = m_at;
        while (end < size && m_text[end] != u'\r' && m_text[end] != u'\n')
            ++end;
        line = m_text.sliced(m_at, end - m_at);
        m_at = end;
        if (m_at < size && m_text[m_at] == u'\r')
            ++m_at;
        if (m_at < size && m_text[m_at] == u'\n')
            ++m_at;
        return true;
    }
    // How much of the text the lines read so far take, their ends included.
    qsizetype taken() const { return m_at; }

private:
    View m_text;
    qsizetype m_at = 0;
};

// The lines of a file read as they are needed, split as TextLines splits
// them, the file never held whole. A CR LF that two reads cut apart is still
// one end. Not for outside text, which is decoded whole.
class DeviceLines {
public:
    explicit DeviceLines(QIODevice &device, qsizetype block = 64 * 1024) : m_device(device), m_block(block) {}
    DeviceLines(const DeviceLines &) = delete;
    DeviceLines &operator=(const DeviceLines &) = delete;

    // The next line's bytes; false after the last (or when the device
    // refuses to read on).
    bool next(QByteArray &line);

private:
    QIODevice &m_device;
    qsizetype m_block;
    QByteArray m_buffer;
    qsizetype m_at = 0;
    bool m_ended = false;
};
