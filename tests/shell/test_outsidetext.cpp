// One file saved as UTF-8 with a byte-order mark, as an editor saves it, read
// by every reader of outside text the program has beside the imports.
#include "core/helptexts.h"
#include "core/programfolder.h"
#include "eventdata/vordefdateien.h"
#include "online/masterupload.h"
#include "platform/base/codec1252.h"
#include "platform/widgets/DataGrid.h"
#include "shell/update.h"
#include "support/FakePortal.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/testhelpers.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

const QByteArray kMark = "\xEF\xBB\xBF";

// The file as an editor saves it in UTF-8: the mark first.
QByteArray savedAsUtf8(const QString &text)
{
    return kMark + text.toUtf8();
}

// What a browser shows of an HTML page: a page opening with the mark is UTF-8,
// else the code its meta tag declares ("charset=…"), else Windows-1252.
QString asTheBrowserReadsIt(const QByteArray &page)
{
    if (page.startsWith(kMark))
        return QString::fromUtf8(page.mid(kMark.size()));
    static const QRegularExpression declared(QStringLiteral("charset=[\"']?([A-Za-z0-9_-]+)"));
    const QString code = declared.match(QString::fromLatin1(page)).captured(1).toLower();
    return code == QLatin1String("utf-8") ? QString::fromUtf8(page) : files::fromWindows1252(page);
}

class OutsideTextFile : public ::testing::Test {
protected:
    void SetUp() override { setProgramFolder(folder.path()); }
    void TearDown() override
    {
        setProgramFolder(QString());
        loadHelpFile(QString()); // leaves the table empty for the next test
    }

    TempFolder folder;
    ScriptedUiGuard ui;
    FakePortal portal;
};

} // namespace

// Each reader takes the file's umlauts as written and keeps nothing of the
// mark: not in the first field, not in front of a marker or a column, not
// before a line of a second file pasted behind the first, not in a page.
TEST_F(OutsideTextFile, SavedAsUtf8WithAMarkEveryReaderReadsItAsWritten)
{
    const QChar pastedMark(0xFEFF);
    const struct {
        const char *name;
        QString text;
        std::function<QString(const QString &path)> read; // what the reader made of the file at path
        QString readAs;
    } readers[] = {
        {"events upload",
         QStringLiteral("1|Stadtlauf Süd|X|d|e|f|g|Jörg Müller|i|j|k|l|m|n\r\n") + pastedMark +
             QStringLiteral("2|Straßenlauf|X|d|e|f|g|Ute Öztürk|i|j|k|l|m|n\r\n"),
         [&](const QString &path) {
             EventFileUpload upload;
             if (!upload.open(path))
                 return QStringLiteral("not opened");
             LineLog log;
             while (upload.sendNext(log, portalRequest) == EventFileUpload::Step::Sent) {
             }
             QStringList sent = log.lines.filter(QStringLiteral("-E-"));
             for (const QStringList &fields : portal.records(kEventsEndpoint))
                 sent << QStringList{fields.at(0), fields.at(1), fields.at(11), fields.at(12)}.join(u'/');
             return sent.join(u'\n');
         },
         QStringLiteral("1/Stadtlauf Süd/Jörg/Müller\n2/Straßenlauf/Ute/Öztürk")},
        {"predefinition file",
         QStringLiteral("; Disziplinen für Süd\r\nHM      Halbmarathon Süd\r\nJÖ      Jörg-Müller-Lauf\r\n"),
         [](const QString &path) {
             if (!QFile::rename(path, vordefFilePath(VordefKind::Diszipline)))
                 return QStringLiteral("not moved");
             QStringList rows;
             for (const QStringList &row : readVordefFile(VordefKind::Diszipline).value_or(std::vector<QStringList>{}))
                 rows << row.join(u'=');
             return rows.join(u'\n');
         },
         QStringLiteral("HM=Halbmarathon Süd\nJÖ=Jörg-Müller-Lauf")},
        {"help texts", QStringLiteral("#1\r\nStadtlauf Süd\r\n#2\r\nJörg Müller\r\n"),
         [](const QString &path) {
             loadHelpFile(path);
             QStringList topics;
             for (const HelpTopic &topic : helpTopics())
                 topics << QStringLiteral("%1=%2").arg(topic.number).arg(topic.text);
             return topics.join(u'|');
         },
         QStringLiteral("1=Stadtlauf Süd\r\n|2=Jörg Müller\r\n")},
        {"update list", QStringLiteral("0#5.1 Süd\n1#9.0 für ein anderes Programm\n"),
         [&](const QString &path) {
             portal.server().serve(QStringLiteral("/files/versions.txt"), readAll(path));
             storeSetting(QStringLiteral("Update"), QStringLiteral("Basisadresse"),
                          portal.server().url(QStringLiteral("files/")));
             ui->answerMessage(ui::No);
             PRJ_CheckUpdate();
             QStringList shown;
             for (const QString &message : ui->messages())
                 shown << message;
             return shown.join(u'|');
         },
         QStringLiteral("Auf unserer Homepage steht die Version 5.1 Süd für Sie bereit!\r"
                        "Soll diese Programm Version installiert werden?")},
        {"grid export template",
         QStringLiteral("<html><head><meta charset=\"utf-8\"><title>{TITLE}</title></head>\n<body><p>Stadtlauf "
                        "Süd</p>\n{TABLE}\n</body></html>\n"),
         [&](const QString &path) {
             widgets::DataGrid grid;
             grid.addColumn(QStringLiteral("Name"));
             grid.addRow(QStringList{QStringLiteral("Jörg Müller")});
             const QString page = folder.file(QStringLiteral("liste.html"));
             grid.exportRows(widgets::ExportHtml, widgets::AllRows, page, path);
             static const QRegularExpression shown(QStringLiteral("<p>(.*)</p>.*<td>(.*)</td>"),
                                                   QRegularExpression::DotMatchesEverythingOption);
             const QRegularExpressionMatch m = shown.match(asTheBrowserReadsIt(readAll(page)));
             return m.captured(1) + u'/' + m.captured(2);
         },
         QStringLiteral("Stadtlauf Süd/Jörg Müller")},
    };
    for (const auto &reader : readers) {
        SCOPED_TRACE(reader.name);
        const QString path = folder.file(QStringLiteral("utf8.txt"));
        writePlain(path, savedAsUtf8(reader.text));
        EXPECT_EQ(reader.read(path), reader.readAs);
    }
}
