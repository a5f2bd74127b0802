#pragma once

#include <QMainWindow>
#include <QPointer>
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
    void registerWindow(const std::vector<int> &ids, WindowFactory factory);
    // A command that acts without a window.
    void registerCommand(int id, std::function<void()> action);
    // A check that runs before the command of any of these ids; when it answers
    // false the command does not run (it says why itself).
    void registerGuard(std::initializer_list<int> ids, std::function<bool()> allow);

    // True when a window, a command or the main window itself serves the id. Menu
    // entries and buttons of other ids are shown disabled.
    bool isCommandAvailable(int id) const;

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

    // Every activation: to the front, and the run counts as not ended cleanly
    // ("Unload" = "0") until the window closes.
    void MDIForm_Activate();
    // After the child windows have closed: window rectangle, menu layout and the
    // clean-end mark ("Unload" = "1"); each step's failure is passed over.
    void MDIForm_Unload();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool event(QEvent *event) override;

private:
    struct WindowKind {
        std::vector<int> ids;
        WindowFactory factory;
        // Clears itself when the window is destroyed; no handler on the window's
        // end, which may come after the main window's members are gone.
        QPointer<QWidget> instance;
    };
    WindowKind *kindOf(int id);
    const WindowKind *kindOf(int id) const;
    void centreAll();
    void refreshDate();
    void updateCommandStates();

    QMdiArea *m_area;
    menu::CommandBar *m_bar;
    menu::MenuPresenter *m_presenter;
    std::vector<QLabel *> m_panels;
    std::vector<std::unique_ptr<WindowKind>> m_kinds;
    std::map<int, std::function<void()>> m_commands;
    std::map<int, std::function<bool()>> m_guards;
};

// The name the rest of the program knows the main window by.
