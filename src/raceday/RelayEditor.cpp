#include "raceday/RelayEditor.h"

#include "gui/controls.h"
#include "gui/formlook.h"
#include "platform/base/ui.h"
#include "raceday/entrymaskroutines.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

RelayEditor::RelayEditor(QWidget *window) : QFrame(window)
{
    QVBoxLayout *outer = makePopupPanel(this, QStringLiteral("fraAttribExtEdit"), QStringLiteral("Staffeldaten"));
    auto *grid = new QGridLayout();
    const char *labels[] = {
        "Startnummer der Staffel:", "Staffelname:", "Startplatz des Athleten:", "Sonderwertungs Kennzeichen:"};
    for (int i = 0; i < 4; ++i) {
        m_box[i] = namedLineEdit(QStringLiteral("cmdAttribExt_%1").arg(i), this);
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
    connect(made[1], &QPushButton::clicked, this, [this] { PRJ_HidePanel(this); });
}

void RelayEditor::open(QPlainTextEdit *attribute)
{
    m_attribute = attribute;
    const QStringList boxes = relayEditorBoxes(attribute->toPlainText());
    for (int i = 0; i < 4; ++i)
        m_box[i]->setText(boxes[i]);
    PRJ_ShowPanel(this, parentWidget());
    m_box[0]->setFocus();
}

bool RelayEditor::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QStringLiteral(",")) {
        refuseComma(static_cast<QLineEdit *>(watched));
        return true;
    }
    return QFrame::eventFilter(watched, event);
}

void RelayEditor::refuseComma(QLineEdit *box)
{
    ui::MsgBox(QStringLiteral("Ein Komma ist in den Staffeldaten nicht möglich!"), ui::OkOnly | ui::Information);
    box->setFocus();
}

void RelayEditor::cmdAttribExtSave_Click()
{
    QStringList boxes;
    for (QLineEdit *box : m_box) {
        if (box->text().contains(QLatin1Char(','))) {
            refuseComma(box);
            return;
        }
        boxes << box->text();
    }
    if (m_attribute)
        m_attribute->setPlainText(relayAttributeFromBoxes(boxes));
    PRJ_HidePanel(this);
}
