#pragma once

#include <QString>
#include <functional>

class ListPrintState;
namespace vsp {
class Document;
}

// The keys of the certificate page a label run takes.
struct LabelRun {
    qint32 event = 0;
    qint32 race = 0;
    qint32 ageClass = 0;
    qint32 participant = 0;
    qint32 layout = 0; // LB_REF of the label layout
    qint32 placeFrom = 0;
    qint32 placeTo = 0;
};

// Prints the labels of a run into the print window's document and sets printed
// when a label was drawn. The labels subsystem installs it at start-up; while
// none is installed a chosen label layout prints nothing.
using LabelPrinter =
    std::function<void(vsp::Document &document, ListPrintState &state, const LabelRun &run, bool &printed)>;

void setLabelPrinter(LabelPrinter printer);
const LabelPrinter &labelPrinter();
