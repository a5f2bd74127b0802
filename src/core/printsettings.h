#pragma once

#include "platform/base/settingswrites.h"

#include <QString>
#include <optional>

// The settings sections of printing that several files read, each key named
// once, in the way core/lastuser.h does it for LastUser. A key has one default,
// stated by its reader here, which every window and printer reads it through:
// a key absent is read as the settings window shows it. A key a window edits
// has an entry beside its reader: the window shows and saves its values
// through it, in the form the reader reads.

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

// One printed element's font under its three keys, with the size an absent
// size key gives.
struct ListFontKeys {
    const char *name;
    const char *size;
    const char *style;
    const char *defaultSize;
};
inline constexpr ListFontKeys kFooterFontKeys{"Footer Fontname", "Footer FontSize", "Footer FontArt", "12"};
inline constexpr ListFontKeys kGroupFontKeys{"Gruppen Fontname", "Gruppen FontSize", "Gruppen FontArt", "10"};
inline constexpr ListFontKeys kColumnHeadFontKeys{"Gruppenueberschrift Fontname", "Gruppenueberschrift FontSize",
                                                  "Gruppenueberschrift FontArt", "10"};
inline constexpr ListFontKeys kSmallRowFontKeys{"Listen Fontname Klein", "Listen FontSize Klein",
                                                "Listen FontArt Klein", "10"};
inline constexpr ListFontKeys kLargeRowFontKeys{"Listen Fontname Groß", "Listen FontSize Groß", "Listen FontArt Groß",
                                                "10"};

// One printed element's font, each text as stored; an absent key gives
// "Arial", the keys' default size and "Standart": the list-print settings show
// it so and the printers print it so.
struct ListFontSetting {
    QString name;
    QString size;
    QString style;
};
ListFontSetting listFontSetting(const ListFontKeys &keys);

// A key of "Listendruck" as stored; absent gives defaultValue.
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
