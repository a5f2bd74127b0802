#include "gui/MdiChild.h"

#include "core/errordialog.h"
#include "core/nz.h"
#include "gui/eventlist.h"
#include "gui/formlook.h"
#include "gui/windowlist.h"
#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/DataGrid.h"
#include "platform/widgets/units.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QFrame>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>
#include <algorithm>

MdiChild::MdiChild(QWidget *parent, InfoPanel info) : QWidget(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (info == InfoPanel::Shown) {
        m_info = createInfoPanel(this);
        outer->addWidget(m_info);
    }
    m_body = new QVBoxLayout();
    m_body->setContentsMargins(8, 8, 8, 8);
    outer->addLayout(m_body, 1);
}

QString MdiChild::tag() const
{
    return controlTag(this);
}

void MdiChild::setTag(const QString &tag)
{
    setControlTag(this, tag);
}

QMdiSubWindow *MdiChild::subWindow() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget());
}

void MdiChild::watchActivation()
{
    QMdiSubWindow *sub = subWindow();
    if (!sub || !sub->mdiArea()) {
        activate();
        return;
    }
    if (m_watchingActivation)
        return;
    m_watchingActivation = true;
    QMdiArea *area = sub->mdiArea();
    connect(area, &QMdiArea::subWindowActivated, this, &MdiChild::onSubWindowActivated);
    if (area->activeSubWindow() == sub)
        onSubWindowActivated(sub);
}

void MdiChild::onSubWindowActivated(QMdiSubWindow *sub)
{
    if (!sub)
        return;
    if (sub != subWindow()) {
        m_active = false;
        return;
    }
    if (m_active)
        return;
    m_active = true;
    // A click into a box of a window behind gives that box the focus before
    // the window becomes active; its activation (a refill, a row loaded into
    // its mask) must not move the focus elsewhere, where what the user types
    // next would go nowhere.
    QWidget *focused = QApplication::focusWidget();
    const QPointer<QWidget> clicked =
        QGuiApplication::mouseButtons() != Qt::NoButton && isAncestorOf(focused) ? focused : nullptr;
    activate();
    if (clicked && clicked->isVisible() && clicked->isEnabled() && QApplication::focusWidget() != clicked)
        clicked->setFocus(Qt::MouseFocusReason);
}

void MdiChild::activate()
{
    rereadEventLists();
    activated();
}

void MdiChild::rereadEventLists()
{
    for (EventList *list : findChildren<EventList *>(Qt::FindDirectChildrenOnly))
        step([&] { list->reread(); });
}

bool MdiChild::isPending(const TypedInput &input)
{
    try {
        return input.pending && input.pending();
    } catch (const AppError &) {
        return false;
    }
}

bool MdiChild::hasTypedInput() const
{
    return isPending(m_typed);
}

bool MdiChild::settleTypedInput()
{
    return settle(m_typed);
}

bool MdiChild::settle(const TypedInput &input)
{
    if (!isPending(input))
        return true;
    comeToFront();
    // Its activation may have settled the typing already.
    return askAboutTyping(input, objectName() + QStringLiteral(" - Speichern"));
}

bool MdiChild::askAboutTyping(const TypedInput &input, const QString &procedure)
{
    if (!isPending(input))
        return true;
    const ui::Answer answer = ui::MsgBox(QStringLiteral("Geänderte Daten speichern?"), ui::YesNoCancel | ui::Question);
    if (answer == ui::Yes) {
        try {
            return input.save && input.save();
        } catch (const AppError &e) {
            PRJ_ShowError(e, QString(), procedure);
            return false;
        }
    }
    if (answer == ui::No) {
        if (input.discard) {
            try {
                input.discard();
            } catch (const AppError &) {
                // what is dropped need not be shown again
            }
        }
        return true;
    }
    return false;
}

MdiChild::TypedInput MdiChild::currentTypedInput()
{
    TypedInput current;
    current.pending = [this] { return hasTypedInput(); };
    current.save = [this] { return saveTyped(); };
    current.discard = [this] {
        if (m_typed.discard)
            m_typed.discard();
    };
    return current;
}

