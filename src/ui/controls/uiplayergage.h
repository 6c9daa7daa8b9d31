#pragma once

#include "ui/controls/uigage.h"
#include "ui/lists/uilistaliases.h"

#include <cstdint>

// The own character's gauge: hit and spell points, and a third bar in layouts 7 (the third bar
// alone) and 8 (three bars). It reads the owner's live values through pointers at every draw
// and is not redrawn when they change. The owner clears the pointers (or deletes the gauge)
// before the values go away.
class UIPlayerGage : public UIGage, public UIPlayerGageAliases<UIPlayerGage> {
public:
    static constexpr int kThreeBars = 8;
    static constexpr int kThirdBarOnly = 7;

    bool WantsFullRedraw() const override { return true; }
    void OnDraw() override;

    void SetFirstValuePointers(const std::int32_t* current, const std::int32_t* maximum);
    void SetSecondValuePointers(const std::int32_t* current, const std::int32_t* maximum);
    void SetThirdValuePointers(const std::int32_t* current, const std::int32_t* maximum);
    // 8 three bars, 7 the third bar alone, anything else two bars; written after creation.
    void SetLayout(int kind) { m_layout = kind; }
    int GetLayout() const { return m_layout; }

private:
    struct SValuePair {
        const std::int32_t* current = nullptr;
        const std::int32_t* maximum = nullptr;
        bool IsSet() const { return current && maximum; }
    };
    // current x 100 / the larger of the maximum and the current, a maximum <= 0 counting as 1.
    static float PairPercent(const SValuePair& pair);
    std::uint32_t LowOr(float percent, std::uint32_t low, std::uint32_t normal) const;

    int m_layout = 0;
    SValuePair m_first;
    SValuePair m_second;
    SValuePair m_third;
};
