#include "gui/designercontrols.h"

#include "gui/controls.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

QLineEdit *labelledLineEdit(QGridLayout *grid, int row, const QString &name, const QString &caption, QWidget *parent)
{
    grid->addWidget(new QLabel(caption, parent), row, 0);
    auto *box = namedLineEdit(name, parent);
    grid->addWidget(box, row, 1);
    return box;
}

QWidget *upDownArrows(const QString &name, QWidget *parent, std::function<void(int)> onStep, int step)
{
    auto *arrows = new QWidget(parent);
    arrows->setObjectName(name);
    auto *layout = new QVBoxLayout(arrows);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    const std::pair<const char *, Qt::ArrowType> buttons[] = {{"up", Qt::UpArrow}, {"down", Qt::DownArrow}};
    for (const auto &[childName, arrow] : buttons) {
        auto *b = new QToolButton(arrows);
        b->setObjectName(QString::fromLatin1(childName));
        b->setArrowType(arrow);
        b->setFixedSize(18, 11);
        const int delta = arrow == Qt::UpArrow ? step : -step;
        QObject::connect(b, &QToolButton::clicked, arrows, [onStep, delta] { onStep(delta); });
        layout->addWidget(b);
    }
    return arrows;
}

std::vector<QPushButton *> designerButtonBar(QWidget *window, QBoxLayout *layout, const QString &frameName,
                                             const QString &refreshCaption)
{
    auto *bar = new QFrame(window);
    bar->setObjectName(frameName);
    bar->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(bar);
    std::vector<QPushButton *> buttons = buttonRow(bar, row,
                                                   {{QStringLiteral("SSCommand1_0"), QStringLiteral("&Einfügen")},
                                                    {QStringLiteral("SSCommand1_1"), QStringLiteral("&Speichern")},
                                                    {QStringLiteral("SSCommand1_2"), QStringLiteral("&Löschen")},
                                                    {QStringLiteral("cmdPrint"), QStringLiteral("&Drucken")},
                                                    {QStringLiteral("cmdRefresh"), refreshCaption}});
    row->addStretch(1);
    buttons.push_back(namedButton(QStringLiteral("cmdBeenden"), QStringLiteral("&Beenden"), bar));
    row->addWidget(buttons.back());
    layout->addWidget(bar);
    return buttons;
}
