#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>

// The companion's value bar: the skin's three-piece bar over a background picture, with
// "current / maximum" written over it. It reads the values through pointers at every draw and
// draws nothing while a pointer is unset or the current value exceeds the maximum. The owner
// clears the pointers (or deletes the graph) before the values go away.
class UIBarGraphHomun : public UIWindow {
public:
    void OnDraw() override;

    void SetValuePointers(const std::int32_t* current, const std::int32_t* maximum);

protected:
    virtual const char* BackgroundName() const { return "gze_bg.bmp"; }

private:
    const std::int32_t* m_current = nullptr;
    const std::int32_t* m_maximum = nullptr;
};
