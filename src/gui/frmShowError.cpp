#include "gui/frmShowError.h"

#include "core/appversion.h"
#include "gui/formlook.h"
#include "platform/base/AtomicFile.h"
#include "platform/base/codec1252.h"
#include "platform/base/userfolders.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The help topic of the error dialog's info panel.
const QString kHelpTopic = QStringLiteral("99001");

QGroupBox *frameWith(const QString &caption, QLabel *label, QWidget *parent)
{
    auto *box = new QGroupBox(caption, parent);
    // The red captions are the dialog's own: the common form look passes over them.
    box->setStyleSheet(QStringLiteral("QGroupBox::title { color: red; }"));
    setControlTag(box, QStringLiteral("#"));
    auto *l = new QVBoxLayout(box);
    label->setWordWrap(true);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->addWidget(label);
    return box;
}

QFont dialogFont(bool bold)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(9.75);
    f.setBold(bold);
    return f;
}

} // namespace

frmShowError::frmShowError(const ui::ErrorReport &report, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_report(report)
{
    setObjectName(QStringLiteral("frmShowError"));
    setWindowTitle(QStringLiteral("Errorhandler - Quarvel Merix"));
    setControlTag(this, kHelpTopic);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    m_function = new QLabel(report.procedure, this);
    m_function->setObjectName(QStringLiteral("lblFunction"));
    m_function->setFont(dialogFont(true));
    m_function->setAlignment(Qt::AlignCenter);
    // Shown with line breaks; the report file keeps the CR characters.
    m_error = new QLabel(QString(errorText(report.number, report.source, report.description))
                             .replace(QLatin1Char('\r'), QLatin1Char('\n')),
                         this);
    m_error->setObjectName(QStringLiteral("lblError"));
    m_extra = new QLabel(report.message, this);
    m_extra->setObjectName(QStringLiteral("lblZusatzText"));

    auto *cmdEnde = new QPushButton(QStringLiteral("&beenden"), this);
    cmdEnde->setObjectName(QStringLiteral("cmdEnde"));
    auto *command1 = new QPushButton(QStringLiteral("&speichern"), this);
    command1->setObjectName(QStringLiteral("Command1"));
    auto *cmdWeiter = new QPushButton(QStringLiteral("&weiter"), this);
    cmdWeiter->setObjectName(QStringLiteral("cmdWeiter"));
    for (QPushButton *b : {cmdEnde, command1, cmdWeiter}) {
        b->setFont(dialogFont(false));
        b->setAutoDefault(false);
    }
    cmdWeiter->setDefault(true);
    m_weiter = cmdWeiter;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(createInfoPanel(this));
    auto *body = new QVBoxLayout();
    body->setContentsMargins(10, 6, 10, 0);
    body->addWidget(frameWith(QStringLiteral("Fehler In Funktion"), m_function, this));
    body->addWidget(frameWith(QStringLiteral("Fehlerbeschreibung"), m_error, this));
    body->addWidget(frameWith(QStringLiteral("Zusatzinformationen"), m_extra, this));
    auto *buttons = new QHBoxLayout();
    buttons->addWidget(cmdEnde);
    buttons->addStretch();
    buttons->addWidget(command1);
    buttons->addStretch();
    buttons->addWidget(cmdWeiter);
    body->addLayout(buttons);
    layout->addLayout(body);
    // A fixed dialog border: the size follows the texts, never the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    for (QLabel *label : {m_function, m_error, m_extra})
        label->setMinimumWidth(440);

    connect(cmdWeiter, &QPushButton::clicked, this, &frmShowError::onWeiter);
    connect(cmdEnde, &QPushButton::clicked, this, &frmShowError::onEnde);
    connect(command1, &QPushButton::clicked, this, &frmShowError::onSpeichern);
}

QString frmShowError::errorText(int number, const QString &source, const QString &description)
{
    return QStringLiteral("Fehler Nr. : %1 ist aufgetreten.\r\rHerkunft   : %2\rHinweis    : %3")
        .arg(number)
        .arg(source, description);
}

QString frmShowError::reportText(const ui::ErrorReport &report)
{
    const QString crlf = QStringLiteral("\r\n");
    QString text = QStringLiteral("Version:  ") + versionText() + crlf + QStringLiteral("Funktion: ") +
                   report.procedure + crlf + errorText(report.number, report.source, report.description) + crlf +
                   QStringLiteral("Zusatz:   ") + report.message + crlf;
    // What the engine said and the statement it refused help whoever reads the
    // report; the user never reads them in the dialog.
    if (!report.detail.isEmpty())
        text +=
            QStringLiteral("Detail:   ") + QString(report.detail).replace(QLatin1Char('\n'), QLatin1Char(' ')) + crlf;
    return text;
}

void frmShowError::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    PRJ_SetHourglass(false);
    PRJ_ShowFormInfo(this);
    PRJ_SetFormStyle(this);
    // The dialog often comes up while the user is still typing into the window
    // behind it: the next blank must not press "&beenden", first in the tab
    // order, and end the program with everything unsaved.
    m_weiter->setFocus(Qt::OtherFocusReason);
    if (QScreen *screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

QString frmShowError::run()
{
    exec();
    if (m_answer == QStringLiteral("e"))
        ui::services().endProgram(1);
    return QStringLiteral("w");
}

void frmShowError::onWeiter()
{
    m_answer = QStringLiteral("w");
    accept();
}

void frmShowError::onEnde()
{
    // The program ends after the dialog's own event loop has returned (run()).
    m_answer = QStringLiteral("e");
    accept();
}

void frmShowError::onSpeichern()
{
    const QString start = documentsFile(QStringLiteral("Fehler.log"));
    const QString path = ui::services().saveFileName(QStringLiteral("Fehlerprotokoll speichern"), start,
                                                     QStringLiteral("Datei (*.log *.txt)"));
    if (path.isEmpty()) {
        ui::MsgBox(QStringLiteral("Datei konnte nicht geseichert werden!"), ui::OkOnly | ui::Critical);
        return;
    }
    files::AtomicFile file(path);
    // The report keeps its CR characters inside the error text: no line breaks made.
    files::TextCode code = files::TextCode::Windows1252;
    if (!file.open() || !file.write(files::textFileBytes(reportText(m_report), &code)) || !file.commit()) {
        ui::MsgBox(QStringLiteral("Datei konnte nicht geseichert werden!") + QStringLiteral("\n\n") +
                       file.errorString(),
                   ui::OkOnly | ui::Critical);
        return;
    }
    QString done = QStringLiteral("Datei: ") + path + QStringLiteral(" erfolgreich angelegt.\n\n") +
                   QStringLiteral("Bitte senden Sie die Datei an den Vertrieb!");
    if (code == files::TextCode::Utf8)
        done += QStringLiteral("\n\n") + files::utf8FileNote(path);
    ui::MsgBox(done, ui::OkOnly | ui::Information);
}
