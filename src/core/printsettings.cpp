#include "core/printsettings.h"

#include "platform/base/apptitle.h"
#include "platform/base/settings.h"

QString currencySetting()
{
    return appSetting(kCertificatePrintSection, kCurrencyKeyName, QStringLiteral("€"));
}

void saveCurrencySetting(const QString &currency)
{
    saveAppSetting(kCertificatePrintSection, kCurrencyKeyName, currency);
}

std::optional<int> zoomSetting()
{
    bool isNumber = false;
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

QString listHeaderTextSetting()
{
    return listPrintSetting(kHeaderTextKeyName, QString());
}

QString listFooterTextSetting()
{
    return listPrintSetting(kFooterTextKeyName, QString());
}

void saveListHeaderFooterSettings(const QString &header, const QString &footer)
{
    saveAppSetting(kListPrintSection, kHeaderTextKeyName, header);
    saveAppSetting(kListPrintSection, kFooterTextKeyName, footer);
}

bool listGridSetting()
{
    return settings::toBool(listPrintSetting(kGridKeyName, QStringLiteral("0")), false);
}

void saveListGridSetting(bool on)
{
    saveAppSetting(kListPrintSection, kGridKeyName, settings::fromBool(on));
}
