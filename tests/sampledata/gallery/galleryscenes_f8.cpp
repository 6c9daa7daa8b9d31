// The content windows in the states a player meets: filled by the map server's packets through
// the game mode's handlers where a server fills them, else by the messages the game mode, the
// other windows and the player's clicks send them. What a scene changes of the own character
// (inventory, money) or of the managers the windows read is put back once its picture is
// taken.
#include "galleryscenes_f8.h"

#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

#include <memory>
#include <utility>

namespace f8 {

void Add(std::vector<SGalleryScene>& scenes, int windowId, std::string state, SetScene set, int settleFrames)
{
    scenes.push_back({ kKind, windowId, std::move(state), std::move(set), settleFrames });
}

void FillInventory(CGalleryStage& stage, const std::vector<SInventoryItem>& items)
{
    // The newest lists: the other items in 34-byte records (0x0991), the equipment in 41-byte
    // records (0x0992).
    ByteWriter normal;
    normal.U16(0x0991).U16(0);
    ByteWriter equipment;
    equipment.U16(0x0992).U16(0);
    for (const SInventoryItem& item : items) {
        if (item.location == 0) {
            normal.I16(item.index).U32(item.itemId).U8(item.type).I16(item.count).U32(item.worn).Zeros(16).U32(0).U8(
                item.identified ? 1 : 0);
        } else {
            equipment.I16(item.index)
                .U32(item.itemId)
                .U8(item.type)
                .U32(item.location)
                .U32(item.worn)
                .U8(item.refine)
                .Zeros(16)
                .U32(0)
                .U16(0)
                .U16(0)
                .U8(item.identified ? 1 : 0);
        }
    }
    ReceiveVariable(stage, normal);
    ReceiveVariable(stage, equipment);
    AfterPicture(stage, [] {
        g_clientState.RemoveNonEquipItems();
        g_clientState.RemoveEquipItems();
        g_clientState.ClearEquipSlots();
    });
}

void ReceiveParameter(CGalleryStage& stage, std::uint16_t param, std::int32_t value)
{
    ByteWriter packet;
    packet.U16(0x00B0).U16(param).I32(value);
    Receive(stage, packet);
}

void SetOwnMoney(CGalleryStage& stage, std::int32_t money)
{
    AfterPicture(stage, [own = g_clientState.m_own] { g_clientState.m_own = own; });
    ByteWriter packet;
    packet.U16(0x00B1).U16(20).I32(money);
    Receive(stage, packet);
}

} // namespace f8

void AddF8Scenes(std::vector<SGalleryScene>& scenes)
{
    f8::AddMailScenes(scenes);
    f8::AddQuestScenes(scenes);
    f8::AddNavigationScenes(scenes);
    f8::AddItemServiceScenes(scenes);
    f8::AddRoulletteScenes(scenes);
    f8::AddStylingScenes(scenes);
    f8::AddBarterScenes(scenes);
    f8::AddPanelScenes(scenes);
}
