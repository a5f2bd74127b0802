#include "platform/vsp/VSPrinter.h"

#include "platform/vsp/PrintTarget.h"

namespace vsp {

VSPrinter::VSPrinter(QWidget *parent) : PreviewWidget(parent)
{
    setDocument(this);
}

bool VSPrinter::PrintDoc(int fromPage, int toPage)
{
    // A document printed while still open would lose the last page's header and
    // footer, which are placed when a page ends.
    EndDoc();
    return PrintTarget::instance().print(*this, fromPage, toPage);
}

void VSPrinter::newPageRaised(int page)
{
    Document::newPageRaised(page);
    emit newPageStarted(page);
}

void VSPrinter::documentChanged()
{
    invalidate();
}

} // namespace vsp
