/*
 * Gives windows a common look by walking their widget tree and setting palette colours, fonts and
 * styles according to each control's class. PRJ_SetFormStyle starts the walk, connects Esc to the
 * cancel button and finally marks the window, so that styleLatePart can treat parts added
 * afterwards the same way. Dynamic properties on the widgets carry the shared state: the tag that
 * exempts a control, the mark of a styled window and the mark of a shown panel, which the Esc
 * handling reads. The remaining functions show and hide panels, fill the info panel, draw the
 * program icon and read file dates.
 */
#include "gui/formlook.h"

#include "core/helptexts.h"
#include "core/programfolder.h"
#include "gui/PopupPanel.h"
#include "platform/base/AppError.h"
#include "platform/base/ui.h"
#include "platform/widgets/DataGrid.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

namespace {

const char *const kTagProperty = "Tag";
// Marks a panel shown by PRJ_ShowPanel.
const char *const kShownPanel = "shownAsPanel";
// Marks a window PRJ_SetFormStyle has styled: parts made later take the same look.
const char *const kStyledWindow = "formStyled";
// Tag value that exempts a control from styleControl. Its children are still visited, so each
// child that must keep its own look needs the tag too.
const QString kSkip = QStringLiteral("#");

// Sets one palette role, and despite the name that may be a background role such as Window or
// Button. The three text roles leave the Disabled group alone, while other roles are set in all
// three groups.
void setTextColor(QWidget *w, QPalette::ColorRole role, const QColor &color)
{
    QPalette p = w->palette();
    const bool text = role == QPalette::WindowText || role == QPalette::Text || role == QPalette::ButtonText;
    // A disabled control keeps the style's greyed text, or it would look usable.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        if (!text || group != QPalette::Disabled)
            p.setColor(group, role, color);
    // A control that shows these colours already keeps them inherited: a
    // palette set on every control made a window slower to open.
    if (p == w->palette())
        return;
    w->setPalette(p);
}

void setBackground(QWidget *w, const QColor &color)
{
    setTextColor(w, QPalette::Window, color);
}

// Composite widgets whose inner parts are theirs, not controls of the window.
bool isComposite(const QWidget *w)
{
    // QScrollArea is a QAbstractScrollArea and so counts as composite here. styleChildren
    // therefore tests for it first, to reach the controls in its content widget.
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QMenuBar *>(w) ||
           qobject_cast<const QToolBar *>(w) || qobject_cast<const QStatusBar *>(w) ||
           qobject_cast<const QAbstractButton *>(w) || qobject_cast<const widgets::DataGrid *>(w) ||
           qobject_cast<const QLineEdit *>(w);
}

// A box that takes no typing shows the window's face colour, not the input
// colour, and follows when a window locks or unlocks it later.
class ReadOnlyLook : public QObject {
public:
    // Can be called again for the same box: the property keeps the filter from being installed
    // twice, and the colours are brought up to date each time.
    static void apply(QLineEdit *edit)
    {
        // One watcher serves all boxes and lives until the program ends. It holds no state of its
        // own, as what it must remember sits in properties of the box.
        static ReadOnlyLook *watcher = new ReadOnlyLook;
        if (!edit->property(kWatched).toBool()) {
            edit->setProperty(kWatched, true);
            edit->installEventFilter(watcher);
        }
        update(edit);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Qt sends this event after the flag has changed, so update() already reads the new state
        // from isReadOnly(). The event is passed on.
        if (event->type() == QEvent::ReadOnlyChange)
            if (auto *edit = qobject_cast<QLineEdit *>(watched))
                update(edit);
        return false;
    }

private:
    static constexpr const char *kWatched = "readOnlyLookWatched";
    static constexpr const char *kInputColour = "readOnlyLookInputColour";

