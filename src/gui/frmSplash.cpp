/*
 * Builds a frameless start window and shows it in one blocking call. The constructor paints a
 * gradient picture, lets fillTexts() lay the labels and the logo over it at fixed pixel positions,
 * and centres the result on the primary screen. run() then shows the window, waits until the
 * window system has really exposed it, and hands it to FADE_FadeOut, which holds it at full
 * opacity before lowering that step by step. The waiting and the fade happen inside run(), so the
 * caller goes on only after the window is closed.
 */
#include "gui/frmSplash.h"

#include "core/appversion.h"
#include "core/lastuser.h"
#include "gui/formlook.h"
#include "platform/base/apptitle.h"
#include "platform/base/lenienttime.h"
#include "platform/base/ui.h"

#include <QApplication>
#include <QEventLoop>
#include <QGroupBox>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

namespace {

// Designed sizes in pixels (twips / 15).
constexpr int kWidth = 492;  // 7380 twips
constexpr int kHeight = 260; // 3900 twips

QPixmap background()
{
    QPixmap pm(kWidth, kHeight);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, kHeight);
    g.setColorAt(0, QColor(235, 242, 250));
    g.setColorAt(1, QColor(190, 210, 235));
    p.fillRect(pm.rect(), g);
    p.setPen(QPen(QColor(0, 70, 140), 3));
    // The 3-pixel pen reaches one pixel to either side of its path. Moved in like this, the path
    // runs from 1 to 490 across, so the frame covers pixels 0 to 491 and nothing is clipped.
    p.drawRect(pm.rect().adjusted(1, 1, -2, -2));
    // a running track under the title
    p.setPen(QPen(QColor(200, 90, 60), 4));
    // Ends at x = 352, short of the logo that fillTexts() places at x = 370.
    p.drawLine(20, 62, kWidth - 140, 62);
    return pm;
}

QPixmap logo()
{
    return programIcon().pixmap(96, 96);
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QRect &geometry)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setGeometry(geometry);
    l->setAlignment(Qt::AlignCenter);
    return l;
}

} // namespace

frmSplash::frmSplash(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmSplash"));
    // close() at the end of run() therefore only hides the window; the object stays with whoever
    // created it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(background());
    picture->setGeometry(0, 0, kWidth, kHeight);
    // The picture needs its object name by now, because fillTexts() looks it up by that name.
    fillTexts();
    // Sized before the centring below, which works from rect().
    resize(picture->size());
    if (QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    if (PRJ_IsCompiled())
        saveProgramFolderMark();
    PRJ_SetFormStyle(this);
}

void frmSplash::fillTexts()
{
    QWidget *picture = findChild<QWidget *>(QStringLiteral("Picture1"));

    QLabel *restriction = label(picture, QStringLiteral("lblBeschraenkung"),
                                QStringLiteral("Wettkampfbüro für Laufveranstaltungen"), QRect(10, 12, 472, 28));
    QFont rf(QStringLiteral("Arial"));
    rf.setPointSizeF(14.25);
    rf.setBold(true);
    restriction->setFont(rf);
    // The transparent background lets the gradient of the picture show through behind the letters.
    restriction->setStyleSheet(QStringLiteral("color: red; background: transparent;"));

    QLabel *product = label(picture, QStringLiteral("lblProductName"), appTitle(), QRect(20, 80, 330, 50));
    product->setFrameShape(QFrame::Panel);
    product->setFrameShadow(QFrame::Raised);
    QFont pf = product->font();
    pf.setPointSizeF(24);
    pf.setBold(true);
    product->setFont(pf);

    auto *img = new QLabel(picture);
    img->setObjectName(QStringLiteral("imgLogo"));
    img->setPixmap(logo());
    // An icon may deliver a smaller pixmap than the 96 x 96 asked for; scaling fills the label all
    // the same.
    img->setScaledContents(true);
    img->setGeometry(370, 55, 96, 96);

    QLabel *version = label(picture, QStringLiteral("lblVersion"), QStringLiteral("Version ") + versionText(),
                            QRect(20, 136, 330, 20));
    QFont vf(QStringLiteral("MS Sans Serif"));
    vf.setPointSizeF(9.75);
    vf.setBold(true);
    version->setFont(vf);

    const QDateTime built = PRJ_GetFileDate(QCoreApplication::applicationFilePath());
    QLabel *filetime =
        label(picture, QStringLiteral("lblFiletime"), built.toString(kGermanDateTimeForm), QRect(330, 234, 150, 16));
    QFont ff(QStringLiteral("MS Serif"));
    ff.setPointSizeF(6.75);
    filetime->setFont(ff);

    auto *sales = new QGroupBox(QStringLiteral("Vertrieb"), picture);
    sales->setObjectName(QStringLiteral("fraVertrieb"));
    sales->setGeometry(10, 160, 300, 92);
    auto *text = new QLabel(QStringLiteral("Quarvel Software GmbH\nAm Sportpark 7, 12345 Laufstadt\n"
                                           "Tel. 01234 567890  Fax 01234 567891\nvertrieb@quarvel.example"),
                            sales);
    text->setObjectName(QStringLiteral("lblVertrieb"));
    QFont sf = text->font();
    sf.setPointSizeF(7.5);
    text->setFont(sf);
    auto *l = new QVBoxLayout(sales);
    l->setContentsMargins(6, 2, 6, 2);
    l->addWidget(text);
}

namespace {

// Ends a wait once the window system shows the window.
class ExposeWatch : public QObject {
public:
    ExposeWatch(QWindow *window, QEventLoop *loop) : m_window(window), m_loop(loop)
    {
        // The filter goes away by itself when the watch is destroyed at the end of the wait.
        window->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // An expose event is also sent when a window becomes hidden, so the state is asked as
        // well.
        if (watched == m_window && event->type() == QEvent::Expose && m_window->isExposed())
            m_loop->quit();
        // False passes the event on: the window still has to handle its own expose.
        return false;
    }

private:
    QWindow *m_window;
    QEventLoop *m_loop;
};

// A new window is on screen only once the window system has mapped it, a moment
// after show(); what is painted before that is lost, and the blocking hold would
// leave a black box. Waits for that (at most maxMilliseconds), then paints.
void paintOnceShown(QWidget *window, int maxMilliseconds)
{
    QWindow *handle = window->windowHandle();
    if (handle && !handle->isExposed()) {
        QEventLoop loop;
        ExposeWatch watch(handle, &loop);
        // The loop is the timer's context, so a wait that ends early leaves no timer behind that
        // would reach a destroyed loop.
        QTimer::singleShot(maxMilliseconds, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    window->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

void frmSplash::run()
{
    // Set before show(): on a visible window a changed modality takes effect only after hiding and
    // showing it again.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    paintOnceShown(this, 2000);
    FADE_FadeOut(this, 2500);
    close();
}

void FADE_FadeOut(QWidget *window, int holdMilliseconds)
{
    if (!window)
        return;
    // Runs 26 times, from 255, 245 and so on down to 5. The hold belongs to the first pass alone;
    // the later steps follow one another without a pause.
    for (int alpha = 255; alpha >= 5; alpha -= 10) {
        window->setWindowOpacity(alpha / 255.0);
        if (alpha == 255) {
            window->repaint();
            if (holdMilliseconds > 0)
                ui::services().sleep(holdMilliseconds);
        }
    }
}
