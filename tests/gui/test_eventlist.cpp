#include "core/lastuser.h"
#include "gui/MdiChild.h"
#include "gui/eventlist.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"
#include "support/RaceDayFixture.h"
#include "support/TempFolder.h"

#include <QDate>
#include <QString>
#include <gtest/gtest.h>
#include <optional>

// At its activation a window follows the current event only while it holds no
// typing: what was typed stays with the event it was typed for.
TEST(EventList, FollowsTheCurrentEventUnlessTypingIsHeld)
{
    struct Case {
        const char *name;
        bool typing;
        std::optional<QString> shown;
    };
    const Case cases[] = {
        {"no typing", false, QStringLiteral("7")},
        {"typing held", true, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        saveCurrentEvent(7);
        MdiChild window;
        bool typing = c.typing;
        window.setTypedInput({[&] { return typing; }, [] { return true; }, [&] { typing = false; }});
        EventList events(&window, {}, {});
        std::optional<QString> shown;
        const bool followed = events.followCurrent([&](const QString &current) { shown = current; });
        EXPECT_EQ(followed, !c.typing);
        EXPECT_EQ(shown, c.shown);
    }
}

// GIVEN two more events named "Stadtlauf", one of them where the fixture's
// "Stadtlauf" takes place, WHEN a window lists the events by name or by name
// and place, THEN the events of one name show their places and, where those
// are shared too, their dates; the window showing its event by the plain name
// shows what the list does, and a new place under the same name is shown.
TEST(EventList, EventsOfOneNameShowWhatTellsThemApart)
{
    const struct {
        const char *name;
        bool withPlace;
        QStringList rows;
    } cases[] = {
        {"by name",
         false,
         {"Stadtlauf 21244/Buchholz (12.05.2024)", "Herbstlauf", "Stadtlauf 34117/Kassel",
          "Stadtlauf 21244/Buchholz (14.05.2023)"}},
        {"by name and place",
         true,
         {"Stadtlauf 21244/Buchholz (12.05.2024)", "Herbstlauf 70173/Stuttgart", "Stadtlauf 34117/Kassel",
          "Stadtlauf 21244/Buchholz (14.05.2023)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RaceDayFixture race;
        const QString insert = QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort, "
                                              "VA_Datum) VALUES (?, 'Stadtlauf', 2, 1, ?, ?)");
        race->execute(insert, {3, QStringLiteral("34117/Kassel"), QDateTime(QDate(2025, 6, 1), QTime())});
        race->execute(insert, {4, QStringLiteral("21244/Buchholz"), QDateTime(QDate(2023, 5, 14), QTime())});
        MdiChild window;
        auto *combo = new widgets::DataCombo(&window);
        combo->setColumns({QStringLiteral("Beschreibung"), QStringLiteral("REF")});
        auto *key = new widgets::KeyBox(3, &window);
        EventList events(&window, {combo}, {.withPlace = c.withPlace});
        // The window shows its event by the name alone.
        key->setChangeHandler([&](int) { combo->setText(QStringLiteral("Stadtlauf")); });
        events.watchChoice(combo, key, [] {});
        events.read();

        QStringList rows;
        for (int row = 0; row < combo->rows(); ++row)
            rows << combo->rowText(row);
        EXPECT_EQ(rows, c.rows);
        key->setText(QStringLiteral("3"));
        EXPECT_EQ(combo->text(), QStringLiteral("Stadtlauf 34117/Kassel"));

        race->execute(QStringLiteral("UPDATE Veranstaltung SET VA_Ort = '34119/Kassel-West' WHERE VA_REF = 3"));
        events.read();
        events.reread();
        EXPECT_EQ(combo->rowText(2), QStringLiteral("Stadtlauf 34119/Kassel-West"));
        EXPECT_EQ(combo->text(), QStringLiteral("Stadtlauf 34119/Kassel-West"));
    }
}

// GIVEN a second "Stadtlauf" in Buchholz whose place a download left with a
// blank before it, WHEN a window lists the events by name or by name and
// place, THEN both show their dates, as the messages naming their races do:
// before, the two rows read alike.
TEST(EventList, APlaceWithABlankBeforeItIsTheSamePlace)
{
    const struct {
        const char *name;
        bool withPlace;
        const char *autumn;
    } cases[] = {
        {"by name", false, "Herbstlauf"},
        {"by name and place", true, "Herbstlauf 70173/Stuttgart"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RaceDayFixture race;
        race->execute(QStringLiteral("INSERT INTO Veranstaltung (VA_REF, VA_Name, VE_REF, UK_REF, VA_Ort, VA_Datum) "
                                     "VALUES (3, 'Stadtlauf', 2, 1, ' 21244/Buchholz', ?)"),
                      {QDateTime(QDate(2023, 5, 14), QTime())});
        MdiChild window;
        auto *combo = new widgets::DataCombo(&window);
        combo->setColumns({QStringLiteral("Beschreibung"), QStringLiteral("REF")});
        EventList events(&window, {combo}, {.withPlace = c.withPlace});
        events.read();
        QStringList rows;
        for (int row = 0; row < combo->rows(); ++row)
            rows << combo->rowText(row);
        EXPECT_EQ(rows,
                  (QStringList{QStringLiteral("Stadtlauf 21244/Buchholz (12.05.2024)"), QString::fromLatin1(c.autumn),
                               QStringLiteral("Stadtlauf 21244/Buchholz (14.05.2023)")}));
    }
}
