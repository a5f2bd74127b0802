#include "core/textlines.h"

#include <QIODevice>

bool DeviceLines::next(QByteArray &line)
{
    for (;;) {
        const QByteArrayView rest = QByteArrayView(m_buffer).sliced(m_at);
        TextLines<QByteArrayView> lines(rest);
        QByteArrayView found;
        const bool any = lines.next(found);
        // Only a byte after the end shows the end whole: a CR may yet be
        // followed by its LF.
        if (m_ended || (any && lines.taken() < rest.size())) {
            if (!any)
                return false;
            line = found.toByteArray();
            m_at += lines.taken();
            return true;
        }
        m_buffer.remove(0, m_at);
        m_at = 0;
        const QByteArray more = m_device.read(m_block);
        if (more.isEmpty())
            m_ended = true;
        m_buffer += more;
    }
}
