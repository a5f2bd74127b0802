#pragma once

#include <QWidget>

class QCloseEvent;
class QFrame;
class QVBoxLayout;

// Base of the working windows that live in the main window. It is deleted when it
// closes (so its Window-menu entry goes with it), carries its command id as tag,
// and has the info panel at its top that shows the help text of that id. A
// window refuses to close by returning false from queryUnload.
class MdiChild : public QWidget {
    Q_OBJECT
public:
    explicit MdiChild(QWidget *parent = nullptr);

    QString tag() const;
    void setTag(const QString &tag);

    QFrame *infoPanel() const { return m_info; }
    // The layout under the info panel, where the window puts its controls.
    QVBoxLayout *body() const { return m_body; }

protected:
    // Asked before the window closes; false keeps it open.
    virtual bool queryUnload() { return true; }
    void closeEvent(QCloseEvent *event) override;

private:
    QFrame *m_info;
    QVBoxLayout *m_body;
};
