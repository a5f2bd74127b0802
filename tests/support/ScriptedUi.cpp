/*
 * Answers the program's dialogs from a queue that the test fills beforehand, and records what was
 * shown. Dialog calls share one path: check for an open transaction, record the dialog, run a hook
 * where there is one, then let take remove the front answer and compare its kind. The queue is one
 * sequence across the dialog kinds, so it has to match the order in which the program asks.
 * Mismatches are non-fatal test failures, and the caller still gets a reply. Progress and info
 * calls need no answers; they are noted and passed on to installed windows.
 */
#include "ScriptedUi.h"

#include "db/workingdatabase.h"

#include <gtest/gtest.h>

// Returns the object itself, so calls can be chained in dialog order.
ScriptedUi &ScriptedUi::answerMessage(ui::Answer answer, const QString &textContains)
{
    Answer a;
    a.kind = QStringLiteral("message");
    a.message = answer;
    a.textContains = textContains;
    m_queue.push_back(a);
    return *this;
}

// An empty optional is a queue entry of its own and means a cancelled box, which inputBox hands on
// unchanged.
ScriptedUi &ScriptedUi::answerInput(std::optional<QString> text)
{
    Answer a;
    a.kind = QStringLiteral("input");
    a.text = std::move(text);
    m_queue.push_back(a);
    return *this;
}

ScriptedUi &ScriptedUi::answerPassword(std::optional<QString> text)
{
    Answer a;
    a.kind = QStringLiteral("password");
    a.text = std::move(text);
    m_queue.push_back(a);
    return *this;
}

// The kind "file" covers open, save and folder dialogs, so the queue does not check which of the
// three came up.
ScriptedUi &ScriptedUi::answerFile(const QString &path)
{
    Answer a;
    a.kind = QStringLiteral("file");
    a.text = path;
    m_queue.push_back(a);
    return *this;
}

ScriptedUi &ScriptedUi::answerColor(std::optional<QColor> color)
{
    Answer a;
    a.kind = QStringLiteral("color");
    a.color = color;
    m_queue.push_back(a);
    return *this;
}

ScriptedUi &ScriptedUi::answerFont(std::optional<ui::FontChoice> font)
{
    Answer a;
    a.kind = QStringLiteral("font");
    a.font = std::move(font);
    m_queue.push_back(a);
    return *this;
}

ScriptedUi &ScriptedUi::answerPrinter(std::optional<QString> printer)
{
    Answer a;
    a.kind = QStringLiteral("printer");
    a.text = std::move(printer);
    m_queue.push_back(a);
    return *this;
}

// The procedure goes into textContains, and showError gives take the report's procedure name, so
// it is compared with that name and not with the message.
ScriptedUi &ScriptedUi::answerError(const QString &answer, const QString &procedure)
{
    Answer a;
    a.kind = QStringLiteral("error");
    a.text = answer;
    a.textContains = procedure;
    m_queue.push_back(a);
    return *this;
}

// The report is recorded and the hook runs before the answer is taken, so both have happened when
// the program ends. An answer other than "w" makes endProgram throw, so the return is reached only
// with "w". Without a usable answer take has already failed the test, and "w" lets the run go on.
// answerUnqueuedMessages has no effect here.
QString ScriptedUi::showError(const ui::ErrorReport &report)
{
    expectFileFree(QStringLiteral("error"), report.procedure + QStringLiteral(": ") + report.description);
    m_errors.push_back(report);
    m_shown.push_back({QStringLiteral("error"), report.procedure + QStringLiteral(": ") + report.message, 0,
                       QString::number(report.number)});
    if (whileErrorShows)
        whileErrorShows(report.procedure);
    auto a = take(QStringLiteral("error"), report.procedure);
    const QString answer = a && a->text ? *a->text : QStringLiteral("w");
    if (answer != QStringLiteral("w"))
        endProgram(1);
    return answer;
}

std::vector<QString> ScriptedUi::messages() const
{
    std::vector<QString> out;
    for (const auto &s : m_shown)
        if (s.kind == QStringLiteral("message"))
            out.push_back(s.text);
    return out;
}

