#pragma once

#include "gamedata/iteminfo.h"
#include "ui/manager/modevaluewindow.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <string>

class CMotion;
class UIBasicButton;
class UIBitmapButton;
class UICheckBox;
class UIListBoxTitle;
class UITabControl;
struct SPlacementRecord;

// The equipment window: the ten worn items around a drawing of the character, on three tabs
// (normal equipment, special equipment, titles). Made as window 10 it shows the own character
// and equips by drop, unequips by double click, drags items out, links them into a focused
// text input with Shift, releases a cart or mount, opens the cart items, chooses a title and
// opens the equipment-set panel; made as window 139 (mode value 1) it shows the character
// the player looked at, read only. Its content is read from the client state at every draw.
//
// Made and owned by the window manager; the set panel is a child made through the panel
// maker of windows/windowlinks.h. Main thread only.
class UIEquipWnd : public UIFrameWnd, public IModeValueWindow {
public:
    static constexpr int kWindowId = 10;
    static constexpr int kOtherWindowId = 139;
    static constexpr int kBody = 20; // the body's offset under the tabs
    static constexpr int kWidth = 280;
    static constexpr int kBaseHeight = 167;
    static constexpr int kCollapsedHeight = 17;
    static constexpr int kNoSlot = -1;
    // The bit of the own character's option word that says it rides a mado gear.
    static constexpr int kMadoBit = 1 << 22;
    // Controls.
    static constexpr int kShowCheckBox = 196;
    static constexpr int kReleaseButton = 231;
    static constexpr int kCartItemsButton = 232;
    static constexpr int kTitleList = 463;
    static constexpr int kSetButton = 491;
    // Messages.
    static constexpr int kTabMsg = 22;
    static constexpr int kChoiceMsg = 48;
    static constexpr int kRefreshMsg = 60;
    // The tabs.
    static constexpr int kNormalTab = 0;
    static constexpr int kSpecialTab = 1;
    static constexpr int kTitleTab = 2;

    // 0 for the own equipment (10), 1 for another player's (139); set before Create.
    void SetModeValue(int mode) override { m_otherPlayer = mode != 0; }

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnProcess() override { }
    bool WantsFullRedraw() const override { return true; }
    void StoreInfo() override;
    void OnDropItem(int x, int y, SItemDragRecord* drag) override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // Drags the window, then does the hover work.
    void OnMouseMove(int x, int y) override;
    // The balloon of the item under the mouse, and the drop highlights of a dragged
    // inventory item.
    void OnMouseHover(int x, int y) override;
    // 6 the buttons, the check box, the title list and the set panel; 22 the tab; 34 the
    // layout record; 48 the release menu's choice; 60 a refresh. Others go to UIFrameWnd.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The client state's equipment sets changed: the set panel, when there is one, refreshes.
    void RefreshSetPanel();

    // The slot whose icon (or, with `byName`, icon or name) lies under a window point; 15 for
    // the ammunition; kNoSlot for none.
    int HitTest(int x, int y, bool byName) const;
    // The item of a slot of the shown tab's set (the other player's sets in window 139).
    SItemInfo SlotItem(int slot) const;
    // The slots the drop highlights mark (kNoSlot for none).
    const std::array<int, 3>& DropHighlights() const { return m_highlights; }
    int CurrentTab() const { return m_tab; }
    bool IsOtherPlayer() const { return m_otherPlayer; }

    // Operations that no window of the program calls.
    // The character drawing alone.
    void DrawCharacter();
    // The tooltips of the release and the cart-items buttons.
    static std::string ReleaseToolTip();
    static std::string CartItemsToolTip();
    static bool HasNoCart();
    // The vertical distance between the first attach point of the body's first frame and that
    // of another frame, when both have one of the same kind; else 0.
    static int AnchorDistance(const CMotion& bodyFirst, const CMotion& frame);
    // Whether the middle (2), upper (3) or lower (any other) headgear of the shown set is drawn
    // as it is while riding.
    bool IsIgnoredRidingState(int which) const;

    UITabControl* Tabs() const { return m_tabs; }
    UIListBoxTitle* TitleList() const { return m_titleList; }
    UIBasicButton* SetButton() const { return m_setButton; }
    UIWindow* SetPanel() const { return m_setPanel; }
    UIBitmapButton* ReleaseButton() const { return m_releaseButton; }
    UIBitmapButton* CartItemsButton() const { return m_cartButton; }

private:
    struct SLook {
        int job = 0, sex = 0, head = 0, bodyPalette = 0, headPalette = 0, body = 0;
        int lower = 0, middle = 0, upper = 0, robe = 0;
    };
    SLook MakeLook() const;
    void DrawSlots();
    void DrawTitlesTab();
    void PlaceOwnButtons();
    void EnableOwnButtons(bool enable);
    void Release(int choice);
    void AskReleaseChoice();
    void ToggleSetPanel(bool fromSetButton);
    void CloseSetPanel();
    void SwitchTab(int tab);
    void FillTitleList();
    void ToggleHeight();
    void ToggleCartItems();
    void UpdateHighlights(int x, int y);

    bool m_otherPlayer = false;
    int m_bottomRow = 0;
    int m_tab = kNormalTab;
    std::array<int, 3> m_highlights { kNoSlot, kNoSlot, kNoSlot };
    int m_fullHeight = 0;
    std::uint32_t m_createdMs = 0;
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
    // Children.
    UITabControl* m_tabs = nullptr;
    UICheckBox* m_showBox = nullptr;
    UIBitmapButton* m_releaseButton = nullptr;
    UIBitmapButton* m_cartButton = nullptr;
    UIListBoxTitle* m_titleList = nullptr;
    UIBasicButton* m_setButton = nullptr;
    UIWindow* m_setPanel = nullptr;
};
