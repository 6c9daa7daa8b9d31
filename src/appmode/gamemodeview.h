#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct SBarterItem;
struct SChatRoomInfo;
struct SItemDragRecord;
struct SItemInfo;

// The values of an actor's own hit-point gauge; {0, 0} when the actor has no gauge.
struct SActorHitPoints {
    int hp = 0;
    int maxHp = 0;
    bool operator==(const SActorHitPoints&) const = default;
};

// The own character's look as the equipment preview copies it: jobs, head, palettes, sex,
// the view ids of the lower, upper and middle head gear, the garment, the riding state and
// the body style.
struct SOwnLook {
    int displayJob = 0;
    int job = 0;
    int headStyle = 0;
    int bodyPalette = 0;
    int sex = 0;
    int headPalette = 0;
    int lowerHeadgear = 0;
    int upperHeadgear = 0;
    int middleHeadgear = 0;
    int garment = 0;
    int ridingState = 0;
    int bodyStyle = 0;
};

// What the game windows reach directly in the game mode: the settings of the chat room the
// player is in (which the chat-room windows read and replay playback writes), the names of
// actors from its name cards, the target of the last monster-information request and the
// location line of replay playback, and the switches of the graphic settings that act on the
// running map (fog, state effects, snow, light maps). The game mode implements it and registers itself while it
// runs (SetGameModeView in OnInit, null in OnExit); no view registered means there is no game
// mode, and the windows then read and write nothing. Main thread only.
class IGameModeView {
public:
    virtual ~IGameModeView() = default;
    // Whether the own character carries the timed state `id`; false where the game mode
    // does not tell.
    virtual bool HasTimedState(int /*id*/) const { return false; }
    // Whether the own player's actor rides (its riding value is 1); false without one.
    virtual bool IsOwnPlayerRiding() const { return false; }
    virtual SChatRoomInfo& CurrentChatRoom() = 0;
    // The name card's name of an actor; empty when the actor has none.
    virtual std::string GetActorName(std::uint32_t actorId) = 0;
    // The actor the last monster-information request (skill 93) was aimed at; 0 for none.
    virtual std::uint32_t GetMonsterInfoTarget() const = 0;
    // "Location: <map without extension> ( <x> , <y> )" of the player's cell.
    virtual std::string GetLocationText() = 0;
    // The world file name of the map shown, such as "xmas.rsw".
    virtual std::string GetCurrentMapName() const = 0;
    // The player's cell ((0, 0) without a player) and the size of the map's attribute grid in
    // cells (0 without a map).
    virtual void GetPlayerCell(std::int32_t& x, std::int32_t& y) const
    {
        x = 0;
        y = 0;
    }
    virtual std::int32_t GetMapWidth() const { return 0; }
    virtual std::int32_t GetMapHeight() const { return 0; }
    // The own character's look; false without a world or an own character.
    virtual bool GetOwnLook(SOwnLook& /*look*/) const { return false; }
    // The kind of the own player's current action (3 while it lies dead); -1 without a player.
    virtual int GetPlayerActionState() const { return -1; }
    // Sends the quest marks the mode holds to the minimap again (a minimap just made shows them).
    virtual void ResendQuestMarks() { }
    // Forgets the own and the boss cells last told to the minimap, which are told only when they
    // change: the next frame tells them again, so a minimap just made shows the own head (and
    // the boss) before the player moves.
    virtual void ForgetMinimapCells() { }
    // On: the map's fog from the fog table, or none when the map has no entry; off: no fog.
    virtual void SetFog(bool on) = 0;
    // Stops and starts again the state effects of the player and, with flag 0, of every actor
    // that has them.
    virtual void RestartActorStateEffects(int flag) = 0;
    virtual void StartSnow() = 0;
    virtual void StopSnow() = 0;
    // The models draw with their ground colours instead of their light maps while set.
    virtual void SetNoLightMap(bool noLightMap) = 0;

