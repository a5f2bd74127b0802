#include "core/helptexts.h"

#include "core/nz.h"
#include "core/programfolder.h"
#include "core/textlines.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/outsidetext.h"
#include "platform/base/ui.h"

#include <QFile>
#include <QRegularExpression>

namespace {

std::vector<HelpTopic> &table()
{
    static std::vector<HelpTopic> topics;
    return topics;
}

// The leading whole number of a marker line ("#12", "# 12 Veranstaltungen").
bool markerNumber(QStringView rest, int &number)
{
    static const QRegularExpression leading(QStringLiteral("^\\s*([+-]?\\d+)"));
    const auto m = leading.match(rest);
    if (!m.hasMatch())
        return false;
    bool ok = false;
    number = m.captured(1).toInt(&ok);
    return ok;
}

} // namespace

void HLP_LoadHilfe(LogSink &report)
{
    const QString path = programFile(QStringLiteral("Hilfe.txt"));
    if (!QFile::exists(path)) {
        table().clear();
        report.report(Report::refusal(QStringLiteral("Hilfe.txt nicht gefunden!"), ui::Information));
        return;
    }
    loadHelpFile(path);
}

// File format (read as every outside text is, decodeOutsideText): a line
// starting with ";" is a comment; a line "#n" starts topic n;
// every other line (empty ones too) is a text line of the current topic, trimmed
// of blanks. Lines before the first marker belong to the first topic; a marker
// repeating the current number continues it; "#0" closes the current topic and
// its following lines join the next one; a number that comes back later is
// stored as a second record (the first one wins on look-up).
void loadHelpFile(const QString &path)
{
    auto &topics = table();
    topics.clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty())
        return;
    ui::BusyCursor busy;
    const QString text = decodeOutsideText(bytes);
    TextLines<QStringView> lines{QStringView(text)};

    int current = 0;
    QString gathered;
    for (QStringView line; lines.next(line);) {
        if (line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('#'))) {
            int n = 0;
            if (!markerNumber(line.mid(1), n))
                continue; // a marker without a number is skipped like an unreadable line
            if (current == 0 || n == current) {
                current = n;
            } else {
                topics.push_back({current, gathered});
                current = n;
                gathered.clear();
            }
            continue;
        }
        // Only blanks count: a tab at the start of a line is part of its text.
        gathered += trimBlanks(line.toString()) + QStringLiteral("\r\n");
    }
    if (current != 0)
        topics.push_back({current, gathered});
}

QString HLP_GetHilfeText(int topic)
{
    const auto &topics = table();
    if (topics.empty())
        throw AppError(err::SubscriptOutOfRange, QStringLiteral("HLP_GetHilfeText"),
                       QStringLiteral("Index außerhalb des gültigen Bereichs"));
    for (const HelpTopic &t : topics)
        if (t.number == topic)
            return t.text;
    return QStringLiteral("Keine Hilfe vorhanden!");
}

QString HLP_GetHilfeText(const QString &topic)
{
    bool ok = false;
    const int number = topic.trimmed().toInt(&ok);
    if (!ok)
        throw AppError(err::TypeMismatch, QStringLiteral("HLP_GetHilfeText"), QStringLiteral("Typen unverträglich"));
    return HLP_GetHilfeText(number);
}

const std::vector<HelpTopic> &helpTopics()
{
    return table();
}
