/*
 * Reads the update folder from the settings, without outer blanks.
 */
#include "core/updatesettings.h"

#include "platform/base/apptitle.h"
#include "platform/base/settings.h"

QString updateBaseAddressSetting()
{
    return appSetting(kUpdateSection, kBaseAddressKeyName).trimmed();
}
