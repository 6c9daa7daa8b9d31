/*
 * Computes where map cells land on the minimap square and which glyphs the counters show. The view
 * made by MinimapViewWindow is an input of MinimapCellPoint, and the point that gives is an input
 * of PlaceMinimapMark, which decides at the border. The counters split their numbers into decimal
 * digits and give each a fixed pitch. StepTimeDisplay chooses a time by the display's kind and
 * passes it down to TimeCounterGlyphs; it is the one function here that changes its argument.
 */
#include "mode/game/minimapgeometry.h"

#include "resource/floattoint.h"
#include "state/playvalues.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kGeometryMinimapTop = kMinimapMargin;
constexpr int kGeometryMinimapBottom = kMinimapMargin + kMinimapSize;
constexpr int kGeometrySeparatorAction = 10;
constexpr int kGeometryMaxCounterValue = 9999;

// The digits of a value, most significant first.
std::vector<int> CounterDigits(std::int32_t value)
{
    std::vector<int> digits;
    // The test comes last so that 0 still yields one digit. 120 gives 0, 2, 1, each put in front:
    // 1, 2, 0. The value must not be negative.
    do {
        digits.insert(digits.begin(), value % 10);
        value /= 10;
    } while (value > 0);
    return digits;
}

} // namespace

SMinimapView MinimapViewWindow(int cellX, int cellY, int width, int height, float zoom)
{
    if (width <= 0 || height <= 0) {
        return {};
    }
    // NaN compares false with 0, so it needs the finite test to be caught here.
    if (!std::isfinite(zoom) || zoom <= 0) {
        zoom = 1;
    }
    // Half the side of the view: zoom 4 gives 0.125, a view a quarter of the map wide.
    const float e = 1.0f / (zoom * 2);
    const float u = float(cellX) / float(width);
    // Cell rows count upwards and texture rows downwards, so y is flipped: row 50 of 200 lies at
    // 0.75.
    const float v = float(height - cellY) / float(height);
    SMinimapView view { u - e, v - e, u + e, v + e };
    // Sliding keeps the view's size: u 0.05 with e 0.125 starts at -0.075 and becomes 0 to 0.25.
    // The cap at 1 matters for zooms below 1, where 2 * e exceeds the whole map.
    if (view.left < 0) {
        view.left = 0;
        view.right = std::min(2 * e, 1.0f);
    }
    if (view.top < 0) {
        view.top = 0;
        view.bottom = std::min(2 * e, 1.0f);
    }
    if (view.right > 1) {
        view.right = 1;
        view.left = std::max(1 - 2 * e, 0.0f);
    }
    if (view.bottom > 1) {
        view.bottom = 1;
        view.top = std::max(1 - 2 * e, 0.0f);
    }
    return view;
}

std::optional<SMinimapPoint> MinimapCellPoint(
    int cellX, int cellY, int width, int height, const SMinimapView& view, int screenWidth)
{
    // An empty or reversed view is refused as well, because its extents are divisors below.
    if (cellX < 0 || cellY < 0 || width <= 0 || height <= 0 || view.right <= view.left || view.bottom <= view.top) {
        return std::nullopt;
    }
    const float size = kMinimapSize;
    // The longer side fills the square and the shorter one is centred: a 200x100 map takes 128x64
    // pixels, with 32 free above and below.
    const float m = float(std::max(width, height));
    const float sx = size * float(width) / m;
    const float sy = size * float(height) / m;
    const float px = float(cellX) * sx / float(width) + (size - sx) / 2;
    const float py = sy - float(cellY) * sy / float(height) + (size - sy) / 2;
    // Rescales from the whole square to the view. On a 200x200 map, column 50 has px 32; a view
    // from 0.125 to 0.375 makes that (32 - 16) / 0.25 = 64, the middle of the minimap.
    return SMinimapPoint { float(MinimapLeft(screenWidth)) + (px - size * view.left) / (view.right - view.left),
        float(kGeometryMinimapTop) + (py - size * view.top) / (view.bottom - view.top) };
}

std::optional<SMinimapMarkPlace> PlaceMinimapMark(SMinimapPoint point, int halfSize, bool clampToEdge, int screenWidth)
{
    // A coordinate without an integer result gives no place, even when clamping is on.
    const std::optional<std::int32_t> x = TruncToInt32(point.x);
    const std::optional<std::int32_t> y = TruncToInt32(point.y);
    if (!x || !y) {
        return std::nullopt;
    }
    const int left = MinimapLeft(screenWidth);
    const int right = left + kMinimapSize;
    SMinimapMarkPlace place { *x, *y, 0 };
    // Touching the border counts as inside: on a screen 800 wide the square spans 656 to 784, so a
    // half size of 4 allows x from 660 to 780.
    const bool inside = place.x - halfSize >= left && place.x + halfSize <= right && place.y - halfSize >= kGeometryMinimapTop
        && place.y + halfSize <= kGeometryMinimapBottom;
    if (inside) {
        return place;
    }
    if (!clampToEdge) {
        return std::nullopt;
    }
    if (place.x - halfSize < left) {
        place.x = left + halfSize;
        place.direction = 1;
    } else if (place.x + halfSize > right) {
        place.x = right - halfSize;
        place.direction = 2;
    }
    // In a corner both coordinates are pulled in but the left or right direction wins: (650, 10)
    // with half size 4 becomes (660, 20) with direction 1.
    if (place.y - halfSize < kGeometryMinimapTop) {
        place.y = kGeometryMinimapTop + halfSize;
        place.direction = place.direction != 0 ? place.direction : 3;
    } else if (place.y + halfSize > kGeometryMinimapBottom) {
        place.y = kGeometryMinimapBottom - halfSize;
        place.direction = place.direction != 0 ? place.direction : 4;
    }
    return place;
}

