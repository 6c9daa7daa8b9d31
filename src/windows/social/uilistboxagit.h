#pragma once

#include "ui/lists/uilistbox.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UITextViewer;

// The guild bases of the own guild on the guild information page: one named row per base,
// each row keeping its base id, so that the menu acts on the base the row shows even after an
// unnamed base was left out. A right click on a row asks the page (message 162) to show the
// menu beside it; other clicks ask it to hide the menu (163).
//
// A child of the information page; main thread only.
class UIListBoxAgit : public UIListBox {
public:
    static constexpr int kShowMenuMsg = 162;
    static constexpr int kHideMenuMsg = 163;

    void ResetContent() override;
    void AddBase(std::string_view name, int baseId);
    // The base id of a row; 0 outside the list.
    int BaseIdAt(int row) const;
    void OnLBtnDown(int x, int y) override;
    void OnRBtnDown(int x, int y) override;

private:
    std::vector<int> m_baseIds; // by row
};

// The two-row pop-up menu of a guild base: item 0 asks to move the guild there (a confirmation
// box with the base's name and costs), item 1 asks the game mode for the other action (314).
//
// A child of the information page; main thread only.
class UIListBoxAgitMenu : public UIListBox {
public:
    static constexpr int kChooseMsg = 48;

    void OnDraw() override;
    // Selects the item, runs it and asks the parent to hide the menu.
    void OnLBtnDown(int x, int y) override;
    // The hovered item becomes the selection (-1 outside the menu).
    void OnMouseHover(int x, int y) override;
    void OnMouseLeave(int x, int y) override;
    // 48 runs the item of the first value. Others go to UIListBox::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // No item is highlighted.
    void ClearChoice() { Hover(-1); }
    // The id of the base the menu acts on.
    void SetBaseId(int baseId) { m_baseId = baseId; }
    int GetBaseId() const { return m_baseId; }

private:
    void Hover(int item);
    void AskToMove();

    int m_baseId = 0;
};

// The confirmation box of a guild base move: the text in a viewer, OK (170: game-mode message
// 313 with the base id) and cancel (171). It has no window id; several may be open at once.
//
// Handed to the window manager, which owns it; main thread only.
class UIAgitMessageBox : public UIFrameWnd {
public:
    static constexpr int kOkButtonId = 170;
    static constexpr int kCancelButtonId = 171;

    // Builds the box at the size with the text in its viewer.
    void Init(std::string_view text, int width, int height);
    void OnDraw() override;
    // 6 records the press and acts on OK and cancel; every message answers 171.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void SetBaseId(std::uint16_t baseId) { m_baseId = baseId; }
    std::uint16_t GetBaseId() const { return m_baseId; }
    UITextViewer* Viewer() const { return m_viewer; }

private:
    UITextViewer* m_viewer = nullptr; // a child
    std::uint16_t m_baseId = 0;
};
