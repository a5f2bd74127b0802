#pragma once

#include "platform/base/errors.h"

#include <QString>

namespace dao {

// The engine's text for an error number (without detail).
QString describeError(int number);

} // namespace dao
