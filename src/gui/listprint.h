#pragma once

#include <QString>

namespace vsp {
class Document;
}

// The shared look of printed lists (section "Listendruck") and three small
// drawing helpers for windows with a paged printing control.

struct ListendruckEinstellungen {
    QString FooterFontname = QStringLiteral(" ");
    qint32 FooterFontSize = 0;
    QString FooterFontArt = QStringLiteral("Standart");
    QString ListenFontnameKlein = QStringLiteral(" ");
    qint32 ListenFontSizeKlein = 0;
    QString ListenFontArtKlein = QStringLiteral("Standart");
    QString GruppenFontname = QStringLiteral(" ");
    qint32 GruppenFontSize = 0;
    QString GruppenFontArt = QStringLiteral("Standart");
    QString GruppenueberschriftFontname;
    qint32 GruppenueberschriftFontSize = 0;
    QString GruppenueberschriftFontArt = QStringLiteral("Standart");
    QString ColorListenkopf = QStringLiteral("0");
    qint32 ColorGruppe = 0;
    QString Headertext;
    QString Footertext;
    bool Gitter = false;
};

// Fills every field from section "Listendruck"; an absent font key gives what
// the list-print settings show (listFontSetting), an absent colour 0 (no
// shade), absent texts "", no grid. A size or colour that is no number throws
// AppError 13. As constructed, before it is filled, the fonts are the
// printer's own (a blank name, size 0).
void PRJ_GetListSettings(ListendruckEinstellungen &settings);

// Margins in twips: bottom 1080, left 720, right 720, top 1080.
void PRJ_SetPrintMargins(vsp::Document &printer);

// Prints text with its top-left corner at (x, y) in Arial of the given size
// (0 means 10 points). x = 0 centres the trimmed text on the page instead. A
// text that would reach beyond right (0: the right margin; a centred one:
// either margin) is set smaller until it ends there.
void PRJ_PrintTextAt(vsp::Document &printer, const QString &text, bool underline, qint32 x, qint32 y, qint32 fontSize,
                     bool bold, qint32 right = 0);

// A straight line from (x1, y1) to (x2, y2) on the current page.
void PRJ_PrintLine(vsp::Document &printer, qint32 x1, qint32 y1, qint32 x2, qint32 y2);
