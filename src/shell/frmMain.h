#pragma once

#include <QMainWindow>
#include <functional>
#include <initializer_list>
#include <map>
#include <vector>

class QLabel;
class QMdiArea;

namespace menu {
class CommandBar;
class MenuPresenter;
} // namespace menu

// The main window: the MDI area that holds every working window, the menu and
// toolbars (command bar "ActiveBar1"), the status bar "StatusBar1" with its seven
// panels. Menu and toolbar clicks arrive with their command id; a window
// registered for the id opens through the window list, a registered command runs,
// the window arrangement commands are its own.
class mdiMerix : public QMainWindow {
    Q_OBJECT
public:
    explicit mdiMerix(QWidget *parent = nullptr);
    ~mdiMerix() override;

    QMdiArea *mdiArea() const { return m_area; }
    menu::CommandBar *commandBar() const { return m_bar; }
    menu::MenuPresenter *menuPresenter() const { return m_presenter; }

    // One kind of window, opened by any of these command ids; one instance is
    // made on first use and again after it has closed.
    using WindowFactory = std::function<QWidget *()>;
    void registerWindow(std::initializer_list<int> ids, WindowFactory factory);
    // A command that acts without a window.
    void registerCommand(int id, std::function<void()> action);

    // Runs the command of a tool click. Errors inside a command are not reported.
    void runCommand(int id);
    // Opens (or brings to the front) the window registered for id; false when none is.
    bool openWindow(int id);
    // The open window registered for id, or nullptr.
    QWidget *openedWindow(int id) const;

    // Status-bar panels 1 to 7: date, database path, CAPS, NUM, INS, hover text, free text.
    void setPanelText(int panel, const QString &text);
    QString panelText(int panel) const;

    // The menu layout file "USERLAYOUT.TB" of the program folder. load and save
    // throw AppError; delete says whether there was a file to delete.
    static QString menuLayoutPath();
    void loadMenuLayout();
    void saveMenuLayout();
    static bool deleteMenuLayout();

    // The built-in menu bar, pop-up menus and toolbars with their command ids.
    static void buildDefaultLayout(menu::CommandBar &bar);

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct WindowKind {
        std::vector<int> ids;
        WindowFactory factory;
        QWidget *instance = nullptr; // cleared when the window is destroyed
    };
    WindowKind *kindOf(int id);
    const WindowKind *kindOf(int id) const;
    void centreAll();
    void refreshDate();

    QMdiArea *m_area;
    menu::CommandBar *m_bar;
    menu::MenuPresenter *m_presenter;
    std::vector<QLabel *> m_panels;
    std::vector<std::unique_ptr<WindowKind>> m_kinds;
    std::map<int, std::function<void()>> m_commands;
};

// The name the rest of the program knows the main window by.
using frmMain = mdiMerix;
