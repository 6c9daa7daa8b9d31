#pragma once

#include "ui/lists/uilistbox.h"

#include <cstdint>
#include <string_view>
#include <vector>

// The list of the navigation windows (search results, one result's entries, the route): each
// line carries a kind that picks the small icon before it (1 map, 2 non-player character,
// 3 monster, 100 route start, 200 route step, 300 target; another positive kind indents
// without an icon). A click on a line tells the window (6 with the list's id and the line).
// Owned by its window; main thread only.
class UIListBox_NaviSearch : public UIListBox {
public:
    static constexpr int kWheelRows = 6;

    void OnCreate(int width, int height) override;
    void Resize(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int /*x*/, int /*y*/) override { }
    void OnWheel(int delta) override;
    // 7 (rows), 9 and 10 (a page less one row) scroll the lines and answer the change of the
    // top line; others go to UIListBox::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    void ResetContent() override;
    void UpdateScrollBar() override;

    // Appends a line with its kind, so lines and kinds never part.
    void AddLine(std::string_view text, std::int32_t kind);
    // A line added as a plain item (without a kind) counts as kind 0.
    std::int32_t GetLineKind(int line) const;
    // The icon of a kind, empty for none.
    static const char* IconOfKind(std::int32_t kind);

private:
    std::intptr_t ScrollTo(int wanted);

    std::vector<std::int32_t> m_lineKinds;
};
