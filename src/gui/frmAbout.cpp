/*
 * Builds the borderless about window at fixed positions and fills it with the program title, the
 * version and the program file's date, which PRJ_GetFileDate supplies. Two function-local statics
 * hold the replaceable modal loop and the update routine, shared by all instances. The update
 * routine has to be set before a window is constructed, because the button's enabled state is
 * decided in the constructor. The common styling runs last, over the finished controls.
 */
#include "gui/frmAbout.h"

#include "core/appversion.h"
#include "gui/formlook.h"
#include "platform/base/apptitle.h"
#include "platform/base/lenienttime.h"
#include "platform/base/ui.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kTwips = 15; // per pixel

// Converts a designed rectangle to pixels. Each value is divided as an integer and its fraction
// dropped: (180, 180, 1590, 1455) becomes (12, 12, 106, 97), and a width of 6234 becomes 415.
QRect twips(int left, int top, int width, int height)
{
    return QRect(left / kTwips, top / kTwips, width / kTwips, height / kTwips);
}

// Empty until setModalRunner is called. Returned by reference, so the setter and runModal work on
// the same object.
frmAbout::ModalRunner &modalRunner()
{
    static frmAbout::ModalRunner runner;
    return runner;
}

std::function<void()> &updateRoutine()
{
    static std::function<void()> update;
    return update;
}

} // namespace

frmAbout::frmAbout(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("Über ") + appTitle());
    // Gives 442 by 223 pixels. It must come before the panel is made, which takes its geometry
    // from rect().
    setFixedSize(6630 / kTwips, 3345 / kTwips);
    QPalette pal = palette();
    // Set before PRJ_SetFormStyle, which reads this colour and passes it on to the frames and to
    // the label with the picture.
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto *panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("SSPanel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(2);
    panel->setGeometry(rect());

    auto *image = new QLabel(panel);
    image->setObjectName(QStringLiteral("Image1"));
    image->setGeometry(twips(180, 180, 1590, 1455));
    // The 48 pixel icon is stretched to the label's 106 by 97 pixels.
    image->setScaledContents(true);
    image->setPixmap(programIcon().pixmap(48, 48));

    QFont big(QStringLiteral("MS Sans Serif"));
    big.setPointSizeF(13.5);
    big.setBold(true);
    m_title = new QLabel(appTitle(), panel);
    m_title->setObjectName(QStringLiteral("lblTitle"));
    m_title->setGeometry(twips(2055, 225, 4365, 840));
    m_title->setFont(big);
    m_version = new QLabel(QStringLiteral("Version ") + versionText(), panel);
    m_version->setObjectName(QStringLiteral("lblVersion"));
    m_version->setFont(big);
    m_version->move(2055 / kTwips, 1065 / kTwips);
    // Has to follow setFont, since the label's size is worked out from the font and the text.
    m_version->adjustSize();
    m_fileTime = new QLabel(fileTimeText(QCoreApplication::applicationFilePath()), panel);
    m_fileTime->setObjectName(QStringLiteral("lblFiletime"));
    QFont small(QStringLiteral("MS Serif"));
    small.setPointSizeF(6.75);
    m_fileTime->setFont(small);
    m_fileTime->move(2055 / kTwips, 1440 / kTwips);
    m_fileTime->adjustSize();
    for (QLabel *label : {m_title, m_version, m_fileTime})
        setControlTag(label, QStringLiteral("#"));

    auto *line = new QFrame(panel);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    line->setLineWidth(2);
    line->setGeometry(twips(195, 1785 - 15, 6429 - 195, 30));

    m_update = new QPushButton(QStringLiteral("neue Version?"), panel);
    m_update->setObjectName(QStringLiteral("cmdCheckNewVersion"));
    m_update->setGeometry(twips(5220, 1380, 1215, 315));
    // Read once, here: a routine set later does not enable the button of a window that already
    // exists.
    m_update->setEnabled(static_cast<bool>(updateRoutine()));
    m_sysInfo = new QPushButton(QStringLiteral("&System Info..."), panel);
    m_sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    m_sysInfo->setGeometry(twips(5220, 2475, 1230, 330));
    m_ok = new QPushButton(QStringLiteral("OK"), panel);
    m_ok->setObjectName(QStringLiteral("cmdOK"));
    m_ok->setGeometry(twips(5220, 2835, 1230, 330));
    m_ok->setDefault(true);

    // Asks again at the click, because the routine may have been replaced by an empty one since
    // the button was enabled, and calling an empty std::function throws.
    connect(m_update, &QPushButton::clicked, this, [] {
        if (updateRoutine())
            updateRoutine()();
    });
    connect(m_sysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
    // Esc (the dialog's reject) and OK both close the window.
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    // Needs all controls in place. The window has no cmdBeenden, so no Esc filter is installed and
    // the dialog's own handling stays in force.
    PRJ_SetFormStyle(this);
}

QString frmAbout::fileTimeText(const QString &programFile)
{
    return PRJ_GetFileDate(programFile).toString(kGermanDateTimeForm);
}

void frmAbout::StartSysInfo()
{
    ui::MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), ui::OkOnly);
}

// A runner that has been set takes the place of exec() entirely and receives this window; it then
// decides whether anything is shown.
void frmAbout::runModal()
{
    if (modalRunner()) {
        modalRunner()(*this);
        return;
    }
    exec();
}

// An empty function brings the normal exec() back.
void frmAbout::setModalRunner(ModalRunner runner)
{
    modalRunner() = std::move(runner);
}

void frmAbout::setUpdateRoutine(std::function<void()> update)
{
    updateRoutine() = std::move(update);
}
