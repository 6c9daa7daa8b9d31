#pragma once

#include "gamedata/iteminfo.h"
#include "mode/game/handlerwindows.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class UIBasicButton;
class UIBitmapButton;
class UIItemMoveInfo;
class UIResizer;
class UISpriteButton;
class UITextViewer;
struct SPlacementRecord;

// The item information window (12): an item's picture, name, description (with its expiry
// line and a pet egg's intimacy or pet data), random options, card row and the buttons that
// open the card illustration (47), the book reader (106) and the equipment preview (294).
// Message 24 shows an item; when the item would replace a worn one and the comparison option
// is on, the comparison window (234) shows the worn one beside it. The class is the base of
// the comparison (234), card (82) and card comparison (250) windows below.
//
// Made and owned by the window manager; main thread only.
class UIItemCollectionWnd : public UIFrameWnd, public IPetItemInfo {
public:
    static constexpr int kWindowId = 12;
    static constexpr int kComparisonId = 234;
    static constexpr int kCardId = 82;
    static constexpr int kCardComparisonId = 250;
    static constexpr int kItemParamWnd = 50;
    static constexpr int kIllustButton = 233;
    static constexpr int kReadButton = 270;
    static constexpr int kReadAloudButton = 271;
    static constexpr int kEquipLookButton = 337;
    static constexpr int kMoveNoticeId = 470;
    static constexpr int kGripId = 7;
    static constexpr int kPetDataMsg = 29;
    static constexpr int kMaxHeight = 450;
    // Each option keeps at most this many lines, so five options stay below the screen height.
    static constexpr std::size_t kMaxOptionLines = 8;

    ~UIItemCollectionWnd() override;

    void Move(int x, int y) override;
    void StoreInfo() override;
    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 6 runs a button, 14 from the size grip sets the height, 24 shows an item (first value
    // the record, second the browse flag, fourth the no-comparison flag), 29 shows the pet data
    // set by SetPetInfo, 34 places the window from its layout record. Others go to
    // UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Copies the pet-egg data that message 29 then shows.
    void SetPetInfo(const SPetInfo& pet) override;

    // The height clamped to [minimum, 450], the minimum winning where it is larger.
    void SetHeight(int height);
    // The card slot (0..3) under a point in window coordinates, or -1; `balloonX`/`balloonY`
    // get the screen place for the slot's balloon.
    int HitCardSlot(int x, int y, int& balloonX, int& balloonY) const;
    // Shows the card of slot n (0..3) of the shown item in window 250; nothing for an empty
    // or crafted slot.
    void ShowCardInComparison(int slot);
    // The window's framed box, its inside tiled with the box's background piece: the
    // comparison look for window 234.
    void DrawFramedBox(int x, int y, int width, int height);
    void DisableCloseButton();
    // The test that closes the window on a repeated show: the same id text, refine level and
    // cards.
    bool IsShownItem(const SItemInfo& item) const;

    const SItemInfo& GetShownItem() const { return m_item; }
    int GetOptionsHeight() const { return m_optionsHeight; }
    const std::map<int, std::vector<std::string>>& GetOptionLines() const { return m_optionLines; }
    bool IsCardRowShown() const { return m_cardRowShown; }
    int GetWindowId() const { return m_windowId; }

protected:
    static constexpr int kCardRowHeight = 29;
    static constexpr int kCardSlotStep = 25;
    static constexpr int kOptionLineHeight = 15;
    static constexpr int kOptionBoxExtra = 14;
    static constexpr std::uint32_t kAutoReadFrameMs = 100;
    // Where the move notice waits while the item has no move restriction.
    static constexpr int kNoticeOffPlace = -1000;

    // The box prefix and background of the comparison look (windows 234 and 250).
    bool UsesComparisonLook() const { return m_windowId == kComparisonId || m_windowId == kCardComparisonId; }
    void SetLayoutRecord(std::intptr_t value, int recordKey);
    void SetViewerColor(std::uint32_t color);
    // Places this window at the left of the window of `leaderId`.
    void PlaceLeftOf(int leaderId);
    // Copies the fade state to the window of `followerId`.
    void CopyFadeTo(int followerId) const;

    int m_windowId = kWindowId;
    UIBitmapButton* m_closeButton = nullptr; // children: the child list owns them
    UIResizer* m_grip = nullptr;

private:
    void ShowItem(const SItemInfo& item, bool browse, bool noComparison);
    // The option boxes and the card row, from the top `c` of the card row's area.
    void DrawOptionsAndCards(int c);
    void MakeOptionLines();
    void PlaceIllustButton(bool browse);
    void PlaceBookButtons();
    void AddDescriptionLine(std::string_view line);
    void AddLines(const std::vector<std::string>& lines);
    void FitHeightToText();
    void MakeEquipLookButton();
    void OpenBook(int buttonId);
    void ShowPetData();
    int WrapBytes(int normal) const;
    int MinimumHeight() const;
    bool HasMoveRestriction() const;
    SItemInfo CardRecord(int cardId) const;

    SItemInfo m_item;
    UITextViewer* m_viewer = nullptr;
    UIBitmapButton* m_illustButton = nullptr;
    UISpriteButton* m_bookButtons[2] {};
    UIItemMoveInfo* m_moveNotice = nullptr;
    UIBasicButton* m_equipLookButton = nullptr;
    bool m_autoReading = false;
    std::uint32_t m_autoReadMs = 0;
    std::string m_pictureName;
    int m_optionCount = 0;
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
    bool m_cardRowShown = false;
    std::int16_t m_petLevel = -1;
    std::int16_t m_petFullness = -1;
    std::int16_t m_petIntimacy = -1;
    std::string m_petName;
    std::int16_t m_petAccessory = -1;
    std::uint8_t m_petNameChanged = 0;
    std::map<int, std::vector<std::string>> m_optionLines;
    int m_optionsHeight = 0;
};

// The comparison window (234): the worn item that the item of window 12 would replace, hung
// at the left of window 12, which it follows; it cannot be dragged and its card slots open
// window 82 only.
class UIItemCollection_ComparisonWnd : public UIItemCollectionWnd {
public:
    void Move(int x, int y) override;
    void OnCreate(int width, int height) override;
    void OnLBtnDown(int, int) override { }
    void OnLBtnUp(int, int) override { }
    // 34 places it at the left of window 12; others as the base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    void PlaceLeftOfItemWindow() { PlaceLeftOf(kWindowId); }
};

// The card window (82): a card picked from a card slot, at its own saved place; window 250
// hangs at its left and goes with it.
class UICombinedCardItemCollectionWnd : public UIItemCollectionWnd {
public:
    ~UICombinedCardItemCollectionWnd() override;
    void Move(int x, int y) override;
    void OnCreate(int width, int height) override;
    void OnLBtnUp(int x, int y) override;
};

// The card comparison window (250): the card in the same slot of the worn item, at the left
// of window 82; it cannot be dragged.
class UICombinedCardItemCollection_ComparisonWnd : public UIItemCollectionWnd {
public:
    void OnCreate(int width, int height) override;
    void OnLBtnDown(int, int) override { }
    void OnLBtnUp(int, int) override { }
    // 34 places it at the left of window 82; others as the base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    void PlaceLeftOfCardWindow() { PlaceLeftOf(kCardId); }
};
