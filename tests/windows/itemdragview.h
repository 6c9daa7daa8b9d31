#pragma once

#include "appmode/chatroominfo.h"
#include "appmode/gamemodeview.h"
#include "gamedata/iteminfo.h"
#include "ui/itemdragrecord.h"

#include <string>

// The game mode as the item windows' drag steps see it: a real drag record that a started
// drag fills, the item-move-ready flag the quick moves take, and a switch that refuses the
// drag of the worn ammunition. Registered while it lives.
class DragView final : public IGameModeView {
public:
    DragView() { SetGameModeView(this); }
    ~DragView() override { SetGameModeView(nullptr); }
    SChatRoomInfo& CurrentChatRoom() override { return room; }
    std::string GetActorName(std::uint32_t) override { return {}; }
    std::uint32_t GetMonsterInfoTarget() const override { return 0; }
    std::string GetLocationText() override { return {}; }
    std::string GetCurrentMapName() const override { return {}; }
    void SetFog(bool) override { }
    void RestartActorStateEffects(int) override { }
    void StartSnow() override { }
    void StopSnow() override { }
    void SetNoLightMap(bool) override { }
    SItemDragRecord* DragRecord() override { return &drag; }
    std::string GetDraggedItemIdText() override { return drag.m_itemName; }
    void BeginItemDrag(int kind, const SItemInfo& item, int count, int slot) override
    {
        drag.m_kind = kind;
        drag.m_index = item.m_index;
        drag.m_count = count;
        drag.m_slot = slot;
        drag.m_itemName = item.m_itemId;
    }
    bool TakeItemMoveReady() override
    {
        const bool ready = moveReady;
        moveReady = false;
        return ready;
    }
    bool RefuseEquippedAmmoDrag() override { return refuseAmmo; }

    SChatRoomInfo room;
    SItemDragRecord drag;
    bool moveReady = false;
    bool refuseAmmo = false;
};
