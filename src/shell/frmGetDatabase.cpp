#include "shell/frmGetDatabase.h"

#include "core/appversion.h"
#include "core/lastuser.h"
#include "core/nz.h"
#include "db/createdatabase.h"
#include "gui/formlook.h"
#include "gui/usermessages.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/ui.h"
#include "platform/base/userfolders.h"

#include <QApplication>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString kApp = appTitle();
// The chooser's topic in Hilfe.txt, whatever its mode.
const QString kHelpTopic = QStringLiteral("1");

frmGetDatabase::ModalRunner &modalRunner()
{
    static frmGetDatabase::ModalRunner runner;
    return runner;
}

} // namespace

frmGetDatabase::frmGetDatabase(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmGetDatabase"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(kApp + QStringLiteral(" V ") + versionText());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(createInfoPanel(this));

    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("fraDatabase"));
    auto *inner = new QVBoxLayout(frame);
    auto *heading = new QLabel(QStringLiteral("Wo ist die Datenbank ?"), frame);
    heading->setObjectName(QStringLiteral("lblGetDatabase"));
    QFont big(QStringLiteral("MS Sans Serif"), 18, QFont::Bold);
    heading->setFont(big);
    setControlTag(heading, QStringLiteral("#")); // keeps its own large font
    inner->addWidget(heading);

    auto *row = new QHBoxLayout;
    m_path = new QLineEdit(frame);
    m_path->setObjectName(QStringLiteral("edtDatabase"));
    m_path->setReadOnly(true);
    m_path->setMinimumWidth(420);
    m_path->installEventFilter(this);
    row->addWidget(m_path, 1);
    m_browse = new QToolButton(frame);
    m_browse->setObjectName(QStringLiteral("cmdSelDatabase"));
    m_browse->setText(QStringLiteral("..."));
    m_browse->setToolTip(QStringLiteral("Datenbank suchen ..."));
    row->addWidget(m_browse);
    inner->addLayout(row);

    m_ok = new QPushButton(QStringLiteral("&weitermachen"), frame);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setAutoDefault(false);
    inner->addWidget(m_ok, 0, Qt::AlignLeft);
    // The create action has no visible button; Enter in the path field runs it.
    m_create = new QPushButton(QStringLiteral("&Datenbank anlegen"), frame);
    m_create->setObjectName(QStringLiteral("cmdGenDatabase"));
    m_create->setAutoDefault(false);
    m_create->setVisible(false);
    layout->addWidget(frame);

    m_status = new QStatusBar(this);
    m_status->setObjectName(QStringLiteral("StatusBar1"));
    m_status->setSizeGripEnabled(false);
    m_panel1 = new QLabel(m_status);
    m_panel1->setObjectName(QStringLiteral("StatusBar1_Panel1"));
    m_status->addWidget(m_panel1, 1);
    layout->addWidget(m_status);

    connect(m_browse, &QToolButton::clicked, this, [this] { cmdSelDatabase_Click(); });
    connect(m_create, &QPushButton::clicked, this, [this] { cmdGenDatabase_Click(); });
    connect(m_ok, &QPushButton::clicked, this, [this] { cmdOK_Click(); });

    // The stored path; a newcomer without one is offered a file in the user's
    // data folder.
    QString stored = storedDatabasePath();
    m_path->setText(stored.trimmed().isEmpty() ? defaultPath() : stored);
    setMode(QStringLiteral("1"));

    PRJ_SetFormStyle(this);
    adjustSize();
    setFixedSize(sizeHint());
    if (QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QString frmGetDatabase::defaultPath()
{
    return dataFile(QStringLiteral("Merix.mdb"));
}

void frmGetDatabase::setMode(const QString &modeText)
{
    setControlTag(this, modeText);
}

bool frmGetDatabase::onRequest() const
{
    return controlTag(this).trimmed().toInt() == 1;
}

QString frmGetDatabase::statusText() const
{
    return m_panel1->text();
}

void frmGetDatabase::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    try {
        // Its tag is the mode, and "#0" cannot start a help topic: one topic
        // serves both modes.
        PRJ_ShowFormInfo(this, kHelpTopic);
    } catch (const AppError &) {
        // the panel keeps its text
    }
}