    // The icon the mouse carries, and the starts of an item and a skill drag (source kind,
    // the item or skill, count or level, the source window's slot). Without a game mode
    // nothing is carried and no drag starts.
    virtual SItemDragRecord* DragRecord() { return nullptr; }
    virtual void BeginItemDrag(int /*kind*/, const SItemInfo& /*item*/, int /*count*/, int /*slot*/) { }
    virtual void BeginSkillDrag(
        int /*kind*/, int /*skillId*/, std::string_view /*resName*/, int /*level*/, int /*slot*/)
    {
    }
    // The item id text the dragged icon is named by: for an icon taken from the worn equipment
    // (kinds 2 and 24) the item worn in the drag's slot, for any other the drag's own; empty
    // when nothing is dragged or nothing is worn there.
    virtual std::string GetDraggedName() const { return {}; }
    // A barter good taken up with `count` of it: the drag carries the good's item and its price,
    // price item, unit weight, stock flag and server index. A good without item starts nothing.
    virtual void BeginBarterGoodDrag(int /*kind*/, const SBarterItem& /*good*/, int /*count*/) { }
    // The barter good the drag carries, its item's count the dragged count; false when nothing
    // is dragged or there is no game mode.
    virtual bool GetDraggedBarterGood(SBarterItem& /*good*/) { return false; }
    // A replayed count confirmation consumes the mark that kept a replayed drop's drag alive.
    virtual void ClearReplayDropFlag() { }
    // Refuses (ending the drag with a box) a drag of the worn ammunition; true when refused.
    virtual bool RefuseEquippedAmmoDrag() { return false; }
    // Takes the item-move-ready flag that the item answers set again: true once per answer.
    // Without a game mode nothing moves.
    virtual bool TakeItemMoveReady() { return false; }
    // The item id the running barter is about and the barter's flag (1: no market bound).
    virtual int GetBarterItemId() const { return 0; }
    virtual int GetBarterFlag() const { return 0; }
    // Whether the own inventory holds an item of that item id.
    virtual bool HasInventoryItem(const SItemInfo& /*item*/) { return false; }
    // A replayed NPC window marks that the player talks to an NPC (of that id); without a game
    // mode nothing is marked.
    virtual void SetTalkingToNpc(std::uint32_t /*npcId*/) { }
    // A replayed trade request remembers the name of the player who asked; without a game mode
    // nothing is remembered.
    virtual void SetTradePartnerName(std::string_view /*name*/) { }
    // What the escape menu chooses its buttons by: the own character died and has not
    // revived, and the dead character may revive with an item it carries (not on maps that
    // forbid it). Both false without a game mode.
    virtual bool IsPlayerDead() const { return false; }
    // The swap-set refusals (trading, dead, vending, casting, talking to an NPC), each shown
    // as a red chat line; true when one holds. Without a game mode nothing refuses.
    virtual bool RefuseSwapSetChange() { return false; }
    virtual bool HasReviveItem() const { return false; }

    // The party windows. A left press on a member is an attack or skill request on the member's
    // actor, under the same keyboard, guild and map rules as a press in the world; a party row
    // dragged out of the list is remembered as the drag source (kind 29, the row; ignored for
    // row -1). Without a game mode nothing is requested or dragged.
    virtual void RequestAttackFromWindow(std::uint32_t /*actorId*/) { }
    virtual void SetDragKindAndIndex(std::int32_t /*kind*/, std::int32_t /*index*/) { }
    // The hit points of the actor of that account id (the own player for the own account);
    // empty when the world has no such actor. Without a game mode there is none.
    virtual std::optional<SActorHitPoints> GetActorHitPoints(int /*aid*/) const { return std::nullopt; }
    // The drawn job of the world's actor of that account id; empty when the world has no such
    // actor. Without a game mode there is none.
    virtual std::optional<int> FindPcByAid(std::uint32_t /*aid*/) const { return std::nullopt; }
};

// The registration point (null: none). The caller keeps ownership.
void SetGameModeView(IGameModeView* view);
IGameModeView* GetGameModeView();
