/*
 * Creates a series database for tests, reads its people back and prepares a race with entries to
 * go with it. makeSeriesFile lays down the tables, and readSeriesFile turns the stored rows into
 * SeriesPerson values for comparison. The fixture's constructor creates the file, points the
 * settings to it and then adds clubs, classes, runners and entries to the race-day database in one
 * transaction. setCompanion keeps a separate ini file in step with the values set so far.
 */
#include "seriesfile.h"

#include "core/lastuser.h"
#include "online/seriesdb.h"
#include "platform/base/apptitle.h"
#include "platform/base/settings.h"
#include "support/testhelpers.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

void makeSeriesFile(const QString &path, const std::vector<std::pair<QVariant, QVariant>> &points)
{
    auto db = dao::Database::createPlain(path);
    QString columns;
    // Each pass adds four columns; arg replaces every %1 in the text, so run 2 gives Lauf_2_punkte
    // to Lauf_2_datum.
    for (int run = 1; run <= 3; ++run)
        columns += QStringLiteral(", Lauf_%1_punkte INTEGER, Lauf_%1_ort TEXT, Lauf_%1_zeit TEXT, Lauf_%1_datum TEXT")
                       .arg(run);
    // columns begins with a comma, so it can follow Altersklasse directly.
    db->execute(QStringLiteral("CREATE TABLE teilnehmer (ID INTEGER PRIMARY KEY, Vorname TEXT, Zuname TEXT, "
                               "Jahrgang INTEGER, Verein TEXT, Altersklasse TEXT%1, "
                               "UNIQUE (Vorname, Zuname, Jahrgang, Verein))")
                    .arg(columns));
    db->execute(QStringLiteral("CREATE TABLE Punkteverteilung (Platz INTEGER, Punkte INTEGER)"));
    for (const auto &[place, value] : points)
        db->execute(QStringLiteral("INSERT INTO Punkteverteilung VALUES (?1, ?2)"), {place, value});
}

std::map<QString, SeriesPerson> readSeriesFile(const QString &path)
{
    std::map<QString, SeriesPerson> people;
    auto db = dao::Database::openPlain(path, dao::Database::Access::ReadOnly);
    const dao::Recordset rows = db->openRecordset(QStringLiteral("SELECT * FROM teilnehmer"));
    for (const std::vector<QVariant> &row : rows.rows()) {
        auto value = [&](const QString &name) { return row[std::size_t(rows.fieldIndex(name))]; };
        // Null becomes "<Null>", so a test can tell it from an empty text.
        auto text = [&](const QString &name) {
            const QVariant v = value(name);
            return v.isNull() ? QStringLiteral("<Null>") : v.toString();
        };
        SeriesPerson p;
        p.vorname = text(QStringLiteral("Vorname"));
        p.zuname = text(QStringLiteral("Zuname"));
        p.verein = text(QStringLiteral("Verein"));
        p.altersklasse = text(QStringLiteral("Altersklasse"));
        p.jahrgang = value(QStringLiteral("Jahrgang")).toInt();
        for (int run = 1; run <= 3; ++run) {
            const QVariant points = value(QStringLiteral("Lauf_%1_punkte").arg(run));
            // A run is left out only when points and time are both Null; a run with a time but
            // Null points is kept with -1.
            if (points.isNull() && value(QStringLiteral("Lauf_%1_zeit").arg(run)).isNull())
                continue;
            p.runs[run] = {points.isNull() ? -1 : points.toInt(), text(QStringLiteral("Lauf_%1_ort").arg(run)),
                           text(QStringLiteral("Lauf_%1_zeit").arg(run)),
                           text(QStringLiteral("Lauf_%1_datum").arg(run))};
        }
        // The key is Vorname alone, so of two people sharing it the one read later remains.
        people[p.vorname] = p;
    }
    return people;
}

