// The item, trade and skill windows (inventory, count input, storage, the shops, vending, the
// skill windows, crafting, repair, refining, pet evolution) filled as a server fills them:
// through the game mode's packet handlers where a packet opens or fills the window, else
// through the operations that the handlers and the windows' openers call.
#include "galleryscenes_f5.h"

#include "support/bytewriter.h"

#include "mode/game/gamemode.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/window/uiwindow.h"
#include "windows/items/uiitemdropcntwnd.h"

#include <memory>
#include <string>
#include <utility>

namespace galleryf5 {

namespace {

// Builds server-format packets in memory and drives windows with synthetic presses and drops, so
// that scenes can fill the client state and pose the windows. Item descriptions become records,
// the records become packets, and a scene hands the packets to its stage. The posing helpers then
// work on what those packets opened: a row press starts a drag, and a drop finishes it through the
// drag record held by the game mode. Client state and game mode outlive a scene, so helpers that
// change them register an undo to run after the picture.
constexpr std::uint16_t kListStart = 0x0B08;
constexpr std::uint16_t kListStacks = 0x0B09;
constexpr std::uint16_t kListEquipment = 0x0B0A;
constexpr std::uint16_t kListEnd = 0x0B0B;
constexpr std::size_t kNameBytes = 24;
constexpr int kEndDragMsg = 18;
constexpr int kCountWnd = 15;
constexpr std::uint16_t kMoneyCode = 20;
// The rows of the item lists: one below the title bar every 32 pixels.
constexpr int kListTop = 17;
constexpr int kRowPitch = 32;

// The smith's mark in the first card slot, and in the second the strength (15: the strongest)
// above the element (3: fire).
constexpr int kForgedMark = 255;
// The shift binds tighter than the bar, so this is 15 * 256 + 3 = 3843.
constexpr int kStrongestFire = 15 << 8 | 3;

bool IsEquipment(const SListedItem& item)
{
    // The location alone decides which record an item gets; Stack leaves it at 0, while Knife and
    // Hat set it.
    return item.location != 0;
}

void WriteCards(ByteWriter& out, const std::array<int, 4>& cards)
{
    for (const int card : cards) {
        out.I32(card);
    }
}

// The 34-byte record of a stack: the flag byte's bit 0 is the identified flag, bit 1 the
// favourite mark.
void WriteStack(ByteWriter& out, const SListedItem& item)
{
    out.I16(static_cast<std::int16_t>(item.index)).I32(item.itemId).U8(item.type);
    out.I16(static_cast<std::int16_t>(item.count)).U32(0);
    WriteCards(out, item.cards);
    // An identified favourite gives 1 | 2 = 3 here, but 1 | 4 = 5 in the equipment record, so the
    // two flag bytes are not interchangeable.
    out.I32(0).U8(static_cast<std::uint8_t>((item.identified ? 1 : 0) | (item.favourite ? 2 : 0)));
}

// The 67-byte record of a piece of equipment, not worn: its flag byte's bit 2 is the
// favourite mark.
void WriteEquipment(ByteWriter& out, const SListedItem& item)
{
    out.I16(static_cast<std::int16_t>(item.index)).I32(item.itemId).U8(item.type);
    out.U32(static_cast<std::uint32_t>(item.location)).U32(0).U8(static_cast<std::uint8_t>(item.refine));
    WriteCards(out, item.cards);
    out.I32(0).U16(0).U16(0).U8(0).Zeros(25);
    out.U8(static_cast<std::uint8_t>((item.identified ? 1 : 0) | (item.favourite ? 4 : 0)));
}

} // namespace

SListedItem Stack(int index, int itemId, std::uint8_t type, int count)
{
    return SListedItem { .index = index, .itemId = itemId, .type = type, .count = count };
}

SListedItem Knife(int index, int refine)
{
    return SListedItem {
        .index = index, .itemId = kKnifeId, .type = kWeaponType, .refine = refine, .location = kKnifeLocation
    };
}

SListedItem Hat(int index)
{
    return SListedItem { .index = index, .itemId = kHatId, .type = kArmourType, .location = kHatLocation };
}

SListedItem CraftedKnife(int index)
{
    SListedItem knife = Knife(index, 10);
    // The last two cards carry the smith's character id as low and high halves: 150001 splits into
    // 18929 and 2, since 2 * 65536 + 18929 = 150001. The name shows only if CharacterName was
    // received for that same id.
    knife.cards = { kForgedMark, kStrongestFire, static_cast<int>(kSmithCharId & 0xFFFF),
        static_cast<int>(kSmithCharId >> 16) };
    return knife;
}

Bytes Variable(std::uint16_t id, const Bytes& body)
{
    ByteWriter packet;
    // The zero holds the place of the length, which is known only once the body is in; the whole
    // packet is the body plus 4 bytes.
    packet.U16(id).U16(0);
    packet.Bytes(std::string_view(reinterpret_cast<const char*>(body.data()), body.size()));
    return WithPacketLength(packet);
}

void Append(Bytes& to, const Bytes& packet)
{
    // The two vectors must be different objects, because insert may not read from the vector it is
    // growing.
    to.insert(to.end(), packet.begin(), packet.end());
}

Bytes ItemList(std::uint8_t kind, const std::vector<SListedItem>& items, std::string_view name)
{
    ByteWriter start;
    start.U8(kind);
    if (kind == kStorageKind) {
        start.Fixed(name, kNameBytes);
    }
    ByteWriter stacks;
    ByteWriter equipment;
    stacks.U8(kind);
    equipment.U8(kind);
    // Splits the items over two packets, keeping their relative order within each. An empty list
    // still yields all four packets, the middle two holding just the kind byte.
    for (const SListedItem& item : items) {
        if (IsEquipment(item)) {
            WriteEquipment(equipment, item);
        } else {
            WriteStack(stacks, item);
        }
    }
    Bytes packets = Variable(kListStart, start.Data());
    Append(packets, Variable(kListStacks, stacks.Data()));
    Append(packets, Variable(kListEquipment, equipment.Data()));
    // The end packet has a fixed size of 4 bytes and no length field, so it does not go through
    // Variable.
    Append(packets, ByteWriter().U16(kListEnd).U8(kind).U8(0).Data());
    return packets;
}

Bytes CharacterName(std::uint32_t charId, std::string_view name)
{
    return ByteWriter().U16(0x0194).U32(charId).Fixed(name, kNameBytes).Data();
}

void Add(std::vector<SGalleryScene>& scenes, const char* kind, int id, std::string state, SetScene set, int settle)
{
    scenes.push_back(SGalleryScene { kind, id, std::move(state), std::move(set), settle });
}

void KeepTradeFlags(CGalleryStage& stage)
{
    CGameMode& mode = stage.Mode();
    // The flags are copied when this is called, so call it before the packets that open a shop are
    // received. The mode is held by reference and must still exist when the undo runs.
    AfterPicture(stage, [&mode, dialogue = mode.npcDialogOpen, shop = mode.shopOpen] {
        mode.npcDialogOpen = dialogue;
        mode.shopOpen = shop;
    });
}

void ClearItemLists()
{
    // Leaves the money and the trade flags alone; SetMoney and KeepTradeFlags restore those.
    g_clientState.ClearItemList();
    g_clientState.ClearEquipSlots();
    g_clientState.ClearCostumeEquipSlots();
    g_clientState.ClearStorageList();
    g_clientState.ClearCartList();
    g_clientState.ClearShopItemLists();
    g_clientState.ClearMerchantLists();
    g_clientState.ClearMyShopList();
    g_clientState.ClearMyShopMakeList();
    g_clientState.ClearMirrorList();
}

UIWindow* Opened(int windowId, std::string& why)
{
    // Only looks the window up, so the packets or calls that open it must come first; Made creates
    // it instead. The reason is written on failure only.
    UIWindow* window = g_WindowMgr->GetWindow(windowId);
    if (!window) {
        why = "window " + std::to_string(windowId) + " was not opened";
    }
    return window;
}

UIWindow* Made(CGalleryStage& stage, int windowId, std::string& why)
{
    UIWindow* window = stage.MakeWindow(windowId);
    if (!window) {
        why = "the window factory made no window " + std::to_string(windowId);
    }
    return window;
}

void Press(UIWindow& window, int controlId)
{
    window.SendMsg(nullptr, 6, controlId, 0, 0, 0);
}

void EndDrag(CGameMode& mode)
{
    mode.SendMsg(kEndDragMsg);
}

void SetMoney(CGalleryStage& stage, int money)
{
    // Read before the packet arrives, since handling it replaces the value that the undo needs.
    const int before = g_clientState.m_own.m_money;
    stage.Receive(ByteWriter().U16(0x00B1).U16(kMoneyCode).I32(money).Data());
    AfterPicture(stage, [before] { g_clientState.m_own.m_money = before; });
}

void PressRow(UIWindow& window, int row, int x)
{
    // Aims at the middle of the row: row 1 gives 17 + 32 + 16 = 65. No release follows, so the
    // caller must finish the drag with DropOn or EndDrag.
    window.OnLBtnDown(x, kListTop + kRowPitch * row + kRowPitch / 2);
}

void DropOn(CGalleryStage& stage, int windowId, int typed)
{
    CGameMode& mode = stage.Mode();
    if (UIWindow* target = g_WindowMgr->GetWindow(windowId)) {
        int x = 0;
        int y = 0;
        target->GetGlobalCoor(x, y);
        // The drop takes screen coordinates, hence the window's origin is added to a point 56
        // across and 17 + 16 = 33 down. The drag record must still be live, so this comes before
        // EndDrag.
        g_WindowMgr->DropOnWindowById(windowId, x + 56, y + kListTop + kRowPitch / 2, mode.DragRecord());
    }
    auto* count = dynamic_cast<UIItemDropCntWnd*>(g_WindowMgr->GetWindow(kCountWnd));
    // The count window may exist while hidden, so it is answered only when shown; otherwise the
    // typed number goes unused.
    if (count && count->IsShown() && count->CountEdit()) {
        count->CountEdit()->SetText(std::to_string(typed));
        Press(*count, UIItemDropCntWnd::kOkButton);
    }
    // Runs even when the target is missing, so that no drag leaks into the next step.
    EndDrag(mode);
}

void MoveRow(CGalleryStage& stage, int from, int row, int to, int typed)
{
    // Without a source window nothing is pressed or dropped, and no reason is reported.
    if (UIWindow* source = g_WindowMgr->GetWindow(from)) {
        PressRow(*source, row);
        DropOn(stage, to, typed);
    }
}

} // namespace galleryf5

void AddF5Scenes(std::vector<SGalleryScene>& scenes)
{
    // The families append to one shared list, so the order of these calls sets the order of the
    // scenes.
    galleryf5::AddItemWindowScenes(scenes);
    galleryf5::AddStorageScenes(scenes);
    galleryf5::AddShopScenes(scenes);
    galleryf5::AddVendingScenes(scenes);
    galleryf5::AddSkillScenes(scenes);
}
