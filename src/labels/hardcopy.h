#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class QImage;
class QWidget;

namespace vsp {
class Document;
}

// The screen image of a window on the printer, under the lines "Titel:",
// "Datum:" and "Uhrzeit:".

// The screen and the printer as the hardcopy measures them: twips per pixel
// each way, and the printable area in printer pixels.
struct HardcopyDevices {
    double screenTwipsX = 15, screenTwipsY = 15;
    double printerTwipsX = 2.4, printerTwipsY = 2.4;
    double printableWidth = 0, printableHeight = 0;
};

// Where the image goes, in printer pixels: its top-left corner (L, T) and size.
struct HardcopyPlacement {
    qint64 left = 0, top = 0, width = 0, height = 0;
    double scale = 0;
};

// The placement of a window image of w × h screen pixels: the left margin and
// the top margin plus 5 mm, the image at the scale given or, for 0, fitted to
// the printable area by the smaller of both factors; whole pixels, halves to
// even. nullopt for an image without width or height.
std::optional<HardcopyPlacement> hardcopyPlacement(int w, int h, double scale, int leftMm, int topMm,
                                                   const HardcopyDevices &devices);

// Adds the header lines (an empty line first, then each label in bold at L, a
// tab, the value) and the image at its placement to the open page.
void drawHardcopy(vsp::Document &page, const QImage &image, const QString &caption, const QDateTime &when,
                  const HardcopyPlacement &placement, const HardcopyDevices &devices);

// Prints the window's image: with its frame, or its client area only; scale 1
// is its size on the screen, 0 fits it to the page; orientation 1 portrait,
// 2 landscape, any other value keeps the printer's. While a document is open
// (endDocument false before) the next image goes on the same page and the
// orientation stays. A window without width or height prints nothing.
void HC_PrintForm(QWidget *window, short clientAreaOnly, double scale, int orientation, int leftMm, int topMm,
                  bool endDocument);
