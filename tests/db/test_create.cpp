/*
 * Builds new database files and checks their structure, their encryption and the rules the engine
 * applies to values written into them. The tests of creation itself call DB_CreateDatabase on a
 * path in a temporary folder; on success it leaves the open database in the global gDatenbankNeu,
 * which has to be reset before the folder goes. The others take a ready database from TestDatabase
 * and speak to it in SQL. The expected tables, fields, indexes and relations are written out here
 * and compared in order, so a change to the schema has to be made here as well.
 */
#include "db/createdatabase.h"
#include "db/version.h"
#include "db/workingdatabase.h"
#include "support/ScriptedUi.h"
#include "support/TempFolder.h"
#include "support/TestDatabase.h"
#include "support/testhelpers.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <sqlcipher/sqlite3.h>

namespace {

// The one text that a failed creation has to show, whatever the cause; the tests give it to the
// scripted dialog together with the answer.
const QString kFailure = QStringLiteral("Datenbank konnte nicht erstellt werden!");

// The tables of a new file in creation order, each with its fields in order.
const std::vector<std::pair<const char *, const char *>> kTables = {
    {"Verein", "VE_REF VE_Nummer VE_Name VE_Straße VE_Landesverbände VE_Ansprechpartner VE_Plz VE_Ort VE_Tel "
               "VE_Fax VE_EMail VE_Http"},
    {"Urkunde", "UK_REF UK_Name UK_Beschreibung UK_Hintergrund UK_Orientation"},
    {"Veranstaltung", "VA_REF VA_Name VE_REF UK_REF VA_Ort VA_Datum"},
    {"Anmeldung", "AM_REF AM_Name VA_REF AM_Vorname AM_Jahrgang AM_Verein AM_Chipnummer AM_StartpassNr "
                  "AM_Geschlecht AM_EMail AM_Lauf"},
    {"Version", "VER_Database VER_SQLQueries VER_GenDate"},
    {"Mannschaften", "MA_REF VA_REF MA_Altersklassen MA_Beschreibung MA_Wertungsmodus MA_AnzTeilnehmer MA_SortIndex"},
    {"Lauf", "LA_REF LA_Name VA_REF LA_AutoStartNr LA_NKG_von LA_NKG_bis"},
    {"Altersklasse", "KL_REF KL_SortIndex LA_REF KL_Kz KL_Beschreibung KL_Geschlecht KL_JGvon KL_JGbis KL_Startgeld"},
    {"Disziplin", "DI_REF DI_Kz KL_REF DI_Besch"},
    {"Teilnehmer", "TN_REF TN_Vorname VE_REF TN_Zuname TN_Jahrgang TN_Straße TN_Plz TN_Ort TN_Tel TN_StartpassNr "
                   "TN_Geschlecht TN_Zusatzinfo"},
    {"Wertung", "WT_REF DI_REF LA_REF KL_REF WT_StartNr TN_REF WT_Platz WT_Zeit WT_Sekunden WT_MillSek WT_Bezahlt "
                "WT_Portobezahlt WT_Titelverteidiger"},
    {"Landesverband", "LVA_REF LVA_Kz LVA_Beschreibung"},
    {"Urkundezeilen", "UKZ_REF UK_REF UKZ_DBField UKZ_Zeile UKZ_Fontname UKZ_Fontbold UKZ_Fontsize UKZ_Farbe "
                      "UKZ_XPos UKZ_YPos UKZ_DefaultText"},
    {"Veranstaltungsbericht", "VA_REF VB_Logo VB_Ref VB_Adresse VB_Beschreibung VB_Begin VB_Bezirk "
                              "VB_Vereinsnummer VB_Mitarbeiter VB_Kampfrichter VB_Kreis VB_Teilnehmer VB_Laufart "
                              "VB_Text1 VB_Text2 VB_Text3 VB_Text4 VB_Text5"},
    {"VAZusatz", "VA_REF VAZ_PrintHeaderText VAZ_PrintHeaderBitmap VAZ_PrintFooterText VAZ_PrintFooterBitmap"},
    {"Label", "LB_REF LB_Name LB_Besch LB_Orient LB_Hintergrund LB_VerschRechts LB_VerschUnten LB_AnzHorizontal "
              "LB_AnzVertikal"},
    {"Labelzeilen", "LB_REF LBZ_REF LBZ_DBField LBZ_Zeile LBZ_Fontname LBZ_Fontbold LBZ_Fontsize LBZ_Farbe "
                    "LBZ_XPos LBZ_YPos LBZ_DefaultText"},
    {"Chip", "CH_REF TN_REF CH_ChipNummer"},
    {"Zwischenzeit", "ZZ_REF WT_REF ZZ_MillSek"},
};

// Reads the names from the result of a SELECT * and so gets the fields in their stored order, even
// from a table without rows.
QStringList selectAllFields(dao::Database &db, const QString &table)
{
    dao::Recordset rs = db.openRecordset(QStringLiteral("SELECT * FROM \"%1\"").arg(table));
    QStringList names;
    for (int i = 0; i < rs.fieldCount(); ++i)
        names << rs.fieldName(i);
    return names;
}

} // namespace

