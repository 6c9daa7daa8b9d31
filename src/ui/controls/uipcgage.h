#pragma once

#include "ui/controls/uigage.h"

#include <cstdint>
#include <optional>

// The gauge under a character (and in the mini party window): one bar of hit points, or two
// bars (hit points and spell points) when the two-bar flag is set. The owner sets the values.
class UIPcGage : public UIGage {
public:
    static constexpr float kLowPercent = 25.0f;

    void OnDraw() override;

    // Store the first (second) pair and redraw when the bars change: hit points arrive far
    // more often than a bar moves by a pixel.
    void SetValue(int current, int maximum);
    void SetSecondValue(int current, int maximum);
    // Stores the flag without redrawing and answers it.
    int SetTwoBars(int flag);
    // The two-bar flag, which the monster gauge sets and its drawing ignores: the actors read
    // it as the gauge being enabled.
    int GetTwoBars() const { return m_twoBars; }

    int GetHpGageValue() const { return m_firstCurrent; }
    int GetHpGageMax() const { return m_firstMaximum; }

protected:
    // What OnDraw shows: the surface, its colours, and each bar's fill (-1: none) and colour.
    struct SPicture {
        int width = 0, height = 0, twoBars = 0;
        std::uint32_t back = 0, track = 0;
        int firstFill = -1, secondFill = -1;
        std::uint32_t firstColour = 0, secondColour = 0;
        bool operator==(const SPicture&) const = default;
    };
    // The picture of the current values; subclasses that draw their bars otherwise say how.
    virtual SPicture Picture() const;
    // Draws `picture` and remembers it as the one on the surface.
    void DrawPicture(const SPicture& picture);

    int m_twoBars = 0;
    int m_firstCurrent = 0;
    int m_firstMaximum = 0;
    int m_secondCurrent = 0;
    int m_secondMaximum = 0;

private:
    void InvalidateIfChanged();

    // The picture last drawn; none before the first draw.
    std::optional<SPicture> m_drawn;
};
