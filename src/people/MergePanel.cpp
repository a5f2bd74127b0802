/*
 * Shows two records side by side and hands their texts back by column number. The boxes are the
 * only store: open() fills them, swap() exchanges their texts, and kept() and removed() read them
 * when the window acts on mergeClicked. Which record stays therefore depends on the row it stands
 * in at that moment, and the hidden boxes must travel with the visible ones.
 */
#include "people/MergePanel.h"

#include "gui/controls.h"
#include "gui/formlook.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit *mergeBox(const QString &name, const QColor &colour, QWidget *parent)
{
    QLineEdit *box = namedLineEdit(name, parent);
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignCenter);
    QFont f = box->font();
    f.setBold(true);
    box->setFont(f);
    QPalette p = box->palette();
    p.setColor(QPalette::Base, colour);
    box->setPalette(p);
    setControlTag(box, QStringLiteral("#")); // keeps its colour in the common look
    return box;
}

} // namespace

MergePanel::MergePanel(const QString &caption, const QString &keepLabel, const QString &removeLabel,
                       const std::vector<Column> &columns, QWidget *window)
    : PopupPanel(QStringLiteral("sspVerschmelzen"), caption, window)
{
    auto *grid = new QGridLayout();
    const QColor green(192, 255, 192);
    const QColor red(255, 192, 192);
    grid->addWidget(new QLabel(keepLabel, this), 1, 0);
    grid->addWidget(new QLabel(removeLabel, this), 3, 0);
    // Grid column 0 holds the row labels. A hidden column does not advance this counter, so with
    // the key first the second column still lands in grid column 1.
    int at = 1;
    for (const Column &c : columns) {
        QLineEdit *keep = mergeBox(c.box + QStringLiteral("_1"), green, this);
        QLineEdit *remove = mergeBox(c.box + QStringLiteral("_2"), red, this);
        m_keep.push_back(keep);
        m_remove.push_back(remove);
        // Hidden boxes are already in both vectors at this point, so they count in the column
        // numbers of kept() and removed(): with the key first, 0 is the key and 1 the first
        // visible column.
        if (c.label.isEmpty()) {
            keep->hide();
            remove->hide();
            continue;
        }
        keep->setMinimumWidth(120);
        remove->setMinimumWidth(120);
        // Each row has its own heading of column labels.
        grid->addWidget(new QLabel(c.label, this), 0, at);
        grid->addWidget(keep, 1, at);
        grid->addWidget(new QLabel(c.label, this), 2, at);
        grid->addWidget(remove, 3, at);
        ++at;
    }
    box()->addLayout(grid);

    auto *buttons = new QHBoxLayout();
    const auto made = buttonRow(this, buttons,
                                {{QStringLiteral("cmdVerschmelzen"), QStringLiteral("&Verschmelzen")},
                                 {QStringLiteral("cmdUmtauschen"), QStringLiteral("&Umtauschen")},
                                 {QStringLiteral("cmdVerschmelzenCancle"), QStringLiteral("&Abbrechen")}});
    box()->addLayout(buttons);

    // The indexes follow the order of the button list above; a button put in between shifts them.
    connect(made[0], &QPushButton::clicked, this, &MergePanel::mergeClicked);
    connect(made[1], &QPushButton::clicked, this, &MergePanel::swap);
    connect(made[2], &QPushButton::clicked, this, &MergePanel::cancel);
}

void MergePanel::setRow(std::vector<QLineEdit *> &row, const QStringList &cells)
{
    for (size_t i = 0; i < row.size(); ++i) {
        // value() gives an empty text past the end of the list, so a short list blanks the
        // remaining boxes instead of leaving the record shown before.
        const QString text = cells.value(static_cast<int>(i));
        row[i]->setText(text);
        // setText() leaves the cursor at the end, which would show the tail of a long text.
        row[i]->setCursorPosition(0);
        row[i]->setToolTip(text);
    }
}

void MergePanel::open(const QStringList &keep, const QStringList &remove)
{
    setRow(m_keep, keep);
    setRow(m_remove, remove);
    showPanel();
}

QString MergePanel::kept(int column) const
{
    return m_keep.at(static_cast<size_t>(column))->text();
}

QString MergePanel::removed(int column) const
{
    return m_remove.at(static_cast<size_t>(column))->text();
}

void MergePanel::swap()
{
    QStringList keep;
    QStringList remove;
    // Both rows are read completely before either is written, since setRow() overwrites the texts
    // the other row needs.
    for (size_t i = 0; i < m_keep.size(); ++i) {
        keep << m_keep[i]->text();
        remove << m_remove[i]->text();
    }
    setRow(m_keep, remove);
    setRow(m_remove, keep);
}

QString MergePanel::question(const QString &kind, const QString &removed, const QString &kept)
{
    const QString gap = QStringLiteral("\r\r");
    return kind + QStringLiteral(": \t") + removed + QStringLiteral(" ") + gap + QStringLiteral("wird mit dem") + gap +
           kind + QStringLiteral(": \t") + kept + gap + QStringLiteral("verschmolzen!") + gap + QStringLiteral("Der ") +
           kind + QStringLiteral(" ") + removed + QStringLiteral(" wird gelöscht!");
}
