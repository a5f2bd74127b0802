#pragma once

#include "platform/vsp/Document.h"
#include "platform/vsp/PreviewWidget.h"

namespace vsp {

// The paged printing control of a window: the document it builds, shown in its
// own preview area, printed through the print target.
class VSPrinter : public PreviewWidget, public Document {
    Q_OBJECT
public:
    explicit VSPrinter(QWidget *parent = nullptr);

    // Prints pages from..to (0, 0: all) on the chosen printer, or to PDF when there
    // is none; a document still open is ended first. True when printed; false when
    // the user cancelled the PDF file choice.
    bool PrintDoc(int fromPage = 0, int toPage = 0);
    // Repaint.
    void Refresh() { invalidate(); }

signals:
    // A page began (the first one too); connected slots run before the call that
    // began it returns.
    void newPageStarted(int page);

protected:
    void newPageRaised(int page) override;
    void documentChanged() override;
};

} // namespace vsp
