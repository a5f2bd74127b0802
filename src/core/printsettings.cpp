/*
 * Reads and writes the print settings, pairing each section with its key and its default. Readers
 * go through appSetting and hand back the stored text or a parsed value. The Entry builders only
 * pair a value with the same key and write nothing themselves; the caller passes them to a save,
 * as saveListHeaderFooterSettings does.
 */
#include "core/printsettings.h"

#include "platform/base/apptitle.h"
#include "platform/base/settings.h"

QString currencySetting()
{
    return appSetting(kCertificatePrintSection, kCurrencyKeyName, QStringLiteral("€"));
}

settings::Entry currencyEntry(const QString &currency)
{
    return {kCertificatePrintSection, kCurrencyKeyName, currency};
}

std::optional<int> zoomSetting()
{
    bool isNumber = false;
    // The flag separates a stored 0 from text that is no whole number: " 120 " gives 120, while
    // "87.5" or an absent key gives nullopt.
    const int stored = appSetting(kCertificatePrintSection, kZoomKeyName).trimmed().toInt(&isNumber);
    return isNumber ? std::optional<int>(stored) : std::nullopt;
}

void saveZoomSetting(int percent)
{
    saveAppSetting(kCertificatePrintSection, kZoomKeyName, QString::number(percent));
}

QString listPrintSetting(const QString &key, const QString &defaultValue)
{
    return appSetting(kListPrintSection, key, defaultValue);
}

QString listPrintSetting(const char *key, const QString &defaultValue)
{
    return listPrintSetting(QString::fromUtf8(key), defaultValue);
}

ListFontSetting listFontSetting(const ListFontKeys &keys)
{
    // The size stays text here, so a stored size that is no number reaches the caller as it is.
    return {listPrintSetting(keys.name, QStringLiteral("Arial")),
            listPrintSetting(keys.size, QString::fromLatin1(keys.defaultSize)),
            listPrintSetting(keys.style, QStringLiteral("Standart"))};
}

QString listHeaderTextSetting()
{
    return listPrintSetting(kHeaderTextKeyName, QString());
}

QString listFooterTextSetting()
{
    return listPrintSetting(kFooterTextKeyName, QString());
}

settings::Entry listHeaderTextEntry(const QString &header)
{
    return {kListPrintSection, kHeaderTextKeyName, header};
}

settings::Entry listFooterTextEntry(const QString &footer)
{
    return {kListPrintSection, kFooterTextKeyName, footer};
}

void saveListHeaderFooterSettings(const QString &header, const QString &footer)
{
    saveAppSettings({listHeaderTextEntry(header), listFooterTextEntry(footer)});
}

bool listGridSetting()
{
    // Both fallbacks mean off: "0" stands in for an absent key, false for text that toBool cannot
    // read.
    return settings::toBool(listPrintSetting(kGridKeyName, QStringLiteral("0")), false);
}

settings::Entry listGridEntry(bool on)
{
    return {kListPrintSection, kGridKeyName, settings::fromBool(on)};
}
