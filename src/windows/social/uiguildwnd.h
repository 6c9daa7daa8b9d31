#pragma once

#include "ui/window/uiframewnd.h"
#include "windows/social/guildrowscroll.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The member a page hands to the expulsion reason window (76) with message 34; the window
// copies it.
struct SGuildMemberRef {
    int guildId = 0;
    int accountId = 0;
    int charId = 0;
    bool operator==(const SGuildMemberRef&) const = default;
};

class UIBitmapButton;
class UIStaticText;
struct SPlacementRecord;

// The common base of the seven guild pages (windows 60 to 66): the frame, the tab strip that
// turns a click into a page switch (the current page is deleted through window id 59 and the
// next one made by id), the rights check before a restricted page opens, and the placement
// record the pages share with the window manager, so that every page opens where the last one
// was and id 59 reopens the page last shown. Only one page exists at a time.
//
// Made and owned by the window manager; main thread only.
class UIGuildWnd : public UIFrameWnd {
public:
    static constexpr int kGuildWindowId = 59;
    static constexpr int kFirstPageId = 60;
    static constexpr int kPageCount = 7;
    static constexpr int kTabCount = 6;
    static constexpr int kPageWidth = 400;
    static constexpr int kPageHeight = 317;
    // Messages: the placement record, the refresh and the page switch.
    static constexpr int kPlacementMsg = 34;
    static constexpr int kRefreshMsg = 60;
    static constexpr int kSwitchPageMsg = 69;
    static constexpr const char* kNamelessTag = "<NAMELESS>";
    static constexpr int kOkButtonId = 167;

    // Copies place, size and page index into the placement record (nothing without one).
    void StoreInfo() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    // 34 takes the placement record (reset to its default when invalid) and moves there; 60
    // redraws everything; 69 switches to the page of the first value (answers 0). Others go to
    // UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // The page's index, 0 to 6 (its window id less 60).
    virtual int GetPageIndex() const = 0;

    // Whether the rights mask lets the player switch to the page: 0 and 3 always, 1, 2, 4 and
    // 5 by their bit (a mask of -1, not yet received, has every bit), 6 never.
    static bool IsPageAllowed(int page, int rightsMask);
    // The name up to its first "<NAMELESS>" tag; the whole name when it holds none.
    static std::string StripNamelessTag(std::string_view name);

    // The character id the member page stored for the leave reason window (75) before it
    // opened it; 0 when none.
    static int LeavingCharId() { return s_leavingCharId; }

    UIStaticText* TabText(int tab) const { return m_tabTexts[std::size_t(tab)]; }

protected:
    // The first step of every page's OnCreate: asks for the rights while they are unknown, then
    // makes the six tab captions and the close button (once).
    void MakeTabTexts();
    // Asks the game mode for guild data: the basic information first while the master's name
    // is unknown, then each kind in order, whose request flag is set first where it has one.
    static void RequestGuildData(std::initializer_list<int> kinds);
    // A page's child moved off the window.
    static void Park(UIWindow* child);
    // The OK button of the pages that collect changes (id 167, the frame's default button):
    // shown at the bottom right only for the master with changes pending, else off the window.
    // A press disables it for 400 ms (OnProcess of the page calls ProcessOkDelay).
    void MakeOkButton();
    void PlaceOkButton(bool pending);
    void DisableOkButton();
    void ProcessOkDelay();
    // The drop-down window (26), made anew with one row per text, the row `selected` chosen,
    // min(16 per row, maxHeight) high, reporting to this page, at the screen place of the
    // page's point (x, y) plus one. Nothing when it cannot be made.
    void OpenDropDown(const std::vector<std::string>& rows, int selected, int width, int maxHeight, int x, int y);
    // A red system line in the chat (colours here are 0x00BBGGRR values).
    static void ShowRedLine(std::string_view text);

    static constexpr int kParked = -200;
    static constexpr int kButtonMsg = 6;
    static constexpr int kScrollMsg = CGuildRowScroll::kScrollMsg;
    static constexpr int kPageUpMsg = CGuildRowScroll::kPageUpMsg;
    static constexpr int kPageDownMsg = CGuildRowScroll::kPageDownMsg;
    static constexpr std::uint32_t kRed = 0x0000FF;
    static constexpr std::uint32_t kOkDelayMs = 400;

    UIBitmapButton* m_okButton = nullptr; // a child
    static inline int s_leavingCharId = 0;

private:
    void SwitchPage(int page);

    SPlacementRecord* m_info = nullptr; // the window manager's
    std::array<UIStaticText*, kTabCount> m_tabTexts {}; // children
    bool m_okPressed = false;
    std::uint32_t m_okPressedMs = 0;
};
