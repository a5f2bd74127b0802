/*
 * Reads the stored look of printed lists into a settings structure and prepares and draws on a
 * paged document. Sizes and the group colour pass through one strict number reader that throws on
 * text it cannot read. The drawing helpers keep no state here; they leave the position, font and
 * margins they set on the document.
 */
#include "gui/listprint.h"

#include "core/printsettings.h"
#include "platform/base/AppError.h"
#include "platform/base/errors.h"
#include "platform/base/rounding.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"
#include "platform/vsp/textfit.h"

#include <algorithm>
#include <cmath>

namespace {

// A stored whole number; a fraction (decimal comma or point) rounds half to even.
qint32 readNumber(const QString &key, const QString &text)
{
    const QString stored = text.trimmed();
    // A box the user emptied counts as no size; the printers then use their own.
    if (stored.isEmpty())
        return 0;
    // The comma becomes a point in a copy, so the error message can still quote the text as
    // stored. "8,5" gives 8 and "9,5" gives 10, but "1.234,5" ends up with two points and throws.
    bool ok = false;
    const double value = QString(stored).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > 2147483647.0)
        throw AppError(err::TypeMismatch, QStringLiteral("PRJ_GetListSettings"),
                       QStringLiteral("Typen unverträglich: %1 = \"%2\"").arg(key, stored));
    return qint32(roundHalfEven(value));
}

qint32 readNumber(const QString &key)
{
    return readNumber(key, listPrintSetting(key, QStringLiteral("0")));
}

// A font as the list-print settings show it, an absent key included.
void readFont(const ListFontKeys &keys, QString &name, qint32 &size, QString &style)
{
    const ListFontSetting font = listFontSetting(keys);
    name = font.name;
    // The key serves only to name the setting in the error.
    size = readNumber(QString::fromUtf8(keys.size), font.size);
    style = font.style;
}

} // namespace

void PRJ_GetListSettings(ListendruckEinstellungen &s)
{
    // A number that throws leaves the fields before it already overwritten, including the name of
    // the font whose size failed.
    readFont(kFooterFontKeys, s.FooterFontname, s.FooterFontSize, s.FooterFontArt);
    readFont(kSmallRowFontKeys, s.ListenFontnameKlein, s.ListenFontSizeKlein, s.ListenFontArtKlein);
    readFont(kGroupFontKeys, s.GruppenFontname, s.GruppenFontSize, s.GruppenFontArt);
    readFont(kColumnHeadFontKeys, s.GruppenueberschriftFontname, s.GruppenueberschriftFontSize,
             s.GruppenueberschriftFontArt);
    // Kept as text, so it skips the number check the group colour gets.
    s.ColorListenkopf = listPrintSetting(kListHeadColourKeyName, QStringLiteral("0"));
    s.ColorGruppe = readNumber(kGroupColourKeyName);
    s.Headertext = listHeaderTextSetting();
    s.Footertext = listFooterTextSetting();
    s.Gitter = listGridSetting();
}

void PRJ_SetPrintMargins(vsp::Document &printer)
{
    printer.setMarginBottom(1080);
    printer.setMarginLeft(720);
    printer.setMarginRight(720);
    printer.setMarginTop(1080);
}

void PRJ_PrintTextAt(vsp::Document &printer, const QString &text, bool underline, qint32 x, qint32 y, qint32 fontSize,
                     bool bold, qint32 right)
{
    printer.setCurrentX(x);
    printer.setCurrentY(y);
    printer.setFontName(QStringLiteral("Arial"));
    // The font is set before any measuring, because text widths depend on it.
    printer.setFontSize(fontSize > 0 ? fontSize : 10);
    printer.setFontBold(bold);
    printer.setFontUnderline(underline);
    const double end = right > 0 ? right : printer.PageWidth() - printer.MarginRight();
    if (x == 0) {
        // Centred text grows equally both ways, so the nearer limit decides. With a page 12000
        // wide, left margin 720 and right 9000, the sides are 5280 and 3000, and the text gets
        // 6000.
        const double half = std::min(printer.PageWidth() / 2 - printer.MarginLeft(), end - printer.PageWidth() / 2);
        vsp::fitFontSize(printer, text.trimmed(), 2 * half);
        // Measured again, as fitting may have reduced the size.
        printer.setCurrentX(printer.PageWidth() / 2 - printer.TextWidth(text.trimmed()) / 2);
    } else {
        vsp::fitFontSize(printer, text, end - x);
    }
    printer.setText(text);
}

void PRJ_PrintLine(vsp::Document &printer, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    printer.DrawLine(x1, y1, x2, y2);
}