void MdiChild::watchRecordChoice(widgets::DataCombo *choice, std::function<void()> move)
{
    watchRecordChoice(choice, currentTypedInput(), std::move(move));
}

void MdiChild::watchRecordChoice(widgets::DataGrid *list, std::function<void()> move)
{
    watchRecordChoice(list, currentTypedInput(), std::move(move));
}

void MdiChild::watchRecordChoice(widgets::DataGrid *list, TypedInput leaving, std::function<void()> move)
{
    list->setProperty(kRecordChoice, true);
    list->setRowChangeGuard([this, leaving] { return settle(leaving); });
    connect(list, &widgets::DataGrid::rowColChanged, this, [move](int) { move(); });
    // A click on another row was settled as it was pressed; one on the row
    // shown keeps what was typed into it.
    connect(list, &widgets::DataGrid::clicked, this, [leaving, move] {
        if (!isPending(leaving))
            move();
    });
}

void MdiChild::watchRecordChoice(widgets::DataCombo *choice, TypedInput leaving, std::function<void()> move)
{
    choice->setProperty(kRecordChoice, true);
    connect(choice, &widgets::DataCombo::chosen, this,
            [this, choice, leaving = std::move(leaving), move = std::move(move)](int) {
                moveChoice(choice, leaving, move);
            });
}

bool MdiChild::moveChoice(widgets::DataCombo *choice, const TypedInput &leaving, const std::function<void()> &move)
{
    if (!isPending(leaving)) {
        move();
        return true;
    }
    QStringList picked;
    for (const QString &column : choice->columns())
        picked << choice->cell(column);
    // The question is about the record the window shows: the choice names it
    // while it is asked, and a save stores under its key and name.
    choice->undoChoice();
    if (!settle(leaving))
        return false;
    // The save may have read the list again: the pick is found by its cells.
    int again = -1;
    for (int row = 0; row < choice->rows() && again < 0; ++row) {
        bool same = true;
        for (int c = 0; c < picked.size() && same; ++c)
            same = choice->cellAt(row, choice->columns().at(c)) == picked.at(c);
        if (same)
            again = row;
    }
    if (again < 0)
        return false;
    choice->choose(again);
    move();
    return true;
}

void MdiChild::comeToFront()
{
    // The main window's close asks window by window, whichever is in front:
    // the question is answered with its own window in sight.
    QMdiSubWindow *sub = subWindow();
    if (!sub || !sub->mdiArea() || sub->mdiArea()->activeSubWindow() == sub)
        return;
    if (sub->isMinimized())
        sub->showNormal();
    sub->mdiArea()->setActiveSubWindow(sub);
}

bool MdiChild::storeTypedInput()
{
    return !hasTypedInput() || saveTyped();
}

bool MdiChild::saveTyped()
{
    try {
        return m_typed.save && m_typed.save();
    } catch (const AppError &e) {
        PRJ_ShowError(e, QString(), objectName() + QStringLiteral(" - Speichern"));
        return false;
    }
}

void MdiChild::closeEvent(QCloseEvent *event)
{
    // Typed input is never lost without a word: the window asks first.
    if (!settleTypedInput()) {
        event->ignore();
        return;
    }
    bool close = true;
    try {
        close = queryUnload();
    } catch (const AppError &) {
        // a failing query-unload handler does not keep the window open
    }
    if (!close) {
        event->ignore();
        return;
    }
    event->accept();
    // Closed from inside (a button, Esc, a menu tool): the frame would stay behind
    // as an empty box. Closing it here is harmless when the frame started the
    // close: a widget already closing answers the frame's request at once.
    if (QMdiSubWindow *sub = subWindow())
        sub->close();
}

QWidget *MdiChild::frame() const
{
    if (QMdiSubWindow *sub = subWindow())
        return sub;
    return const_cast<MdiChild *>(this);
}

