/*
 * Keeps one process-wide label printer, replaced by setLabelPrinter and returned by reference from
 * labelPrinter.
 */
#include "printcenter/labelseam.h"

namespace {

LabelPrinter &installed()
{
    static LabelPrinter printer;
    return printer;
}

} // namespace

void setLabelPrinter(LabelPrinter printer)
{
    installed() = std::move(printer);
}

const LabelPrinter &labelPrinter()
{
    return installed();
}
