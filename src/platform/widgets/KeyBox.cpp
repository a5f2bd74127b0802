#include "platform/widgets/KeyBox.h"

namespace widgets {

KeyBox::KeyBox(int index, QWidget *parent) : QLineEdit(parent), m_index(index)
{
    // QLineEdit reports a change only when the text really differs, and it does
    // so synchronously inside setText, which is exactly the behaviour wanted.
    connect(this, &QLineEdit::textChanged, this, &KeyBox::onTextChanged);
}

void KeyBox::onTextChanged()
{
    if (m_handler)
        m_handler(m_index);
    emit changed(m_index);
}

} // namespace widgets