// An answer of the wrong kind is used up too, so one unexpected dialog can shift those after it:
// with input and message queued, an early message box uses up the input answer, and the input box
// then meets the message answer. After a text mismatch the failure is noted but the answer is
// still returned.
std::optional<ScriptedUi::Answer> ScriptedUi::take(const QString &kind, const QString &shownText)
{
    if (m_queue.empty()) {
        ADD_FAILURE() << "unexpected " << kind.toStdString() << " dialog: " << shownText.toStdString();
        return std::nullopt;
    }
    Answer a = m_queue.front();
    m_queue.pop_front();
    if (a.kind != kind) {
        ADD_FAILURE() << "expected a " << a.kind.toStdString() << " dialog, got " << kind.toStdString() << ": "
                      << shownText.toStdString();
        return std::nullopt;
    }
    if (!a.textContains.isEmpty() && !shownText.contains(a.textContains))
        ADD_FAILURE() << "dialog text \"" << shownText.toStdString() << "\" lacks \"" << a.textContains.toStdString()
                      << "\"";
    return a;
}

// Only reports: the dialog is still recorded and answered.
void ScriptedUi::expectFileFree(const QString &kind, const QString &shownText)
{
    // A dialog runs the event loop: a timer's pass would write into the open
    // transaction, and the user may wait at it while the file stays locked.
    if (!workingDatabaseFree())
        ADD_FAILURE() << kind.toStdString()
                      << " dialog shown inside a transaction of the working database: " << shownText.toStdString();
}

ui::Answer ScriptedUi::messageBox(const QString &text, int style, const QString &title)
{
    expectFileFree(QStringLiteral("message"), text);
    m_shown.push_back({QStringLiteral("message"), text, style, title});
    if (whileMessageShows)
        whileMessageShows(text);
    // While an answer of any kind is queued, even one for an input box, the message goes to take
    // and has to match. answerUnqueuedQuestionsYes works only together with
    // answerUnqueuedMessages; without it even a Yes/No box gets Cancel.
    if (answerUnqueuedMessages && m_queue.empty()) {
        const int buttons = ui::buttonsOf(style);
        if (answerUnqueuedQuestionsYes && (buttons == ui::YesNo || buttons == ui::YesNoCancel))
            return ui::Yes;
        return buttons == ui::OkOnly ? ui::Ok : ui::Cancel;
    }
    auto a = take(QStringLiteral("message"), text);
    if (!a)
        return ui::buttonsOf(style) == ui::OkOnly ? ui::Ok : ui::Cancel;
    return a->message;
}

std::optional<QString> ScriptedUi::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    expectFileFree(QStringLiteral("input"), prompt);
    m_shown.push_back({QStringLiteral("input"), prompt, 0, title, defaultText});
    // Does not depend on answerUnqueuedMessages. An empty text counts as set; only nullopt
    // switches this off.
    if (unqueuedInput && m_queue.empty())
        return unqueuedInput;
    auto a = take(QStringLiteral("input"), prompt);
    // A cancelled box and a missing answer both give nullopt; only the test failure tells them
    // apart.
    return a ? a->text : std::nullopt;
}

std::optional<QString> ScriptedUi::passwordBox(const QString &prompt, const QString &title)
{
    expectFileFree(QStringLiteral("password"), prompt);
    m_shown.push_back({QStringLiteral("password"), prompt, 0, title});
    auto a = take(QStringLiteral("password"), prompt);
    return a ? a->text : std::nullopt;
}

// The start path is recorded as the text and the caption as the title. Cancelling and a missing
// answer both return an empty string.
QString ScriptedUi::openFileName(const QString &caption, const QString &startPath, const QString &)
{
    expectFileFree(QStringLiteral("open"), caption);
    m_shown.push_back({QStringLiteral("open"), startPath, 0, caption});
    auto a = take(QStringLiteral("file"), caption);
    return a && a->text ? *a->text : QString();
}