void MdiChild::placeAt(const QPoint &twips)
{
    const QPoint pixels(widgets::twipsToPixels(twips.x()), widgets::twipsToPixels(twips.y()));
    m_keepInside = true;
    if (QMdiSubWindow *sub = subWindow()) {
        sub->move(pixels);
        keepInside();
    } else if (!isWindow()) {
        move(pixels);
    } else {
        m_pendingPosition = pixels;
    }
}

void MdiChild::keepInside()
{
    if (m_keepInside)
        keepInsideWorkspace(subWindow());
}

void MdiChild::savePosition(const QString &section) const
{
    const QWidget *placed = frame();
    saveAppSetting(section, QStringLiteral("Form Top"), QString::number(widgets::pixelsToTwips(placed->y())));
    saveAppSetting(section, QStringLiteral("Form Left"), QString::number(widgets::pixelsToTwips(placed->x())));
}

QPoint storedWindowPosition(const QString &section, const QPoint &absent)
{
    auto twips = [&section](const QString &key, int absentValue) {
        const qint64 v = settingWholeNumber(appSetting(section, key, QString::number(absentValue)), key);
        return int(std::clamp<qint64>(v, -1000000, 1000000));
    };
    const int left = twips(QStringLiteral("Form Left"), absent.x());
    return QPoint(left, twips(QStringLiteral("Form Top"), absent.y()));
}

void MdiChild::restorePosition(const QString &section, const QPoint &fallback)
{
    QPoint twips = fallback;
    try {
        twips = storedWindowPosition(section, fallback);
    } catch (const AppError &) {
        // an unreadable position puts the window at the fallback
    }
    placeAt(twips);
}

void MdiChild::useFixedFrame(bool minimiseButton)
{
    m_fixedFrame = true;
    m_minimiseButton = minimiseButton;
    applyFrame();
}

void MdiChild::applyFrame()
{
    QMdiSubWindow *sub = subWindow();
    if (!sub || !m_fixedFrame)
        return;
    Qt::WindowFlags flags = Qt::SubWindow | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (m_minimiseButton)
        flags |= Qt::WindowMinimizeButtonHint;
    sub->setWindowFlags(flags);
    // Made before the area's own connections, so these run first.
    connect(sub, &QMdiSubWindow::aboutToActivate, this, &MdiChild::keepOthersMaximised, Qt::UniqueConnection);
    connect(sub, &QMdiSubWindow::windowStateChanged, this, &MdiChild::letOthersFollow, Qt::UniqueConnection);
}

void MdiChild::keepOthersMaximised()
{
    // The area would restore a maximised window and maximise this one in its
    // place; a window of fixed size cannot fill the area and would lose its
    // title bar. So it opens on top of the maximised one, which stays.
    QMdiSubWindow *sub = subWindow();
    QMdiArea *area = sub ? sub->mdiArea() : nullptr;
    if (!area || area->testOption(QMdiArea::DontMaximizeSubWindowOnActivation))
        return;
    area->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, true);
    m_maximisingHeld = true;
}

void MdiChild::letOthersFollow()
{
    QMdiSubWindow *sub = subWindow();
    if (!m_maximisingHeld || !sub || !sub->mdiArea())
        return;
    m_maximisingHeld = false;
    sub->mdiArea()->setOption(QMdiArea::DontMaximizeSubWindowOnActivation, false);
}

bool MdiChild::event(QEvent *event)
{
    if (event->type() == QEvent::ParentChange) {
        applyFrame();
        if (QMdiSubWindow *sub = subWindow())
            sub->installEventFilter(this);
    }
    return QWidget::event(event);
}

bool MdiChild::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        // A window takes its final size after it was placed (its layout, its
        // activation): the restored position follows until the user moves it.
        if (event->type() == QEvent::Resize)
            keepInside();
        else if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::NonClientAreaMouseButtonPress)
            m_keepInside = false;
    }
    return QWidget::eventFilter(watched, event);
}

void MdiChild::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (QMdiSubWindow *sub = subWindow(); sub && m_pendingPosition) {
        sub->move(*m_pendingPosition);
        m_pendingPosition.reset();
    }
    keepInside();
}
