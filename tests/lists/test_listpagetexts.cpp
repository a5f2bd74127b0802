#include "core/listheaderdefaults.h"
#include "lists/classoverview.h"
#include "lists/finishlists.h"
#include "lists/listframe.h"
#include "lists/startlists.h"
#include "listtesting.h"

#include <functional>

namespace {

// Event 1 "Stadtlauf" is current; the list-print settings hold the texts it
// was made current with. Event 2 "Herbstlauf" has texts of its own.
class ListPageTextsTest : public ListTest {
protected:
    ListPageTextsTest()
    {
        state.mListSettings.Headertext = QStringLiteral("Stadtlauf-Kopf (Einstellung)");
        state.mListSettings.Footertext = QStringLiteral("Stadtlauf-Fuß (Einstellung)");
        // The current event's row may differ from the settings (they keep the
        // texts as typed): its lists print the settings' texts.
        eventTexts(1, QStringLiteral("Stadtlauf-Kopf (Zeile)"), QStringLiteral("Stadtlauf-Fuß (Zeile)"));
    }

    void eventTexts(int event, const QVariant &header, const QVariant &footer)
    {
        race->execute(QStringLiteral("INSERT INTO VAZusatz (VA_REF, VAZ_PrintHeaderText, VAZ_PrintHeaderBitmap,"
                                     " VAZ_PrintFooterText, VAZ_PrintFooterBitmap) VALUES (?, ?, NULL, ?, NULL)"),
                      {event, header, footer});
    }

    // Every text of every page of the document.
    QStringList allTexts() const
    {
        QStringList texts;
        for (int p = 1; p <= doc.PageCount(); ++p)
            texts += doc.pageTexts(p);
        return texts;
    }
};

using Generator = std::function<bool(vsp::Document &, ListPrintState &, qint32, const ListFilter &, bool &)>;

struct PrintedList {
    const char *name;
    Generator print;
    // The association list's header centre names the race: only its footer
    // carries the texts.
    bool header = true;
};

const PrintedList kLists[] = {
    {"result list by class", PL_PrintGesamteinlauf},
    {"association list", PL_PrintKlassenListeLVA, false},
    {"class overview", [](vsp::Document &d, ListPrintState &s, qint32 race, const ListFilter &f,
                          bool &p) { return PL_PrintGesamteinlaufAlles(d, s, race, QStringLiteral("-"), f, p); }},
    {"class overview portrait",
     [](vsp::Document &d, ListPrintState &s, qint32 race, const ListFilter &f, bool &p) {
         return PL_PrintGesamteinlaufAllesHoch(d, s, race, QStringLiteral("-"), f, p);
     }},
    {"start list by class", PL_PrintStartlisteAK},
    {"start list by number", PL_PrintStartlisteSTN},
    {"start list by name", PL_PrintStartlisteTN},
    {"start list by club", PL_PrintStartlisteVE},
    {"relay start list", PL_PrintStartlisteStaffel},
};

// Every printed list of race 3 (event 2) carries event 2's texts, never the
// current event's: its row, else what it would carry when made current (no
// header, the default footer). A list of the current event (race 2, which has
// relays too) keeps the settings' texts, with a row of its own or without.
TEST_F(ListPageTextsTest, EachListCarriesTheTextsOfTheEventItIsOf)
{
    struct Case {
        const char *name;
        bool currentHasRow;
        bool otherHasRow;
        qint32 race;
        QString header; // empty: no header text
        QString footer;
    };
    const QString settingsHeader = state.mListSettings.Headertext;
    const QString settingsFooter = state.mListSettings.Footertext;
    const Case cases[] = {
        {"the current event with its row", true, true, 2, settingsHeader, settingsFooter},
        {"the current event without a row", false, false, 2, settingsHeader, settingsFooter},
        {"another event with its row", true, true, 3, QStringLiteral("Herbstlauf-Kopf"),
         QStringLiteral("Herbstlauf-Fuß")},
        {"another event without a row", true, false, 3, QString(), defaultListFooterText()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        race->execute(QStringLiteral("DELETE FROM VAZusatz"));
        if (c.currentHasRow)
            eventTexts(1, QStringLiteral("Stadtlauf-Kopf (Zeile)"), QStringLiteral("Stadtlauf-Fuß (Zeile)"));
        if (c.otherHasRow)
            eventTexts(2, QStringLiteral("Herbstlauf-Kopf"), QStringLiteral("Herbstlauf-Fuß"));
        for (const PrintedList &list : kLists) {
            SCOPED_TRACE(list.name);
            printed = false;
            ASSERT_TRUE(list.print(doc, state, c.race, filterOf(QStringLiteral("-")), printed));
            ASSERT_TRUE(printed);
            const QStringList texts = allTexts();
            if (!c.header.isEmpty())
                EXPECT_EQ(texts.count(c.header), list.header ? doc.PageCount() : 0);
            EXPECT_EQ(texts.count(c.footer), doc.PageCount());
            for (const QString &text : texts) {
                EXPECT_FALSE(text.contains(QStringLiteral("(Zeile)"))) << text.toStdString();
                if (c.race == 3)
                    EXPECT_FALSE(text.contains(QStringLiteral("Stadtlauf-"))) << text.toStdString();
            }
        }
    }
}

// The choice itself: a row's field without a value is an empty text, not the
// settings' (the event has a row, and it says none); no event (0) and the
// current one take the settings' texts; an event without a row no header and
// the default footer.
TEST_F(ListPageTextsTest, EachEventGetsItsRowsTextsOrTheDefaults)
{
    eventTexts(2, QVariant(), QVariant());
    const ListPageTexts empty = listPageTexts(2, state.mListSettings);
    EXPECT_EQ(empty.header, QString());
    EXPECT_EQ(empty.footer, QString());
    for (qint32 event : {0, 1}) {
        const ListPageTexts texts = listPageTexts(event, state.mListSettings);
        EXPECT_EQ(texts.header, state.mListSettings.Headertext) << event;
        EXPECT_EQ(texts.footer, state.mListSettings.Footertext) << event;
    }
    race->execute(QStringLiteral("DELETE FROM VAZusatz WHERE VA_REF = 2"));
    const ListPageTexts withoutRow = listPageTexts(2, state.mListSettings);
    EXPECT_EQ(withoutRow.header, QString());
    EXPECT_EQ(withoutRow.footer, defaultListFooterText());
}

} // namespace
