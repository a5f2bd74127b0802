#pragma once

#include "certificates/feldkatalog.h"
#include "core/logsink.h"
#include "labels/labelprint.h"

#include <QStringList>
#include <vector>

namespace vsp {
class Document;
}

// The routines under the label designer: layouts and their lines stored and
// deleted, the field catalogue, and one sheet drawn as the preview shows it.

// The split-time count the catalogue offers: AnzZZ, 0 when it is no number,
// at most 99.
int labelSplitCount();

// The catalogue of fields a line can print: a blank first row, the groups with
// their headings ("A" every label, "M" team items), the split rows
// "Zwischenzeit (<i>)" up to splitCount, then "Text".
std::vector<CatalogueRow> labelCatalogue(int splitCount);

// A layout as the list and the chooser hold it, one cell per value: LB_REF,
// LB_Name, LB_Besch, LB_Hintergrund, LB_Orient and the four sheet values.
QStringList labelRowCells(const LabelSatz &layout);
// Every layout by name.
std::vector<LabelSatz> readAllLabels();

// Stores the layout: inserted, or, when the name exists already, the row of
// its key updated. A new key is written back into layout. A name that another
// layout holds and a value its field refuses are reported and store nothing.
enum class LayoutSave { Inserted, Updated, Refused };
LayoutSave SaveLabel(LabelSatz &layout, LogSink &report = userMessages());

// Deletes the layout and its lines in one transaction and says how many of
// each went ("3 Labelzeile wurde gelöscht!", "1 Label wurde gelöscht!", or
// that none could be). True when the layout was deleted.
bool DeleteLabel(qint32 layoutKey, LogSink &report = userMessages());

// The four sheet values of a layout.
struct LabelSheet {
    qint32 pitchX = 0;
    qint32 pitchY = 0;
    qint32 across = 0;
    qint32 down = 0;
};

// The layout's next free line number: its highest plus 1, 1 for a layout
// without lines, 0 when it cannot be read.
qint32 GetNextLabelzeile(qint32 layoutKey);
// The line of that number; false when the layout has none.
bool GetLabelzeile(qint32 lineNumber, qint32 layoutKey, LabelzeileSatz &line);

// Stores the line into the layout when its number is above 0 (inserted, or
// rewritten when the layout has that number), then the layout's four sheet
// values. A line refused for another reason is reported, and so are sheet
// values that find no layout or fail, once the save has been committed or
// rolled back; false then.
bool SaveLabelzeile(qint32 layoutKey, const LabelzeileSatz &line, const LabelSheet &sheet,
                    LogSink &report = userMessages());

// Deletes the line: "Labelzeile <n> wurde gelöscht!", or "Zeile wurde nicht
// gelöscht!" when there was none. True when a line went.
bool DeleteLabelzeile(qint32 layoutKey, qint32 lineNumber, LogSink &report = userMessages());

// What the preview draws: orientation 1 portrait, else landscape.
struct LabelSheetView {
    qint32 orientation = 0;
    LabelSheet sheet;
};

// One sheet on a fresh document: every line's own text (nothing looked up, "%"
// kept, "nichts" lines too) in every cell, X 0 centred as on printed labels.
// Counts below 1 give an empty sheet.
void drawLabelSheet(vsp::Document &document, const std::vector<LabelzeileSatz> &lines, const LabelSheetView &view);