TEST(CreateDatabase, NewFileHoldsTheTablesAndVersionRow)
{
    ScriptedUiGuard ui;
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Neu.mdb"));
    std::vector<QString> progress;
    // The texts are collected, not checked one by one: below only the opening mark of the first
    // and the closing mark of the last count.
    ASSERT_TRUE(DB_CreateDatabase(path, [&](const QString &text) { progress.push_back(text); }));
    // gDatenbankNeu keeps the file open while the test opens it a second time below, so what is
    // read there has already been written to the file.
    ASSERT_TRUE(gDatenbankNeu);
    EXPECT_TRUE(ui->shown().empty());
    EXPECT_EQ(gDatenbank, nullptr); // creation never touches the working database

    std::unique_ptr<dao::Database> db = dao::Database::open(path, QStringLiteral("4quorntal"));
    QStringList expectedTables;
    for (const auto &[table, fields] : kTables)
        expectedTables << QString::fromUtf8(table);
    EXPECT_EQ(db->tableNames(), expectedTables);
    for (const auto &[table, fields] : kTables) {
        SCOPED_TRACE(table);
        EXPECT_EQ(selectAllFields(*db, QString::fromUtf8(table)), QString::fromUtf8(fields).split(QLatin1Char(' ')));
    }

    VersionRecord v;
    ASSERT_TRUE(DB_GetVersion(*db, v));
    EXPECT_EQ(v.VER_Database, 1.0);
    EXPECT_EQ(v.VER_SQLQueries, 1.0);
    // The date comes from the scripted clock, so the comparison can be exact.
    EXPECT_EQ(v.VER_GenDate, ui->clock);
    EXPECT_EQ(db->openRecordset(QStringLiteral("SELECT * FROM Version")).recordCount(), 1);

    EXPECT_TRUE(db->hasQueryDef(QStringLiteral("PI_VERSION")));
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front().left(3), QStringLiteral(">>>"));
    EXPECT_TRUE(progress.back().endsWith(QStringLiteral("<<<")));

    // Only the program password opens it; a reader without the key sees no database.
    EXPECT_EQ(errorOf([&] { dao::Database::open(path, QStringLiteral("4QUORNTAL")); }), err::NotAValidPassword);
    // The password is compared with its case, as the check before this one shows; an empty one
    // gets the same error number.
    EXPECT_EQ(errorOf([&] { dao::Database::open(path, QString()); }), err::NotAValidPassword);
    sqlite3 *plain = nullptr;
    // SQLite opens a file without reading it, so this succeeds even on an encrypted one. Only the
    // first query reads the header and reports SQLITE_NOTADB.
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(path).constData(), &plain, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(plain, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr), SQLITE_NOTADB);
    sqlite3_close(plain);
    // The global would outlive this test and keep the file open while TempFolder removes it.
    gDatenbankNeu.reset();
}

