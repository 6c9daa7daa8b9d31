// The inventory and the count input as the map server's item lists fill them: a few stacks and
// pieces, the smith's long name, a pack full to its capacity that scrolls, the favourites with
// the deal lock on, the window folded to its title, and the count asked for a dragged stack.
#include "galleryscenes_f5.h"

#include "support/bytewriter.h"

#include "mode/game/gamemode.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/lists/uitabcontrol.h"
#include "ui/window/uiwindow.h"
#include "windows/items/uiitemwnd.h"

namespace galleryf5 {

namespace {

constexpr const char* kKind = "inventory and count input";
constexpr int kInventoryWnd = 8;
constexpr int kCountWnd = 15;
constexpr int kPurposeMsg = 13;
constexpr int kDealLockButton = 490;
constexpr int kMiniButton = 185;
constexpr int kFavouriteTab = 3;
constexpr int kEquipmentTab = 1;
constexpr int kOtherTab = 2;
// The drag source of the inventory, and the count input's purpose of a move into the storage.
constexpr int kFromInventory = 1;
constexpr int kIntoStoragePurpose = 7;

// What a player carries: potions and apples to use, herbs, the knife and the hat; the apple
// is the one just picked up.
std::vector<SListedItem> CarriedItems()
{
    return { Stack(2, kPotionId, kHealingType, 25), Stack(4, kHerbId, kEtcType, 120), Knife(5, 4), Hat(6),
        CraftedKnife(7) };
}

// The item-added packet of a picked-up stack, which marks it new.
Bytes PickedUp(int index, int itemId, std::uint8_t type, int count)
{
    ByteWriter packet;
    packet.U16(0x0A37).U16(static_cast<std::uint16_t>(index)).U16(static_cast<std::uint16_t>(count)).I32(itemId);
    packet.U8(1).U8(0).U8(0).Zeros(16).U32(0).U8(type).U8(0).I32(0).U16(0).Zeros(25).U8(0).U16(0);
    return packet.Data();
}

// The inventory holding `items` (the smith's name known first), at the tab.
UIWindow* Inventory(CGalleryStage& stage, const std::vector<SListedItem>& items, int tab, std::string& why)
{
    AfterPicture(stage, [] { ClearItemLists(); });
    Bytes packets = CharacterName(kSmithCharId, kSmithName);
    Append(packets, ItemList(kInventoryKind, items));
    stage.Receive(packets);
    auto* inventory = dynamic_cast<UIItemWnd*>(Made(stage, kInventoryWnd, why));
    if (!inventory || !inventory->TabStrip()) {
        return nullptr;
    }
    // As a press on the tab: the strip selects it and tells the window.
    inventory->TabStrip()->SelectTab(tab);
    return inventory;
}

void AddInventoryScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kKind, kInventoryWnd, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* inventory = Inventory(stage, CarriedItems(), 0, why);
        stage.Receive(PickedUp(3, kAppleId, kHealingType, 7));
        return inventory;
    });
    Add(scenes, kKind, kInventoryWnd, "long-name", [](CGalleryStage& stage, std::string& why) {
        return Inventory(stage, CarriedItems(), kEquipmentTab, why);
    });
    Add(scenes, kKind, kInventoryWnd, "other-tab", [](CGalleryStage& stage, std::string& why) {
        return Inventory(stage, CarriedItems(), kOtherTab, why);
    });
    // A full pack: a hundred entries, most of them knives on the equipment tab, which scrolls
    // and is shown three rows down; the count turns red at the capacity.
    Add(scenes, kKind, kInventoryWnd, "full", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        std::vector<SListedItem> items = CarriedItems();
        for (int index = 10; items.size() < 100; ++index) {
            items.push_back(Knife(index, index % 11));
        }
        UIWindow* inventory = Inventory(stage, items, kEquipmentTab, why);
        if (inventory) {
            inventory->SendMsg(nullptr, kScrollMsg, 3, 0, 0, 0);
        }
        return inventory;
    });
    // The favourites with the deal lock just turned on: the lock look and its notice.
    Add(scenes, kKind, kInventoryWnd, "favourites-locked", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        std::vector<SListedItem> items = CarriedItems();
        for (SListedItem& item : items) {
            item.favourite = item.itemId != kHerbId;
        }
        UIWindow* inventory = Inventory(stage, items, kFavouriteTab, why);
        if (inventory && g_clientState.m_bBlockPrivateTab == 0) {
            Press(*inventory, kDealLockButton);
            AfterPicture(stage, [] { g_clientState.m_bBlockPrivateTab = 0; });
        }
        return inventory;
    });
    Add(scenes, kKind, kInventoryWnd, "folded", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        UIWindow* inventory = Inventory(stage, CarriedItems(), 0, why);
        if (inventory) {
            Press(*inventory, kMiniButton);
            AfterPicture(stage, [] {
                if (UIWindow* open = g_WindowMgr->GetWindow(kInventoryWnd)) {
                    Press(*open, kMiniButton);
                }
            });
        }
        return inventory;
    });
}

// The count asked for a stack of potions dragged out of the inventory onto the storage.
void AddCountScenes(std::vector<SGalleryScene>& scenes)
{
    Add(scenes, kKind, kCountWnd, "filled", [](CGalleryStage& stage, std::string& why) -> UIWindow* {
        AfterPicture(stage, [] { ClearItemLists(); });
        stage.Receive(ItemList(kInventoryKind, CarriedItems()));
        const SItemInfo potion = g_clientState.GetItemByIndex(2);
        stage.Mode().BeginItemDrag(kFromInventory, potion, potion.m_count, -1);
        AfterPicture(stage, [&mode = stage.Mode()] { EndDrag(mode); });
        g_WindowMgr->ShowWindow(kCountWnd, 1);
        UIWindow* count = Opened(kCountWnd, why);
        if (count) {
            count->SendMsg(nullptr, kPurposeMsg, kIntoStoragePurpose, 0, 0, 0);
        }
        return count;
    });
}

} // namespace

void AddItemWindowScenes(std::vector<SGalleryScene>& scenes)
{
    AddInventoryScenes(scenes);
    AddCountScenes(scenes);
}

} // namespace galleryf5