std::vector<SCounterGlyph> RankCounterGlyphs(std::int32_t first, std::int32_t second, int width, int height)
{
    std::vector<SCounterGlyph> glyphs;
    if (first <= 0 || second <= 0) {
        return glyphs;
    }
    const std::vector<int> firstDigits = CounterDigits(std::min(first, kGeometryMaxCounterValue));
    for (std::size_t k = 0; k < firstDigits.size(); ++k) {
        glyphs.push_back({ width - 80 + 25 * int(k + 1), height - 30, firstDigits[k] });
    }
    glyphs.push_back({ width - 80, height - 40, kGeometrySeparatorAction });
    const std::vector<int> secondDigits = CounterDigits(std::min(second, kGeometryMaxCounterValue));
    // Starting from the last digit keeps the units in place while longer numbers grow left: at
    // width 800, 34 puts 4 at 695 and 3 at 670.
    int x = width - 105;
    for (auto digit = secondDigits.rbegin(); digit != secondDigits.rend(); ++digit, x -= 25) {
        glyphs.push_back({ x, height - 50, *digit });
    }
    return glyphs;
}

std::vector<SCounterGlyph> TimeCounterGlyphs(int days, int hours, int minutes, int seconds, int width)
{
    // The groups shown, highest first; each higher group brings the lower ones along.
    std::vector<int> groups;
    if (days >= 1) {
        groups = { days, hours, minutes };
    } else if (hours >= 1) {
        groups = { hours, minutes };
    } else if (minutes >= 1) {
        groups = { minutes };
    }
    // Seconds are added in every case, so there is at least one group.
    groups.push_back(std::clamp(seconds, 0, kGeometryMaxCounterValue));
    std::vector<int> actions;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (i != 0) {
            actions.push_back(kGeometrySeparatorAction);
        }
        const int twoDigits = groups[i] % 100;
        actions.push_back(twoDigits / 10);
        actions.push_back(twoDigits % 10);
    }
    std::vector<SCounterGlyph> glyphs;
    // Half of the 40-pixel pitch per glyph centres the row: 1 hour, 2 minutes, 5 seconds makes 8
    // glyphs, starting at 240 on a width of 800.
    const int start = width / 2 - 20 * int(actions.size());
    for (std::size_t i = 0; i < actions.size(); ++i) {
        glyphs.push_back({ start + 40 * int(i), 40, actions[i] });
    }
    return glyphs;
}

std::vector<SCounterGlyph> TimeCounterGlyphsOfMs(std::uint32_t ms, int width)
{
    // Part seconds are dropped. 90,061,000 ms is 90,061 s, then 1,501 min 1 s, then 25 h 1 min,
    // and finally 1 day, 1 h, 1 min, 1 s.
    std::uint32_t seconds = ms / 1000;
    std::uint32_t minutes = 0;
    std::uint32_t hours = 0;
    std::uint32_t days = 0;
    if (seconds >= 60) {
        minutes = seconds / 60;
        seconds %= 60;
    }
    if (minutes >= 60) {
        hours = minutes / 60;
        minutes %= 60;
    }
    if (hours >= 24) {
        days = hours / 24;
        hours %= 24;
    }
    return TimeCounterGlyphs(int(days), int(hours), int(minutes), int(seconds), width);
}

std::vector<SCounterGlyph> StepTimeDisplay(STimeDisplay& display, std::uint32_t nowMs, int width)
{
    // A case that breaks out hides the display below; an unknown kind returns nothing and leaves
    // the shown flag alone.
    switch (display.kind) {
    case 0:
        if (display.timer.IsDue(nowMs)) {
            break;
        }
        return TimeCounterGlyphsOfMs(static_cast<std::uint32_t>(std::max(display.value, 0)), width);
    // Unsigned subtraction stays right when the tick wraps: from 4,294,967,000 to 704 is 1,000 ms.
    case 1: return TimeCounterGlyphsOfMs(nowMs - display.timer.startMs, width);
    case 2:
        if (display.timer.IsDue(nowMs)) {
            break;
        }
        // The due test must come first, since an elapsed time above the length would wrap this
        // difference to a huge one.
        return TimeCounterGlyphsOfMs(display.timer.lengthMs - (nowMs - display.timer.startMs), width);
    case 3: {
        const std::int32_t seconds = display.value / 30;
        if (seconds <= 0) {
            break;
        }
        // Lowered after the quotient is taken: 30 still shows 1, and the next drawing finds 29,
        // whose quotient 0 hides the display.
        --display.value;
        return TimeCounterGlyphs(0, 0, 0, seconds, width);
    }
    default: return {};
    }
    display.shown = false;
    return {};
}
