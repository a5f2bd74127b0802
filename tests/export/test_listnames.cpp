#include "csvtesting.h"
#include "export/csvfinishlists.h"
#include "export/csvstartlists.h"
#include "lists/listfilter.h"
#include "printcenter/listfiles.h"
#include "printcenter/presslist.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"

#include <functional>

namespace {

// Every writer of a list file the print window offers as CSV or press list,
// each writing race 1 of the race day to a path.
struct ListWriter {
    const char *name;
    std::function<bool(const QString &path)> write;
};

ListFileRequest request(const QString &path, const QString &sex = QString())
{
    ListFileRequest r;
    r.path = path;
    r.race = 1;
    r.sex = sex;
    return r;
}

const ListWriter kWriters[] = {
    {"CSV_GenStartlisteAK", [](const QString &path) { return CSV_GenStartlisteAK(request(path)); }},
    {"CSV_GenStartlisteVE", [](const QString &path) { return CSV_GenStartlisteVE(request(path)); }},
    {"CSV_GenStartlisteSTN", [](const QString &path) { return CSV_GenStartlisteSTN(request(path)); }},
    {"CSV_GenStartlisteTN", [](const QString &path) { return CSV_GenStartlisteTN(request(path)); }},
    {"CSV_Gesamteinlauf", [](const QString &path) { return CSV_Gesamteinlauf(request(path)); }},
    {"CSV_GenEinlaufliste",
     [](const QString &path) { return CSV_GenEinlaufliste(request(path, QStringLiteral("-"))); }},
    {"PL_SavePresseliste",
     [](const QString &path) { return PL_SavePresseliste(1, QStringLiteral("-"), ListFilter(), path, 10); }},
    {"PL_SavePresseGesamteinlauf",
     [](const QString &path) { return PL_SavePresseGesamteinlauf(1, ListFilter(), path, 10); }},
};

// The finishers of race 1 of the race day under names of four languages
// Windows-1252 lacks letters of, and one German name that it holds.
struct Renamed {
    int tn;
    const char *surname;
    const char *firstName;
};
const Renamed kNames[] = {
    {1, "Jurković", "Ivan"},        // Croatian
    {2, "Dąbrowska", "Małgorzata"}, // Polish
    {3, "Yılmaz", "Ayşe"},          // Turkish
    {6, "Žukauskas", "Rūta"},       // Lithuanian
    {4, "Müller", "Jürgen"},        // without a finish time: in the start lists only
};

class ListFileNames : public ::testing::Test {
protected:
    QString path() const { return folder.file(QStringLiteral("liste.txt")); }

    TempFolder folder; // first: it sets the settings store the race day writes to
    ScriptedUiGuard ui;
    RaceDayFixture file;
};

} // namespace

// Every list file holds each name as stored: a file of names Windows-1252
// lacks letters of is written whole in UTF-8 behind a byte-order mark, which
// is said once; not one letter becomes "?". A file of Windows-1252 names stays
// in it (byte for byte: the byte-for-byte tests of each writer) and nothing
// is said.
TEST_F(ListFileNames, EveryListFileHoldsEachNameAsStored)
{
    for (const ListWriter &writer : kWriters) {
        SCOPED_TRACE(writer.name);
        QFile::remove(path());
        ASSERT_TRUE(writer.write(path()));
        const QByteArray bytes = readAll(path());
        EXPECT_FALSE(bytes.startsWith(files::kUtf8Mark));
        EXPECT_TRUE(fileText(bytes).contains(QStringLiteral("Albers")));
        EXPECT_FALSE(bytes.contains('?'));
    }
    EXPECT_TRUE(ui->shown().empty());

    for (const Renamed &r : kNames)
        file->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Vorname = ?, TN_Zuname = ? WHERE TN_REF = ?"),
                      {QString::fromUtf8(r.surname), QString::fromUtf8(r.firstName), r.tn});
    file->execute(QStringLiteral("UPDATE Verein SET VE_Name = 'NK Đakovo' WHERE VE_REF = 3"));
    for (const ListWriter &writer : kWriters) {
        SCOPED_TRACE(writer.name);
        QFile::remove(path());
        const std::size_t said = ui->shown().size();
        ui->answerMessage(ui::Ok, QStringLiteral("wurde in UTF-8 (mit Byte-Order-Mark) geschrieben"));
        ASSERT_TRUE(writer.write(path()));
        const QByteArray bytes = readAll(path());
        ASSERT_TRUE(bytes.startsWith(files::kUtf8Mark));
        const QString text = fileText(bytes);
        EXPECT_FALSE(text.contains(u'?')) << text.toStdString();
        // Müller has no time: the finish and press lists leave him out.
        const bool finishList = !QByteArray(writer.name).startsWith("CSV_GenStart");
        for (const Renamed &r : kNames) {
            if (finishList && r.tn == 4)
                continue;
            EXPECT_TRUE(text.contains(QString::fromUtf8(r.surname))) << r.surname;
            EXPECT_TRUE(text.contains(QString::fromUtf8(r.firstName))) << r.firstName;
        }
        EXPECT_TRUE(text.contains(QStringLiteral("NK Đakovo")));
        ASSERT_EQ(ui->shown().size(), said + 1);
        EXPECT_EQ(ui->shown().back().text, files::utf8FileNote(path()));
        EXPECT_EQ(ui->shown().back().style, ui::Information);
    }
    EXPECT_TRUE(ui->allAnswersUsed());
}
