#pragma once

#include "platform/base/settingswrites.h"

#include <QString>
#include <vector>

// The settings section "Grid": the look every data grid takes (gui/gridlook.h),
// edited on the grid tab of the basic settings. Each key is named once here, in
// the way core/lastuser.h does it for LastUser; a reader gives the stored text
// with the default all its readers share, and each caller reads the number as
// it needs.

inline const QString kGridSection = QStringLiteral("Grid");

// The font of the cells and the font of the column headings, each under three keys.
enum class GridFont { Cells, Heads };
struct GridFontSetting {
    QString name;  // absent: "MS Sans Serif"
    QString size;  // in points; absent: "8"
    QString style; // the style's name (PRJ_GetFontArtName); absent: ""
};
GridFontSetting gridFontSetting(GridFont font);
// The three keys with their values, as a save writes them.
std::vector<settings::Entry> gridFontEntries(GridFont font, const GridFontSetting &setting);

// The colours as colour numbers: the marked row, the grid's background, the
// backgrounds of even and odd rows, the text and the text of even and odd rows.
enum class GridColour { ActiveRow, Back, BackEven, BackOdd, Fore, ForeEven, ForeOdd };
QString gridColourKey(GridColour colour);
// The number an absent key gives: red for the marked row, the system's window
// colour for the background, white and light pink for even and odd rows,
// black text.
qint64 gridColourDefault(GridColour colour);
// The stored text; absent gives the default's text.
QString gridColourSetting(GridColour colour);
settings::Entry gridColourEntry(GridColour colour, qint64 number);

// "HeadFont3D": the headings' effect 0 to 4 as text; absent "3".
QString gridHeadFont3DSetting();
settings::Entry gridHeadFont3DEntry(const QString &code);
