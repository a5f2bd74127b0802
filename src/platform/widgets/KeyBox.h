#pragma once

#include <QLineEdit>
#include <functional>

namespace widgets {

// A text box that holds a key or value as text, usually hidden (edtDisplay(n) and
// the like). Writing a different text runs the change handler at once, inside the
// call that wrote it, whoever wrote it (code or user); writing the same text again
// runs nothing. A handler may write other boxes, so chains of handlers run to the
// end before the first write returns.
class KeyBox : public QLineEdit {
    Q_OBJECT
public:
    // index: the box's index in its window's array of boxes, -1 for a single box.
    explicit KeyBox(int index = -1, QWidget *parent = nullptr);

    int index() const { return m_index; }

    // The change handler, called with the box's index after each change of text.
    void setChangeHandler(std::function<void(int index)> handler) { m_handler = std::move(handler); }

    // Locked boxes take no typing (windows write them only).
    void setLocked(bool locked) { setReadOnly(locked); }
    bool isLocked() const { return isReadOnly(); }

signals:
    // Emitted after the handler, for any change of text.
    void changed(int index);

private:
    void onTextChanged();

    int m_index;
    std::function<void(int)> m_handler;
};

} // namespace widgets
