#pragma once

#include <QString>
#include <vector>

class ListPrintState;
namespace vsp {
class Document;
}

// The entry-fee receipts of the print window's page "Quittung": for one club
// or every club with entries in an event, a framed receipt for the fees not yet
// paid, signature line and stamp, then every entry of the club with its fee,
// unpaid ones marked "*". Drawn into the window's printing control, one club
// per page; tag "PrintQuittung" (no heading repeated on later pages).

// What the page adds to the club and the event.
struct ReceiptOptions {
    bool withResultList = false; // "Summe inklusive Ergebnisliste": the amount line's wording
    QString currency;            // the currency box as typed
};

// The clubs with an entry in a race of the event (of any event for 0), by name.
// False, and the list as it was, when there is none.
bool PL_GetVereineVA(std::vector<qint32> &clubs, qint32 vaRef);

// Receipts for the club (0: every club of the event). Sets printed when it
// draws an entry row, never clears it. A club without entries in the event
// shows "Keine Daten für diesen Verein gefunden!" and keeps its empty page;
// any other failure reaches the common error dialog ("PL_PrintQuittung").
void PL_PrintQuittung(vsp::Document &printer, const ListPrintState &state, const ReceiptOptions &options, qint32 veRef,
                      qint32 vaRef, bool &printed);

// An amount held in ten-thousandths in the form "####.00": the whole part
// without leading zeros or grouping, a decimal comma and two decimals rounded
// half to even (125000 gives "12,50", 0 gives ",00").
QString receiptAmountText(qint64 tenThousandths);