    // Swaps the Base colour when the box is locked and puts the earlier one back when it is
    // unlocked. The kept colour doubles as the sign that a swap is in force; an editable box
    // without one is left untouched.
    static void update(QLineEdit *edit)
    {
        QPalette p = edit->palette();
        const QVariant kept = edit->property(kInputColour);
        if (edit->isReadOnly()) {
            // Saved on the first pass only. A second call on a locked box would otherwise store
            // the face colour as the input colour, and unlocking would no longer restore the real
            // one.
            if (!kept.isValid())
                edit->setProperty(kInputColour, p.color(QPalette::Base));
            p.setColor(QPalette::Base, p.color(QPalette::Window));
        } else if (kept.isValid()) {
            p.setColor(QPalette::Base, kept.value<QColor>());
            // An invalid QVariant removes the dynamic property, so the next lock saves the colour
            // afresh.
            edit->setProperty(kInputColour, QVariant());
        } else {
            return;
        }
        edit->setPalette(p);
    }
};

void showReadOnlyLook(QLineEdit *edit)
{
    ReadOnlyLook::apply(edit);
}

// A frame's caption in the highlight colour, drawn by one style that all
// frames of all windows share: a style sheet on each frame made every control
// inside it restyle itself, a good part of the time a window took to open.
class HighlightedCaption : public QProxyStyle {
public:
    // QProxyStyle takes ownership of the style it is given, so it gets a new instance of the same
    // kind rather than the application's own style object.
    HighlightedCaption() : QProxyStyle(QStyleFactory::create(QApplication::style()->name())) {}

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget) const override
    {
        const auto *box = control == CC_GroupBox ? qstyleoption_cast<const QStyleOptionGroupBox *>(option) : nullptr;
        if (!box) {
            QProxyStyle::drawComplexControl(control, option, painter, widget);
            return;
        }
        // The option is const and belongs to the caller, so a copy is recoloured. The group box's
        // real palette stays as it is, and the controls inside do not inherit the highlight
        // colour.
        QStyleOptionGroupBox caption(*box);
        const QColor highlight = QApplication::palette().color(QPalette::Highlight);
        // Set in the option's text colour and in its palette, for base styles that read either
        // one.
        caption.textColor = highlight;
        caption.palette.setColor(QPalette::WindowText, highlight);
        QProxyStyle::drawComplexControl(control, &caption, painter, widget);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl part,
                         const QWidget *widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, part, widget);
        // The caption keeps the place it always had, a little in from the frame's corner.
        if (control == CC_GroupBox && part == SC_GroupBoxLabel)
            rect.translate(2, 1);
        return rect;
    }
};

// QWidget::setStyle does not take ownership, so the shared style is parented to the application
// object. When that object deletes it, the QPointer turns null and a later application gets a new
// one.
QStyle *highlightedCaption()
{
    static QPointer<QStyle> style;
    if (!style) {
        style = new HighlightedCaption;
        style->setParent(qApp);
    }
    return style;
}

// Chooses the look by class, and the first matching branch wins. formBack is the window's own
// background colour, which labels, frames and grid headers take over so that they blend in.
void styleControl(QWidget *w, const QColor &formBack)
{
    const QPalette system = QApplication::palette();
    if (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w)) {
        QFont f = w->font();
        f.setFamily(QStringLiteral("Arial"));
        w->setFont(f);
        setTextColor(w, QPalette::ButtonText, system.color(QPalette::ButtonText));
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
        // Only the caption takes the highlight colour; the frame's controls keep theirs.
        g->setStyle(highlightedCaption());
        QFont f = g->font();
        f.setBold(false);
        g->setFont(f);
        setBackground(g, formBack);
    } else if (qobject_cast<QLabel *>(w)) {
        setBackground(w, formBack);
    } else if (auto *grid = qobject_cast<widgets::DataGrid *>(w)) {
        grid->setRowHeight(239);
        if (QTableView *view = grid->view()) {
            view->setTabKeyNavigation(true);
            // The header gets the colour in both the Window and the Button role, so its empty area
            // and its sections match whichever of the two the style paints with.
            setBackground(view->horizontalHeader(), formBack);
            setTextColor(view->horizontalHeader(), QPalette::Button, formBack);
        }
    } else if (qobject_cast<QMenuBar *>(w) || qobject_cast<QToolBar *>(w)) {
        setBackground(w, system.color(QPalette::Button));
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        showReadOnlyLook(edit);
    } else if (qobject_cast<QTextEdit *>(w) || qobject_cast<QPlainTextEdit *>(w) ||
               qobject_cast<QAbstractSpinBox *>(w)) {
        // text boxes keep their look
    } else if (w->metaObject() == &QFrame::staticMetaObject) {
        setBackground(w, formBack);
    } else if (w->metaObject() == &QWidget::staticMetaObject) {
        // plain containers have no look of their own
    } else {
        // Reached by the kinds not named above, such as combo boxes, check boxes and radio
        // buttons. Both text roles get the system's window text colour.
        setTextColor(w, QPalette::WindowText, system.color(QPalette::WindowText));
        setTextColor(w, QPalette::Text, system.color(QPalette::WindowText));
    }
}

