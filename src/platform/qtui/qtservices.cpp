#include "platform/qtui/qtservices.h"

#include "platform/base/apptitle.h"
#include "platform/qtui/singleinstance.h"

#include <QApplication>
#include <QColorDialog>
#include <QDateTime>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGridLayout>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QThread>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdlib>
#include <vector>

namespace ui {
namespace {

QMessageBox::StandardButton toQt(Answer a)
{
    switch (a) {
    case Ok:
        return QMessageBox::Ok;
    case Cancel:
        return QMessageBox::Cancel;
    case Abort:
        return QMessageBox::Abort;
    case Retry:
        return QMessageBox::Retry;
    case Ignore:
        return QMessageBox::Ignore;
    case Yes:
        return QMessageBox::Yes;
    case No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

std::vector<Answer> answersOf(int style)
{
    switch (buttonsOf(style)) {
    case OkCancel:
        return {Ok, Cancel};
    case AbortRetryIgnore:
        return {Abort, Retry, Ignore};
    case YesNoCancel:
        return {Yes, No, Cancel};
    case YesNo:
        return {Yes, No};
    case RetryCancel:
        return {Retry, Cancel};
    default:
        return {Ok};
    }
}

// The name an installed family gives its style of that weight and slant ("Book",
// "Bold Oblique"); empty when it has none.
QString fontStyleName(const QString &family, bool bold, bool italic)
{
    QString best;
    int bestDistance = 0;
    const int wanted = bold ? QFont::Bold : QFont::Normal;
    for (const QString &style : QFontDatabase::styles(family)) {
        const int weight = QFontDatabase::weight(family, style);
        if (QFontDatabase::italic(family, style) != italic || (weight >= QFont::DemiBold) != bold)
            continue;
        // The plain weight first; among equals the shortest name ("Book" before "Condensed").
        const int distance = std::abs(weight - wanted) * 100 + int(style.size());
        if (best.isEmpty() || distance < bestDistance) {
            best = style;
            bestDistance = distance;
        }
    }
    return best;
}

// A dialog belongs to the window the user works in: the window manager keeps
// it above that window, and its frame offers no minimise or maximise button,
// which a dialog waiting for an answer must not have.
QWidget *dialogParent()
{
    // Right after a dialog closes, the window manager may not yet have given
    // the focus back: the next dialog belongs to the window the last one did.
    static QPointer<QWidget> lastOwner;
    if (QWidget *active = QApplication::activeWindow())
        lastOwner = active;
    else if (lastOwner && !lastOwner->isVisible())
        lastOwner = nullptr;
    return lastOwner;
}

// Some window managers (openbox among them) put a minimise button on every
// frame whatever the hints ask for, and minimising a modal dialog hides the
// window it belongs to with it: the program would wait for an answer on a
// dialog nobody can see, with nothing left on the screen to click. So a
// dialog waiting for an answer, and each window it belongs to, comes back at
// once, whichever of them was minimised.
class ModalDialogKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::WindowStateChange)
            return false;
        auto *window = qobject_cast<QWidget *>(watched);
        QWidget *modal = QApplication::activeModalWidget();
        if (window && modal && window->isWindow() && window->isMinimized())
            // After the window manager's own handling of the click.
            QTimer::singleShot(0, modal, [modal] { restore(modal); });
        return false;
    }

private:
    static void restore(QWidget *modal)
    {
        std::vector<QWidget *> owners; // the outermost first
        for (QWidget *w = modal; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr)
            owners.insert(owners.begin(), w);
        for (QWidget *w : owners)
            if (w->isMinimized())
                w->setWindowState(w->windowState() & ~Qt::WindowMinimized);
        modal->raise();
        modal->activateWindow();
    }
};

// A message of many lines (a long list of races) would make the box taller
// than the screen and push its buttons below it: its text scrolls instead, in
// the room the screen leaves beside the box's frame, icon and buttons.
void keepOnScreen(QMessageBox &box)
{
    auto *label = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    const QScreen *screen = box.parentWidget() ? box.parentWidget()->screen() : QGuiApplication::primaryScreen();
    if (!label || !grid || !screen || grid->indexOf(label) < 0)
        return;
    // The title bar and frame the window manager adds, and the margins and
    // buttons of the box itself.
    constexpr int kWindowFrame = 60;
    grid->activate();
    const int around = grid->totalSizeHint().height() - label->sizeHint().height();
    const int room = screen->availableGeometry().height() - kWindowFrame - around;
    const QSize text = label->sizeHint();
    if (text.height() <= room || room <= 0)
        return;
    const int width = std::min(text.width(), screen->availableGeometry().width() / 2);
    int row = 0, column = 0, rows = 1, columns = 1;
    grid->getItemPosition(grid->indexOf(label), &row, &column, &rows, &columns);
    grid->removeWidget(label);
    auto *scroll = new QScrollArea(&box);
    scroll->setObjectName(QStringLiteral("qt_msgbox_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidgetResizable(true);
    scroll->setWidget(label);
    scroll->setFixedSize(width + scroll->verticalScrollBar()->sizeHint().width() +
                             box.style()->pixelMetric(QStyle::PM_LayoutHorizontalSpacing),
                         room);
    grid->addWidget(scroll, row, column, rows, columns);
}

void useDialogFrame(QDialog &dialog)
{
    dialog.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

class QtServices final : public Services {
public:
    QtServices()
    {
        if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance())) {
            m_keeper = std::make_unique<ModalDialogKeeper>();
            app->installEventFilter(m_keeper.get());
        }
    }

private:
    static std::optional<QString> askText(const QString &prompt, const QString &title, QLineEdit::EchoMode echo,
                                          const QString &defaultText)
    {
        // Prompts break lines with CR as message texts do.
        const QString shown = QString(prompt)
                                  .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                                  .replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QInputDialog dialog(dialogParent());
        useDialogFrame(dialog);
        dialog.setWindowTitle(title);
        dialog.setLabelText(shown);
        dialog.setTextEchoMode(echo);
        dialog.setTextValue(defaultText);
        // A short prompt would make the box too narrow for its own title.
        if (auto *edit = dialog.findChild<QLineEdit *>())
            edit->setMinimumWidth(dialog.fontMetrics().horizontalAdvance(title) + 120);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

public:
    QString showError(const ErrorReport &report) override
    {
        if (Windows *w = installedWindows())
            return w->showError(report);
        QMessageBox box(dialogParent());
        useDialogFrame(box);
        box.setWindowTitle(appTitle());
        box.setIcon(QMessageBox::Critical);
        box.setText(QStringLiteral("%1\n\nFehler %2 (%3)\n%4\n\n%5")
                        .arg(report.procedure)
                        .arg(report.number)
                        .arg(report.source, report.description, report.message));
        QPushButton *weiter = box.addButton(QStringLiteral("&weiter"), QMessageBox::AcceptRole);
        QPushButton *beenden = box.addButton(QStringLiteral("&beenden"), QMessageBox::DestructiveRole);
        box.setEscapeButton(weiter);
        box.exec();
        if (box.clickedButton() == beenden)
            endProgram(1);
        return QStringLiteral("w");
    }

    void progressInit(int steps) override
    {
        if (Windows *w = installedWindows())
            w->progressInit(steps);
    }
    void progressStep() override
    {
        if (Windows *w = installedWindows())
            w->progressStep();
    }
    void progressClose() override
    {
        if (Windows *w = installedWindows())
            w->progressClose();
    }
    void showInfo(const QString &text) override
    {
        if (Windows *w = installedWindows())
            w->showInfo(text);
    }
    void hideInfo() override
    {
        if (Windows *w = installedWindows())
            w->hideInfo();
    }

    Answer messageBox(const QString &text, int style, const QString &title) override
    {
        QMessageBox box(dialogParent());
        useDialogFrame(box);
        box.setWindowTitle(title);
        // Message texts break lines with CR as the classic message box did; Qt breaks on LF.
        box.setText(QString(text)
                        .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                        .replace(QLatin1Char('\r'), QLatin1Char('\n')));
        switch (iconOf(style)) {
        case Critical:
            box.setIcon(QMessageBox::Critical);
            break;
        case Question:
            box.setIcon(QMessageBox::Question);
            break;
        case Exclamation:
            box.setIcon(QMessageBox::Warning);
            break;
        case Information:
            box.setIcon(QMessageBox::Information);
            break;
        default:
            break;
        }
        const auto answers = answersOf(style);
        for (Answer a : answers)
            box.addButton(toQt(a));
        const int def = (style & DefaultButton3) ? 2 : (style & DefaultButton2) ? 1 : 0;
        if (def < int(answers.size()))
            box.setDefaultButton(toQt(answers[def]));
        keepOnScreen(box);
        const int pressed = box.exec();
        for (Answer a : answers)
            if (pressed == toQt(a))
                return a;
        // Closed by its frame: the last button (Cancel/No) where there is one.
        return answers.size() > 1 ? answers.back() : Ok;
    }

    std::optional<QString> inputBox(const QString &prompt, const QString &title, const QString &defaultText) override
    {
        return askText(prompt, title, QLineEdit::Normal, defaultText);
    }

    std::optional<QString> passwordBox(const QString &prompt, const QString &title) override
    {
        return askText(prompt, title, QLineEdit::Password, QString());
    }

    QString openFileName(const QString &caption, const QString &startPath, const QString &filter) override
    {
        return QFileDialog::getOpenFileName(dialogParent(), caption, startPath, filter);
    }

    QString saveFileName(const QString &caption, const QString &startPath, const QString &filter,
                         bool confirmOverwrite) override
    {
        const QFileDialog::Options options =
            confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite;
        return QFileDialog::getSaveFileName(dialogParent(), caption, startPath, filter, nullptr, options);
    }

    QString folderName(const QString &caption, const QString &startPath) override
    {
        return QFileDialog::getExistingDirectory(dialogParent(), caption, startPath);
    }

    std::optional<QColor> chooseColor(const QColor &initial) override
    {
        QColor c = QColorDialog::getColor(initial, dialogParent());
        if (!c.isValid())
            return std::nullopt;
        return c;
    }

    std::optional<FontChoice> chooseFont(const FontChoice &initial) override
    {
        // A stored family that is not installed (a file from another computer)
        // keeps its name unless the user picks another; the dialog shows the
        // family that stands in for it when text is drawn.
        const QString shown = fontStandIn(initial.name);
        QFont f(shown);
        f.setPointSizeF(initial.size > 0 ? initial.size : 10);
        f.setBold(initial.bold);
        f.setItalic(initial.italic);
        // The dialog finds a style by its name ("Normal", "Bold Italic"); families
        // name theirs differently ("Book", "Oblique"), and an unfound one falls
        // to the first of the list, so confirming would change the style.
        if (const QString style = fontStyleName(shown, initial.bold, initial.italic); !style.isEmpty())
            f.setStyleName(style);
        f.setUnderline(initial.underline);
        f.setStrikeOut(initial.strikeOut);
        bool ok = false;
        QFont chosen = QFontDialog::getFont(&ok, f, dialogParent());
        if (!ok)
            return std::nullopt;
        const QString family =
            chosen.family().compare(shown, Qt::CaseInsensitive) == 0 ? initial.name : chosen.family();
        return FontChoice{family,          chosen.pointSizeF(), chosen.bold(),
                          chosen.italic(), chosen.underline(),  chosen.strikeOut()};
    }

    std::optional<QString> choosePrinter(const QString &current) override
    {
        // The print-target service owns the real printer dialog; without it the
        // current choice stands.
        return current;
    }

    bool ctrlHeld() override { return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier; }
    bool shiftHeld() override { return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier; }

    bool startProgram(const QString &program, const QStringList &arguments) override
    {
        return QProcess::startDetached(program, arguments);
    }

    bool shellOpen(const QString &pathOrUrl) override
    {
        const QUrl url = QFileInfo::exists(pathOrUrl) ? QUrl::fromLocalFile(pathOrUrl) : QUrl(pathOrUrl);
        return QDesktopServices::openUrl(url);
    }

    QDateTime now() override { return QDateTime::currentDateTime(); }
    QLocale systemLocale() override { return QLocale::system(); }
    void sleep(int milliseconds) override { QThread::msleep(milliseconds > 0 ? milliseconds : 0); }

    void setBusy(bool busy) override
    {
        if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
            return;
        if (busy)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else if (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    [[noreturn]] void endProgram(int exitCode) override { throw ProgramEnded{exitCode}; }

    InstanceFound acquireSingleInstance(const QString &appTitle, const QString &databasePath,
                                        const std::optional<QString> &endedOn) override
    {
        return m_instance.acquire(appTitle, databasePath, endedOn);
    }

private:
    InstanceLock m_instance;
    std::unique_ptr<ModalDialogKeeper> m_keeper;
};

} // namespace

std::unique_ptr<Services> makeQtServices()
{
    return std::make_unique<QtServices>();
}

} // namespace ui
