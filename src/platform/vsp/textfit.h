#pragma once

#include <QString>

namespace vsp {

class Document;

// A text placed at a position has no cell to break into. Where it is wider
// than its room, the document's font is set smaller until the text fits, so a
// long name on a certificate or a receipt stays whole and inside its frame
// instead of running over a line or off the paper. A text that fits keeps the
// font's size. Returns the size in effect afterwards.
double fitFontSize(Document &document, const QString &text, double room);

} // namespace vsp