SeriesFixture::SeriesFixture()
{
    m_seriesPath = m_folder.filePath(QStringLiteral("Serienwertung.db"));
    makeSeriesFile(m_seriesPath, {{1, 10}, {2, 8}, {3, 6}});
    settings::SaveSetting(appTitle(), kLastUserSection, kSeriesDatabaseKeyName, m_seriesPath);
    settings::SaveSetting(appTitle(), kLastUserSection, kResolutionKeyName, QStringLiteral("Sek"));
    setCompanion(QStringLiteral("MaxLaufErf"), QStringLiteral("3"));

    dao::Database &d = db();
    // The rows below belong to one transaction, which the commit at the end makes permanent.
    dao::Transaction t(d);
    auto run = [&d](const char *sql, const QVariantList &values) { d.execute(QString::fromUtf8(sql), values); };
    const char *club = "INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name, VE_Landesverbände) VALUES (?,?,?,?)";
    run(club, {4, 4101, QStringLiteral("SC Isartal"), QStringLiteral("/BY")});
    run(club, {5, 4102, QStringLiteral("Läufer's Treff; Ost"), QStringLiteral("/BY/BLV")});
    run(club, {6, 2102, QStringLiteral("LC Elbe"), QStringLiteral("/NLV")});
    const char *association = "INSERT INTO Landesverband (LVA_REF, LVA_Kz, LVA_Beschreibung) VALUES (?,?,?)";
    run(association, {1, QStringLiteral("BY"), QStringLiteral("Bayern")});
    run(association, {2, QStringLiteral("NLV"), QStringLiteral("Niedersachsen")});
    run(association, {3, QStringLiteral("SL"), QStringLiteral("Saarland")});
    run("INSERT INTO Lauf (LA_REF, LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) VALUES (4, 'Serienlauf', "
        "1, "
        "0, 400, 499)",
        {});
    const char *ageClass = "INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung,"
                           " KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (?,?,4,?,?,?,?,?,5)";
    // The classes meet at 1984/1985 without overlap, and each runner's year below lies in the
    // class given by kl.
    run(ageClass, {5, 1, "W35", "Frauen 35", "w", 1985, 1989});
    run(ageClass, {6, 2, "M40", QStringLiteral("Männer 40"), "m", 1980, 1984});
    run("INSERT INTO Disziplin (DI_REF, DI_Kz, KL_REF, DI_Besch) VALUES (6, '10', 5, '10 km'), (7, '10', 6, '10 km')",
        {});
    struct Runner {
        int tn;
        const char *surname, *firstName;
        int year;
        const char *sex;
        int club, kl;
        qint64 ms;
    };
    // Rounded to whole seconds, Huber (2711.6) and O'Neill (2712.4) tie at 2712 and Meyer gets
    // 2713; cut off, O'Neill and Meyer tie instead. The first three men have 100 seconds either
    // way.
    const Runner runners[] = {
        {8, "Huber", "Anna", 1985, "w", 4, 5, 2711600},  {9, "O'Neill", "Kate", 1986, "w", 5, 5, 2712400},
        {10, "Meyer", "Sara", 1987, "w", 6, 5, 2712600}, {11, "Vogt", "Ina", 1988, "w", 4, 5, 2720000},
        {12, "Lang", "Olaf", 1980, "m", 6, 6, 100000},   {13, "Roth", "Uwe", 1981, "m", 4, 6, 100200},
        {14, "Sauer", "Kai", 1982, "m", 5, 6, 100400},   {15, "Thiel", "Jens", 1983, "m", 6, 6, 105000},
    };
    for (const Runner &r : runners) {
        // The surname goes into TN_Vorname and the first name into TN_Zuname, in line with the
        // other entries of the race day.
        run("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Geschlecht,"
            " TN_StartpassNr, TN_Zusatzinfo) VALUES (?,?,?,?,?,?,' ',' ')",
            {r.tn, QString::fromUtf8(r.surname), r.club, QString::fromUtf8(r.firstName), r.year, r.sex});
        // For the first runner, 8 with class 5, this gives entry 10, discipline 6 and start number
        // 408, inside the race's range of 400 to 499.
        addEntry({.wt = r.tn + 2,
                  .la = 4,
                  .kl = r.kl,
                  .di = r.kl + 1,
                  .tn = r.tn,
                  .startNr = 400 + r.tn,
                  .platz = 0,
                  .grossMs = r.ms,
                  .netMs = r.ms - 1000});
    }
    t.commit();
}

void SeriesFixture::setCompanion(const QString &key, const QString &value)
{
    m_companion[key] = value;
    // The file is rewritten whole from the map, so keys set earlier survive; the constructor's
    // call yields the section line and "MaxLaufErf=3".
    QByteArray text = "[" + kLastUserSection.toUtf8() + "]\r\n";
    for (const auto &[k, v] : m_companion)
        text += k.toUtf8() + '=' + v.toUtf8() + "\r\n";
    writePlain(QDir(settings::storeFolder()).filePath(kSeriesAppTitle + QStringLiteral(".ini")), text);
}
