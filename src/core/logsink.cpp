/*
 * Carries messages from routines to whichever sink the caller chose. A Report holds the wording
 * for a window and for a log at once, and logLine() condenses it to one marked line. The plain
 * sinks write that line, RecordLog renames the report and forwards it, and HeldReports stores it
 * until replay(). In the logs and in HeldReports an error that is not about the record's own
 * values is thrown on instead of being noted.
 */
#include "core/logsink.h"

#include "platform/base/errors.h"

#include <QtGlobal>

namespace {

// A message that carries its own mark keeps its text once.
QString withoutMark(const QString &text)
{
    for (const char *mark : {"-E- ", "-I- "}) {
        // Both marks are four characters long, which is what the cut relies on; only one mark is
        // removed.
        if (text.startsWith(QLatin1String(mark)))
            return text.mid(4);
    }
    return text;
}

class WarningOutput final : public LogSink {
public:
    void addLine(const QString &line) override { qWarning("%s", qPrintable(line)); }
    // Overrides the base so that a file error becomes a line here too and is not thrown.
    void report(const Report &report) override { addLine(report.logLine()); }
};

// An error of the file rather than the record ends the run: every later
// record would meet it again.
void passFileFaultOn(const Report &report)
{
    if (report.error && !refusesTheRecord(*report.error))
        throw *report.error;
}

LogSink *&installed()
{
    // Created on the first call, so it does not depend on the order in which files initialise
    // their statics.
    static LogSink *sink = nullptr;
    return sink;
}

} // namespace

Report Report::refusal(const QString &message, int style)
{
    Report r;
    r.message = message;
    r.style = style;
    return r;
}

Report Report::information(const QString &message, int style)
{
    Report r = refusal(message, style);
    r.done = true;
    return r;
}

Report Report::failure(const AppError &error, const QString &procedure, const QString &message)
{
    Report r;
    r.message = message;
    r.error = error;
    r.procedure = procedure;
    return r;
}

Report &Report::about(const QString &record)
{
    this->record = record;
    return *this;
}

Report &Report::because(const QString &reason)
{
    this->reason = reason;
    return *this;
}

QString Report::logLine() const
{
    // The reason wins, then the error, then the message. With record "Albers" and message "-E-
    // Name fehlt" the line is "-E- Albers: Name fehlt", the inner mark dropped so it does not
    // appear twice.
    QString what = reason;
    if (what.isEmpty() && error)
        what = message.isEmpty() ? error->description : message + QLatin1Char(' ') + error->description;
    if (what.isEmpty())
        what = withoutMark(message);
    // An error outweighs done, so a report carrying one is never marked as information.
    const QString mark = done && !error ? QStringLiteral("-I- ") : QStringLiteral("-E- ");
    return mark + (record.isEmpty() ? what : record + QStringLiteral(": ") + what);
}

bool refusesTheRecord(const AppError &error)
{
    // An error number not listed here ends a bulk run, so a new per-record error has to be added
    // to keep the run going.
    switch (error.number) {
    case err::Overflow:
    case err::TypeMismatch:
    case err::DuplicateKey:
    case err::FieldTooSmall:
    case err::RelatedRecordsExist:
    case err::RelatedRecordRequired:
    case err::FieldRequired:
    case err::ZeroLengthNotAllowed:
    case err::NumericFieldOverflow:
    case err::ConversionError:
        return true;
    default:
        return false;
    }
}

void LogSink::report(const Report &report)
{
    passFileFaultOn(report);
    addLine(report.logLine());
}

void RecordLog::report(const Report &report)
{
    // The report is const, so a copy takes the run's record name. The inner log still decides
    // whether to write or throw.
    Report named = report;
    named.record = m_record;
    m_log.report(named);
}

void HeldReports::report(const Report &report)
{
    passFileFaultOn(report);
    m_held.emplace_back(report);
}

void HeldReports::replay(LogSink &to)
{
    // The list is moved out first, because a sink may run the event loop and new reports may
    // arrive meanwhile; those are kept for the next replay. If the sink throws, the remaining
    // entries are gone with the local list.
    std::vector<std::variant<QString, Report>> held = std::move(m_held);
    m_held.clear();
    for (const auto &entry : held) {
        if (const QString *line = std::get_if<QString>(&entry))
            to.addLine(*line);
        else
            to.report(std::get<Report>(entry));
    }
}

QString linesForBox(const QStringList &lines)
{
    constexpr qsizetype kShown = 10;
    QStringList shown;
    for (const QString &line : lines.mid(0, kShown))
        shown << withoutMark(line);
    // Twelve lines give the first ten and "… und 2 weitere."
    if (lines.size() > kShown)
        shown << QStringLiteral("… und %1 weitere.").arg(lines.size() - kShown);
    return shown.join(QLatin1Char('\r'));
}

LogSink &userMessages()
{
    static WarningOutput fallback;
    // Looked up at each call, so a reference obtained earlier still points to the sink of that
    // time. An installed sink must live until it is replaced or uninstalled.
    LogSink *sink = installed();
    return sink ? *sink : fallback;
}

void installUserMessages(LogSink *sink)
{
    installed() = sink;
}
