#pragma once

#include "gui/PopupPanel.h"

#include <QStringList>
#include <vector>

class QLineEdit;

// The merge panel sspVerschmelzen of the participants and clubs windows: two
// rows of read-only boxes, the green one for the record that stays ("… richtig:")
// and the red one for the record that is removed ("… falsch:"), each headed by
// the column labels; the first box of a row is the hidden key. Every box shows
// its text as tool tip. "&Umtauschen" swaps the rows; "&Verschmelzen" and
// "&Abbrechen" are handed to the window.
class MergePanel : public PopupPanel {
    Q_OBJECT
public:
    struct Column {
        QString label; // "" for the hidden key
        QString box;   // the boxes are named box + "_1" (stays) and box + "_2" (removed)
    };

    MergePanel(const QString &caption, const QString &keepLabel, const QString &removeLabel,
               const std::vector<Column> &columns, QWidget *window);

    // Fills the two rows (cells in column order, the key first) and shows the panel.
    void open(const QStringList &keep, const QStringList &remove);
    // A cell of the row that stays (kept) or goes.
    QString kept(int column) const;
    QString removed(int column) const;
    // "&Umtauschen": the rows change places; nothing is stored.
    void swap();
    // Participants and clubs belong to no event: another event shown leaves the panel open.
    void followShownEvent() override {}

    // The question before a merge, five parts apart by two line breaks: what
    // ("Teilnehmer", "Verein") is merged into what, and which of them goes.
    static QString question(const QString &kind, const QString &removed, const QString &kept);

signals:
    void mergeClicked();

private:
    void setRow(std::vector<QLineEdit *> &row, const QStringList &cells);

    std::vector<QLineEdit *> m_keep;
    std::vector<QLineEdit *> m_remove;
};
