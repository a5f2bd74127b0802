#pragma once

#include "lists/listtesting.h"
#include "platform/base/settings.h"
#include "teams/rankingoutput.h"

#include <QDateTime>

// Event 3 "Teamlauf" (organiser club 10, so the reference club number is
// "2150"), the current event, with its own clubs, races and classes:
//
// Clubs:   10 "SC Alpha" (2150, "/NW/"), 11 "LT Beta" (2290, "/NWX/"),
//          12 "TSV Gamma" (3310, "/BY/"); the fixture's 1 "ohne Verein".
// Races:   10 "Lauf A", 11 "Lauf B", 12 "Staffel" (all of event 3).
// Classes: 20 "M40" and 21 "W40" (race 10, the team definitions' classes),
//          22 "MJU18" (race 10, in no definition), 23 "M50" (race 11),
//          25 "STF" (race 12); discipline 30 + (class - 20).
//
// Race 10 in time order (gross seconds, class, class place), finish ranks
// among the definition's members in brackets:
//   600 A1 Alpha 20 p1 (1)   605 AX Alpha 22 p1 (other class)
//   610 B1 Beta  20 p2 (2)   615 O1 ohne Verein 20 p3
//   620 B2 Beta  21 p1 (3)   630 G1 Gamma 20 p4 (4)
//   640 A2 Alpha 21 p2 (5)   650 A3 Alpha 20 p5 (6)
//   665 B3 Beta  20 p6 (7), start pass Null
// Every other participant has a start pass number.
class TeamTest : public ListTest {
protected:
    TeamTest()
    {
        saveAppSetting(QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("3"));
        dao::Transaction t(race.db());
        exec("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name, VE_Landesverbände) VALUES (?,?,?,?)",
             {10, 2150, QStringLiteral("SC Alpha"), QStringLiteral("/NW/")});
        exec("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name, VE_Landesverbände) VALUES (?,?,?,?)",
             {11, 2290, QStringLiteral("LT Beta"), QStringLiteral("/NWX/")});
        exec("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name, VE_Landesverbände) VALUES (?,?,?,?)",
             {12, 3310, QStringLiteral("TSV Gamma"), QStringLiteral("/BY/")});
        exec("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum) VALUES (?,?,?,1,?,?)",
             {3, QStringLiteral("Teamlauf"), 10, QStringLiteral("Celle"), QDateTime(QDate(2024, 6, 1), QTime())});
        for (const auto &[la, name] : {std::pair{10, "Lauf A"}, {11, "Lauf B"}, {12, "Staffel"}})
            exec("INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis)"
                 " VALUES (?,?,3,0,1,999)",
                 {la, QString::fromUtf8(name)});
        addClass(20, 10, "M40");
        addClass(21, 10, "W40");
        addClass(22, 10, "MJU18");
        addClass(23, 11, "M50");
        addClass(25, 12, "STF");
        t.commit();
        state.mRefClubNumber = QStringLiteral("2150");

        runner(201, "A1", 10, 20, 600, 1);
        runner(202, "AX", 10, 22, 605, 1);
        runner(203, "B1", 11, 20, 610, 2);
        runner(204, "O1", 1, 20, 615, 3);
        runner(205, "B2", 11, 21, 620, 1);
        runner(206, "G1", 12, 20, 630, 4);
        runner(207, "A2", 10, 21, 640, 2);
        runner(208, "A3", 10, 20, 650, 5);
        runner(209, "B3", 11, 20, 665, 6, QVariant());
    }

    void exec(const char *sql, const QVariantList &values) { race->execute(QString::fromUtf8(sql), values); }

    void addClass(int kl, int la, const char *code)
    {
        exec("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht,"
             " KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (?,1,?,?,?,'m',1900,2020,5)",
             {kl, la, QString::fromUtf8(code), QString::fromUtf8(code)});
        exec("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (?,'L',?,'Lauf')", {kl + 10, kl});
    }

    // One participant (surname = name, first name "Vn") with one entry: start
    // number = key, the race of the class, gross seconds and class place.
    void runner(int key, const char *name, int club, int kl, qint64 seconds, int place,
                const QVariant &startPass = QStringLiteral("4711"), const QVariant &attrib = QVariant(),
                qint64 netMs = -1)
    {
        addParticipant(key, QString::fromUtf8(name), QStringLiteral("Vn"), 1980, QStringLiteral("m"), club, startPass);
        const int la = kl == 23 ? 11 : kl == 25 ? 12 : 10;
        race.addEntry({.wt = key,
                       .la = la,
                       .kl = kl,
                       .di = kl + 10,
                       .tn = key,
                       .startNr = key,
                       .platz = place,
                       .grossMs = seconds * 1000,
                       .netMs = netMs >= 0 ? netMs : seconds * 1000,
                       .attrib = attrib});
    }

    // A team definition of event 3.
    void definition(int key, const char *classes, int mode, int size, const char *description, int sortIndex = 0)
    {
        exec("INSERT INTO Mannschaften (MA_REF, VA_REF, MA_Altersklassen, MA_Beschreibung, MA_Wertungsmodus,"
             " MA_AnzTeilnehmer, MA_SortIndex) VALUES (?,3,?,?,?,?,?)",
             {key, QString::fromUtf8(classes), QString::fromUtf8(description), mode, size, sortIndex});
    }

    static void setting(const char *section, const char *key, const char *value)
    {
        saveAppSetting(QString::fromUtf8(section), QString::fromUtf8(key), QString::fromUtf8(value));
    }

    // The body lines that are a record's line: those holding ". Platz ".
    std::vector<QStringList> recordLines() const
    {
        std::vector<QStringList> lines;
        for (const QStringList &line : allBody())
            if (line.join(QString()).contains(QStringLiteral(". Platz ")))
                lines.push_back(line);
        return lines;
    }
};

// A file writer that records what it is given.
class RecordingWriter : public TeamFileWriter, public RelayFileWriter {
public:
    bool opens = true;
    QString openedPath;
    std::vector<QString> calls;
    std::vector<MannschaftsErgebnisse> rankings;

    bool open(const QString &path) override
    {
        openedPath = path;
        calls.push_back(QStringLiteral("open"));
        return opens;
    }
    void writeFooter(const QString &cells) override { calls.push_back(QStringLiteral("footer ") + cells); }
    bool close() override
    {
        calls.push_back(QStringLiteral("close"));
        return true;
    }
    void discard() override { calls.push_back(QStringLiteral("discard")); }
    void writeTeams(const MannschaftsErgebnisse &teams, qint32 teamCount, qint32, qint32, const QString &title,
                    const ListendruckEinstellungen &) override
    {
        calls.push_back(QStringLiteral("teams ") + title);
        rankings.emplace_back(teams.begin(), teams.begin() + teamCount);
    }
    void writeRelays(const MannschaftsErgebnisse &relays, const ListendruckEinstellungen &) override
    {
        calls.push_back(QStringLiteral("relays"));
        rankings.push_back(relays);
    }
};
