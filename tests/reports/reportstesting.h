/*
 * Gives the report tests a common base: a race day to fill with rows, an area to show windows in,
 * and helpers to read and close them. A test adds its clubs, classes and participants through
 * run(), opens a window with open(), compares what gridRows() returns and ends with closeWindow().
 * Rows a window is to read while opening have to be added first.
 */
#pragma once

#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QCoreApplication>
#include <QPointer>
#include <gtest/gtest.h>
#include <vector>

// The race day with a main window's area for the statistics windows and the
// finish-order view, and reads of what they show.
class ReportsTest : public ::testing::Test {
protected:
    // Members are built in this order and destroyed in reverse, so the host goes before the race
    // day and the scripted ui.
    ScriptedUiGuard ui;
    RaceDayFixture race;
    WindowHost host;

    void run(const char *sql, const QVariantList &values = {}) { race->execute(QString::fromUtf8(sql), values); }

    // A club with one participant (key, surname, club key).
    void addParticipant(int tn, const QString &surname, int club)
    {
        run("INSERT INTO Teilnehmer (TN_REF, TN_Vorname, VE_REF, TN_Zuname, TN_Jahrgang, TN_Geschlecht,"
            " TN_StartpassNr, TN_Zusatzinfo) VALUES (?,?,?,'Kim',1990,'m',' ',' ')",
            {tn, surname, club});
    }
    void addClub(int ve, const QString &name)
    {
        run("INSERT INTO Verein (VE_REF, VE_Nummer, VE_Name, VE_Landesverbände) VALUES (?,0,?,' ')", {ve, name});
    }
    void addClass(int kl, int la, const QString &description, const QVariant &fee)
    {
        // Birth years 1900 to 2020 and gender 'm' cover the participants added above, who are all
        // 'm' and born in 1990.
        run("INSERT INTO Altersklasse (KL_REF, KL_SortIndex, LA_REF, KL_Kz, KL_Beschreibung, KL_Geschlecht,"
            " KL_JGvon, KL_JGbis, KL_Startgeld) VALUES (?,1,?,'X',?,'m',1900,2020,?)",
            {kl, la, description, fee});
    }

    // The window is created without arguments and handed to the area; the pointer returned is for
    // reading and pressing, not for deleting.
    template <class W> W *open()
    {
        auto *w = new W;
        host.area.addSubWindow(w);
        w->show();
        return w;
    }

    static std::vector<QStringList> gridRows(widgets::DataGrid *grid)
    {
        std::vector<QStringList> rows;
        // Row by row, then column by column, so result[r][c] is the text of that cell. An empty
        // grid gives an empty list.
        for (int r = 0; r < grid->rowCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < grid->columnCount(); ++c)
                cells << grid->cellText(r, c);
            rows.push_back(cells);
        }
        return rows;
    }

    static void closeWindow(QWidget *window)
    {
        // Becomes null when the window is destroyed, which a plain pointer could not tell. The
        // caller's own pointer must not be used after this call.
        QPointer<QWidget> alive(window);
        press(window, QStringLiteral("cmdBeenden"));
        // A deletion put off with deleteLater waits for the event loop, which is not running here,
        // so it is carried out by hand before the check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(alive.isNull());
    }
};
