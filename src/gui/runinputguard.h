#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class QWidget;

// Taken by a run that lets events through (its log, its requests) while it may
// hold the file's write transaction. While a transaction is open on the
// working database, the user's input (mouse buttons, keys, wheel, shortcuts)
// reaches only the run's stop controls, their menus included, and the frame
// of the run's window, whose close box stops the run too: what another window
// saved meanwhile would become part of the run's transaction and go with it.
// A refused press rings the bell. Painting, timers and network replies go on;
// with no transaction open every input passes as before.
//
// A close request is held the same way: while the transaction is open, that
// of any window but the run's own (its close box, Alt+F4, a menu's "&Ende");
// during the whole run, that of the window the run's window lives in, which
// would take it along, and that of the main window, which would end the
// program. Only these two ask the run to stop (stop); another window's close
// only waits, and the run goes on. When the guard ends (the run has ended and
// said so) each held window is closed, asking its own questions outside any
// transaction.
class RunInputGuard final : public QObject {
public:
    RunInputGuard(QWidget *frame, const std::vector<QWidget *> &stops, std::function<void()> stop = {});
    ~RunInputGuard() override;
    RunInputGuard(const RunInputGuard &) = delete;
    RunInputGuard &operator=(const RunInputGuard &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool takesInput(QObject *receiver, QEvent *event) const;
    bool isStop(const QWidget *widget) const;
    bool holdsClose(QObject *receiver, QEvent *event);

    QPointer<QWidget> m_frame;
    std::vector<QPointer<QWidget>> m_stops;
    std::function<void()> m_stop;
    std::vector<QPointer<QWidget>> m_heldCloses;
};
