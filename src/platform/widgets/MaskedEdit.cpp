/*
 * Keeps the text of a line edit in the shape of a mask, so that a position in the text is the same
 * position in the mask. Typed characters, pasted text and input-method commits go through
 * typeText, while Backspace and Delete go through clearRange. Both hand the finished text to
 * replaceShown, which shows it and reports it as the user's edit. setMask, setPromptChar and
 * setText are the program's way in and do not emit textEdited. With an empty mask, keys and texts
 * pass straight to QLineEdit.
 */
#include "platform/widgets/MaskedEdit.h"

#include "platform/base/AppError.h"
#include "platform/base/errors.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>

namespace widgets {

namespace {

// There is no escape: these four always stand for a placeholder, so a mask cannot hold a literal
// "A" or "#".
bool isMaskChar(QChar m)
{
    return m == QLatin1Char('#') || m == QLatin1Char('?') || m == QLatin1Char('A') || m == QLatin1Char('&');
}

} // namespace

MaskedEdit::MaskedEdit(QWidget *parent) : QLineEdit(parent)
{
    // QLineEdit would insert dropped text by itself, past typeText, and push the literals out of
    // place.
    setAcceptDrops(false);
}

// False outside the mask, so callers may pass a caret that stands behind the last character.
bool MaskedEdit::isPlaceholder(int pos) const
{
    return pos >= 0 && pos < m_mask.size() && isMaskChar(m_mask[pos]);
}

bool MaskedEdit::accepts(int pos, QChar ch) const
{
    if (!isPlaceholder(pos))
        return false;
    switch (m_mask[pos].toLatin1()) {
    case '#':
        // Only ASCII digits count; QChar::isDigit would also take the digits of other scripts.
        return ch >= QLatin1Char('0') && ch <= QLatin1Char('9');
    case '?':
        return ch.isLetter();
    case 'A':
        return ch.isLetterOrNumber();
    // isPlaceholder has let only the four mask characters through, so this is "&"; a space is
    // printable and fits too.
    default:
        return ch.isPrint();
    }
}

bool MaskedEdit::fits(const QString &text) const
{
    if (text.size() != m_mask.size())
        return false;
    for (int i = 0; i < text.size(); ++i) {
        if (isPlaceholder(i)) {
            if (text[i] != m_prompt && !accepts(i, text[i]))
                return false;
        } else if (text[i] != m_mask[i]) {
            return false;
        }
    }
    return true;
}

QString MaskedEdit::emptyText() const
{
    QString t = m_mask;
    for (int i = 0; i < t.size(); ++i) {
        if (isPlaceholder(i))
            t[i] = m_prompt;
    }
    return t;
}

// A place counts as unfilled when it shows the prompt, even if that character was typed into an
// "&" place. An empty mask is complete.
bool MaskedEdit::isComplete() const
{
    const QString t = QLineEdit::text();
    for (int i = 0; i < m_mask.size() && i < t.size(); ++i) {
        if (isPlaceholder(i) && t[i] == m_prompt)
            return false;
    }
    return true;
}

void MaskedEdit::setMask(const QString &mask)
{
    // Read before setMaxLength, which cuts a longer text: "12:34" under the new mask "##" would
    // become "12" and seem to fit.
    const QString current = QLineEdit::text();
    m_mask = mask;
    if (m_mask.isEmpty()) {
        // QLineEdit's own default limit; the text shown under the old mask stays, literals
        // included.
        setMaxLength(32767);
        return;
    }
    setMaxLength(m_mask.size());
    if (!fits(current)) {
        QLineEdit::setText(emptyText());
        setCursorPosition(0);
    }
}

void MaskedEdit::setPromptChar(QChar prompt)
{
    const QString old = QLineEdit::text();
    QString now = old;
    for (int i = 0; i < now.size() && i < m_mask.size(); ++i) {
        if (isPlaceholder(i) && now[i] == m_prompt)
            now[i] = prompt;
    }
    // Changed after the loop, which finds unfilled places by the old prompt, and before setText,
    // whose textChanged handlers may ask isComplete.
    m_prompt = prompt;
    if (now != old)
        QLineEdit::setText(now);
}

void MaskedEdit::setText(const QString &text)
{
    if (m_mask.isEmpty()) {
        QLineEdit::setText(text);
        return;
    }
    if (text.isEmpty()) {
        QLineEdit::setText(emptyText());
        setCursorPosition(0);
        return;
    }
    // Checked before anything is written, so the old text survives the exception.
    if (!fits(text))
        throw AppError(err::InvalidPropertyValue, QStringLiteral("MaskedEdit"),
                       QStringLiteral("Ungültiger Eigenschaftswert"));
    QLineEdit::setText(text);
}

// Counts from itself, whereas previousPlaceholder starts one before its argument; both answer -1
// when there is none.
int MaskedEdit::nextPlaceholder(int from) const
{
    for (int i = from; i < m_mask.size(); ++i) {
        if (isPlaceholder(i))
            return i;
    }
    return -1;
}

int MaskedEdit::previousPlaceholder(int before) const
{
    for (int i = before - 1; i >= 0; --i) {
        if (isPlaceholder(i))
            return i;
    }
    return -1;
}

void MaskedEdit::replaceShown(const QString &text, int caret)
{
    // setText moves the caret to the end, so the caret is placed afterwards, and before textEdited
    // is emitted.
    QLineEdit::setText(text);
    setCursorPosition(caret);
    // The user's typing: told as a plain box tells it.
    emit textEdited(text);
}

// Puts prompts into the placeholders of [from, to) and leaves literals standing; nothing moves up.
// The caret ends at from.
void MaskedEdit::clearRange(int from, int to)
{
    QString t = QLineEdit::text();
    for (int i = from; i < to && i < t.size(); ++i) {
        if (isPlaceholder(i))
            t[i] = m_prompt;
    }
    replaceShown(t, from);
}

// Overwrites from the caret on, never inserting. With mask "##:##" and the caret at 0, "1230"
// fills places 0 and 1, steps over the colon to 3 and gives "12:30".
void MaskedEdit::typeText(const QString &typed)
{
    QString t = QLineEdit::text();
    // QLineEdit::setText is not virtual, so a call through a QLineEdit pointer can leave a text
    // that does not match the mask's positions.
    if (!fits(t))
        t = emptyText();
    int pos = cursorPosition();
    if (hasSelectedText()) {
        const int start = selectionStart();
        const int end = start + selectedText().size();
        for (int i = start; i < end && i < t.size(); ++i) {
            if (isPlaceholder(i))
                t[i] = m_prompt;
        }
        pos = start;
    }
    bool changed = false;
    for (QChar ch : typed) {
        // Once no placeholder is left, the rest of the typed text is dropped.
        const int at = nextPlaceholder(pos);
        if (at < 0)
            break;
        if (!accepts(at, ch)) {
            // A typed literal passes over its own place in the mask (or is taken as
            // already passed); any other refused character is dropped.
            if (!isPlaceholder(pos) && pos < m_mask.size() && ch == m_mask[pos])
                ++pos;
            continue;
        }
        t[at] = ch;
        changed = true;
        pos = at + 1;
        // The caret passes the literals that follow, so the next digit lands right.
        while (pos < m_mask.size() && !isPlaceholder(pos))
            ++pos;
    }
    // The second test catches a selection that was cleared although no typed character was
    // accepted.
    if (changed || t != QLineEdit::text())
        replaceShown(t, pos);
    else
        setCursorPosition(pos);
}

void MaskedEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_mask.isEmpty() || isReadOnly()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event == QKeySequence::Paste) {
        typeText(QGuiApplication::clipboard()->text());
        return;
    }
    // Swallowed, because QLineEdit would change the text without regard to the mask.
    if (event == QKeySequence::Cut || event == QKeySequence::Undo || event == QKeySequence::Redo) {
        return;
    }
    switch (event->key()) {
    case Qt::Key_Backspace: {
        if (hasSelectedText()) {
            clearRange(selectionStart(), selectionStart() + selectedText().size());
            return;
        }
        // In "12:34" with the caret at 3 this skips the colon and gives "1_:34", caret at 1.
        const int at = previousPlaceholder(cursorPosition());
        if (at >= 0)
            clearRange(at, at + 1);
        return;
    }
    case Qt::Key_Delete: {
        if (hasSelectedText()) {
            clearRange(selectionStart(), selectionStart() + selectedText().size());
            return;
        }
        const int at = nextPlaceholder(cursorPosition());
        if (at >= 0) {
            // clearRange moves the caret to the cleared place, which may lie behind a literal;
            // Delete leaves it where it was.
            const int caret = cursorPosition();
            clearRange(at, at + 1);
            setCursorPosition(caret);
        }
        return;
    }
    default:
        break;
    }
    const QString typed = event->text();
    const bool printable = !typed.isEmpty() && typed[0].isPrint() &&
                           !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (printable) {
        typeText(typed);
        return;
    }
    // Caret movement, copying and other keys without printable text keep QLineEdit's behaviour.
    QLineEdit::keyPressEvent(event);
}

void MaskedEdit::inputMethodEvent(QInputMethodEvent *event)
{
    if (m_mask.isEmpty()) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    // Only committed text enters the mask; text still being composed is not shown.
    if (!event->commitString().isEmpty())
        typeText(event->commitString());
    event->accept();
}

} // namespace widgets
