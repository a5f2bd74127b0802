#pragma once

#include "gui/listprint.h"
#include "platform/dao/dao.h"

#include <QString>
#include <QVariant>

class ListPrintState;
namespace vsp {
class Document;
}

// The page frame the list generators share: which event a list runs in, the
// document set-up, and the page header and footer.
//
// A list generator draws one printed list into the print window's document
// with its list state. It takes the race key (0: every race of the current
// event; a chosen race lists its own entries, whichever event it belongs to),
// the page's list filter and the printed flag, which it sets True with a drawn
// row and never sets False. It answers True when the document was drawn to its
// end; False when it found nothing (its message, no document) or a failure was
// reported through the common error dialog.

// The event a list for this race covers: the race's own event for a chosen
// race, the current event for race 0; 0 when there is none (no current event,
// or a race that does not exist).
qint32 listEventKey(qint32 laRef);

// The header and footer texts of a list of the event: the centre parts of its
// printed page header and footer, and of its list file's. The current event's
// are the list-print settings' (settings, as the caller read them); another
// event's are those it would carry when made current (LoadVAZusatz: its
// VAZusatz row, else no header and the default footer). The one place a
// list's texts are chosen: a list of another event never carries the current
// one's.
struct ListPageTexts {
    QString header;
    QString footer;
};
ListPageTexts listPageTexts(qint32 vaRef, const ListendruckEinstellungen &settings);

// A list's stored query opened with iVA_REF and iLA_REF.
dao::Recordset openListQuery(const char *name, qint32 vaRef, qint32 laRef);

// First step of every generator: no heading repeated until the first group's
// headings are drawn, and the list's tag on the document.
void beginList(ListPrintState &state, vsp::Document &printer, const QString &tag);

// Starts the list's document: orientation (0 portrait, 1 landscape), the
// preview zoom, the header-and-footer font, and the table settings: lines of
// the thinnest width, cell padding 0.1, grid lines (every line, or none), and
// tables at the left margin (0) or centred (1).
void startListDocument(const ListPrintState &state, vsp::Document &printer, int orientation, int tableAlign,
                       bool gridLines);
// The same set-up without starting a document: for a list drawn into a
// document its caller has started (the team and relay rankings).
void setUpListDocument(const ListPrintState &state, vsp::Document &printer, int orientation, int tableAlign,
                       bool gridLines);

// The page header and footer of a list of one event (vaRef), set again for
// every drawn row. The organiser text and the event's header and footer texts
// (listPageTexts) are read once, when the frame is made.
class ListPageFrame {
public:
    ListPageFrame(const ListPrintState &state, qint32 vaRef);

    // "{caption\line event - place}|header text|organiser" and
    // "date time|footer text|Seite %d". Every text prints as it stands.
    void setForEvent(vsp::Document &printer, const QString &eventName, const QString &eventPlace) const;
    // "|header text|organiser" and the footer with date and time.
    void setWithoutEvent(vsp::Document &printer) const;
    // "{caption\line event - place}|race|organiser" and "date|footer text|Seite %d".
    void setForRace(vsp::Document &printer, const QString &eventName, const QString &eventPlace,
                    const QString &raceName) const;

private:
    QString eventPart(const QString &eventName, const QString &eventPlace) const;
    void setHeader(vsp::Document &printer, const QString &left, const QString &centre) const;
    void setFooter(vsp::Document &printer, bool withTime) const;

    const ListPrintState &m_state;
    QString m_organiser;
    ListPageTexts m_texts;
};

// A field's text for a cell: "" for Null, else as the program shows values,
// without outer blanks.
QString cellText(const QVariant &value);