// Goes through the tree depth first. Child widgets that are windows themselves, such as dialogs,
// are skipped with all they contain.
void styleChildren(QWidget *parent, const QColor &formBack)
{
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (!w || w->isWindow())
            continue;
        // The tag guards this one control; the descent below happens either way.
        if (controlTag(w) != kSkip)
            styleControl(w, formBack);
        if (auto *scroll = qobject_cast<QScrollArea *>(w)) {
            // Goes straight to the content widget, past the viewport and scroll bars. The content
            // widget itself is not styled, only what lies in it.
            if (scroll->widget())
                styleChildren(scroll->widget(), formBack);
        } else if (!isComposite(w)) {
            styleChildren(w, formBack);
        }
    }
}

// Esc presses the window's cancel button only when nothing inside the window
// took the key: an open list, picker, menu or cell editor closes first and keeps
// the window with what was typed. A key press reaches the window itself only
// after its focus widget and every parent in between have passed it on.
class EscapePresses : public QObject {
public:
    // Being a child of the window, the filter goes when the window goes. Only menu bars that exist
    // at this moment are watched, so they have to be made before PRJ_SetFormStyle runs.
    EscapePresses(QWidget *window, QAbstractButton *button) : QObject(window), m_window(window), m_button(button)
    {
        setObjectName(QStringLiteral("cmdBeendenEsc"));
        window->installEventFilter(this);
        // A menu closed with Esc leaves its bar holding the keys, with nothing
        // open in it: the next Esc there is the window's.
        for (QMenuBar *bar : window->findChildren<QMenuBar *>())
            bar->installEventFilter(this);
    }

    // Handles plain Esc, with the keypad flag ignored; Esc with Shift, Ctrl or Alt goes its normal
    // way.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        if (auto *bar = qobject_cast<QMenuBar *>(watched)) {
            const QAction *active = bar->activeAction();
            // With a menu open the key is the bar's own and closes that menu. During the sendEvent
            // below the same key comes through this filter again; m_passing lets it reach the bar
            // instead of recursing without end.
            if (m_passing || (active && active->menu() && active->menu()->isVisible()))
                return false;
            // The bar lets go of the keys first and gives the focus back.
            m_passing = true;
            QCoreApplication::sendEvent(bar, event);
            m_passing = false;
            escape();
            // The bar has already had the key through sendEvent, so it must not get it a second
            // time.
            return true;
        }
        if (watched != m_window)
            return false;
        escape();
        // The key is consumed even when escape() found nothing to press. A QDialog with this
        // filter therefore does not run its own reject() on Esc.
        return true;
    }

private:
    // Leaves one thing per key press: a visible panel if there is one, otherwise the window by way
    // of its button. PRJ_HidePanel does not clear the panel mark, so visibility has to be tested
    // as well.
    void escape()
    {
        // An open pop-up panel is the innermost thing: it is left first, as
        // its own Esc leaves it (a question about its typing included).
        for (QWidget *panel : m_window->findChildren<QWidget *>())
            if (panel->property(kShownPanel).toBool() && panel->isVisible()) {
                if (auto *popup = qobject_cast<PopupPanel *>(panel))
                    popup->escape();
                else
                    PRJ_HidePanel(panel);
                // The window's button is not pressed even if the panel stays open after its
                // question.
                return;
            }
        if (m_button && m_button->isEnabled() && m_button->isVisible())
            m_button->click();
    }

    QWidget *m_window;
    // Turns null if the button is deleted before the window, and Esc then presses nothing.
    QPointer<QAbstractButton> m_button;
    bool m_passing = false;
};

// Keeps one filter per window, so styling a window twice does not make one Esc click twice; the
// button of the first call stays. The filter is recognised by its object name, and the search is
// limited to direct children so that one belonging to a nested window does not count.
void makeCancelButton(QWidget *window, QAbstractButton *button)
{
    if (window->findChild<EscapePresses *>(QStringLiteral("cmdBeendenEsc"), Qt::FindDirectChildrenOnly))
        return;
    new EscapePresses(window, button);
}

// All measures are fractions of the size, so the drawing scales. At 32 pixels the corner radius is
// about 5.3, the pen 3.2 wide and the ring 19.2 across, starting at (6.4, 8).
QPixmap drawProgramIcon(int size)
{
    QPixmap pm(size, size);
    // A new pixmap has undefined content; without this fill the area outside the rounded corners
    // would show it.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0, 70, 140));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(0, 0, size, size), size / 6.0, size / 6.0);
    p.setPen(QPen(Qt::white, size / 10.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(size * 0.2, size * 0.25, size * 0.6, size * 0.6));
    p.drawLine(QPointF(size * 0.5, size * 0.55), QPointF(size * 0.5, size * 0.35));
    p.drawLine(QPointF(size * 0.42, size * 0.15), QPointF(size * 0.58, size * 0.15));
    return pm;
}

} // namespace