QString ScriptedUi::saveFileName(const QString &caption, const QString &startPath, const QString &,
                                 bool confirmOverwrite)
{
    expectFileFree(QStringLiteral("save"), caption);
    m_shown.push_back({QStringLiteral("save"), startPath, confirmOverwrite ? 1 : 0, caption});
    auto a = take(QStringLiteral("file"), caption);
    return a && a->text ? *a->text : QString();
}

QString ScriptedUi::folderName(const QString &caption, const QString &startPath)
{
    expectFileFree(QStringLiteral("folder"), caption);
    m_shown.push_back({QStringLiteral("folder"), startPath, 0, caption});
    auto a = take(QStringLiteral("file"), caption);
    return a && a->text ? *a->text : QString();
}

std::optional<QColor> ScriptedUi::chooseColor(const QColor &initial)
{
    expectFileFree(QStringLiteral("color"), initial.name());
    // QColor::name() gives "#rrggbb", so an alpha value does not show in the record.
    m_shown.push_back({QStringLiteral("color"), initial.name(), 0, QString()});
    auto a = take(QStringLiteral("color"), initial.name());
    return a ? a->color : std::nullopt;
}

std::optional<ui::FontChoice> ScriptedUi::chooseFont(const ui::FontChoice &initial)
{
    expectFileFree(QStringLiteral("font"), initial.name);
    m_shown.push_back({QStringLiteral("font"), initial.name, 0, QString()});
    auto a = take(QStringLiteral("font"), initial.name);
    return a ? a->font : std::nullopt;
}

std::optional<QString> ScriptedUi::choosePrinter(const QString &current)
{
    expectFileFree(QStringLiteral("printer"), current);
    m_shown.push_back({QStringLiteral("printer"), current, 0, QString()});
    auto a = take(QStringLiteral("printer"), current);
    return a ? a->text : std::nullopt;
}

// Nothing is started: the call is noted and reported as successful, so a caller's failure branch
// is not reached this way.
bool ScriptedUi::startProgram(const QString &program, const QStringList &arguments)
{
    startedPrograms.emplace_back(program, arguments);
    return true;
}

bool ScriptedUi::shellOpen(const QString &pathOrUrl)
{
    openedByShell.push_back(pathOrUrl);
    return true;
}

ScriptedUiGuard::ScriptedUiGuard()
{
    auto impl = std::make_unique<ScriptedUi>();
    // The pointer has to be taken before the move, which leaves impl empty. From then on the guard
    // does not own the object.
    m_ui = impl.get();
    m_previous = ui::install(std::move(impl));
}

// The queue is checked first, because m_ui must not be used once the previous services are back.
// Nested guards have to end in reverse order, as each puts back what it found.
ScriptedUiGuard::~ScriptedUiGuard()
{
    if (!m_ui->allAnswersUsed())
        ADD_FAILURE() << "queued dialog answers were never asked for";
    ui::install(std::move(m_previous));
}

// The step count is reset here and not in progressClose, so it can still be read after a run. The
// hook comes last, when progressOpen is set and an installed window has been told.
void ScriptedUi::progressInit(int steps)
{
    progressStarts.push_back(steps);
    progressSteps = 0;
    progressOpen = true;
    if (ui::Windows *w = ui::installedWindows())
        w->progressInit(steps);
    if (whileProgressStarts)
        whileProgressStarts(steps);
}

void ScriptedUi::progressStep()
{
    ++progressSteps;
    // Without installed windows the pointer is null and only the record is kept.
    if (ui::Windows *w = ui::installedWindows())
        w->progressStep();
}

void ScriptedUi::progressClose()
{
    progressOpen = false;
    if (ui::Windows *w = ui::installedWindows())
        w->progressClose();
}

void ScriptedUi::showInfo(const QString &text)
{
    infoTexts.push_back(text);
    infoOpen = true;
    if (ui::Windows *w = ui::installedWindows())
        w->showInfo(text);
}

// infoTexts stays as it is, so the texts can be checked after the window has closed.
void ScriptedUi::hideInfo()
{
    infoOpen = false;
    if (ui::Windows *w = ui::installedWindows())
        w->hideInfo();
}