TEST(CreateDatabase, NewFileHoldsTheIndexesAndRelationsAsListed)
{
    // Per table: its indexes in creation order, "!" after a unique one; the
    // primary key as "PrimaryKey".
    const std::vector<std::pair<const char *, const char *>> indexes = {
        {"Verein", "PrimaryKey(VE_REF) VE_Index_3(VE_Name)! VE_Index_2(VE_Nummer) XIE2Verein(VE_Name)"},
        {"Urkunde", "PrimaryKey(UK_REF)"},
        {"Veranstaltung",
         "PrimaryKey(VA_REF) XIF89Veranstaltung(UK_REF) XIF91Veranstaltung(VE_REF) VA_Index_2(VA_Name)"},
        {"Anmeldung", "PrimaryKey(AM_REF) XAK1Anmeldung(VA_REF,AM_Name,AM_Vorname,AM_Jahrgang,AM_Geschlecht,"
                      "AM_Verein)! XIF101Anmeldung(VA_REF)"},
        {"Version", "PrimaryKey(VER_Database)"},
        {"Mannschaften", "PrimaryKey(MA_REF) XIF92Mannschaften(VA_REF) MA_Index_2(VA_REF)"},
        {"Lauf", "PrimaryKey(LA_REF) XIF81Lauf(VA_REF)"},
        {"Altersklasse", "PrimaryKey(KL_REF) KL_Index_2(LA_REF,KL_Kz,KL_Beschreibung)! XIF90Altersklasse(LA_REF)"},
        {"Disziplin", "PrimaryKey(DI_REF) XIF83Disziplin(KL_REF)"},
        {"Teilnehmer", "PrimaryKey(TN_REF) XIF77Teilnehmer(VE_REF) XIE1Teilnehmer(TN_Vorname) "
                       "XIE2Teilnehmer(TN_Zuname) XIE3Teilnehmer(TN_Jahrgang) XIE4Teilnehmer(TN_Vorname,TN_Zuname)"},
        {"Wertung", "PrimaryKey(WT_REF) XIF78Wertung(TN_REF) XIF79Wertung(LA_REF) XIF85Wertung(KL_REF) "
                    "XIF86Wertung(DI_REF) WT_Index_2(LA_REF)"},
        {"Landesverband", "PrimaryKey(LVA_REF)"},
        {"Urkundezeilen", "PrimaryKey(UKZ_REF) XAK1Urkundezeilen(UK_REF,UKZ_Zeile)! XIF88Urkundezeilen(UK_REF) "
                          "XIE1Urkundezeilen(UK_REF)"},
        {"Veranstaltungsbericht", "PrimaryKey(VB_Ref) XIF93Veranstaltungsbericht(VA_REF)"},
        {"VAZusatz", "PrimaryKey(VA_REF)"},
        {"Label", "PrimaryKey(LB_REF) XAK1Label(LB_Name)! XIE1Label(LB_Name)"},
        {"Labelzeilen", "PrimaryKey(LBZ_REF) XAK1Labelzeilen(LB_REF,LBZ_Zeile)! XIF99Labelzeilen(LB_REF) "
                        "XIE1Labelzeilen(LB_REF)"},
        {"Chip", "PrimaryKey(CH_REF) XAK1Chip(TN_REF)! XAK2Chip(CH_ChipNummer)! XIF102Chip(TN_REF)"},
        {"Zwischenzeit", "PrimaryKey(ZZ_REF) XIF104Zwischenzeit(WT_REF)"},
    };
    // Name, primary table, foreign table, the field on both sides.
    const char *const relations[][4] = {
        {"R/91", "Verein", "Veranstaltung", "VE_REF"},
        {"R/89", "Urkunde", "Veranstaltung", "UK_REF"},
        {"R/101", "Veranstaltung", "Anmeldung", "VA_REF"},
        {"R/92", "Veranstaltung", "Mannschaften", "VA_REF"},
        {"R/81", "Veranstaltung", "Lauf", "VA_REF"},
        {"R/90", "Lauf", "Altersklasse", "LA_REF"},
        {"R/83", "Altersklasse", "Disziplin", "KL_REF"},
        {"R/77", "Verein", "Teilnehmer", "VE_REF"},
        {"R/86", "Disziplin", "Wertung", "DI_REF"},
        {"R/85", "Altersklasse", "Wertung", "KL_REF"},
        {"R/79", "Lauf", "Wertung", "LA_REF"},
        {"R/78", "Teilnehmer", "Wertung", "TN_REF"},
        {"R/88", "Urkunde", "Urkundezeilen", "UK_REF"},
        {"R/93", "Veranstaltung", "Veranstaltungsbericht", "VA_REF"},
        {"R/95", "Veranstaltung", "VAZusatz", "VA_REF"},
        {"R/99", "Label", "Labelzeilen", "LB_REF"},
    };

    TestDatabase t;
    dao::Database &db = t.db();
    for (const auto &[table, expected] : indexes) {
        SCOPED_TRACE(table);
        const QString name = QString::fromUtf8(table);
        QStringList got;
        // table_info gives in "pk" the position of a column within the primary key, starting at 1,
        // and 0 for the others. The tables here have a key of one field, so 1 picks it.
        dao::Recordset key = db.openRecordset(QStringLiteral("PRAGMA table_info(\"%1\")").arg(name));
        for (; !key.eof(); key.moveNext())
            if (key.field(QStringLiteral("pk")).toInt() == 1)
                got << QStringLiteral("PrimaryKey(%1)").arg(key.field(QStringLiteral("name")).toString());
        // Indexes that SQLite makes by itself have no SQL text in sqlite_master and are left out.
        // The rowid order stands for the order of creation, and LIKE gives 1 for a unique index.
        dao::Recordset list = db.openRecordset(
            QStringLiteral("SELECT name, sql LIKE 'CREATE UNIQUE%' FROM sqlite_master WHERE type = 'index' AND "
                           "tbl_name = ?1 AND sql IS NOT NULL ORDER BY rowid"),
            {name});
        for (; !list.eof(); list.moveNext()) {
            QStringList columns;
            // index_info lists the columns in their order within the index, which matters for one
            // such as XAK1Anmeldung with its six fields.
            dao::Recordset info =
                db.openRecordset(QStringLiteral("PRAGMA index_info(\"%1\")").arg(list.field(0).toString()));
            for (; !info.eof(); info.moveNext())
                columns << info.field(QStringLiteral("name")).toString();
            // For the first index of Verein this gives "VE_Index_3(VE_Name)!", the form used in
            // the expected text.
            got << QStringLiteral("%1(%2)%3")
                       .arg(list.field(0).toString(), columns.join(QLatin1Char(',')),
                            list.field(1).toInt() ? QStringLiteral("!") : QString());
        }
        EXPECT_EQ(got.join(QLatin1Char(' ')), QString::fromUtf8(expected));
    }

    // Each relation is enforced on its field, with neither cascade.
    QStringList listed;
    dao::Recordset rel =
        db.openRecordset(QStringLiteral("SELECT Name, PrimaryTable, ForeignTable, Field FROM MSysRelationships "
                                        "ORDER BY rowid"));
    for (; !rel.eof(); rel.moveNext())
        listed << QStringList{rel.field(0).toString(), rel.field(1).toString(), rel.field(2).toString(),
                              rel.field(3).toString()}
                      .join(QLatin1Char(' '));
    QStringList expectedList;
    int foreignKeys = 0;
    for (const auto &r : relations) {
        SCOPED_TRACE(r[0]);
        expectedList << QStringLiteral("%1 %2 %3 %4").arg(r[0], r[1], r[2], r[3]);
        dao::Recordset fk = db.openRecordset(QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(r[2]));
        int found = 0;
        for (; !fk.eof(); fk.moveNext()) {
            // A table may refer to several others: Wertung has four relations, and this picks the
            // one at hand.
            if (fk.field(QStringLiteral("table")).toString() != QLatin1String(r[1]))
                continue;
            ++found;
            EXPECT_EQ(fk.field(QStringLiteral("from")).toString(), QLatin1String(r[3]));
            // SQLite leaves "to" NULL where the referred column is not written out, so the key has
            // to be declared with its column.
            EXPECT_EQ(fk.field(QStringLiteral("to")).toString(), QLatin1String(r[3]));
            // NO ACTION means that changing or deleting a row still referred to is refused instead
            // of passed on; the engine test below relies on it.
            EXPECT_EQ(fk.field(QStringLiteral("on_update")).toString(), QStringLiteral("NO ACTION"));
            EXPECT_EQ(fk.field(QStringLiteral("on_delete")).toString(), QStringLiteral("NO ACTION"));
        }
        EXPECT_EQ(found, 1);
    }
    for (const auto &[table, expected] : indexes)
        foreignKeys += db.openRecordset(QStringLiteral("PRAGMA foreign_key_list(\"%1\")").arg(QString::fromUtf8(table)))
                           .recordCount();
    EXPECT_EQ(foreignKeys, 16);
    EXPECT_EQ(listed, expectedList);
}