bool frmGetDatabase::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_path && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            cmdGenDatabase_Click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void frmGetDatabase::cmdSelDatabase_Click()
{
    try {
        // Only the file name is made safe; the folder part of a full path must stay.
        const QFileInfo current(m_path->text());
        QString start = m_path->text().trimmed().isEmpty()
                            ? defaultPath()
                            : current.dir().filePath(PRJ_ValidFileName(current.fileName()));
        const QString chosen = ui::services().saveFileName(QString(), start, QStringLiteral("Access (*.mdb)"), false);
        if (chosen.isEmpty())
            return; // a cancelled dialog changes nothing
        m_path->setText(chosen);
        m_ok->setFocus();
    } catch (const AppError &) {
    }
}

bool frmGetDatabase::createFile(const QString &path)
{
    const bool made = DB_CreateDatabase(path, [this](const QString &name) {
        m_panel1->setText(name);
        m_panel1->repaint();
    });
    // The chooser only names the file; the program opens it at its next start.
    gDatenbankNeu.reset();
    return made;
}

void frmGetDatabase::tellCreated()
{
    ui::MsgBox(QStringLiteral("Datenbank erfolgreich angelegt!\r\rUm die neue Datenbank verwenden zu können,\r"
                              "muß das Program neu gestartet werden!"),
               ui::OkOnly | ui::Information);
}

void frmGetDatabase::cmdGenDatabase_Click()
{
    try {
        if (m_path->text().trimmed().isEmpty())
            m_path->setText(defaultPath());
        if (QFileInfo::exists(m_path->text())) {
            ui::MsgBox(QStringLiteral("Es gibt bereits einen Datenbank mit diesem Namen!"), ui::OkOnly);
        } else if (createFile(m_path->text())) {
            saveQueriesInstalledMark(true);
            tellCreated();
        }
    } catch (const AppError &) {
    }
    raise();
    activateWindow();
}

void frmGetDatabase::cmdOK_Click()
{
    if (m_path->text().trimmed().isEmpty())
        m_path->setText(defaultPath());
    const QString path = m_path->text();
    // A file that cannot be made is not stored: the user chooses again. Any file
    // that is there counts, one under a dot name too.
    bool made = false;
    if (!QFileInfo(path).isFile()) {
        try {
            if (QFileInfo::exists(path)) // a folder or an unreadable entry of that name
                ui::MsgBox(QStringLiteral("Es gibt bereits einen Datenbank mit diesem Namen!"), ui::OkOnly);
            else
                made = createFile(path);
        } catch (const AppError &) {
        }
        if (!made)
            return;
    }
    // The choice counts once it is in the settings file, where the start-up
    // reads it; else the chooser stays open for another try, and a file it
    // made is said to be made and not used: no restart is promised.
    settings::CheckedWrites writes;
    writes.save({databasePathEntry(path), queriesInstalledMarkEntry(false)});
    if (!settingsSaved(writes, made ? QStringLiteral("Die Datenbank wurde angelegt, wird aber nicht verwendet: die "
                                                     "Einstellung konnte nicht gespeichert werden!")
                                    : QStringLiteral("Die gewählte Datenbank wird nicht verwendet: die Einstellung "
                                                     "konnte nicht gespeichert werden!")))
        return;
    if (made)
        tellCreated();
    m_confirmed = true;
    if (!onRequest()) {
        ui::MsgBox(QStringLiteral("Quarvel Merix wird jetzt beendet, bitte neu starten!"),
                   ui::OkOnly | ui::Information);
        m_endRequested = true;
    }
    accept();
}

void frmGetDatabase::setModalRunner(ModalRunner runner)
{
    modalRunner() = std::move(runner);
}

void frmGetDatabase::runModal()
{
    if (modalRunner()) {
        modalRunner()(*this);
        return;
    }
    exec();
}
