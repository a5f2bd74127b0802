#pragma once

#include <QString>
#include <array>

namespace vsp {
class Document;
}

// The number of boxes of the event report window (edtDisplay(0…68)).
inline constexpr int kBerichtBoxes = 69;

// What the printed event report takes from its window: the text of every box as
// it stands, the race-type text and whether the road race is chosen.
struct BerichtWerte {
    std::array<QString, kBerichtBoxes> box;
    QString laufart;
    bool strasse = false;
};

// The one landscape page of the event report: frame, logo (box 31), heading,
// event and organiser block, the table of entries and finishers, totals, staff,
// signature fields and remarks. Starts and ends one document. A logo file that
// is missing or no picture is reported once and the page is drawn without it.
void PrintBericht(vsp::Document &page, const BerichtWerte &werte);
