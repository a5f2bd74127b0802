#pragma once

// One event of 20,000 entries with times, in 100 age classes of one race and
// 500 clubs, on a database file of its own that becomes the working database:
// the data the list and print-center benchmarks run on. Made once per
// executable (raceDay()).

#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "support/benchdatabase.h"

#include <QTemporaryDir>
#include <memory>
#include <random>
#include <stdexcept>

namespace bench {

inline constexpr int kEntries = 20000;
inline constexpr int kClasses = 100;
inline constexpr int kClubs = 500;

class RaceDay {
public:
    RaceDay()
    {
        m_db = openBenchDatabase(m_dir);
        fill();
        const QString app = appTitle();
        settings::SaveSetting(app, QStringLiteral("LastUser"), QStringLiteral("Default VA"), QStringLiteral("1"));
        settings::SaveSetting(app, QStringLiteral("LastUser"), QStringLiteral("Wertungsmodus"), QStringLiteral("1"));
    }

    dao::Database &db() { return *m_db; }

private:
    void run(const char *sql, const QVariantList &values) { m_db->execute(QString::fromUtf8(sql), values); }

    void fill()
    {
        dao::Transaction t(*m_db);
        for (int c = 1; c <= kClubs; ++c)
            run("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name, VE_Landesverbände) VALUES (?1, ?2, ?3, '/NLV')",
                {c, 2000 + c, QStringLiteral("Verein %1").arg(c, 3, 10, QLatin1Char('0'))});
        run("INSERT INTO Urkunde (UK_REF, UK_Name, UK_Beschreibung, UK_Orientation) VALUES (1, 'U', 'U', 0)", {});
        run("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort) VALUES (1, 'Stadtlauf', 1, 1, "
            "'Buchholz')",
            {});
        run("INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) "
            "VALUES (1, '10 km', 1, 0, 1, 30000)",
            {});
        for (int k = 1; k <= kClasses; ++k) {
            run("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, "
                "KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (?1, ?1, 1, ?2, ?3, ?4, 1900, 2020, 0)",
                {k, QStringLiteral("K%1").arg(k), QStringLiteral("Klasse %1").arg(k),
                 k % 2 ? QStringLiteral("m") : QStringLiteral("w")});
            run("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (?1, '10', ?1, '10 km Lauf')", {k});
        }
        std::mt19937 random(4711);
        std::uniform_int_distribution<int> time(1'800'000, 3'600'000);
        for (int n = 1; n <= kEntries; ++n) {
            run("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Geschlecht, "
                "TN_StartpassNr, TN_Zusatzinfo) VALUES (?1, ?2, ?3, 'Erika', 1987, 'w', '1', ' ')",
                {n, QStringLiteral("Mustermann-%1").arg(n), 1 + n % kClubs});
            const int ms = time(random);
            run("INSERT INTO Wertung (WT_REF, DI_REF, LA_REF, KL_REF, WT_StartNr, TN_REF, WT_Platz, WT_Zeit, "
                "WT_Sekunden, WT_MillSek, WT_Bezahlt, WT_Portobezahlt, WT_Titelverteidiger, WT_SonderKz, "
                "WT_MillSekNetto) VALUES (?1, ?2, 1, ?2, ?1, ?1, 0, ' ', ?3, ?4, 0, 0, 0, ' ', ?4)",
                {n, 1 + n % kClasses, ms / 1000, double(ms)});
        }
        t.commit();
    }

    QTemporaryDir m_dir;
    std::unique_ptr<dao::Database> m_db;
};

inline RaceDay &raceDay()
{
    static RaceDay day;
    return day;
}

} // namespace bench
