#pragma once

#include "platform/clock.h"

// For what another thread (a fade thread, an audio driver) must do soon: polls the condition
// for up to two seconds of real time. A test's manual clock cannot be used to wait, since its
// sleep only moves it.
template <class Condition> bool Eventually(Condition condition)
{
    for (int i = 0; i < 1000; ++i) {
        if (condition()) {
            return true;
        }
        plat::SystemClock().SleepMs(2);
    }
    return condition();
}
