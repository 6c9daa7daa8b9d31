#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>

// The base of the bar graphs that read a current value and its maximum through pointers at
// every draw; they are not redrawn when the values change. The owner clears the pointers (or
// deletes the graph) before the values go away.
class UIBarGraph3 : public UIWindow {
public:
    void OnDraw() override = 0;

    void SetValuePointers(const std::int32_t* current, const std::int32_t* maximum);

protected:
    // True with both values when both pointers are set.
    bool ReadValues(std::int32_t& current, std::int32_t& maximum) const;

    const std::int32_t* m_current = nullptr;
    const std::int32_t* m_maximum = nullptr;
};
