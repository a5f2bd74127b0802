/*
 * Checks how events in one list are given names that tell them apart, and the key that decides
 * whether two places are the same. eventsApart takes the events with a least level of detail and
 * returns one name per event in the same order. Place and date are added only to the events that
 * need them.
 */
#include "core/eventnames.h"

#include <gtest/gtest.h>

namespace {

// Events standing together are named by their name alone while no other
// bears it, by their place where names are shared, and by their date where the
// places are too; names and places compare without outer blanks or case.
TEST(EventsApart, EachEventNamedByWhatNoOtherShares)
{
    const EventNaming buchholz{QStringLiteral("Stadtlauf"), QStringLiteral("21244/Buchholz"),
                               QStringLiteral("12.05.2024")};
    // Same name and place as the event above, so only the date can separate the two.
    const EventNaming buchholzBefore{QStringLiteral("Stadtlauf"), QStringLiteral("21244/Buchholz"),
                                     QStringLiteral("14.05.2023")};
    const EventNaming hamburg{QStringLiteral("Stadtlauf"), QStringLiteral("20095/Hamburg"),
                              QStringLiteral("01.06.2024")};
    const EventNaming autumn{QStringLiteral("Herbstlauf"), QStringLiteral("70173/Stuttgart"),
                             QStringLiteral("03.10.2024")};
    // least is the minimum each event shows, not a level for the whole list. With Buchholz, autumn
    // and Hamburg by name, both Stadtlauf events get their place while Herbstlauf stays bare.
    const struct {
        const char *name;
        std::vector<EventNaming> events;
        EventsNamed least;
        QStringList named;
    } cases[] = {
        {"names of their own", {buchholz, autumn}, EventsNamed::ByName, {"Stadtlauf", "Herbstlauf"}},
        {"a list of places",
         {buchholz, autumn},
         EventsNamed::WithPlace,
         {"Stadtlauf 21244/Buchholz", "Herbstlauf 70173/Stuttgart"}},
        {"one name at two places",
         {buchholz, autumn, hamburg},
         EventsNamed::ByName,
         {"Stadtlauf 21244/Buchholz", "Herbstlauf", "Stadtlauf 20095/Hamburg"}},
        {"one name at one place",
         {buchholz, hamburg, buchholzBefore},
         EventsNamed::ByName,
         {"Stadtlauf 21244/Buchholz (12.05.2024)", "Stadtlauf 20095/Hamburg", "Stadtlauf 21244/Buchholz (14.05.2023)"}},
        {"a blank before the place",
         {buchholz, {"Stadtlauf", " 21244/Buchholz", "14.05.2023"}},
         EventsNamed::WithPlace,
         {"Stadtlauf 21244/Buchholz (12.05.2024)", "Stadtlauf 21244/Buchholz (14.05.2023)"}},
        {"a blank after the name and another case",
         {buchholz, {"STADTLAUF ", "21244/buchholz", "14.05.2023"}},
         EventsNamed::ByName,
         {"Stadtlauf 21244/Buchholz (12.05.2024)", "STADTLAUF 21244/buchholz (14.05.2023)"}},
        // One place as the download finds it: each part without its outer white space.
        {"blanks around the slash",
         {buchholz, {"Stadtlauf", "21244 / Buchholz", "14.05.2023"}},
         EventsNamed::WithPlace,
         {"Stadtlauf 21244/Buchholz (12.05.2024)", "Stadtlauf 21244 / Buchholz (14.05.2023)"}},
        {"a tab and a no-break space around the town",
         {buchholz, {"Stadtlauf", "21244/\u00A0Buchholz\t", "14.05.2023"}},
         EventsNamed::ByName,
         {"Stadtlauf 21244/Buchholz (12.05.2024)", "Stadtlauf 21244/\u00A0Buchholz (14.05.2023)"}},
        {"no place and no date",
         {{"Stadtlauf", "", ""}, {"Stadtlauf", " ", ""}},
         EventsNamed::ByName,
         {"Stadtlauf", "Stadtlauf"}},
    };
    // Comparing ignores case and outer white space, but the result keeps the event's own spelling,
    // trimmed only at the ends: "STADTLAUF " becomes "STADTLAUF", and "21244 / Buchholz" keeps its
    // inner blanks. Without place and date two equal names stay equal, and no empty brackets
    // appear.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(eventsApart(c.events, c.least), c.named);
    }
}

// The one rule by which two events are at one place.
TEST(PlaceKey, PostcodeAndTownCompareWithoutOuterWhiteSpaceOrCase)
{
    // The parts on both sides of the slash are trimmed, with tab, no-break space and em space
    // counting as white space. Blanks inside a town stay, a later slash belongs to the town, and a
    // place without a slash is trimmed as a whole.
    const struct {
        const char *place;
        const char *key;
    } cases[] = {
        {"21244/Buchholz", "21244/buchholz"},
        {" 21244 / Buchholz ", "21244/buchholz"},
        {"21244\t/\u00A0BUCHHOLZ\u2003", "21244/buchholz"},
        {"21244/Buchholz in der Nordheide", "21244/buchholz in der nordheide"},
        {"\tBuchholz ", "buchholz"},
        {"21244/Buch/holz ", "21244/buch/holz"},
        {"", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.place);
        EXPECT_EQ(placeKey(QString::fromUtf8(c.place)), QString::fromUtf8(c.key));
    }
}

} // namespace
