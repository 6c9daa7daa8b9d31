#pragma once

#include "mode/game/actormenuwindow.h"
#include "ui/manager/menuwindow.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>
#include <vector>

// The pop-up menu (id 18): text items and separators that report the chosen item to the
// window that opened it (message 48), or to the current mode (message 24) when that was the
// opener. Each text item is stored twice in a row, each separator once as "-"; a stored entry
// is 7 pixels high. Made by the window manager's factory; main thread only.
class UIMenuWnd : public UIFrameWnd, public IMenuWindow, public IActorMenuWindow {
public:
    static constexpr int kWindowId = 18;
    static constexpr int kEntryHeight = 7;
    static constexpr int kModeTarget = 343;
    static constexpr int kPartyTarget = IMenuWindow::kMiniPartyOwner;
    static constexpr int kChoiceMsg = 48;
    static constexpr int kChoiceModeMsg = 24;

    // Kept on the screen: flipped left of and above the point near the right and bottom edges.
    void Move(int x, int y) override;
    void OnDraw() override;
    void OnMouseMove(int x, int y) override;
    // Lets go of the frame's hold, then reports the item under the point (nothing on a
    // separator or outside).
    void OnLBtnUp(int x, int y) override;
    // 30 fit, 31 add a text item, 72 add a separator, 75 empty, 83 target window and value.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetOwnerKind() const override { return m_targetId; }
    int GetOwnerIndex() const override { return m_targetValue; }
    // The menu is opened by a press: the release of that press keeps it open.
    bool TakeKeepByte() override;

    // The stored entry under a point, -1 outside the window.
    int HitEntry(int x, int y) const;
    // The separators among the first `count` stored entries (never more than all but the last).
    int CountSeparators(int count) const;
    // Whether stored entry `index` (a valid index) is a separator.
    bool IsSeparator(int index) const;
    const std::vector<std::string>& GetEntries() const { return m_entries; }
    int GetHovered() const { return m_hovered; }

private:
    std::vector<std::string> m_entries;
    int m_hovered = -1;
    int m_targetId = kModeTarget;
    int m_targetValue = 0;
    bool m_keep = true;
};
