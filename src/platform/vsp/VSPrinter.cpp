#include "platform/vsp/VSPrinter.h"

#include "platform/vsp/PrintTarget.h"

namespace vsp {

VSPrinter::VSPrinter(QWidget *parent) : PreviewWidget(parent)
{
    setDocument(this);
}

bool VSPrinter::PrintDoc(int fromPage, int toPage)
{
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
