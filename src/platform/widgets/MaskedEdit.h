#pragma once

#include <QLineEdit>

namespace widgets {

// A text box with an input mask such as "##:##:##": "#" takes a digit, "?" a
// letter, "A" a letter or digit, "&" any character; every other mask character is
// a literal that stands in the text and that the caret passes over. Unfilled
// positions show the prompt character ("_" unless set). The text always holds
// literals and prompts, as shown ("12:3_:__"). With an empty mask it is a plain
// text box. The mask can change at any time.
class MaskedEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MaskedEdit(QWidget *parent = nullptr);

    QString mask() const { return m_mask; }
    // A text that fits the new mask is kept; any other becomes the empty template.
    void setMask(const QString &mask);
    QChar promptChar() const { return m_prompt; }
    void setPromptChar(QChar prompt);

    // With a mask, the text must fit it (literals in place, prompts or fitting
    // characters elsewhere); an empty text gives the empty template. Any other
    // text throws AppError 380 and leaves the box as it was.
    void setText(const QString &text);

    // The empty template of the mask ("__:__:__").
    QString emptyText() const;
    // True when no position shows the prompt character.
    bool isComplete() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;

private:
    bool isPlaceholder(int pos) const;
    bool accepts(int pos, QChar ch) const;
    bool fits(const QString &text) const;
    int nextPlaceholder(int from) const;
    int previousPlaceholder(int before) const;
    void typeText(const QString &typed);
    void clearRange(int from, int to);
    void replaceShown(const QString &text, int caret);

    QString m_mask;
    QChar m_prompt = QLatin1Char('_');
};

} // namespace widgets
