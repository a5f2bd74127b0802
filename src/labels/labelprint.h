#pragma once

#include "core/ergebnis.h"

#include <QString>
#include <optional>
#include <vector>

class SplitTimes;
struct LabelRun;
namespace dao {
class Recordset;
}
namespace vsp {
class Document;
}

// Sheets of sticker labels: one label per finisher of the print window's
// selection, the cells of a sheet filled row by row from a stored layout
// (table Label) whose lines (table Labelzeilen) each print one field or a
// fixed text. Positions and pitches are twips from the page corner.

// One Label row. LB_Orient 1 is portrait, any other value landscape.
struct LabelSatz {
    qint32 LB_REF = 0;
    QString LB_Name;
    qint32 LB_Orient = 0;
    QString LB_Besch;
    QString LB_Hintergrund;
    qint32 LB_VerschRechts = 0; // pitch to the next cell on the right
    qint32 LB_VerschUnten = 0;  // pitch to the next row of cells
    qint32 LB_AnzHorizontal = 0;
    qint32 LB_AnzVertikal = 0;
};

// One Labelzeilen row; texts without outer blanks.
struct LabelzeileSatz {
    qint32 LBZ_REF = 0;
    qint32 LB_REF = 0;
    qint32 LBZ_Zeile = 0;
    QString LBZ_DBField;
    QString LBZ_Fontname;
    bool LBZ_Fontbold = false;
    qint32 LBZ_Fontsize = 0;
    qint64 LBZ_Farbe = 0; // Windows colour number
    qint32 LBZ_XPos = 0;  // 0: centred
    qint32 LBZ_YPos = 0;
    QString LBZ_DefaultText;
};

// The layout of that key; false when there is none.
bool PL_GetLabel(qint32 layoutKey, LabelSatz &layout);
// The layout's lines in ascending line number; false when it has none.
bool PL_GetLabelzeilen(qint32 layoutKey, std::vector<LabelzeileSatz> &lines);
// The current row of a Labelzeilen query.
LabelzeileSatz readLabelLine(const dao::Recordset &rs);

// The message of a layout whose cells per row or rows per sheet are below 1.
inline const QString kNoBlockCount = QStringLiteral("Bitte die Anzahl der Blöcke angeben!");

// The value of a field name for the row, compared exactly; "-???-" for a name
// without a rule. Null fields give "". ownText is the line's text ("Text").
QString labelFieldValue(const QString &field, const TeilnehmerErgebnis &row, const SplitTimes &splits,
                        const QString &ownText);
// What the line prints for the row: its text with every "%" replaced by the
// value when it holds one, else the value; nullopt for a "nichts" line.
std::optional<QString> labelLineText(const LabelzeileSatz &line, const TeilnehmerErgebnis &row,
                                     const SplitTimes &splits);

// Left edge of a line in a cell: cell + X, or for X = 0 centred on the page
// when the sheet has one column and on the cell (the column pitch) when it has
// several. textWidth in the line's font.
double labelLineLeft(double cellX, qint32 xPos, qint32 columns, qint32 pitchX, double pageWidth, double textWidth);

// Starts a label document: orientation (LB_Orient 1 portrait, else
// landscape), margins 0, no header, footer or border, regular type.
void startLabelDocument(vsp::Document &document, qint32 layoutOrientation);
// Draws one line's text into the cell whose origin is (cellX, cellY).
void drawLabelLine(vsp::Document &document, const LabelzeileSatz &line, const QString &text, double cellX, double cellY,
                   qint32 columns, qint32 pitchX);

// Prints the labels of the finishers (pS_GetUrkundenData) that fall within the
// place range (both 0: all) into the document: orientation, margins 0, no
// header or footer, a page begun only when a label needs it. The document is
// left open for the caller. printed becomes true when a label was drawn; it
// stays as it was when the layout, its lines, its counts or the finishers are
// missing (each with its message) and on a failure, which is reported and
// leaves no document.
void PL_PrintLabel(vsp::Document &document, const LabelRun &run, bool &printed);

// Makes PL_PrintLabel the print window's label printer.
void installLabelPrinter();
