#include "gui/controls.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

QPushButton *namedButton(const QString &name, const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    return b;
}

QRadioButton *namedOption(const QString &name, const QString &caption, QWidget *parent)
{
    auto *o = new QRadioButton(caption, parent);
    o->setObjectName(name);
    return o;
}

QLineEdit *namedLineEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QButtonGroup *optionGroup(QWidget *parent, QBoxLayout *layout, const QString &prefix, const QStringList &captions)
{
    auto *group = new QButtonGroup(parent);
    for (int i = 0; i < captions.size(); ++i) {
        auto *option = namedOption(QStringLiteral("%1_%2").arg(prefix).arg(i), captions[i], parent);
        group->addButton(option, i);
        layout->addWidget(option);
    }
    if (group->button(0))
        group->button(0)->setChecked(true);
    return group;
}

std::vector<QPushButton *> buttonRow(QWidget *parent, QBoxLayout *layout,
                                     const std::vector<std::pair<QString, QString>> &buttons)
{
    std::vector<QPushButton *> made;
    for (const auto &[name, caption] : buttons) {
        made.push_back(namedButton(name, caption, parent));
        layout->addWidget(made.back());
    }
    return made;
}