// Gives an empty string for a null pointer as well as for a control without the property, so
// callers can compare the result directly.
QString controlTag(const QObject *control)
{
    return control ? control->property(kTagProperty).toString() : QString();
}

void setControlTag(QObject *control, const QString &tag)
{
    if (control)
        control->setProperty(kTagProperty, tag);
}

// The window's background colour must be set before this call, because it is read here and handed
// on to the controls. Controls added later need styleLatePart.
void PRJ_SetFormStyle(QWidget *window)
{
    if (!window)
        return;
    PRJ_SetWindowIcon(window, QStringLiteral("A00"));

    const QColor buttonText = QApplication::palette().color(QPalette::ButtonText);
    const QStringList named = {QStringLiteral("SSCommand1_0"), QStringLiteral("SSCommand1_1"),
                               QStringLiteral("SSCommand1_2"), QStringLiteral("cmdRefresh"),
                               QStringLiteral("cmdBeenden")};
    // Done by name as well as in the walk below, which passes over buttons tagged "#"; these five
    // get the text colour regardless of their tag.
    for (const QString &name : named)
        if (auto *b = window->findChild<QAbstractButton *>(name))
            setTextColor(b, QPalette::ButtonText, buttonText);
    // Without a cmdBeenden no filter is installed, and Esc keeps the meaning the window gives it.
    if (auto *beenden = window->findChild<QAbstractButton *>(QStringLiteral("cmdBeenden")))
        makeCancelButton(window, beenden);

    styleChildren(window, window->palette().color(QPalette::Window));
    window->setProperty(kStyledWindow, true);
}

void styleLatePart(QWidget *part, QWidget *window)
{
    // A window not styled (yet) keeps its parts as made; styling it later takes them along.
    if (!part || !window || !window->property(kStyledWindow).toBool())
        return;
    // Read now rather than remembered from the first styling, so the part matches the window's
    // present colour.
    const QColor formBack = window->palette().color(QPalette::Window);
    if (controlTag(part) != kSkip)
        styleControl(part, formBack);
    if (!isComposite(part))
        styleChildren(part, formBack);
}

QFrame *createInfoPanel(QWidget *window)
{
    auto *fra = new QFrame(window);
    fra->setObjectName(QStringLiteral("fraInfo"));
    // Without the tag, styleControl would treat this plain QFrame like the others and replace its
    // white with the window's colour.
    setControlTag(fra, kSkip);
    fra->setFrameShape(QFrame::NoFrame);
    // A child widget does not paint its Window colour by default, so the white set below would not
    // show without this.
    fra->setAutoFillBackground(true);
    setBackground(fra, Qt::white);
    fra->setFixedHeight(60);

    auto *picture = new QLabel(fra);
    picture->setObjectName(QStringLiteral("Picture1"));
    setControlTag(picture, kSkip);
    picture->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    picture->setFixedSize(40, 40);
    picture->setAlignment(Qt::AlignCenter);

    auto *edt = new QPlainTextEdit(fra);
    edt->setObjectName(QStringLiteral("edtInfo"));
    edt->setReadOnly(true);
    edt->setFrameShape(QFrame::NoFrame);
    edt->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto *row = new QHBoxLayout(fra);
    row->setContentsMargins(6, 4, 6, 4);
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addWidget(edt, 1);
    return fra;
}

void PRJ_ShowFormInfo(QWidget *window)
{
    if (window)
        PRJ_ShowFormInfo(window, controlTag(window));
}

// Works piece by piece: tool tip, frame width and text are each handled only if their widget
// exists, so a window with part of the panel is served too.
void PRJ_ShowFormInfo(QWidget *window, const QString &topic)
{
    if (!window)
        return;
    window->update();
    if (auto *picture = window->findChild<QWidget *>(QStringLiteral("Picture1")))
        picture->setToolTip(topic);
    auto *fra = window->findChild<QWidget *>(QStringLiteral("fraInfo"));
    // A frame that its parent's layout manages is sized by that layout. One placed freely is
    // stretched here to the window's current width.
    if (fra &&
        !(fra->parentWidget() && fra->parentWidget()->layout() && fra->parentWidget()->layout()->indexOf(fra) >= 0))
        fra->resize(window->width(), fra->height());
    auto *edt = window->findChild<QPlainTextEdit *>(QStringLiteral("edtInfo"));
    if (!edt)
        return;
    QPalette p = edt->palette();
    p.setColor(QPalette::Base, Qt::white);
    edt->setPalette(p);
    try {
        QString text = HLP_GetHilfeText(topic);
        // Line ends are unified first, so that one closing break of either kind is a single
        // character to chop: "abc\r\n" becomes "abc\n" and then "abc".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (text.endsWith(QLatin1Char('\n')))
            text.chop(1);
        edt->setPlainText(text);
    } catch (const AppError &) {
        // no topics loaded or no topic number: the panel keeps its text
    }
    edt->update();
}