TEST(CreateDatabase, RefusedPathsShowTheMessageAndLeaveFilesAlone)
{
    ScriptedUiGuard ui;
    TempFolder folder;
    const QString first = folder.file(QStringLiteral("Erste.mdb"));
    // This success leaves gDatenbankNeu set. The check after the first refusal therefore also
    // shows that a failed attempt drops the object of the earlier one.
    ASSERT_TRUE(DB_CreateDatabase(first));
    // The lambda closes the file again before the next creation starts; the bytes are kept to
    // prove that the two failures do not touch this file.
    const QByteArray firstBytes = [&] {
        QFile f(first);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();

    // Creation may not overwrite a file that exists, even when it holds no database; the text
    // written here must still be there afterwards.
    const QString existing = folder.file(QStringLiteral("Vorhanden.mdb"));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keine Datenbank");
    }
    ui->answerMessage(ui::Ok, kFailure);
    EXPECT_FALSE(DB_CreateDatabase(existing));
    {
        QFile f(existing);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("keine Datenbank"));
    }
    EXPECT_FALSE(gDatenbankNeu); // a failed attempt leaves no object

    // The folder "fehlt" does not exist; the failed attempt must leave no file there.
    const QString noFolder = folder.file(QStringLiteral("fehlt/Neu.mdb"));
    ui->answerMessage(ui::Ok, kFailure);
    EXPECT_FALSE(DB_CreateDatabase(noFolder));
    EXPECT_FALSE(QFile::exists(noFolder));

    ASSERT_EQ(ui->shown().size(), 2u);
    // Only bits 4 to 7 of the style are compared, so flags outside them do not count.
    EXPECT_EQ(ui->shown()[0].style & 0xF0, int(ui::Information));
    EXPECT_TRUE(ui->allAnswersUsed());

    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), firstBytes);
    EXPECT_NO_THROW(dao::Database::open(first, QStringLiteral("4quorntal")));
}

