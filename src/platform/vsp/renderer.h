#pragma once

#include "platform/vsp/Document.h"

#include <QString>

class QPainter;
class QPrinter;

namespace vsp {

// Draws one page (counted from 1) with the painter's world unit being the twip:
// the caller scales the painter from twips to its device.
void renderPage(QPainter &painter, const Document &document, int number);

// Pages from..to (counted from 1; 0 for to means the last page) to a printer.
// Throws AppError when the printer cannot be opened.
void printDocument(const Document &document, QPrinter &printer, int fromPage = 1, int toPage = 0);

// Pages from..to as a PDF file, written beside the target and renamed over it
// only when complete. Throws AppError when the file cannot be written.
void writePdf(const Document &document, const QString &path, int fromPage = 1, int toPage = 0);

} // namespace vsp
