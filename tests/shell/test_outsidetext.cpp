// One file in every form a text from outside comes in, read by every reader of
// outside text the program has beside the imports and the portal exchange.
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
#include "support/outsideforms.h"
#include "support/testhelpers.h"

#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

namespace {

// What a browser shows of an HTML page: a page opening with the mark is UTF-8,
// else the code its meta tag declares ("charset=…"), else Windows-1252.
QString asTheBrowserReadsIt(const QByteArray &page)
{
    if (page.startsWith(kUtf8Mark))
        return QString::fromUtf8(page.mid(kUtf8Mark.size()));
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

// Each reader takes the file as written in every form it comes in: UTF-8 with
// or without a mark, Windows-1252 with its trap pairs, pasted together, with a
// split mark. One line of each file holds nothing but ASCII and trap pairs,
// UTF-8 byte for byte in Windows-1252; nothing of a mark stays: not in the first field, not in front
// of a marker or a column, not before a line of a second file pasted behind
// the first, not in a page.
TEST_F(OutsideTextFile, EveryReaderReadsEveryFormAsWritten)
{
    const struct {
        const char *name;
        QStringList lines;
        QString lineEnd;
        std::function<QString(const QString &path)> read; // what the reader made of the file at path
        QString readAs;
    } readers[] = {
        {"events upload",
         {QStringLiteral("1|Stadtlauf Süd ") + kSharpSQuote + QStringLiteral("|X|d|e|f|g|Jörg ") + kUmlautOMicro +
              QStringLiteral("|i|j|k|l|m|n"),
          QStringLiteral("2|") + kSharpSLowQuote + QStringLiteral("|X|d|e|f|g|Ute ") + kUmlautUDegree +
              QStringLiteral("|i|j|k|l|m|n")},
         QStringLiteral("\r\n"),
         [&](const QString &path) {
             const qsizetype before = portal.records(kEventsEndpoint).size();
             EventFileUpload upload;
             if (!upload.open(path))
                 return QStringLiteral("not opened");
             LineLog log;
             while (upload.sendNext(log, portalRequest) == EventFileUpload::Step::Sent) {
             }
             QStringList sent = log.lines.filter(QStringLiteral("-E-"));
             for (const QStringList &fields : portal.records(kEventsEndpoint).mid(before))
                 sent << QStringList{fields.at(0), fields.at(1), fields.at(11), fields.at(12)}.join(u'/');
             return sent.join(u'\n');
         },
         QStringLiteral("1/Stadtlauf Süd SV „Blau-Weiß“/Jörg/Öµ-Team\n2/Weiß„Rot/Ute/Ü°Nord")},
        {"predefinition file",
         {QStringLiteral("; Disziplinen für Süd"), QStringLiteral("HM      Halbmarathon ") + kUmlautOMicro,
          QStringLiteral("JÖ      ") + kSharpSDash + QStringLiteral("-Lauf"),
          QStringLiteral("GW      ") + kSharpSQuote},
         QStringLiteral("\r\n"),
         [](const QString &path) {
             QFile::remove(vordefFilePath(VordefKind::Diszipline));
             if (!QFile::rename(path, vordefFilePath(VordefKind::Diszipline)))
                 return QStringLiteral("not moved");
             QStringList rows;
             for (const QStringList &row : readVordefFile(VordefKind::Diszipline).value_or(std::vector<QStringList>{}))
                 rows << row.join(u'=');
             return rows.join(u'\n');
         },
         QStringLiteral("HM=Halbmarathon Öµ-Team\nJÖ=TuS Groß–Gerau-Lauf\nGW=SV „Blau-Weiß“")},
        {"help texts",
         {QStringLiteral("#1"), QStringLiteral("Stadtlauf Süd ") + kSharpSQuote, QStringLiteral("#2"),
          QStringLiteral("Jan ") + kUmlautUDegree + u' ' + kSharpSLowQuote},
         QStringLiteral("\r\n"),
         [](const QString &path) {
             loadHelpFile(path);
             QStringList topics;
             for (const HelpTopic &topic : helpTopics())
                 topics << QStringLiteral("%1=%2").arg(topic.number).arg(topic.text);
             return topics.join(u'|');
         },
         QStringLiteral("1=Stadtlauf Süd SV „Blau-Weiß“\r\n|2=Jan Ü°Nord Weiß„Rot\r\n")},
        {"update list",
         {QStringLiteral("1#9.0 für ein anderes Programm ") + kUmlautUDegree,
          QStringLiteral("0#5.1 ") + kSharpSDash + u' ' + kUmlautOMicro},
         QStringLiteral("\n"),
         [&](const QString &path) {
             portal.server().serve(QStringLiteral("/files/versions.txt"), readAll(path));
             storeSetting(QStringLiteral("Update"), QStringLiteral("Basisadresse"),
                          portal.server().url(QStringLiteral("files/")));
             ui->answerMessage(ui::No);
             const std::size_t before = ui->messages().size();
             PRJ_CheckUpdate();
             QStringList shown;
             for (std::size_t i = before; i < ui->messages().size(); ++i)
                 shown << ui->messages()[i];
             return shown.join(u'|');
         },
         QStringLiteral("Auf unserer Homepage steht die Version 5.1 TuS Groß–Gerau Öµ-Team für Sie bereit!\r"
                        "Soll diese Programm Version installiert werden?")},
        {"grid export template",
         {QStringLiteral("<html><head><meta charset=\"utf-8\"><title>{TITLE}</title></head>"),
          QStringLiteral("<body><p>Stadtlauf Süd ") + kSharpSQuote + u' ' + kSharpSNoBreak + QStringLiteral("</p>"),
          QStringLiteral("{TABLE}"), QStringLiteral("</body></html>")},
         QStringLiteral("\n"),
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
         QStringLiteral("Stadtlauf Süd SV „Blau-Weiß“ Groß\u00A0/Jörg Müller")},
    };
    for (const auto &reader : readers) {
        for (const OutsideForm &form : outsideForms(reader.lines, reader.lineEnd)) {
            SCOPED_TRACE(std::string(reader.name) + ", " + form.name);
            const QString path = folder.file(QStringLiteral("outside.txt"));
            writePlain(path, form.bytes);
            EXPECT_EQ(reader.read(path), reader.readAs);
        }
    }
}
