#pragma once

#include "gamedata/iteminfo.h"
#include "ui/window/uiframewnd.h"
#include "windows/windowlinks.h"

#include <array>
#include <cstdint>

class UISwapBitmapButton;

// The equipment swap panel: the items registered for a quick change of gear, one per slot of
// the main or the special set, around a preview of the own character, with the registered
// ammunition in the middle. Items dropped on it are registered, a double click removes one,
// CHANGE asks for the whole swap; every request goes to the game mode as a message and the
// registrations change only by the server's replies, so the panel reads the client state at
// every draw. A child of the equipment window, which makes it through the swap-panel maker and
// deletes it; main thread only.
class UISwapEquipmentWnd final : public UIFrameWnd, public ISwapEquipmentPanel {
public:
    static constexpr int kWidth = 280;
    static constexpr int kHeight = 179;
    static constexpr int kChangeButtonId = 491;
    static constexpr int kCancelButtonId = 168;
    static constexpr int kNoSlot = -1;
    static constexpr int kAmmoSlot = 15;
    static constexpr int kMainSet = 1;
    static constexpr int kSpecialSet = 2;
    // The game mode's messages: register (inventory index, location), remove (slot, 1 for the
    // special set), swap all, swap one (item record), end the drag.
    static constexpr int kRegisterMsg = 300;
    static constexpr int kRemoveMsg = 301;
    static constexpr int kSwapAllMsg = 302;
    static constexpr int kSwapOneMsg = 303;
    static constexpr int kEndDragMsg = 18;
    // Drag sources: the panel's own sets, and where a dropped item may come from.
    static constexpr int kMainSetDragKind = 17;
    static constexpr int kSpecialSetDragKind = 18;
    static constexpr int kInventoryDragKind = 1;
    static constexpr int kWornMainDragKind = 2;
    static constexpr int kWornSpecialDragKind = 24;

    // What one slot shows: nothing, a registration, or the worn item greyed.
    enum class ESlotLook { Empty, Registered, Worn };
    struct SSlotView {
        ESlotLook look = ESlotLook::Empty;
        SItemInfo item;
    };

    UISwapEquipmentWnd();

    void SetEquipSet(int set) override;
    int GetEquipSet() const { return m_set; }

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    // A dragged item released over the panel: registered, or swapped alone when it comes from
    // a worn set; the drag ends either way. While trading, only the drag ends.
    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    // 6 with 168 closes the panel through the equipment window; 6 with 491 asks for the whole
    // swap unless the game mode refuses; 60 redraws. Others do nothing.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The slot under a panel point: 0 to 9, 15 for the ammunition, kNoSlot for none.
    int HitTestSlot(int x, int y) const;
    // The registration under a panel point; an empty record where there is none.
    SItemInfo HitTestItem(int x, int y) const;
    // The registration of a slot in the panel's set (slot 15: the registered ammunition of
    // the main set).
    SItemInfo GetRegisteredItem(int slot) const;
    // What the ten slots show, with the preview's look values of slots 0, 8, 9 and 2.
    std::array<SSlotView, 10> SlotViews(std::array<int, 4>& looks) const;
    // What the preview hands the character drawer: the own sex, job, body and hair style as the
    // client state holds them (a mount does not change the job), then the looks of slots 0, 8,
    // 9 and 2.
    struct SPreviewValues {
        int sex = 0;
        int job = 0;
        int body = 0;
        int head = 0;
        std::array<int, 4> looks {};
    };
    static SPreviewValues PreviewValues(const std::array<int, 4>& looks);
    // The balloon text of a hovered registration.
    static std::string BalloonText(const SItemInfo& item);

    UISwapBitmapButton* ChangeButton() const { return m_changeButton; }

private:
    void DrawSlots();
    void DrawPreview(const std::array<int, 4>& looks);
    void SendModeMsg(int message, std::intptr_t value1 = 0, std::intptr_t value2 = 0);
    // The first slot of the item's wear location.
    static int FirstSlotOf(const SItemInfo& item);

    UISwapBitmapButton* m_changeButton = nullptr; // a child
    int m_set = kMainSet;
    std::uint32_t m_createdMs = 0;
};
