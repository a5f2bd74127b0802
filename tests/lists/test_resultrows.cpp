/*
 * Checks how rows of the finish query become TeilnehmerErgebnis values under different reader
 * settings. The constructor first changes entry 1 in the database, so that its row carries outer
 * blanks and Nulls. The readings then go through entryOne, which runs the query, lets the test
 * build a reader for that recordset and reads the single row wanted. The last test needs no row:
 * it shows that a missing field is already noticed when the reader is built.
 */
#include "db/workingdatabase.h"
#include "lists/ResultRowReader.h"
#include "listtesting.h"
#include "platform/base/AppError.h"

#include <functional>

namespace {

using Reader = ResultRowReader;

// Entry 1 (Albers, M30 of race 1) with a padded first name, Null texts and a
// Null start number, read from the finish query by each reading.
class ResultRows : public ListTest {
protected:
    ResultRows()
    {
        race->execute(QStringLiteral("UPDATE Teilnehmer SET TN_Zuname = ' Jan ', TN_Zusatzinfo = NULL, TN_Ort = NULL"
                                     " WHERE TN_REF = 1"));
        race->execute(QStringLiteral("UPDATE Altersklasse SET KL_MeisterZeit = NULL WHERE KL_REF = 1"));
        race->execute(QStringLiteral("UPDATE Wertung SET WT_StartNr = NULL WHERE WT_REF = 1"));
        // Reduced times in hundredths tell them from the stored whole seconds.
        storeSetting(QStringLiteral("LastUser"), QStringLiteral("Auflösung"), QStringLiteral("HundSek"));
    }

    // Both parameters must be set before the recordset is opened; they pick race 1 of event 1.
    dao::Recordset finishQuery()
    {
        dao::QueryDef query = storedQuery("pS_GetGesamteinlaufB");
        query.setParameter(QStringLiteral("iVA_REF"), 1);
        query.setParameter(QStringLiteral("iLA_REF"), 1);
        return query.openRecordset();
    }

    // Entry 1's row of the finish query, read by the reader.
    TeilnehmerErgebnis entryOne(const std::function<Reader(const dao::Recordset &)> &reader)
    {
        const dao::Recordset rs = finishQuery();
        // The position is looked up once by the table-qualified name and then serves the whole
        // loop.
        const auto key = std::size_t(rs.fieldIndex(QStringLiteral("Wertung.WT_REF")));
        for (const std::vector<QVariant> &row : rs.rows())
            if (row[key].toInt() == 1)
                return reader(rs).read(row);
        // The empty result lets the test run on, but the recorded failure already marks it as
        // failed.
        ADD_FAILURE() << "entry 1 is not in the finish query";
        return {};
    }
};

TEST_F(ResultRows, EachReadingFillsItsFieldsNullSafe)
{
    const unsigned every = Reader::Finish | Reader::EntryKey | Reader::StartInfo | Reader::Details |
                           Reader::Certificate | Reader::ClubKey | Reader::Attribute;
    const TeilnehmerErgebnis stored =
        entryOne([&](const dao::Recordset &rs) { return Reader(rs, every, Reader::Texts::AsStored); });
    EXPECT_EQ(stored.TN_Vorname, QStringLiteral("Albers"));
    EXPECT_EQ(stored.TN_Zuname, QStringLiteral(" Jan "));
    EXPECT_EQ(stored.TN_Zusatzinfo, QString());
    EXPECT_EQ(stored.TN_Ort, QString());
    EXPECT_EQ(stored.KL_MeisterZeit, QString());
    EXPECT_EQ(stored.WT_AttribExt, QString());
    // A Null start number reads as 0, so noStartNr is what tells it from a stored 0.
    EXPECT_TRUE(stored.noStartNr);
    EXPECT_EQ(stored.WT_StartNr, 0);
    EXPECT_EQ(stored.WT_REF, 1);
    EXPECT_EQ(stored.TN_REF, 1);
    EXPECT_EQ(stored.VE_REF, 2);
    EXPECT_EQ(stored.VE_Nummer, 2101);
    EXPECT_EQ(stored.LA_REF, 1);
    EXPECT_EQ(stored.KL_REF, QStringLiteral("1"));
    EXPECT_EQ(stored.KL_Startgeld, 100000);
    EXPECT_EQ(stored.MillSekBasis, 2400000);
    // 2400000 ms / 10 = 240000 hundredths, which is the HundSek setting from the constructor at
    // work.
    EXPECT_EQ(stored.ZeitReduziert, 240000);
    EXPECT_EQ(stored.WT_Platz, 1);
    EXPECT_TRUE(stored.WT_Bezahlt);
    EXPECT_EQ(stored.VA_Datum.date(), QDate(2024, 5, 12));

    // PRJ_NzStr: outer blanks gone, a Null or blank text one blank.
    const TeilnehmerErgebnis trimmed =
        entryOne([&](const dao::Recordset &rs) { return Reader(rs, every, Reader::Texts::Trimmed); });
    EXPECT_EQ(trimmed.TN_Zuname, QStringLiteral("Jan"));
    EXPECT_EQ(trimmed.TN_Zusatzinfo, QStringLiteral(" "));
    EXPECT_EQ(trimmed.TN_Ort, QStringLiteral(" "));
    EXPECT_EQ(trimmed.KL_MeisterZeit, QStringLiteral(" "));
    EXPECT_EQ(trimmed.WT_AttribExt, QString()) << "the relay attribute is always read as stored";

    // The net basis.
    const TeilnehmerErgebnis net =
        entryOne([&](const dao::Recordset &rs) { return Reader(rs, Reader::Finish, Reader::Texts::AsStored, false); });
    // The last argument false picks the net time, 5000 ms below the 2400000 of the readings that
    // leave it out; 2395000 / 10 gives 239500 hundredths.
    EXPECT_EQ(net.MillSekBasis, 2395000);
    EXPECT_EQ(net.ZeitReduziert, 239500);
}

TEST_F(ResultRows, AReaderLeavesTheFieldsItWasNotAskedForEmpty)
{
    // The lists: no address, no club number, no participant key.
    const TeilnehmerErgebnis listed = entryOne([&](const dao::Recordset &rs) {
        return Reader(rs, Reader::Finish | Reader::EntryKey, Reader::Texts::AsStored);
    });
    EXPECT_EQ(listed.TN_Ort, QString());
    // With all readings combined the same entry gives 2101, 1 and true for the three fields
    // checked from here on, so the defaults come from the reader and not from the row.
    EXPECT_EQ(listed.VE_Nummer, 0);
    EXPECT_EQ(listed.TN_REF, 0);
    EXPECT_FALSE(listed.WT_Bezahlt);
}

TEST_F(ResultRows, AQueryWithoutAFieldOfTheReadingIsRefusedWhenTheReaderIsMade)
{
    dao::QueryDef query = storedQuery("pS_GetStartlisteAK");
    query.setParameter(QStringLiteral("iVA_REF"), 1);
    query.setParameter(QStringLiteral("iLA_REF"), 1);
    const dao::Recordset starters = query.openRecordset();
    // The same recordset serves a reading whose fields it has, so the refusal below is due to the
    // fields Finish needs.
    EXPECT_NO_THROW(Reader(starters, Reader::StartInfo, Reader::Texts::AsStored));
    try {
        // The unnamed reader is made for its constructor alone; no row is read.
        Reader(starters, Reader::Finish, Reader::Texts::AsStored);
        ADD_FAILURE() << "a start list has no times";
    } catch (const AppError &e) {
        EXPECT_EQ(e.number, 3265);
    }
}

} // namespace