TEST(CreateDatabase, ABuildThatFailsHalfWayLeavesNoFile)
{
    ScriptedUiGuard ui;
    TempFolder folder;
    const QString path = folder.file(QStringLiteral("Halb.mdb"));
    // The stored queries stop installing after the tables and relations exist.
    int reported = 0;
    ui->answerMessage(ui::Ok, kFailure);
    // The progress callback is used to break the build at a chosen place: the hundredth text
    // throws. The exception must not reach the caller; it has to end in the message box and a
    // return value of false. If creation comes to report fewer than 100 texts, nothing is thrown
    // and the test fails.
    EXPECT_FALSE(DB_CreateDatabase(path, [&](const QString &) {
        if (++reported == 100)
            throw AppError(err::Generic, QStringLiteral("Test"), QStringLiteral("Abbruch"));
    }));
    // Exactly 100 means that no further step is reported after the failure.
    EXPECT_EQ(reported, 100);
    EXPECT_TRUE(ui->allAnswersUsed());
    EXPECT_FALSE(gDatenbankNeu);
    // Looks at the whole folder and not just the path, so that side files of the database are
    // caught as well. The names found are printed on failure.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty())
        << QDir(folder.path()).entryList().join(' ').toStdString();

    // The path is free for the next attempt.
    EXPECT_TRUE(DB_CreateDatabase(path));
    gDatenbankNeu.reset();
}

