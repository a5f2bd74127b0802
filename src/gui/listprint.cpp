#include "gui/listprint.h"

#include "platform/base/AppError.h"
#include "platform/base/apptitle.h"
#include "platform/base/errors.h"
#include "platform/base/rounding.h"
#include "platform/base/settings.h"
#include "platform/base/ui.h"
#include "platform/vsp/Document.h"

#include <cmath>

namespace {

const QString kSection = QStringLiteral("Listendruck");

QString read(const QString &key, const QString &defaultValue)
{
    return appSetting(kSection, key, defaultValue);
}

// A stored whole number; a fraction (decimal comma or point) rounds half to even.
qint32 readNumber(const QString &key)
{
    const QString stored = read(key, QStringLiteral("0")).trimmed();
    // A box the user emptied counts as absent; the printers then use their default size.
    if (stored.isEmpty())
        return 0;
    bool ok = false;
    const double value = QString(stored).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::abs(value) > 2147483647.0)
        throw AppError(err::TypeMismatch, QStringLiteral("PRJ_GetListSettings"),
                       QStringLiteral("Typen unverträglich: %1 = \"%2\"").arg(key, stored));
    return qint32(roundHalfEven(value));
}

} // namespace

void PRJ_GetListSettings(ListendruckEinstellungen &s)
{
    s.FooterFontname = read(QStringLiteral("Footer Fontname"), QStringLiteral(" "));
    s.FooterFontSize = readNumber(QStringLiteral("Footer FontSize"));
    s.FooterFontArt = read(QStringLiteral("Footer FontArt"), QStringLiteral("Standart"));
    s.ListenFontnameKlein = read(QStringLiteral("Listen Fontname Klein"), QStringLiteral(" "));
    s.ListenFontSizeKlein = readNumber(QStringLiteral("Listen FontSize Klein"));
    s.ListenFontArtKlein = read(QStringLiteral("Listen FontArt Klein"), QStringLiteral("Standart"));
    s.GruppenFontname = read(QStringLiteral("Gruppen Fontname"), QStringLiteral(" "));
    s.GruppenFontSize = readNumber(QStringLiteral("Gruppen FontSize"));
    s.GruppenFontArt = read(QStringLiteral("Gruppen FontArt"), QStringLiteral("Standart"));
    s.GruppenueberschriftFontname = read(QStringLiteral("Gruppenueberschrift Fontname"), QString());
    s.GruppenueberschriftFontSize = readNumber(QStringLiteral("Gruppenueberschrift FontSize"));
    s.GruppenueberschriftFontArt = read(QStringLiteral("Gruppenueberschrift FontArt"), QStringLiteral("Standart"));
    s.ColorListenkopf = read(QStringLiteral("Color Listenkopf"), QStringLiteral("0"));
    s.ColorGruppe = readNumber(QStringLiteral("Color Gruppe"));
    s.Headertext = read(QStringLiteral("Headertext"), QString());
    s.Footertext = read(QStringLiteral("Footertext"), QString());
    s.Gitter = settings::toBool(read(QStringLiteral("Gitter"), QStringLiteral("0")), false);
}

void PRJ_SetPrintMargins(vsp::Document &printer)
{
    printer.setMarginBottom(1080);
    printer.setMarginLeft(720);
    printer.setMarginRight(720);
    printer.setMarginTop(1080);
}

void PRJ_PrintTextAt(vsp::Document &printer, const QString &text, bool underline, qint32 x, qint32 y, qint32 fontSize,
                     bool bold)
{
    printer.setCurrentX(x);
    printer.setCurrentY(y);
    printer.setFontName(QStringLiteral("Arial"));
    printer.setFontSize(fontSize > 0 ? fontSize : 10);
    printer.setFontBold(bold);
    printer.setFontUnderline(underline);
    if (x == 0)
        printer.setCurrentX(printer.PageWidth() / 2 - printer.TextWidth(text.trimmed()) / 2);
    printer.setText(text);
}

void PRJ_PrintLine(vsp::Document &printer, qint32 x1, qint32 y1, qint32 x2, qint32 y2)
{
    printer.DrawLine(x1, y1, x2, y2);
}
