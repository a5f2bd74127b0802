#pragma once

#include "platform/base/AppError.h"

// One step of a window's housekeeping (loading, activation, a change handler,
// closing) or of a drawing whose failure is passed over: the next step runs all
// the same. Only the program's own errors are passed over; anything else still
// ends the run.
template <typename F> void step(F &&f)
{
    try {
        f();
    } catch (const AppError &) {
    }
}
