/*
 * Constructing the object inserts the layout row, and chained line() calls then add its lines
 * under the same key, all by direct SQL.
 */
#pragma once

#include "support/RaceDayFixture.h"

#include <QString>
#include <QVariant>

// A label layout written straight into the file, and its lines.
struct TestLabel {
    // Held by reference: the database must outlive this object, and the const line() can still
    // write through it.
    dao::Database &db;
    int key;

    TestLabel(dao::Database &file, int layoutKey, const QString &name, int across, int down, int pitchX, int pitchY,
              int orientation = 1)
        : db(file), key(layoutKey)
    {
        // Values follow the column order, not the parameter order: 2 x 3 cells at 5000/2000 bind
        // as 5000, 2000, 2, 3.
        db.execute(QStringLiteral("INSERT INTO Label (LB_REF, LB_Name, LB_Besch, LB_Orient, LB_Hintergrund,"
                                  " LB_VerschRechts, LB_VerschUnten, LB_AnzHorizontal, LB_AnzVertikal)"
                                  " VALUES (?,?,' ',?,' ',?,?,?,?)"),
                   {key, name, orientation, pitchX, pitchY, across, down});
    }

    // Line number n prints field (text) at X, Y in Arial 10.
    const TestLabel &line(int number, const QString &field, const QString &text, int x, int y, bool bold = false) const
    {
        db.execute(QStringLiteral("INSERT INTO Labelzeilen (LB_REF, LBZ_DBField, LBZ_Zeile, LBZ_Fontname,"
                                  " LBZ_Fontbold, LBZ_Fontsize, LBZ_Farbe, LBZ_XPos, LBZ_YPos, LBZ_DefaultText)"
                                  " VALUES (?,?,?,'Arial',?,10,0,?,?,?)"),
                   {key, field, number, bold ? -1 : 0, x, y, text});
        // Chained calls run on this const reference, so line() has to stay const.
        return *this;
    }
};