TEST(CreateDatabase, EngineRulesRefuseWithTheirNumbers)
{
    TestDatabase t;
    dao::Database &db = t.db();
    // The tables start empty, so keys begin at 1 and the cases can name them: club, layout, event,
    // class, discipline and participant 1, races 1 and 2. Referred rows come before those that
    // refer to them, because the relations are enforced on insertion.
    db.execute(QStringLiteral(
        "INSERT INTO Verein (VE_Name) VALUES ('ohne Verein');"
        "INSERT INTO Urkunde (UK_Name, UK_Beschreibung, UK_Orientation) VALUES ('Default Urkunde', ' ', 0);"
        "INSERT INTO Veranstaltung (VA_Name, VE_REF, UK_REF, VA_Ort) VALUES ('Lauf 2024', 1, 1, '');"
        "INSERT INTO Lauf (LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) VALUES ('10 km', 1, 1, 0, 99);"
        "INSERT INTO Lauf (LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) VALUES ('5 km', 1, 0, 0, 99);"
        "INSERT INTO Altersklasse (LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld)"
        " VALUES (1, 'M30', 'Männer 30', 'm', 1985, 1994, 8.5);"
        "INSERT INTO Disziplin (DI_Kz, KL_REF, DI_Besch) VALUES ('L', 1, 'Lauf');"
        "INSERT INTO Teilnehmer (TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang) VALUES ('Muster', 1, 'Max', 1990);"
        "INSERT INTO Chip (TN_REF, CH_ChipNummer) VALUES (1, 'A100');"
        "INSERT INTO Label (LB_Name, LB_Besch, LB_Hintergrund) VALUES ('Etikett', ' ', ' ');"));

    struct Case {
        const char *name;
        const char *sql;
        int error;
    };
    // Several refused cases have an accepted neighbour: 32768 fails and 32767 passes, an empty
    // club name fails and one blank passes. The five codes with their slashes make 31 characters
    // against a limit of 30. Duplicates are found without regard to case, umlauts included, so
    // "m30" with "MÄNNER 30" collides with the class of race 1, while race 2 may have the same
    // class. The chip for participant 5 fails on its number alone, as Chip has no relation to
    // Teilnehmer. The split time of entry 99 passes because Zwischenzeit has none either.
    const Case cases[] = {
        {"empty text", "INSERT INTO Verein (VE_Name) VALUES ('')", err::ZeroLengthNotAllowed},
        {"one blank accepted", "INSERT INTO Verein (VE_Name) VALUES (' ')", 0},
        {"empty optional text", "UPDATE Teilnehmer SET TN_Ort = ''", err::ZeroLengthNotAllowed},
        {"empty text where allowed", "UPDATE Veranstaltung SET VA_Ort = ''", 0},
        {"empty font name allowed",
         "INSERT INTO Urkundezeilen (UK_REF, UKZ_DBField, UKZ_Zeile, UKZ_Fontname, UKZ_Fontbold, UKZ_DefaultText)"
         " VALUES (1, 'TN', 1, '', 0, '%')",
         0},
        {"empty VAZusatz text", "INSERT INTO VAZusatz (VA_REF, VAZ_PrintHeaderText) VALUES (1, '')",
         err::ZeroLengthNotAllowed},
        {"text too long",
         "INSERT INTO Verein (VE_Name) VALUES ('12345678901234567890123456789012345678901234567890"
         "12345678901234567890123456789012')",
         err::FieldTooSmall},
        {"association codes over 30",
         "INSERT INTO Verein (VE_Name, VE_Landesverbände) VALUES ('X', '/ABCDE/ABCDE/ABCDE/ABCDE/ABCDE/')",
         err::FieldTooSmall},
        {"club number 32768", "INSERT INTO Verein (VE_Name, VE_Nummer) VALUES ('Y', 32768)", err::NumericFieldOverflow},
        {"club number 32767", "INSERT INTO Verein (VE_Name, VE_Nummer) VALUES ('Y', 32767)", 0},
        {"club name other case", "INSERT INTO Verein (VE_Name) VALUES ('OHNE VEREIN')", err::DuplicateKey},
        {"club name other umlaut case",
         "INSERT INTO Verein (VE_Name) VALUES ('Ä'); INSERT INTO Verein (VE_Name) "
         "VALUES ('ä')",
         err::DuplicateKey},
        {"class twice in a race",
         "INSERT INTO Altersklasse (LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld)"
         " VALUES (1, 'm30', 'MÄNNER 30', 'm', 1985, 1994, 8)",
         err::DuplicateKey},
        {"same class in another race",
         "INSERT INTO Altersklasse (LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht, KL_JGvon, KL_JGbis, KL_Startgeld)"
         " VALUES (2, 'M30', 'Männer 30', 'm', 1985, 1994, 8)",
         0},
        {"second chip of a participant", "INSERT INTO Chip (TN_REF, CH_ChipNummer) VALUES (1, 'B200')",
         err::DuplicateKey},
        {"chip number taken", "INSERT INTO Chip (TN_REF, CH_ChipNummer) VALUES (5, 'a100')", err::DuplicateKey},
        {"label name taken", "INSERT INTO Label (LB_Name, LB_Besch, LB_Hintergrund) VALUES ('ETIKETT', ' ', ' ')",
         err::DuplicateKey},
        {"second VAZusatz row", "INSERT INTO VAZusatz (VA_REF) VALUES (1); INSERT INTO VAZusatz (VA_REF) VALUES (1)",
         err::DuplicateKey},
        {"required field empty", "INSERT INTO Teilnehmer (TN_Vorname, VE_REF, TN_Zuname) VALUES ('A', 1, 'B')",
         err::FieldRequired},
        {"line without layout",
         "INSERT INTO Urkundezeilen (UKZ_DBField, UKZ_Zeile, UKZ_Fontname, UKZ_Fontbold, UKZ_DefaultText)"
         " VALUES ('TN', 2, 'Arial', 0, '%')",
         err::FieldRequired},
        {"entry of a missing participant",
         "INSERT INTO Wertung (DI_REF, LA_REF, KL_REF, TN_REF, WT_Platz, WT_MillSek) VALUES (1, 1, 1, 99, 0, 0)",
         err::RelatedRecordRequired},
        {"entry with class 0",
         "INSERT INTO Wertung (DI_REF, LA_REF, KL_REF, TN_REF, WT_Platz, WT_MillSek) VALUES (1, 1, 0, 1, 0, 0)",
         err::RelatedRecordRequired},
        {"team of event 0 by default", "INSERT INTO Mannschaften (MA_Beschreibung) VALUES ('Team')",
         err::RelatedRecordRequired},
        {"delete club of an event", "DELETE FROM Verein WHERE VE_REF = 1", err::RelatedRecordsExist},
        {"delete layout of an event", "DELETE FROM Urkunde WHERE UK_REF = 1", err::RelatedRecordsExist},
        {"change a referred key", "UPDATE Lauf SET LA_REF = 77 WHERE LA_REF = 1", err::RelatedRecordsExist},
        {"split time of no entry", "INSERT INTO Zwischenzeit (WT_REF, ZZ_MillSek) VALUES (99, 1000)", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Opened anew for each case and not committed, so that the rows of an accepted case are
        // gone before the next one and the cases do not depend on their order.
        dao::Transaction tr(db);
        EXPECT_EQ(errorOf([&] { db.execute(QString::fromUtf8(c.sql)); }), c.error);
    }

    // Deleting a participant with only a chip leaves the chip row.
    db.execute(QStringLiteral("DELETE FROM Teilnehmer WHERE TN_REF = 1"));
    // Chip has no relation to Teilnehmer, so the engine neither refuses the deletion nor removes
    // the chip. Code that deletes a participant has to remove the chip itself.
    EXPECT_EQ(db.openRecordset(QStringLiteral("SELECT * FROM Chip")).recordCount(), 1);
}

TEST(CreateDatabase, DefaultsAndStoredForms)
{
    TestDatabase t;
    dao::Database &db = t.db();
    // The label line is given no numbers and the report no club number, so that their defaults
    // show below.
    db.execute(QStringLiteral(
        "INSERT INTO Label (LB_Name, LB_Besch, LB_Hintergrund) VALUES ('E', ' ', ' ');"
        "INSERT INTO Labelzeilen (LB_REF, LBZ_DBField, LBZ_Fontname, LBZ_DefaultText) VALUES (1, 'F', 'Arial', '%');"
        "INSERT INTO Verein (VE_Name) VALUES ('V');"
        "INSERT INTO Urkunde (UK_Name, UK_Beschreibung, UK_Orientation) VALUES ('U', ' ', 0);"
        "INSERT INTO Veranstaltung (VA_Name, VE_REF, UK_REF) VALUES ('VA', 1, 1);"
        "INSERT INTO Veranstaltungsbericht (VA_REF, VB_Logo, VB_Adresse, VB_Beschreibung, VB_Begin, VB_Bezirk,"
        " VB_Kreis, VB_Text1, VB_Text2, VB_Text3, VB_Text4, VB_Text5)"
        " VALUES (1, '', '', 'B', '', '', 'K', '1', '2', '3', '4', '5');"
        "INSERT INTO Lauf (LA_Name, VA_REF, LA_AutoStartNr, LA_NKG_von, LA_NKG_bis) VALUES ('L', 1, 1, 0.5, 2.5);"));

    dao::Recordset lbz = db.openRecordset(QStringLiteral("SELECT * FROM Labelzeilen"));
    for (const char *f : {"LBZ_Zeile", "LBZ_Fontsize", "LBZ_Farbe", "LBZ_XPos", "LBZ_YPos", "LBZ_Fontbold"})
        EXPECT_EQ(lbz.field(QString::fromLatin1(f)), 0) << f;
    EXPECT_EQ(db.openRecordset(QStringLiteral("SELECT VB_Vereinsnummer FROM Veranstaltungsbericht")).field(0),
              QStringLiteral("0"));

    // Yes/No stores -1 for any other value than 0; whole numbers round half to even.
    dao::Recordset la = db.openRecordset(QStringLiteral("SELECT * FROM Lauf"));
    EXPECT_EQ(la.field(QStringLiteral("LA_AutoStartNr")), -1);
    // 0.5 goes to the even 0, as 2.5 goes to 2. Rounding halves up would give 1 and 3.
    EXPECT_EQ(la.field(QStringLiteral("LA_NKG_von")), 0);
    EXPECT_EQ(la.field(QStringLiteral("LA_NKG_bis")), 2);
    // The same conversions must apply to an update as to an insert: 5 becomes -1, and 3.5 goes up
    // to the even 4.
    db.execute(QStringLiteral("UPDATE Lauf SET LA_AutoStartNr = 5, LA_NKG_bis = 3.5"));
    la = db.openRecordset(QStringLiteral("SELECT * FROM Lauf"));
    // Fields are looked up by name without regard to case, hence the different spellings here.
    EXPECT_EQ(la.field(QStringLiteral("la_autostartnr")), -1);
    EXPECT_EQ(la.field(QStringLiteral("LA_NKG_BIS")), 4);

    // Keys are never reused.
    db.execute(QStringLiteral("INSERT INTO Verein (VE_Name) VALUES ('W'); DELETE FROM Verein WHERE VE_Name = 'W';"
                              "INSERT INTO Verein (VE_Name) VALUES ('X')"));
    // V has key 1 and W took 2 before it was deleted. X gets 3 and not the free 2, so an old
    // reference cannot come to point at a new club.
    EXPECT_EQ(db.openRecordset(QStringLiteral("SELECT VE_REF FROM Verein WHERE VE_Name = 'X'")).field(0), 3);
}
