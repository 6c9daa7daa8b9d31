#pragma once

#include "ui/lists/uichathisbox2.h"

// The member list of a chat room: selection on either button, a highlighted selected row, a
// balloon with a name too long for its row, and message 49 to the parent on a right release.
// Owned by its window; main thread only.
class UIMemberListBox : public UIChatHisBox2 {
public:
    static constexpr std::uint32_t kSelectedRowColor = 0xC8C832;
    static constexpr int kRightReleaseMsg = 49;

    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    void OnMouseHover(int x, int y) override;
};
