#include "core/lastuser.h"
#include "csvtesting.h"
#include "export/csvfinishlists.h"
#include "export/htmlfinishlists.h"
#include "htmltesting.h"
#include "platform/base/settings.h"
#include "printcenter/listfiles.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"

#include <algorithm>
#include <vector>

// The finish list files by age class of a race of many finishers, each file
// compared byte for byte with one built here from the runners as they were
// entered: the order, the tables or groups, the places and every cell.

namespace {

constexpr qint32 kRace = RaceDayFixture::kHalfMarathon;

// Classes 10 and 11 share their description: one table or group, the places
// restarting at class 11. Class 12 follows.
struct ClassOfList {
    int key;
    const char *description;
};
constexpr ClassOfList kClasses[] = {{10, "M40"}, {11, "M40"}, {12, "W40"}};

struct Finisher {
    int classKey;
    qint64 ms;
    QString name, club;
    int place = 0;
};

// n runners of the race, shared out over the classes in turn, their times a
// permutation of 30:00.0 + k * 0.6 s: different milliseconds, but many equal
// at whole seconds, and never half a second (no rounding of halves). One
// runner more has no time. Returns the timed ones in the order the lists
// write them, with their places counted here.
std::vector<Finisher> enterRunners(RaceDayFixture &day, int n)
{
    day.addHalfMarathon({{10, 1, QStringLiteral("M40"), QStringLiteral("m")},
                         {11, 2, QStringLiteral("M41"), QStringLiteral("m")},
                         {12, 3, QStringLiteral("W40"), QStringLiteral("w")}});
    day->execute(QStringLiteral("UPDATE Altersklasse SET KL_Beschreibung = 'M40' WHERE KL_REF = 11"));
    std::vector<Finisher> finishers;
    dao::Transaction t(day.db());
    for (int i = 0; i < n; ++i) {
        const int key = 1000 + i;
        const int classKey = kClasses[i % 3].key;
        const qint64 ms = 1'800'000 + qint64(i * 37 % n) * 600;
        const int club = 2 + i % 2;
        const QString surname = QStringLiteral("Läufer %1").arg(i);
        day.addRunner({.key = key, .club = club, .ageClass = classKey, .grossMs = ms, .netMs = ms, .surname = surname});
        finishers.push_back({classKey, ms, surname + QStringLiteral(", Vorname"),
                             club == 2 ? QStringLiteral("LG Nordheide") : QStringLiteral("TV Südstadt")});
    }
    day.addRunner({.key = 1000 + n, .club = 2, .ageClass = 10, .grossMs = 0, .netMs = 0});
    t.commit();

    std::sort(finishers.begin(), finishers.end(), [](const Finisher &a, const Finisher &b) {
        return std::pair(a.classKey, a.ms) < std::pair(b.classKey, b.ms);
    });
    // Places per class on whole seconds: a tie shares, the next takes its position.
    std::size_t classStart = 0;
    for (std::size_t i = 0; i < finishers.size(); ++i) {
        Finisher &f = finishers[i];
        const bool sameClass = i > 0 && finishers[i - 1].classKey == f.classKey;
        if (!sameClass)
            classStart = i;
        const bool tie = sameClass && (finishers[i - 1].ms + 500) / 1000 == (f.ms + 500) / 1000;
        f.place = tie ? finishers[i - 1].place : int(i - classStart) + 1;
    }
    return finishers;
}

QString descriptionOf(int classKey)
{
    for (const ClassOfList &c : kClasses)
        if (c.key == classKey)
            return QString::fromLatin1(c.description);
    return QString();
}

// "hh:mm:ss" of the whole seconds begun, as the list shows "Sek".
QString shownTime(qint64 ms)
{
    const qint64 s = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(s / 3600, 2, 10, QLatin1Char('0'))
        .arg(s / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(s % 60, 2, 10, QLatin1Char('0'));
}

QString padded(const QString &text, int width)
{
    return text + QString(width - text.size(), QLatin1Char(' '));
}

QByteArray expectedPage(const std::vector<Finisher> &finishers)
{
    QStringList lines = plainHeadLines(QStringLiteral("Merix - Einlaufliste")) +
                        frameLines("<A Name=\"Anfang\"></A>", QStringLiteral("Stadtlauf - 21244/Buchholz"),
                                   QStringLiteral("Kopf"), QStringLiteral("Default Verein"));
    const QStringList headings{QStringLiteral("Platz"), padded(QStringLiteral("Name"), 30), QStringLiteral("Jahrgang"),
                               padded(QStringLiteral("Verein"), 35), padded(QStringLiteral("Zeit"), 12)};
    QString table;
    for (const Finisher &f : finishers) {
        if (descriptionOf(f.classKey) != table) {
            if (!table.isEmpty())
                lines += tableEndLines();
            table = descriptionOf(f.classKey);
            lines += plainTableLines(table + QStringLiteral(" - HM"), headings);
        }
        lines += rowLines({padded(QString::number(f.place), 5), padded(f.name, 30), QStringLiteral("1975"),
                           padded(f.club, 35), padded(shownTime(f.ms), 12)});
    }
    lines += tableEndLines();
    lines += frameLines("<A Name=\"Ende\"></A>", QStringLiteral("Gesamteinlauf"), QStringLiteral("Fuß"),
                        QStringLiteral("01.05.2026"));
    lines += linesOf({"</BODY>", "</HTML>"});
    return files::toWindows1252(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

QByteArray expectedCsv(const std::vector<Finisher> &finishers)
{
    QByteArray bytes;
    QString group;
    for (const Finisher &f : finishers) {
        if (descriptionOf(f.classKey) != group) {
            group = descriptionOf(f.classKey);
            bytes += "AK lang/Diziplin;Platz;Name;Jahrgang;Verein;Zeit\r\n";
        }
        bytes += files::toWindows1252(QStringList{group + QStringLiteral(" - HM"), QString::number(f.place), f.name,
                                                  QStringLiteral("1975"), f.club, shownTime(f.ms)}
                                          .join(QLatin1Char(';'))) +
                 "\r\n";
    }
    return bytes;
}

} // namespace

// A handful of finishers and enough for files far beyond any buffer of the
// writers: every byte as expected, the progress as long as the list.
TEST(ClassListSizes, EveryByteOfTheFinishListFilesByAgeClass)
{
    for (const int n : {12, 1500}) {
        SCOPED_TRACE(n);
        TempFolder folder; // first: it sets the settings store the race day writes to
        ScriptedUiGuard ui;
        RaceDayFixture day;
        saveAppSetting(kLastUserSection, kResolutionKeyName, QStringLiteral("Sek"));
        storeCsv(kHeadingKeyName, QStringLiteral("-1"));
        const std::vector<Finisher> finishers = enterRunners(day, n);
        ASSERT_EQ(finishers.size(), std::size_t(n));

        ListFileRequest request;
        request.race = kRace;
        request.sex = QStringLiteral("-");
        request.settings.Headertext = QStringLiteral("Kopf");
        request.settings.Footertext = QStringLiteral("Fuß");

        request.path = folder.file(QStringLiteral("einlauf.html"));
        ASSERT_TRUE(HTML_Gesamteinlauf(request));
        EXPECT_EQ(readAll(request.path), expectedPage(finishers));

        request.path = folder.file(QStringLiteral("einlauf.csv"));
        ASSERT_TRUE(CSV_Gesamteinlauf(request));
        EXPECT_EQ(readAll(request.path), expectedCsv(finishers));

        EXPECT_EQ(ui->progressStarts, (std::vector<int>{n, n}));
        EXPECT_FALSE(ui->progressOpen);
        EXPECT_TRUE(ui->shown().empty());
    }
}
