#pragma once

#include "gui/listprint.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vsp {
class Document;
}

// What the print window keeps for its list generators: the heading that every
// new page of a list repeats (filled by the generators while they draw), the
// window's copy of the list-print settings, the reference club number of the
// district and county filters, the page caption and the preview zoom.
//
// The print window owns one and installs its heading on its printing control;
// tests and benchmarks install it on a plain document. The heading is the
// document's one new-page handler, so no page gets it twice.
//
// Rules every generator follows (the heading relies on them):
// 1. Before anything else: mSuppressPageHeading = true and the list's tag on the
//    document.
// 2. Before the first heading: mHeadingFormat and mHeadingText (and, for the
//    class overviews, mGroupTitleWidth).
// 3. When a group begins, its title goes into the tag's title variable before
//    anything of the group is drawn.
// 4. The first group's title and column headings are drawn by the generator,
//    then mSuppressPageHeading = false; from then on every new page, started by
//    the generator or by a table reaching the foot of a page, begins with the
//    current title and the column headings.
class ListPrintState {
public:
    // True: a new page gets no heading.
    bool mSuppressPageHeading = false;
    // Table format and column headings of the list being drawn ("a|b|c;").
    QString mHeadingFormat;
    QString mHeadingText;
    // Current group title of each list, picked by the document's tag.
    QString mGroupTitleStartlisteKL;
    QString mGroupTitleStartlisteVE;
    QString mGroupTitleStartlisteSTN;
    QString mGroupTitleStartlisteTN;
    QString mGroupTitleEinlauf;
    QString mGroupTitleKlassen;
    QString mGroupTitleMannschaft;
    // Width in twips of the class overviews' title row.
    qint32 mGroupTitleWidth = 0;

    // VE_Nummer of the organiser club of the event chosen in the print window.
    QString mRefClubNumber;
    // The print window's copy of the list-print settings, read again each time
    // the window is activated (PRJ_GetListSettings).
    ListendruckEinstellungen mListSettings;
    // Text of the box "Zusatztext im Header:", the first line of every page header.
    QString mPageCaption;
    // Preview zoom in percent (the zoom slider).
    int mZoom = 100;

    // Makes addPageHeading the document's new-page handler. The state must
    // outlive the document's use of it.
    void installPageHeading(vsp::Document &printer);
    // The heading of a new page for the document's tag: the group title row,
    // the column headings, then the row font. Nothing while suppressed or for
    // a tag without a heading ("StartlisteStaffel", "" ...).
    void addPageHeading(vsp::Document &printer);

    // mRefClubNumber from the organiser club of the event (Veranstaltung.VE_REF);
    // left as it was when the event or its club cannot be read.
    void loadRefClubNumber(qint32 vaRef);

    // The three fonts of a list, from mListSettings.
    void useGroupFont(vsp::Document &printer) const;
    void useHeadingFont(vsp::Document &printer) const;
    void useRowFont(vsp::Document &printer) const;
    // A one-cell row in the group font, shaded with the group colour: a group
    // title, or one blank as the spacer bar above a title.
    void addTitleRow(vsp::Document &printer, const QString &format, const QString &title) const;
    // mHeadingText in the heading font, shaded with the heading colour.
    void addColumnHeadings(vsp::Document &printer) const;
    // A group's heading drawn by its generator: the spacer bar when asked, the
    // title row and the column headings; then mSuppressPageHeading = false. No
    // page heading is added while it is drawn, so a page that begins inside it
    // does not show the title twice.
    void addGroupHeading(vsp::Document &printer, const QString &titleFormat, const QString &title, bool spacer);
    // One data row in mHeadingFormat and the row font, unshaded, its cells as they are.
    void addRow(vsp::Document &printer, const QStringList &cells) const;
};

// The club number (VE_Nummer) of the event's organiser club
// (Veranstaltung.VE_REF); nothing when the event or its club cannot be read.
std::optional<QString> organiserClubNumber(qint32 vaRef);
