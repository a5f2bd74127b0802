#pragma once

#include "lists/ListPrintState.h"
#include "lists/listfilter.h"
#include "platform/vsp/Document.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/pagereads.h"
#include "support/testhelpers.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <vector>

// A printed line's cells.
inline QStringList cells(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *t : texts)
        list.append(QString::fromUtf8(t));
    return list;
}

// A list generator's world: the race-day fixture, a scripted user, a plain
// document with the list state's page heading installed, the page caption
// "Zusatz" and group rows shaded so their width shows.
class ListTest : public ::testing::Test {
protected:
    ListTest()
    {
        state.installPageHeading(doc);
        state.mPageCaption = QStringLiteral("Zusatz");
        state.mListSettings.ColorGruppe = 12632256;
        state.mListSettings.ColorListenkopf = QStringLiteral("15790320");
    }

    // A page's list filter as the print window hands it down: the association
    // and special-ranking code, and the list state's reference club number.
    ListFilter filterOf(const QString &association, const QString &code = QString()) const
    {
        ListFilter filter;
        filter.association = association;
        filter.specialCode = code;
        filter.refClubNumber = state.mRefClubNumber;
        return filter;
    }

    // The lines between the page's header and footer.
    std::vector<QStringList> body(int page) const
    {
        const vsp::Page &p = doc.page(page);
        vsp::Page inner;
        for (const vsp::Item &item : p.items) {
            const auto *t = std::get_if<vsp::TextItem>(&item);
            if (t && t->y >= doc.MarginTop() && t->y < p.height - doc.MarginBottom())
                inner.items.push_back(item);
        }
        return vsptest::pageLines(inner);
    }

    // Every body line of every page, in order.
    std::vector<QStringList> allBody() const
    {
        std::vector<QStringList> all;
        for (int p = 1; p <= doc.PageCount(); ++p)
            for (const QStringList &line : body(p))
                all.push_back(line);
        return all;
    }

    // Rows of the body whose first cell is a number (data rows).
    std::vector<QStringList> dataRows() const
    {
        std::vector<QStringList> rows;
        for (const QStringList &line : allBody()) {
            bool number = false;
            line.value(0).toInt(&number);
            if (number)
                rows.push_back(line);
        }
        return rows;
    }

    // One more participant (surname, first name, birth year, sex, club).
    void addParticipant(int tn, const QString &surname, const QString &firstName, int year, const QString &sex,
                        int club, const QVariant &startPass = QStringLiteral("1"))
    {
        race->execute(QStringLiteral("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang,"
                                     " TN_Geschlecht, TN_StartpassNr, TN_Zusatzinfo) VALUES (?,?,?,?,?,?,?,' ')"),
                      {tn, surname, club, firstName, year, sex, startPass});
    }

    // Women of the W30 class of race 1 beyond the fixture's: participants and
    // entries from key 100, start numbers from 300, gross times from the given
    // one a second apart (0: none).
    void addWomen(int count, qint64 firstGrossMs = 0)
    {
        dao::Transaction t(race.db());
        for (int i = 0; i < count; ++i) {
            addParticipant(100 + i, QStringLiteral("Läuferin%1").arg(i, 3, 10, QLatin1Char('0')),
                           QStringLiteral("Anna"), 1990, QStringLiteral("w"), 2);
            race.addEntry({.wt = 100 + i,
                           .la = 1,
                           .kl = 2,
                           .di = 3,
                           .tn = 100 + i,
                           .startNr = 300 + i,
                           .platz = firstGrossMs > 0 ? i + 2 : 0,
                           .grossMs = firstGrossMs > 0 ? firstGrossMs + i * 1000 : 0,
                           .netMs = 0});
        }
        t.commit();
    }

    RaceDayFixture race;
    ScriptedUiGuard ui;
    vsp::Document doc;
    ListPrintState state;
    bool printed = false;
};
