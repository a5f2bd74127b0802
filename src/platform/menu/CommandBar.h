#pragma once

#include "platform/base/errors.h"

#include <QByteArray>
#include <QIcon>
#include <QObject>
#include <QString>
#include <deque>
#include <vector>

// The menu and toolbar control of the main window: bands (menu bar, pop-up menus,
// toolbars) holding tools with numeric command ids. Every click reaches one
// signal carrying the id; presenters (MenuPresenter) turn the model into Qt menus
// and toolbars and rebuild them when the model changes.
namespace menu {

enum class BandType { MenuBar, Popup, Toolbar };

struct Tool {
    int id = 0;
    QString name;
    QString caption;
    QString toolTip;
    QString category;
    // Name of the pop-up band this tool opens (a menu title, a sub-menu); empty
    // for a tool that runs a command.
    QString subBand;
    // A separator is drawn before the tool.
    bool beginGroup = false;
    bool visible = true;
    // Pictures are not part of the saved layout; they come from the built-in one.
    QIcon icon;
};

struct Band {
    QString name;
    QString caption;
    BandType type = BandType::Popup;
    bool visible = true;
    std::vector<Tool> tools;

    // The first tool with that id, or nullptr.
    Tool *tool(int id);
    const Tool *tool(int id) const;
};

class CommandBar : public QObject {
    Q_OBJECT
public:
    explicit CommandBar(QObject *parent = nullptr);

    // Adds a band (or returns the existing one of that name, names compare without case).
    Band &addBand(const QString &name, const QString &caption, BandType type);
    Band *band(const QString &name);
    const Band *band(const QString &name) const;
    const std::deque<Band> &bands() const { return m_bands; }
    void clear();

    // Tool changes go through the bar so that presenters hear of them. Each throws
    // AppError BandNotFound for an unknown band.
    void addTool(const QString &bandName, const Tool &tool);
    // Removes every tool of the band whose id, written in decimal, equals idText.
    // Returns the number of tools removed.
    int removeTool(const QString &bandName, const QString &idText);
    void setToolCaption(const QString &bandName, int id, const QString &caption);
    void setBandVisible(const QString &bandName, bool visible);

    // Where the presenter keeps the toolbars' docking state; saved with the layout.
    QByteArray dockState() const { return m_dockState; }
    void setDockState(const QByteArray &state) { m_dockState = state; }

    // A click on a tool: emits toolClick(id).
    void click(int id);

    // The layout file: our own format. save writes it whole or not at all; load
    // replaces the current layout only when the whole file was read (pictures are
    // kept for tools whose id the current layout knows). Both throw AppError.
    void saveLayout(const QString &path);
    void loadLayout(const QString &path);
    // Deletes the layout file; false when there was none or it could not be removed.
    static bool deleteLayout(const QString &path);

signals:
    void toolClick(int id);
    void layoutChanged();
    // Emitted at the start of saveLayout so that presenters can store their state.
    void aboutToSave();

private:
    Band &requireBand(const QString &name);

    std::deque<Band> m_bands;
    QByteArray m_dockState;
};

// One command tool of a built-in layout: named "Tool_<id>". Its picture comes
// from the desktop's icon theme by its freedesktop name; a name the theme lacks
// leaves the tool without one, and a toolbar shows its caption instead.
struct ToolRow {
    int id;
    const char *caption;
    const char *toolTip = "";
    const char *icon = nullptr;
};
// Adds the rows as command tools of one category to the band.
void addTools(CommandBar &bar, const QString &band, const QString &category, std::initializer_list<ToolRow> rows);

} // namespace menu