// The export choices are settled before anything is shown, so the message about a missing template
// comes before the panel appears.
void PRJ_ShowPanel(QWidget *panel, QWidget *window)
{
    if (!panel || !window)
        return;
    if (panel->objectName() == QStringLiteral("sspExport")) {
        if (auto *text = panel->findChild<QAbstractButton *>(QStringLiteral("sspExpKind_0")))
            text->setChecked(true);
        // A folder with this name does not count as the template.
        const QFileInfo templ(programFile(QStringLiteral("Template.html")));
        const bool present = templ.exists() && templ.isFile();
        if (!present)
            ui::MsgBox(QStringLiteral("Achtung ! Das File > Template.html < wurde im\n"
                                      "aktuellen Programmverzeichnis nicht gefunden!\n\n"
                                      "Kein HTML Export möglich!"),
                       ui::OkOnly | ui::Critical);
        if (auto *html = panel->findChild<QAbstractButton *>(QStringLiteral("sspExpKind_1")))
            html->setVisible(present);
    }
    // Lets EscapePresses find the panel and close it ahead of the window.
    panel->setProperty(kShownPanel, true);
    window->show();
    window->raise();
    // Inside an MDI area the window sits in a sub-window frame, and the stacking order among the
    // documents is that of the frames.
    if (QWidget *frame = window->parentWidget(); frame && frame->inherits("QMdiSubWindow"))
        frame->raise();
    // The position is relative to the panel's parent. A 300 by 200 panel in an 800 by 600 window
    // goes to (250, 200).
    panel->move((window->width() - panel->width()) / 2, (window->height() - panel->height()) / 2);
    panel->show();
    panel->raise();
    panel->setFocus();
    window->update();
}

void PRJ_HidePanel(QWidget *panel)
{
    if (!panel)
        return;
    panel->hide();
    // The progress window lives for its panel only.
    if (QWidget *window = panel->window(); window != panel && window->property("closesWithPanel").toBool()) {
        window->hide();
        // Deletes the panel along with its window, so a caller must not touch either pointer after
        // PRJ_HidePanel on such a panel.
        delete window;
    }
}

void PRJ_SetHourglass(bool on)
{
    ui::services().setBusy(on);
}

bool PRJ_IsCtrlDown()
{
    return ui::services().ctrlHeld();
}

bool PRJ_IsShiftDown()
{
    return ui::services().shiftHeld();
}

bool PRJ_IsCompiled()
{
    return true;
}

// Drawn once, on the first call, and shared afterwards. Pixmaps need a running QGuiApplication, so
// it must not be called before one exists.
QIcon programIcon()
{
    static const QIcon icon = [] {
        QIcon i;
        for (int size : {16, 32, 48})
            i.addPixmap(drawProgramIcon(size));
        return i;
    }();
    return icon;
}

// The name is compared without regard to case, so "a00" works too.
void PRJ_SetWindowIcon(QWidget *window, const QString &iconName)
{
    if (!window || iconName.compare(QStringLiteral("A00"), Qt::CaseInsensitive) != 0)
        return;
    QWidget *topmost = nullptr;
    // Climbs to the last ancestor. A window without a parent leaves topmost null, and only its own
    // icon is set.
    for (QWidget *owner = window->parentWidget(); owner; owner = owner->parentWidget())
        topmost = owner;
    window->setWindowIcon(programIcon());
    if (topmost)
        topmost->setWindowIcon(programIcon());
}

// Day zero of the date values used by Visual Basic and OLE, serving here as the mark for "no
// date".
QDateTime zeroDate()
{
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0, 0));
}

QDateTime PRJ_GetFileDate(const QString &path)
{
    QFile file(path);
    const QFileInfo info(path);
    // Folders are turned away by isFile(). Opening the file tests that it can really be read,
    // which its mere existence does not show.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return zeroDate();
    const QDateTime written = file.fileTime(QFileDevice::FileModificationTime);
    if (!written.isValid())
        return zeroDate();
    QDateTime local = written.toLocalTime();
    // Drops the milliseconds: 12:30:45.678 becomes 12:30:45.000, so times can be compared by whole
    // seconds.
    local.setTime(QTime(local.time().hour(), local.time().minute(), local.time().second()));
    return local;
}
