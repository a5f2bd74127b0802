#pragma once

#include "gui/failurestep.h"

#include <QPoint>
#include <QWidget>
#include <functional>
#include <optional>

namespace widgets {
class DataCombo;
class DataGrid;
} // namespace widgets

class QCloseEvent;
class QFrame;
class QMdiSubWindow;
class QVBoxLayout;

// A window's position in twips from "Form Top" and "Form Left" of its settings
// section (settingWholeNumber); an absent key gives that coordinate of absent.
// A stored text that is no number throws AppError 13.
QPoint storedWindowPosition(const QString &section, const QPoint &absent = QPoint());

// Base of the working windows that live in the main window. It is deleted when it
// closes (so its Window-menu entry goes with it), carries its command id as tag,
// and has the info panel at its top that shows the help text of that id. A
// window refuses to close by returning false from queryUnload. However it closes
// (its own buttons, Esc, a menu tool, the frame's close box), its MDI frame goes
// with it.
class MdiChild : public QWidget {
    Q_OBJECT
public:
    // A window that never shows the info panel goes without one (infoPanel() is then null).
    enum class InfoPanel { Shown, None };
    explicit MdiChild(QWidget *parent = nullptr, InfoPanel info = InfoPanel::Shown);

    QString tag() const;
    void setTag(const QString &tag);

    QFrame *infoPanel() const { return m_info; }
    // The layout under the info panel, where the window puts its controls.
    QVBoxLayout *body() const { return m_body; }

    // The window's MDI frame, or the window itself while it has none.
    QWidget *frame() const;
    // Places the window's frame at a position in twips. A window not yet in the
    // main window's area takes the position when it enters it. The position is
    // kept inside the area (see keepInsideWorkspace) until the user moves the
    // window, also when the window takes its final size later.
    void placeAt(const QPoint &twips);
    // Writes the frame's position in twips as "Form Top" and "Form Left" of the
    // window's settings section.
    void savePosition(const QString &section) const;
    // Places the window at "Form Top" and "Form Left" of its settings section
    // (storedWindowPosition); an absent key counts as the fallback's
    // coordinate, an unreadable position puts the window at the fallback, by
    // default the corner.
    void restorePosition(const QString &section, const QPoint &fallback = QPoint());
    // True for a window that keeps its designed size (useFixedFrame).
    bool hasFixedFrame() const { return m_fixedFrame; }

    // What the user typed into the window and has not stored yet: pending says
    // whether there is any; save stores it and answers false when it was
    // refused (the window has said why, the typing stays as it is); discard
    // drops it. A window without typed input leaves it unset.
    struct TypedInput {
        std::function<bool()> pending;
        std::function<bool()> save;
        std::function<void()> discard;
    };
    void setTypedInput(TypedInput input) { m_typed = std::move(input); }
    bool hasTypedInput() const;
    // Before typed input would go (the window closes, another row is chosen,
    // the rows are read again): "Geänderte Daten speichern?" with Ja, Nein and
    // Abbrechen. Ja stores it, Nein drops it. True when the caller may go on;
    // false after Abbrechen or a refused save, the typing kept. Nothing
    // pending: true without a question.
    bool settleTypedInput();
    // The same question about a part of the window's typing.
    bool settleTypedInput(const TypedInput &input) { return settle(input); }
    // The same without the question, for a window whose rows are written as
    // they are left: pending input is stored, true when there was none or it
    // was stored; false after a refusal (the window has said why).
    bool storeTypedInput();
    // The question of settleTypedInput alone, for typing that goes while its
    // window stays (a pop-up panel left by Esc); a failure of the save is
    // shown under procedure.
    static bool askAboutTyping(const TypedInput &input, const QString &procedure);
    // The one order of a record choice, a list whose pick moves the window
    // to another record: the pick moves nothing until the typing for the
    // record the window shows is settled. The choice shows that record again
    // (DataCombo::undoChoice) and "Geänderte Daten speichern?" is asked while
    // its key still stands, so Ja stores into that record under its own name
    // and Nein drops the typing; only then does the pick stand again and move
    // write its key. After Abbrechen or a refused save the window stays on
    // the record, its name in the choice, and move is not called. Nothing
    // typed: move at once. The window's typed input, or the typing the pick
    // would drop where that is only part of it (a designer's line).
    void watchRecordChoice(widgets::DataCombo *choice, std::function<void()> move);
    void watchRecordChoice(widgets::DataCombo *choice, TypedInput leaving, std::function<void()> move);
    // The same order for a grid whose rows are the records (a designer's
    // layouts): a click, a key or the record selector leaving the row shown
    // asks before the grid moves (DataGrid::setRowChangeGuard), so the row
    // shown stays current while the question is asked; after Abbrechen or a
    // refused save it stays, and move is not called. A save that reads the
    // rows again finds the row clicked by the grid's key column. A click on
    // the row shown keeps what was typed into it (move reads it again only
    // when nothing is pending), as in the master-data windows.
    void watchRecordChoice(widgets::DataGrid *list, std::function<void()> move);
    void watchRecordChoice(widgets::DataGrid *list, TypedInput leaving, std::function<void()> move);
    // The combos and grids given to watchRecordChoice carry this property.
    static constexpr const char *kRecordChoice = "recordChoice";
    // Makes the window the active one, restored if minimised, before it asks
    // the user about itself.
    void comeToFront();

protected:
    // The window keeps its designed size: its frame gets no maximise button, a
    // minimise button only when asked for. Takes effect when the window enters
    // the main window's area.
    void useFixedFrame(bool minimiseButton);

    // Asked before the window closes; false keeps it open.
    virtual bool queryUnload() { return true; }

    // A window with an activation calls this from its showEvent: activated()
    // then runs each time the window becomes the active child after another one
    // was, and once when it is shown outside a main window. A message box or
    // another program taking the focus and giving it back is no new activation.
    void watchActivation();
    virtual void activated() {}
    // Reads the window's event lists (EventList) again; each activation does
    // it before activated(), a window's refresh calls it.
    void rereadEventLists();
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QMdiSubWindow *subWindow() const;
    bool saveTyped();
    static bool isPending(const TypedInput &input);
    // The question of settleTypedInput about the typing given.
    bool settle(const TypedInput &input);
    bool moveChoice(widgets::DataCombo *choice, const TypedInput &leaving, const std::function<void()> &move);
    // The window's typed input as it is when asked, not as it was set when a choice was watched.
    TypedInput currentTypedInput();
    void applyFrame();
    void keepOthersMaximised();
    void letOthersFollow();
    void keepInside();
    void onSubWindowActivated(QMdiSubWindow *sub);
    void activate();

    QFrame *m_info = nullptr;
    QVBoxLayout *m_body;
    TypedInput m_typed;
    std::optional<QPoint> m_pendingPosition; // in pixels
    // A restored position is kept inside the area until the user moves the frame.
    bool m_keepInside = false;
    bool m_fixedFrame = false;
    bool m_minimiseButton = false;
    // The area's maximising of activated windows is held off while this
    // fixed window becomes active.
    bool m_maximisingHeld = false;
    bool m_watchingActivation = false;
    bool m_active = false;
};
