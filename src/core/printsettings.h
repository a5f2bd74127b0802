#pragma once

#include "platform/base/settingswrites.h"

#include <QString>
#include <optional>

// The settings sections of printing that several files read, each key named
// once, in the way core/lastuser.h does it for LastUser. A key whose default
// all its readers share has a reader here with that default; where two windows
// give one key different defaults, each caller keeps its own and the reader
// says so. A key a window edits has an entry beside its reader: the window
// shows and saves its values through it, in the form the reader reads.

// ---- "Urkundendruck": the print window (frame, zoom), the certificate
// designer (frame) and the currency of fees.
inline const QString kCertificatePrintSection = QStringLiteral("Urkundendruck");
inline const QString kCurrencyKeyName = QStringLiteral("Währung");
inline const QString kZoomKeyName = QStringLiteral("Zoom Slider Value");

// "Währung" as stored, blanks and all; "€" when absent. Every window that shows
// or edits a fee's currency reads it here, so one session shows one currency.
QString currencySetting();
settings::Entry currencyEntry(const QString &currency);

// "Zoom Slider Value": the preview's zoom in percent; nullopt when absent or
// no whole number.
std::optional<int> zoomSetting();
void saveZoomSetting(int percent);

// ---- "Listendruck": the look of printed lists, edited in the list-print
// settings; its resolution key is read by listResolutionCode (lastuser.h).
inline const QString kListPrintSection = QStringLiteral("Listendruck");
inline const QString kHeaderTextKeyName = QStringLiteral("Headertext");
inline const QString kFooterTextKeyName = QStringLiteral("Footertext");
inline const QString kGridKeyName = QStringLiteral("Gitter");
inline const QString kGroupColourKeyName = QStringLiteral("Color Gruppe");
inline const QString kListHeadColourKeyName = QStringLiteral("Color Listenkopf");

// One printed element's font under its three keys.
struct ListFontKeys {
    const char *name;
    const char *size;
    const char *style;
};
inline constexpr ListFontKeys kFooterFontKeys{"Footer Fontname", "Footer FontSize", "Footer FontArt"};
inline constexpr ListFontKeys kGroupFontKeys{"Gruppen Fontname", "Gruppen FontSize", "Gruppen FontArt"};
inline constexpr ListFontKeys kColumnHeadFontKeys{"Gruppenueberschrift Fontname", "Gruppenueberschrift FontSize",
                                                  "Gruppenueberschrift FontArt"};
inline constexpr ListFontKeys kSmallRowFontKeys{"Listen Fontname Klein", "Listen FontSize Klein",
                                                "Listen FontArt Klein"};
inline constexpr ListFontKeys kLargeRowFontKeys{"Listen Fontname Groß", "Listen FontSize Groß", "Listen FontArt Groß"};

// A key of "Listendruck" as stored. The fonts and colours have two defaults:
// the list printer takes a blank name (none for the column heads), size 0 and
// colour 0 for an absent key, the list-print settings show "Arial" and 12 or
// 10 points; each caller passes its own.
QString listPrintSetting(const QString &key, const QString &defaultValue);
QString listPrintSetting(const char *key, const QString &defaultValue);

// "Headertext" and "Footertext": the lines above and below every printed list;
// "" when absent.
QString listHeaderTextSetting();
QString listFooterTextSetting();
settings::Entry listHeaderTextEntry(const QString &header);
settings::Entry listFooterTextEntry(const QString &footer);
void saveListHeaderFooterSettings(const QString &header, const QString &footer);

// "Gitter": grid lines in printed lists; off when absent.
bool listGridSetting();
settings::Entry listGridEntry(bool on);
