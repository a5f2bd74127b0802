/*
 * Edits the four parts of a relay attribute in separate boxes and puts them back together as one
 * text. Opening splits the attribute and keeps the parts as a baseline, which later tells whether
 * something was typed. Taking the boxes over runs through the comma check first; only when that
 * passes does the panel hide and send the new attribute to its listeners.
 */
#include "raceday/RelayEditor.h"

#include "gui/controls.h"
#include "gui/formlook.h"
#include "platform/base/ui.h"
#include "raceday/entrymaskroutines.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

RelayEditor::RelayEditor(QWidget *window)
    : PopupPanel(QStringLiteral("fraAttribExtEdit"), QStringLiteral("Staffeldaten"), window)
{
    QVBoxLayout *outer = box();
    auto *grid = new QGridLayout();
    const char *labels[] = {
        "Startnummer der Staffel:", "Staffelname:", "Startplatz des Athleten:", "Sonderwertungs Kennzeichen:"};
    for (int i = 0; i < 4; ++i) {
        m_box[i] = namedLineEdit(QStringLiteral("cmdAttribExt_%1").arg(i), this);
        // The panel sees the keys of each box first, so a comma is stopped before the box inserts
        // it.
        m_box[i]->installEventFilter(this);
        grid->addWidget(new QLabel(QString::fromUtf8(labels[i]), this), i, 0);
        grid->addWidget(m_box[i], i, 1);
    }
    outer->addLayout(grid);
    auto *buttons = new QHBoxLayout();
    const auto made = buttonRow(this, buttons,
                                {{QStringLiteral("cmdAttribExtSave"), QStringLiteral("&übernehmen")},
                                 {QStringLiteral("cmdAttribExtCancel"), QStringLiteral("&abbrechen")}});
    outer->addLayout(buttons);
    adjustSize();
    connect(made[0], &QPushButton::clicked, this, &RelayEditor::cmdAttribExtSave_Click);
    connect(made[1], &QPushButton::clicked, this, &RelayEditor::drop);
}

void RelayEditor::open(const QString &attribute)
{
    // Must hold four texts: fewer would break the indexing below, and more would make
    // holdsTyping() true at once, since boxTexts() returns four.
    m_opened = relayEditorBoxes(attribute);
    for (int i = 0; i < 4; ++i)
        m_box[i]->setText(m_opened[i]);
    PRJ_ShowPanel(this, parentWidget());
    m_box[0]->setFocus();
}

QStringList RelayEditor::boxTexts() const
{
    QStringList texts;
    for (const QLineEdit *box : m_box)
        texts << box->text();
    return texts;
}

bool RelayEditor::holdsTyping() const
{
    // Texts are compared, not keystrokes, so a change typed and then undone counts as nothing
    // typed.
    return !isHidden() && boxTexts() != m_opened;
}

void RelayEditor::drop()
{
    PRJ_HidePanel(this);
}

bool RelayEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QStringLiteral(",")) {
        refuseComma(static_cast<QLineEdit *>(watched));
        return true;
    }
    return PopupPanel::eventFilter(watched, event);
}

void RelayEditor::refuseComma(QLineEdit *box)
{
    ui::MsgBox(QStringLiteral("Ein Komma ist in den Staffeldaten nicht möglich!"), ui::OkOnly | ui::Information);
    box->setFocus();
}

std::optional<QString> RelayEditor::typedAttribute()
{
    // A pasted text may hold what a key could not bring in.
    for (QLineEdit *box : m_box)
        if (box->text().contains(QLatin1Char(','))) {
            // Stops at the first box with a comma; a second one is refused on the next try.
            refuseComma(box);
            return std::nullopt;
        }
    return relayAttributeFromBoxes(boxTexts());
}

bool RelayEditor::cmdAttribExtSave_Click()
{
    const std::optional<QString> attribute = typedAttribute();
    if (!attribute)
        return false;
    // Hidden before the signal goes out, so a listener already finds holdsTyping() false.
    PRJ_HidePanel(this);
    emit taken(*attribute);
    return true;
}
