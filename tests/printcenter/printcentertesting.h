/*
 * Lets tests drive the print window through its controls, which are found by object name. A test
 * calls open() first, because the lookups go through the window pointer it sets. The readers turn
 * a missing control into an empty string, an empty list or false, whereas pickText fails the test.
 */
#pragma once

#include "platform/vsp/VSPrinter.h"
#include "platform/widgets/DataCombo.h"
#include "platform/widgets/KeyBox.h"
#include "printcenter/ParticipantPicker.h"
#include "printcenter/PrintSettingsBar.h"
#include "printcenter/frmDruckerei.h"
#include "support/RaceDayFixture.h"
#include "support/ScriptedUi.h"
#include "support/pagereads.h"
#include "support/testhelpers.h"
#include "support/windowtesting.h"

#include <QCheckBox>
#include <QLabel>
#include <QTabWidget>

// The print window on the race-day file (current event 1 "Stadtlauf"), opened
// from its command in a main window's area, and small readers of its controls.
class PrintWindowTest : public ::testing::Test {
protected:
    frmDruckerei *open()
    {
        window = new frmDruckerei;
        PRJ_ShowDialogWindow(70010, window);
        return window;
    }

    widgets::DataCombo *combo(const QString &name) { return control<widgets::DataCombo>(window, name); }
    widgets::KeyBox *keyBox(const QString &name) { return control<widgets::KeyBox>(window, name); }
    QString box(const QString &name)
    {
        widgets::KeyBox *b = keyBox(name);
        return b ? b->text() : QString();
    }
    QString shown(const QString &name)
    {
        widgets::DataCombo *c = combo(name);
        return c ? c->text() : QString();
    }
    // The display cells of a list's rows.
    QStringList rowsOf(const QString &name, const QString &column = QStringLiteral("Beschreibung"))
    {
        QStringList rows;
        widgets::DataCombo *c = combo(name);
        // The null check sits in the loop condition, so a missing list yields no rows.
        for (int r = 0; c && r < c->rows(); ++r)
            rows << c->cellAt(r, column);
        return rows;
    }
    // Picks the row whose display cell is text, as the user does.
    void pickText(const QString &name, const QString &text, const QString &column = QStringLiteral("Beschreibung"))
    {
        widgets::DataCombo *c = combo(name);
        ASSERT_NE(c, nullptr);
        // Exact match, first row wins: in "Alle Läufe einer Veranstaltung", "10 km", "5 km", the
        // text "10 km" gives 1. An absent text gives -1, which the next assertion catches. That
        // assertion leaves only this helper, so the calling test runs on.
        const int row = rowsOf(name, column).indexOf(text);
        ASSERT_GE(row, 0) << name.toStdString() << " has no row " << text.toStdString();
        pick(c, row);
    }
    QString caption(const QString &name)
    {
        auto *b = control<QAbstractButton>(window, name);
        return b ? b->text() : QString();
    }
    bool enabled(const QString &name)
    {
        auto *w = control<QWidget>(window, name);
        // False means either disabled or not found.
        return w && w->isEnabled();
    }
    // Pages count from 0.
    void showPage(int page) { control<QTabWidget>(window, QStringLiteral("sstDrucken"))->setCurrentIndex(page); }

    void run(const QString &sql, const QVariantList &values = {}) { file->execute(sql, values); }

    // Members are destroyed in reverse order, so host goes before file, and ui last.
    ScriptedUiGuard ui;
    RaceDayFixture file;
    WindowHost host;
    frmDruckerei *window = nullptr;
};
