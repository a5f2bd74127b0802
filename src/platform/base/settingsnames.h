#pragma once

#include <QString>

namespace settings {

// The spelling under which the store keeps a section or key name ("/" and "\"
// become "_"); names compare without regard to letter case. A reader of many
// keys at once (GetAllKeys) compares its own names in this form.
QString flatName(QString name);

} // namespace settings
