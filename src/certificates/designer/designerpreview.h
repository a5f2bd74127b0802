#pragma once

#include "certificates/certificatepage.h"

#include <QImage>
#include <QString>
#include <vector>

namespace vsp {
class Document;
}

// What the certificate designer draws: the chosen layout's stored lines as
// written (no value looked up, "%" kept), the line being edited taken from the
// mask. Text lines and pictures are placed by the same code as a printed
// certificate; pictures ignore the block shift here.

// The designer's copy of the stored lines of a layout (key 0: every layout's):
// the lines in ascending line number and one empty element after them. A
// layout without lines keeps the copy's size with every element emptied.
void LoadZeilen(qint32 layoutKey, std::vector<Urkundenzeile> &zeilen);

// The layout's highest line number; 0 for a layout without lines.
qint16 GetMaxUKZeile(qint32 layoutKey);

// The page the designer shows.
struct PreviewPage {
    qint32 orientation = 0; // 1 landscape, anything else portrait
    qint32 blockX = 0;
    qint32 blockY = 0;
    QImage background; // a null picture draws nothing
};

// The line in the mask, as its boxes read.
struct MaskLine {
    qint32 zeile = 0; // the line it replaces among the stored ones
    QString item;     // UKZ_DBField
    QString text;
    QString fontName;
    double fontSize = 0;
    qint32 xPos = 0;
    qint32 yPos = 0;
    qint64 colour = 0;
};

// Every stored line on a fresh document, as "&Alle Zeilen anzeigen" shows it.
// A copy of a single element (nothing loaded yet) gives an empty page.
void drawFullPreview(vsp::Document &document, const std::vector<Urkundenzeile> &zeilen, const PreviewPage &page);

// The stored lines except the mask's, then the mask's line from its boxes; zero
// top and bottom margins. A line that cannot be drawn is left out.
void drawLivePreview(vsp::Document &document, const std::vector<Urkundenzeile> &zeilen, const PreviewPage &page,
                     const MaskLine &mask);
