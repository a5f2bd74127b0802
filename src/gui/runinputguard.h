#pragma once

#include <QObject>
#include <QPointer>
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
class RunInputGuard final : public QObject {
public:
    RunInputGuard(QWidget *frame, const std::vector<QWidget *> &stops);
    ~RunInputGuard() override;
    RunInputGuard(const RunInputGuard &) = delete;
    RunInputGuard &operator=(const RunInputGuard &) = delete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool takesInput(QObject *receiver, QEvent *event) const;
    bool isStop(const QWidget *widget) const;

    QPointer<QWidget> m_frame;
    std::vector<QPointer<QWidget>> m_stops;
};
