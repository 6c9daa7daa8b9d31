#pragma once

#include "actor/actornamecardholder.h"
#include "actor/questmark.h"
#include "appmode/chatroominfo.h"
#include "appmode/gamemodeview.h"
#include "appmode/mode.h"
#include "mode/dragrecord.h"
#include "mode/gamepacketpump.h"
#include "mode/gamemodeactorhost.h"
#include "nlib/mstimer.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CGameActor;
class CModeMgr;
class CPacketView;
class CView;
class CWorld;
class IGameModeHost;
struct SAppearLayout;
struct SEquipLayout;
struct SItemAddedLayout;
struct SItemAppearRecord;
struct SGroundSkillRequest;
struct SGroundSkillTextRequest;
struct SItemInfo;
struct SOngoingQuestInfo;
struct SSkillInfo;
class UITransBalloonText;
struct SMoveData;

// A mark on the minimap: a cell and its colour (0x00BBGGRR).
struct SMinimapMark {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t color = 0;
};

// A sound that repeats while the map lasts, at an actor (id) or at the listener (id 0).
struct STimedSound {
    std::string waveName;
    std::uint32_t actorId = 0;
    std::uint32_t intervalMs = 0;
    SMsTimer nextPlay; // due: play, then start again with the interval
};

// The mode that runs while the player's character is on a map: it owns the map's world and
// camera, enters the map (OnInit, ResetWorldState), runs its frames (OnUpdate: packets,
// windows, fixed logic steps, drawing, queued stat raises) and leaves it (OnExit). Every map
// is entered through a fresh game mode. It borrows the host (windows and connection) and the
// mode manager, which outlive it. Main thread only.
//
// Frames run re-entrantly: a modal box opened inside a frame runs further frames until it is
// answered. Each section that must not run inside itself (the logic steps, the stat raises) is
// skipped by a nested frame while an outer frame is inside it; the window pump, the windows and
// the drawing always run, and the packet pump runs to its own depth limit.
class CGameMode final : public CMode, public IGameModeView {
public:
    // Windows the mode opens by id.
    static constexpr int kBasicInfoWnd = 0;
    static constexpr int kChatWnd = 1;
    static constexpr int kStatusWnd = 11;
    static constexpr int kCartWnd = 40;
    static constexpr int kLoadingWnd = 7;
    static constexpr int kItemDropCountWnd = 15;
    static constexpr int kShortcutBarWnd = 67;
    static constexpr int kMemorialDungeonWnd = 137;
    static constexpr int kStartWnd = 159;
    static constexpr int kSeekPartyWnd = 164;
    static constexpr int kStartWnd181 = 181;
    static constexpr int kReplayControlWnd = 187;
    static constexpr int kEventFrameWnd = 190;
    static constexpr int kReplayRecordWnd = 198;
    static constexpr int kQuestDisplayWnd = 204;
    static constexpr int kMileageWnd = 267;
    static constexpr int kCameraInfoWnd = 289;
    static constexpr int kTipboxWnd = 315;

    static constexpr int kVendingListWnd = 43;
    static constexpr int kEmotionCount = 93;
    static constexpr std::uint32_t kEmotionGapMs = 2500;
    static constexpr std::uint32_t kShopListGapMs = 1000;
    static constexpr std::uint16_t kMapLoadedPacket = 0x007D;
    static constexpr std::uint16_t kQuickListPacket = 0x08C9;
    static constexpr std::uint16_t kStatRaisePacket = 0x00BB;
    static constexpr std::uint32_t kItemThrottleMs = 2000;
    static constexpr std::uint32_t kSpriteSweepMs = 15000;
    static constexpr std::uint32_t kLongBalloonMs = 20000;
    static constexpr std::uint32_t kShortBalloonMs = 10000;
    static constexpr int kStatCount = 6;
    // The stat code sent for each counter of the queued stat raises.
    static constexpr std::array<std::uint16_t, kStatCount> kStatCodes { 13, 14, 18, 16, 15, 17 };

    CGameMode(IGameModeHost& host, CModeMgr& modeMgr);
    ~CGameMode() override;

    int OnRun() override;
    void OnInit(const char* worldName) override;
    void OnExit() override;
    void OnUpdate() override;
    void OnChangeState(int) override { }
    // The mode's message entry: queries, changes of the mode's state and the requests to the
    // map server. Ids it does not handle (outside 1..315, the base list, the messages of
    // features not built yet) go to CMode::SendMsg with the same values.
    std::intptr_t SendMsg(int message, std::intptr_t value1 = 0, std::intptr_t value2 = 0, std::intptr_t value3 = 0,
        std::intptr_t value4 = 0) override;

    SChatRoomInfo& CurrentChatRoom() override { return m_chatRoom; }
    // Text 1 of the id's name card ("" until its name reply came).
    std::string GetActorName(std::uint32_t id) override { return m_nameCards.GetName(id); }
    // The name card of an id; the shared empty card (and a queued request) until it is ready.
    const CActorNameCard& GetNameCard(std::uint32_t id) { return m_nameCards.GetCard(id); }
    CActorNameCardHolder& NameCards() { return m_nameCards; }
    // The target of the last monster-information request (skill 93); 0 before the first.
    std::uint32_t GetMonsterInfoTarget() const override;
    // "Location: <world name less its extension> ( x , y )" of the player's cell.
    std::string GetLocationText() override;
    std::string GetCurrentMapName() const override { return m_worldName; }
    // The map's fog parameters are set by the fog table's issue when the map is entered; this
    // switches the renderer's fog, on only for a map the fog table names.
    void SetFog(bool on) override;
    // No actor carries state effects yet: there is nothing to restart.
    void RestartActorStateEffects(int) override { }
    void StartSnow() override;
    void StopSnow() override;
    void SetNoLightMap(bool noLightMap) override;

    // The part of entering a map that resets the play state and opens the start windows; run
    // again for a move within the map.
    void ResetWorldState();
    // Nothing is dragged any more.
    void ClearDrag() { m_drag = SDragRecord {}; }

    // The window half of the input step: the mouse, the windows, the balloons' expiry, the
    // one-second tick of the windows.
    void ProcessInput();
    void UpdateTimedWindows();
    // Plays the timed sounds that are due.
    void PlayTimedSounds();
    // One packet per stat with a queued raise, unless the character is dead.
    void SendQueuedStatRaises();
    // The packet pump's frame: every whole packet waiting goes to the handler of its id.
    void ProcessPackets();
    CGamePacketPump& Packets() { return m_packets; }
    // The play-time notice: the balloon with the hours played since the account login.
    void ShowPlayTimeNotice(std::uint32_t hours);

    // The session packets (the map server's acceptance, its clock, restarts, the link's
    // mark, the own values it sets and the camera), in packets_session.cpp.
    void OnRecvEnterAccept(const CPacketView& packet);
    void OnRecvServerTick(std::uint32_t serverTick);
    void OnRecvRestartResult(std::uint8_t result);
    void OnRecvReconnected();
    void OnRecvOwnAttackRange(std::int16_t range);
    void OnRecvCartInfo(const CPacketView& packet);
    void OnRecvStatRaiseCost(std::uint16_t statKind, std::uint8_t cost);
    void OnRecvBattlefieldScore(std::int16_t firstTeam, std::int16_t secondTeam);
    void OnRecvStoreSearchMark(std::int16_t x, std::int16_t y);
    void OnRecvGuildTabMask(std::uint32_t mask);
    void OnRecvSkillRemoved(std::uint16_t skillId);
    void OnRecvCameraInfo(const CPacketView& packet);

    // The common step of the packets that place an actor: its level, job state and state
    // effects (actoreffectstate.cpp). Nothing before the world exists.
    void ApplyActorEffectState(std::uint32_t actorId, std::uint32_t option, std::int32_t level, std::uint32_t effectState);

    // The appearance packets (packets_appear.cpp): an actor standing, spawned or walking in
    // view. One in view gets the era's update message; a new one is made through the actor
    // factory, added to the world and sent the appear message.
    void OnRecvActorAppearance(const SAppearLayout& layout, const CPacketView& packet);

    // The map packets of the same map server (packets_mapmove.cpp): a change of map (another
    // map switches to a new game mode, the same map rebuilds the world's objects), the map kind
    // and map type with the flags they set, and the music the server chooses.
    void OnRecvMapChange(const CPacketView& packet);
    void OnRecvMapKind(std::uint16_t kind);
    void OnRecvMapType(std::int16_t mapType);
    void OnRecvBgm(const CPacketView& packet);
    // The actor notices (packets_notices.cpp): an actor leaves the view (or dies), its fight
    // rank, conduct or job changes, a non-player character's coloured line and quest icon.
    void OnRecvActorVanish(std::uint32_t id, std::uint8_t reason);
    void OnRecvFightRank(std::uint32_t id, std::int32_t number, std::int32_t value);
    void OnRecvActorConduct(std::uint32_t id, std::uint16_t kind, std::int32_t value);
    void OnRecvActorJobChange(std::uint32_t id, std::int32_t job);
    void OnRecvNpcColourChat(const CPacketView& packet);
    void OnRecvQuestMark(std::uint32_t id, std::uint16_t x, std::uint16_t y, std::uint16_t kind, std::uint16_t icon);
    // The actions of actors in view (packets_actions.cpp): an action on a target (its fields as
    // the three packet eras carry them), a chat line over a head, the devotion links, a cast
    // that stops and an actor's delay.
    void OnRecvActorAction(std::uint32_t sourceId, std::uint32_t targetId, std::uint32_t startTick,
        std::int32_t attackMotion, std::int32_t attackedMotion, std::int32_t damage, std::uint8_t flag,
        std::int16_t count, std::uint8_t actionType, std::int32_t secondDamage);
    void OnRecvActorChat(const CPacketView& packet);
    void OnRecvDevotionLinks(const CPacketView& packet);
    void OnRecvCastCancel(std::uint32_t casterId);
    void OnRecvActorDelay(std::uint32_t id, std::uint32_t delayMs);

    // Skill casting (packets_casting.cpp): the common step of the casting packets, run as its
    // four sub-steps (chat line, casting effects, casting state, aim); 0x0B1A hands it its
    // fields (the extra value is not read).
    void OnRecvSkillCastingEx(const CPacketView& packet);
    void StartSkillCasting(std::uint32_t casterId, std::uint32_t targetId, std::int16_t cellX, std::int16_t cellY,
        std::uint16_t skillId, std::int32_t attribute, std::uint32_t castMs, std::uint8_t quiet, std::int32_t extra);
    // The camera's rotation in degrees; 0 without a view.
    float GetViewAngle() const;

    // The own parameters and counters (packets_parameters.cpp): one numbered parameter with
    // what its change shows, the time display, and the three numbers of the information
    // balloon.
    void OnRecvParameter(std::uint16_t param, std::int32_t value);
    void OnRecvTimeDisplay(std::uint8_t kind, std::int32_t seconds);
    void OnRecvInfoBalloon(std::int32_t first, std::int32_t second, std::int32_t third);
    // The own pet's reaction to a situation (2 low HP, 3 own death, 6 level-up): two emotion
    // requests from the reaction tables, by the pet's hunger and intimacy.
    void RunPetReaction(int situation);
    // The emotion request of the own pet (game-mode message 148): nothing for -1; values
    // ending in 0 or 1 need an intimacy of 900 or the privileged state 3.
    void RequestPetEmotion(int value);
    bool OwnPetInView() const;
    // Appends the line to the chat log while the chat auto-save switch is on.
    void WriteChatLogIfSaving(std::string_view text);
    // The world deletes every object and makes a new player.
    void RebuildWorldObjects();
    // Drops what the mode keeps for one map: the name cards, the minimap and quest marks and
    // the map-entry flag.
    void ResetForMapChange();

    // The common status step (statuschange.cpp): the actor's message, the own-status list and
    // its gauges, the start or end line for the own character and online party members, and
    // the side effects of single ids. The handlers of 0x0983 and 0x0984 call it.
    void ApplyStatusChange(std::uint32_t actorId, std::uint8_t on, std::uint32_t statusId, std::uint32_t remainingMs,
        std::int32_t value1, std::int32_t value2, std::int32_t value3, std::int32_t flag, std::uint32_t totalMs);
    // Asks the status-icon display to rebuild, for the own character's id.
    void RefreshStatusIcons(std::uint32_t actorId);

    // The look and own-status packets (packets_looks.cpp): one look value of an actor, the
    // own base stats with their costs and derived values, stat raises and bonuses, a stop at
    // a cell, an attack out of range, a resurrection, and the bound-place notices.
    void OnRecvLookChange(std::uint32_t accountId, std::uint8_t type, std::int32_t value, std::int32_t second);
    void OnRecvLookChangeV1(std::uint32_t accountId, std::uint8_t type, std::uint8_t value);
    void OnRecvStatusInfo(const CPacketView& packet);
    void OnRecvStatRaiseResult(std::uint16_t type, std::uint8_t result, std::uint8_t value);
    void OnRecvStatBonus(std::int32_t type, std::int32_t base, std::int32_t bonus);
    void OnRecvStopAtCell(std::uint32_t accountId, std::int16_t x, std::int16_t y, int flag);
    void OnRecvTargetOutOfRange(std::uint32_t targetId, std::int16_t targetX, std::int16_t targetY, std::int16_t ownX,
        std::int16_t ownY, std::int16_t range);
    void OnRecvResurrection(std::uint32_t accountId);
    // The notice balloon with a bound place or target of the own character; the name is the
    // packet's (empty when it carries none).
    void OnRecvStarPlaceNotice(std::string name, std::int32_t number, std::uint8_t place, std::uint8_t kind);

    // The map-change packets, in packets_mapchange.cpp: the end of play with its reason, the
    // move to another map server (by address, or with a host name), the map's acceptance and
    // its properties.
    void OnRecvDisconnect(std::uint8_t reason);
    void OnRecvMapServerMove(std::string_view mapFileName, std::int16_t x, std::int16_t y,
        const std::array<std::uint8_t, 4>& address, std::uint16_t port, std::string_view hostName);
    void OnRecvMapServerMoveWithHost(const CPacketView& packet);
    void OnRecvMapEnterAccept(const CPacketView& packet);
    void OnRecvMapProperty(std::int16_t mapType, std::uint32_t propertyBits);
    // The first job of a job's family; a job in no family is its own.
    static int GetBaseJobGroup(int job);
    // The text of the disconnect box for a reason code in a service type ("" when the reason
    // has none there).
    static std::string DisconnectText(int reason, int serviceType);

    // Items on the ground and items entering the inventory (packets_grounditems.cpp). A ground
    // item of an object id already in the world is placed and named again, else made; every
    // item-added answer empties the pending pickups, and its result adds the item, replaces it
    // or reports why it could not be taken.
    void OnRecvGroundItemEntry(const CPacketView& packet);
    void OnRecvGroundItemFall(const CPacketView& packet);
    void OnRecvGroundItemFallTyped(const CPacketView& packet);
    void PlaceGroundItem(const SItemAppearRecord& record);
    void OnRecvItemAdded(const CPacketView& packet);
    void OnRecvItemAddedV2(const CPacketView& packet);
    void OnRecvItemAddedV3(const CPacketView& packet);
    void OnRecvItemAddedV4(const CPacketView& packet);
    void OnRecvItemAddedV5(const CPacketView& packet);
    void OnRecvItemAddedV6(const CPacketView& packet);
    void ApplyItemAdded(const SItemAddedLayout& version, const SItemInfo& record, int result, int count);

    // The inventory lists and item counts (packets_inventory.cpp). An equipment list replaces
    // the equipment items and the worn sets, the other-items list the other items.
    void OnRecvInventoryEquipListV1(const CPacketView& packet);
    void OnRecvInventoryEquipListV2(const CPacketView& packet);
    void OnRecvInventoryEquipListV3(const CPacketView& packet);
    void OnRecvInventoryEquipListV4(const CPacketView& packet);
    void OnRecvInventoryEquipListV5(const CPacketView& packet);
    void OnRecvInventoryEquipListV6(const CPacketView& packet);
    void OnRecvInventoryNormalList(const CPacketView& packet);
    void OnRecvItemFlag3(std::uint16_t index, std::uint8_t value);
    void OnRecvItemConsumed(std::uint16_t index, std::int16_t count);
    void OnRecvTimedItemRemoved(std::int16_t index, std::uint32_t itemId);
    void OnRecvTimedItemRemaining(std::uint32_t itemId, std::uint32_t secondsLeft);

    // The exchange with another player (packets_exchange.cpp).
    void OnRecvExchangeRequestResult(std::uint8_t result);
    void OnRecvExchangeRequestResultEx(std::uint8_t result, std::uint32_t partnerCharId, std::int16_t partnerLevel);
    void OnRecvExchangeOfferResult(std::int16_t index, std::uint8_t result);
    void OnRecvExchangeItem(const CPacketView& packet);
    void OnRecvExchangeItemEx(const CPacketView& packet);

    // The cart and storage lists and single items (packets_cartstorage.cpp). Lists add to
    // what the cart or storage holds; they never empty it first.
    void OnRecvCartNormalItemList(const CPacketView& packet);
    void OnRecvCartOff();
    void OnRecvCartItemDecrease(std::int16_t index, std::uint32_t count);
    void OnRecvStorageItemListV3(const CPacketView& packet);
    void OnRecvStorageEquipListV7(const CPacketView& packet);
    void OnRecvStorageEquipListV8(const CPacketView& packet);
    void OnRecvCartEquipListV1(const CPacketView& packet);
    void OnRecvCartEquipListV2(const CPacketView& packet);
    void OnRecvCartEquipListV3(const CPacketView& packet);
    void OnRecvCartEquipListV4(const CPacketView& packet);
    void OnRecvCartEquipListV5(const CPacketView& packet);
    void OnRecvCartNormalItemListV2(const CPacketView& packet);
    void OnRecvCartItemAdded(const CPacketView& packet);
    void OnRecvCartItemAddedV2(const CPacketView& packet);
    void OnRecvCartItemAddedV3(const CPacketView& packet);
    void OnRecvStorageItemAdded(const CPacketView& packet);
    void OnRecvStorageItemAddedV2(const CPacketView& packet);
    void OnRecvCartAddFailed(std::uint8_t reason);

    // Another character's equipment and the own setting switches (packets_equipview.cpp).
    void OnRecvEquipView(const CPacketView& packet);
    void OnRecvEquipViewV2(const CPacketView& packet);
    void OnRecvEquipViewV3(const CPacketView& packet);
    void OnRecvEquipViewV4(const CPacketView& packet);
    void OnRecvEquipViewV5(const CPacketView& packet);
    void OnRecvConfigSwitch(std::uint32_t setting, std::uint32_t value);
    void OnRecvEquipOpenSwitch(std::uint8_t value);

    // Actors in view walk and change state (packets_actormove.cpp): another actor's walk and
    // the own character's walk; both bring the server-tick clock in step first.
    void OnRecvActorMove(std::uint32_t id, const SMoveData& move);
    void OnRecvPlayerMove(const SMoveData& move);
    // The rest take their packet's fields: an action (damage -30000: none), a facing, an
    // emotion, the body states, a jump to a cell, the best player's effect, hit points (of party
    // members and of any actor), party and guild members' minimap marks, the side and name
    // font, a name, ground items and skill objects that go, and progress bars.
    void OnRecvActorActionCompact(std::uint32_t sourceId, std::uint32_t targetId, std::uint32_t startTick,
        std::int16_t extra1, std::int16_t extra2, std::int16_t damage, std::int16_t count, std::uint8_t actionType);
    void OnRecvActorDirection(std::uint32_t id, std::int16_t headDir, std::uint8_t bodyDir);
    void OnRecvActorEmotion(std::uint32_t id, std::uint8_t emotion);
    void OnRecvActorState(
        std::uint32_t id, std::int16_t bodyState, std::int16_t healthState, std::int16_t option, std::uint8_t extra);
    void OnRecvActorSetCell(std::uint32_t id, std::int16_t x, std::int16_t y);
    void OnRecvMvpEffect(std::uint32_t id);
    void OnRecvMemberHp(std::uint32_t id, std::int32_t hp, std::int32_t maxHp, bool anyOwnUnit);
    void OnRecvActorHp(std::uint32_t id, std::int32_t hp, std::int32_t maxHp);
    void OnRecvPartyMemberMark(std::uint32_t id, std::int16_t x, std::int16_t y, bool skipOwn);
    void OnRecvGuildMemberMark(std::uint32_t id, std::int16_t x, std::int16_t y);
    void OnRecvGuildMemberMap(std::uint32_t id, const std::string& mapName);
    void OnRecvActorSide(std::uint32_t id, std::uint8_t side);
    void OnRecvActorFont(std::uint32_t id, std::uint16_t font);
    void OnRecvActorName(std::uint32_t id, const std::string& name);
    void OnRecvGroundItemGone(std::uint32_t id);
    void OnRecvSkillObjectGone(std::uint32_t id);
    void OnRecvPlayerProgressBar(std::uint32_t seconds);
    void OnRecvPlayerProgressBarStop();
    void OnRecvActorProgressBar(std::uint32_t id, std::uint32_t seconds);

    // Lines the server puts into the chat window (packets_noticelines.cpp): the number of
    // players, the whisper setting's result and the blocked senders, results of removing a room
    // member, of an adoption and of a memo point, lines in a colour or plain, an announced
    // character and the own chat line repeated.
    void OnRecvUserCount(std::uint32_t count);
    void OnRecvWhisperSettingResult(std::uint8_t type, std::uint8_t result);
    void OnRecvWhisperBlockList(const CPacketView& packet);
    void OnRecvKickResult(std::uint8_t result);
    void OnRecvAdoptResult(std::uint32_t result);
    void OnRecvMemoResult(std::uint8_t result);
    void OnRecvColorLine(std::uint32_t color, const std::string& text);
    void OnRecvPlainLine(const std::string& text);
    void OnRecvCharacterAnnounce(const std::string& name, std::uint32_t job, std::uint32_t level);
    void OnRecvOwnChat(const CPacketView& packet);
    // The wording of a number of players that is not shown exactly.
    static std::string GetUserCountText(std::uint16_t count);
    // A whisper-setting request waits for its result.
    std::int32_t whisperSettingPending = 0;

    // The registry key of the name-balloon position: the client's key, "NameBaloon" and the
    // selected server's name as one component ("\" in it becomes "_").
    static std::string NameBalloonKey(std::string_view serverName);
    // The stored position: 0 or 1; anything else (missing, other values, other types) 0.
    static std::uint32_t ReadNameBalloonPos(std::string_view serverName);

    // The cell of the world's attribute map under a world position: width / 2 (integer
    // halves) + floor(x / cell size), and likewise the row from z. Without a world or an
    // attribute map the cell is (0, 0).
    void WorldToCell(float x, float z, std::int32_t& cellX, std::int32_t& cellY) const;
    // The centre of a cell in world x and z: (cell - count x 0.5) x size + size / 2; with the
    // sub-cell form the point sub / 16 of a cell into it instead of the centre. Any cell, also
    // one outside the map, gives its position; without an attribute map every cell is (0, 0).
    void CellToWorld(std::int32_t cellX, std::int32_t cellY, float& x, float& z) const;
    void CellToWorldSub(
        std::int32_t cellX, std::int32_t cellY, std::int32_t subX, std::int32_t subY, float& x, float& z) const;
    // The cell of a world position and the sixteenths (0..15) of a cell inside it.
    void WorldToCellSub(
        float x, float z, std::int32_t& cellX, std::int32_t& cellY, std::int32_t& subX, std::int32_t& subY) const;
    // The follow step's two input timers take these values; -1 leaves one as it is.
    void SetInputTimers(std::uint32_t lastRequest, std::uint32_t lostSince);

    // The guild emblem windows shown over actors, by window serial in the order they were
    // added. Adding answers the new number of entries; removing takes out the first entry of
    // the serial, and nothing when there is none.
    int AddEmblemWnd(std::uint32_t windowSerial);
    void RemoveEmblemWnd(std::uint32_t windowSerial);
    const std::vector<std::uint32_t>& EmblemWindows() const { return m_emblemWindows; }

    // --- Utilities for actors, handlers and windows (gamemode_utilities.cpp) ---
    // Every emblem window still there gets its message 60 with the value, in list order; a
    // window that leaves the list meanwhile does not stop the others.
    void NotifyEmblemWindows(std::intptr_t value);
    // "<name> [ <count> / <goal> ]", or "<name> [ <completed> ]" once the goal is reached; the
    // name is the quest manager's condition text when the objective has none. Empty for an
    // objective outside the record.
    static std::string GetQuestObjectiveText(const SOngoingQuestInfo& quest, int objective);
    // The quest-progress balloon with one line per text, for 5,000 ms.
    void ShowQuestBalloon(const std::vector<std::string>& lines);
    // Whether the own status list holds the id; never for 40 and 42.
    static bool HasStatus(int statusId);
    static bool IsItemId990To993(std::uint32_t id) { return id - 990 < 4; }
    static bool IsItemId994To997(std::uint32_t id) { return id - 994 < 4; }
    // A copy of the mark kept for a non-player character (the map may empty the marks).
    std::optional<SQuestMark> FindNpcMark(std::uint32_t npcId) const;
    // The own character's kept move effect gets its message 44 (not while every window is
    // hidden).
    void NotifyOwnEffect(std::uint32_t accountId);

    // --- Status-icon tooltip (gamemode_statetooltip.cpp) ---
    // The tooltip step for the mouse position: the description balloon of the status icon
    // under it. The balloon (by serial) is made on first use and kept for the map.
    void UpdateStateIconTooltip(int x, int y);
    // The time left of the state as "<h> <hours> <m> <min> <s> <s>" (the parts that are not
    // 0, the minutes and seconds with a leading blank); empty for no entry, one without a time
    // limit, or one whose time is over. `matchedId` gets the entry's own id (42 answers 12).
    static std::string GetStateRemainingText(int stateId, int& matchedId);
    std::uint32_t stateIconBalloon = 0;

    // --- Replay recording and playback messages (gamemode_replaymsgs.cpp) ---
    // The replay modes these messages switch between while a replay plays.
    static constexpr int kReplayPlayingMode = 6;
    static constexpr int kReplayPausedMode = 7;
    // Finishes a recording in progress and closes its file; gives its play time (hours in the
    // low 16 bits, then minutes and seconds a byte each), 0 when nothing was recording.
    std::uint32_t EndReplayRecording();

    // The minimap's marks by actor id: the party members' and the other marked actors'; the
    // quest icons by non-player character id. All are kept for one map.
    std::map<std::uint32_t, SMinimapMark>& PartyMarks() { return m_partyMarks; }
    std::map<std::uint32_t, SMinimapMark>& OtherMarks() { return m_otherMarks; }
    const std::map<std::uint32_t, SQuestMark>& QuestMarks() const { return m_questMarks; }

    CWorld* World() const { return m_world.get(); }
    // Gives the mode a world made elsewhere (tools and tests); entering a map makes its own.
    void SetWorld(std::unique_ptr<CWorld> world);
    CView* View() const { return m_view.get(); }
    const std::string& WorldName() const { return m_worldName; }
    const std::string& MinimapName() const { return m_minimapName; }
    bool LoadFailed() const { return m_loadFailed; }
    SDragRecord& Drag() { return m_drag; }
    std::vector<STimedSound>& TimedSounds() { return m_timedSounds; }
    std::array<std::uint8_t, kStatCount>& StatRaises() { return m_statRaises; }

    // Play state the Parts of the mode share (packet handlers, windows).
    std::int32_t playerDead = 0;
    std::int32_t cameraSlot = 1;
    std::uint32_t nameBalloonPos = 0;
    std::uint32_t lastItemActionTime = 0;
    std::uint32_t lastUnequipTime = 0;
    std::uint32_t lastWalkRequestTime = 0;
    std::int32_t prevMouseX = 0;
    std::int32_t prevMouseY = 0;
    std::int32_t contactLock = 0;
    std::uint32_t contactLockTime = 0;
    std::int32_t npcDialogOpen = 0;
    std::int32_t walkOnHold = 1;
    std::int32_t hoverStateId = -1;
    std::int32_t illustPos = -1;
    std::string illustName;
    std::int32_t shownAimSkillId = -1;
    std::int32_t bossMarkX = -1;
    std::int32_t bossMarkY = -1;
    std::uint8_t bossMarkShown = 0;
    std::uint8_t copyNameMode = 0;
    std::int32_t chatHistoryCount = 0;
    std::int32_t skillAimKind = 0;
    std::int32_t skillAimId = 0;
    // The automatic action word and the actors the mouse pressed and targets (message 26).
    std::int32_t autoAction = 0;
    std::uint32_t pressedActorId = 0;
    std::uint32_t targetActorId = 0;
    // An emotion request waits for its icon (message 33 clears it), and when it went.
    std::int32_t emotionPending = 0;
    std::uint32_t lastEmotionTime = 0;
    // A skill-level raise waits for its answer.
    std::int32_t skillUpPending = 0;
    // The last request for another player's shop list.
    std::uint32_t lastShopListRequestTime = 0;
    // The actor the context menu was opened on.
    std::uint32_t menuTargetId = 0;
    // The last skill-name shout, and the name that starts the shout of the couple skill.
    std::uint32_t lastSkillShoutTime = 0;
    std::string coupleName;
    // The cells the actors in view stand on, by actor id (messages 12 and 13).
    std::map<std::uint32_t, std::pair<std::int32_t, std::int32_t>> actorCells;
    // Which of the overlapping actors the mouse prefers while Shift is held (the opposite
    // without Shift); the mode's messages set it.
    std::int32_t pickOption = 0;
    // An item use waits for the server's answer (no further item is used until it comes).
    std::int32_t itemUsePending = 0;
    // The follow step's input timers: the last walk request toward the followed actor, and
    // since when it has not been found (0: found).
    std::uint32_t followLastRequest = 0;
    std::uint32_t followLostSince = 0;
    // The move targets kept for the own homunculus (0) and mercenary (1).
    struct SCompanionMove {
        std::int32_t cellX = 0;
        std::int32_t cellY = 0;
        bool pending = false;
    };
    std::array<SCompanionMove, 2> companionMoves {};
    std::uint32_t lastWindowTick = 0;
    // Balloon windows kept by serial (0: none) with the time they were shown.
    std::uint32_t questBalloon = 0;
    std::uint32_t questBalloonTime = 0;
    std::uint32_t timedBalloon = 0;
    std::uint32_t timedBalloonTime = 0;
    std::uint32_t shortBalloon = 0;
    std::uint32_t shortBalloonTime = 0;
    // The link to the server broke (game-mode message 1 sets it; the server's reconnect
    // answer clears it).
    std::int32_t disconnectMark = 0;
    // The server-clock requests: when the last one went, whether its reply came, and how many
    // replies came since this mode started.
    std::uint32_t tickRequestTime = 0;
    std::int32_t tickReplyArrived = 0;
    std::int32_t tickReplyCount = 0;
    // Set while a stat raise waits for its answer.
    std::int32_t statRaiseWait = 0;
    // Set while a map-server move runs (input is held back for 5,000 ms from its start).
    std::int32_t busy = 0;
    std::uint32_t busyStartTime = 0;
    // Whether the last connect to a map server succeeded.
    std::int32_t connected = 0;
    // The draw of the talk and pet-reaction chances (rand() % 100).
    int (*randomDraw)() = &std::rand;
    // The own fight rank number and value as the server last gave them.
    std::int32_t ownRankNumber = 0;
    std::int32_t ownRankValue = 0;
    // Set by the map types of the fight maps.
    std::int32_t fightMap = 0;
    // Set once the mode has started on its map; a map-type packet before that restarts the own
    // status effects.
    std::int32_t mapEntered = 0;

    // Item state the item handlers share.
    // Ground items whose pick-up was asked for; every item-added answer empties the list.
    std::vector<std::uint32_t> pendingPickups;
    std::int32_t item607Mark = 0;
    // Set: the next inventory or money change first returns the items held for a trade.
    std::int32_t heldItemsFlag = 0;
    // Packet 0x0363 waits for its answer (no further one goes out until then).
    std::int32_t itemRequestPending = 0;
    // Set by the item handlers whenever an item list changes.
    std::uint8_t itemChanged = 0;
    // The exchange: the partner's name (stored when the exchange is asked for or offered),
    // whether it is open, and the own offer sent and waiting for its answer with its count.
    std::string exchangePartnerName;
    std::int32_t exchangeOpen = 0;
    std::int32_t exchangeOfferPending = 0;
    std::int32_t exchangeOfferedCount = 0;
    // Read and cleared by the item windows.
    std::uint8_t itemWndFlag = 0;

    // --- Dragging and the item requests (gamemode_drag.cpp) ---
    // Starting a drag hides the drop-count window and clears the previous drag; an item of
    // index 0 starts nothing. At most five of the item's options are copied.
    void BeginItemDrag(int kind, const SItemInfo& item, int count, int slot);
    void BeginBarterDrag(int kind, const SItemInfo& item, const SBarterDragValues& values, int count, int slot);
    // A skill icon; its sprite falls back to the common skill icon when "<resName>.act" is
    // missing.
    void BeginSkillDrag(int kind, int skillId, std::string_view resName, int level, int slot);
    // True when the dragged item is the worn ammunition still in the inventory; the drag then
    // ends and a box says the ammunition must be taken off first. Storage windows and the cart
    // ask it at a drop, the inventory at a right-button press.
    bool RefuseEquippedAmmoDrag();
    // Set while a replay plays back a recorded drop: the drag survives GMSG_END_DRAG.
    std::int32_t keepDragInReplay = 0;

    // --- Context-menu choices and skill messages (gamemode_menupick.cpp) ---
    // The open context menu's entry kinds in menu order, and the name it was opened on (menus
    // over a name in a whisper window).
    std::vector<std::int32_t> menuEntries;
    std::string menuTargetName;
    // The aimed skill's range and level, and whether it may be aimed at friendly actors.
    std::int32_t skillAimRange = 0;
    std::int32_t skillAimLevel = 0;
    std::int32_t skillAimFriendSkill = 0;
    // A replay file is being played back.
    static bool IsReplayPlayback();
    // A refused use of skill 2036 forgets its kept value (key 4).
    static void CancelSkill2036(int skillId);

    // The logic steps of the last frame; the next frame reads it before the pacer runs.
    static int s_stepsThisFrame;

private:
    // The fixed-length request of `message`; false when the message is none.
    bool SendFixedRequest(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3);
    // Sends a fixed-length packet: a zero-filled record of the length table's length, its id
    // at the front, the fields `fill` writes at their offsets. An id the table does not
    // describe goes with `length`, the layout's own; an id the table makes variable, or whose
    // fixed length cannot hold the layout, is not sent (logged once per id).
    template <class Fill> bool SendFixedPacket(std::uint16_t id, std::size_t length, Fill fill);
    // The gated requests: a stat raise (one at a time, the wait set even while dead), an
    // emotion (below 93, one at a time, 2,500 ms apart), another player's shop list (not the
    // own, not while the list is open, 1,000 ms apart), an action (riding refuses attacks and
    // sitting).
    void RequestStatChange(int message, std::intptr_t status, std::intptr_t amount);
    void RequestEmotion(std::intptr_t emotion);
    void RequestVendingList(std::uint32_t vendorId);
    void RequestAction(std::intptr_t action, std::intptr_t targetId);
    // The talk to an NPC: the own character stands first; the class-45 contacts hold one
    // another off (contactLock).
    void RequestContactNpc(const SContactNpcRequest* request);
    // A packet of its two id bytes alone.
    void SendIdOnly(std::uint16_t id);
    // A text passed to a message by address; null reads as the empty text.
    static std::string_view TextArg(std::intptr_t value);
    // The illustration's name and position (message 100): the name in lower case with ".bmp"
    // when it has no picture extension; a name that is no plain file name is refused.
    void SetIllustration(std::string_view name, std::int32_t position);
    // The skill's name over the actor that uses it (chat balloon, no packet): the target's
    // name for the love skills, the couple's for the couple skill; monsters shout every skill.
    void ShoutSkillName(int skillId, CGameActor* actor, std::intptr_t targetId);
    // Link lost: the box, then back to the login mode unless the box was closed by a quit.
    void OnConnectionLost();
    // Deletes the windows in the order given.
    void DeleteWindows(std::initializer_list<int> windowIds);

    // The common steps of the item handlers: the lines in red, the item-obtained notice, an
    // equipment, cart or storage list, a viewed character, a setting switch's line, and the
    // cart window's refresh.
    void AddItemFailureLine(int msgId);
    void ShowItemObtained(const SItemInfo& item, int shownCount);
    void ApplyInventoryEquipList(const CPacketView& packet, const SEquipLayout& layout, bool secondSet, bool autoFeed);
    template <class ReadRecord> void ApplyCartList(const CPacketView& packet, std::size_t recordBytes, ReadRecord read);
    template <class ReadRecord> void ApplyStorageList(const CPacketView& packet, std::size_t recordBytes, ReadRecord read);
    void ApplyEquipView(const CPacketView& packet, const SEquipLayout& layout, std::size_t headBytes, bool lookWord8);
    void ApplyExchangeStart(std::uint32_t partnerCharId, std::int16_t partnerLevel);
    void ApplyExchangeItem(const CPacketView& packet, bool options);
    void AddTimedItemLine(const std::string& text);
    void RefreshCartWnd();
    CGamePacketPump::SEvents MakePumpEvents();
    // The actor of an account id: the player for the own one; null when there is none.
    CGameActor* LookTarget(std::uint32_t accountId) const;
    // The side effects of a status id of the special table; false ends the step.
    bool ApplyStatusSpecial(std::uint32_t actorId, std::uint32_t statusId, bool starts, bool own,
        std::uint32_t remainingMs, std::int32_t value1, std::int32_t value2, std::string& text);
    CGameActor* OwnPlayer() const;
    // The own player for the own account id, else any actor of the world; null when neither.
    CGameActor* AnyActor(std::uint32_t id) const;
    // The casting step's sub-steps; the target id is null when the target is not in view.
    void ShowSkillCastingChatLine(
        std::uint32_t casterId, const std::uint32_t* targetId, std::uint16_t skillId, std::uint8_t quiet);
    void StartSkillCastingEffects(CGameActor& caster, std::uint32_t casterId, std::int16_t cellX, std::int16_t cellY,
        std::uint16_t skillId, std::uint32_t castMs, int effectId);
    void ApplySkillCastingState(CGameActor& caster, std::uint16_t skillId, std::uint32_t castMs);
    void AimSkillCasting(CGameActor& caster, CGameActor* target, std::uint32_t targetId, std::uint16_t skillId,
        std::int16_t cellX, std::int16_t cellY, std::uint32_t castMs);
    // An effect from one actor to another: the effect manager's when it knows the id, else the
    // actor's own, aimed at the other's position.
    void LaunchEffectOnActor(int effectId, CGameActor& from, CGameActor& to);
    // Sets the in-view flag of the own type-8 or type-9 unit whose id is given (0: not asked).
    void NoteOwnUnitInView(std::uint32_t type8Id, std::uint32_t type9Id);
    // Both minimap mark tables' entries of the actor move to the cell.
    void MoveMinimapMarks(std::uint32_t id, std::int32_t x, std::int32_t y);
    // The pet's talk after an action of the own player, or a monster's talk line.
    void RunActionTalk(CGameActor& actor, std::uint32_t sourceId);
    // A chat line of the own notices' kind after the chat window is shown: the text, or the
    // message's text when none is given.
    void ShowOwnNotice(int msgId, std::uint32_t color, std::string text = {});
    void OnOwnLevelUp(std::int32_t level);
    void OnOwnWeight(std::int32_t weight);
    void OnOwnMaxWeight(std::int32_t maxWeight);
    // The actor in view with that id (never the own player); null when there is none.
    CGameActor* ViewedActor(std::uint32_t id) const;
    // Takes the actor out of the world (game-mode message 13 when it was there) and, when
    // asked, tells the messenger window.
    void RemoveViewedActor(std::uint32_t id, bool tellMessenger);
    void LaunchDummyEffectAt(const CGameActor& actor, int effectId, int lifeMs);
    void OnActorDied(std::uint32_t id, CGameActor* actor);
    // A map change while a replay records or plays suspends it.
    void SuspendReplayForMapChange();
    // A map-server move that cannot go on: the link closes, the box of message 1 shows, and
    // unless it answers "keep playing" the mode gets message 141.
    void FailMapServerMove();
    // "<current map name>.rsw": the world a map acceptance switches to.
    static std::string CurrentMapWorldName();
    // Runs `section` unless an outer frame is inside it.
    template <class Section> void Guarded(bool& active, Section section);
    void DrawLoadingFrame();
    bool LoadWorld();
    // The login mode comes next, at its login window (a map that cannot be shown, message
    // 141 with "login.rsw"); the manager ends the current mode.
    void ReturnToLogin(std::string_view worldName = {});
    void StartMapMusic();
    void RunLogicSteps(int steps);
    void SweepSpriteCacheWhenDue();
    void Draw();
    void DrawDraggedIcon();
    void WriteNameBalloonPos();
    // Expires a balloon window shown at `shownMs` for `lifeMs`.
    void ExpireBalloon(std::uint32_t& serial, std::uint32_t shownMs, std::uint32_t lifeMs);

    // Dragging and the item requests (gamemode_drag.cpp).
    // The release of a drag over the world at a screen point.
    void DropDragged(int x, int y);
    void EndDrag();
    void RequestDropItem(std::intptr_t index, std::intptr_t count);
    // `confirm`: an item that asks before it is worn opens the confirmation window instead.
    void RequestEquip(std::intptr_t index, std::intptr_t location, bool confirm);
    std::intptr_t RequestUnequip(std::intptr_t slot, std::intptr_t swapSet);
    void RequestUseItem(std::intptr_t index);
    void BeginNamedDrag(std::string_view itemIdText);
    void RequestSwapEquip(std::intptr_t index, std::intptr_t location);
    void RequestSwapUnequip(std::intptr_t slot, std::intptr_t swapSet);
    void RequestSwapEquipAll();
    // The refusals the item requests share: a line while the trade window is open, the
    // 2,000 ms gate since the last item request, and the swap-set gates (each reports its
    // line); true when the request stops.
    bool RefuseWhileTrading();
    bool ItemGatePasses() const;
    bool RefuseSwapSetChange();
    void ReportRed(int msgId);

    // Status-icon tooltip (gamemode_statetooltip.cpp): the description lines of a state.
    void FillStateTooltip(UITransBalloonText& balloon, int state, int timeLine, const std::string& remaining);

    // Replay messages (gamemode_replaymsgs.cpp): 272 to 279; nothing without a replay manager.
    std::intptr_t HandleReplayMsg(int message);
    void StartReplayRecording();

    // Context-menu choices and skill messages (gamemode_menupick.cpp).
    void PickMenuEntry(std::intptr_t index);
    void RunMenuKind(int kind);
    // Opens window `id`, or deletes it when it is open.
    void ToggleWindow(int id);
    // The count window that asks for the minutes of a chat ban.
    void OpenChatBanCountWnd(int resultMsg, int titleMsgId);
    // The pet (false) or homunculus (true) feeding, after the player's "yes".
    void AskToFeed(bool homunculus);
    // The companion's (0 homunculus, 1 mercenary) command record becomes "wait".
    void CommandCompanionToWait(int kind);
    // The character code of a player-character actor; empty for anything else.
    std::string ActorCharacterCode(std::uint32_t id) const;
    // True (with the line in `chatKind`; -1 the plain chat) when riding refuses the skill.
    bool RefuseWhileRiding(int skillId, int chatKind);
    void RequestUseSkill(std::intptr_t skillId, std::intptr_t targetId, std::intptr_t level, std::intptr_t skipRiding);
    void RequestGroundSkill(const SGroundSkillRequest* request, std::intptr_t flag);
    void BeginSkillTargeting(std::intptr_t aimKind, const SSkillInfo* skill, std::intptr_t level);
    void StepSkillAimLevel(std::intptr_t step);
    void UseSkillSlot(const SSkillInfo* skill, std::intptr_t level, std::intptr_t skipRiding);
    void RequestGroundSkillText(const SGroundSkillTextRequest* request);

    IGameModeHost& m_host;
    CActorNameCardHolder m_nameCards;
    CModeMgr& m_modeMgr;
    std::string m_worldName;
    std::string m_minimapName;
    std::unique_ptr<CWorld> m_world;
    std::unique_ptr<CView> m_view;
    // The actor host while the world exists: actors still reach it while the world empties.
    CGameModeActorHost m_actorHost { *this };
    std::vector<std::uint32_t> m_emblemWindows;
    std::map<std::uint32_t, SMinimapMark> m_partyMarks;
    std::map<std::uint32_t, SMinimapMark> m_otherMarks;
    std::map<std::uint32_t, SQuestMark> m_questMarks;
    bool m_loadFailed = false;
    SChatRoomInfo m_chatRoom;
    SDragRecord m_drag;
    std::vector<STimedSound> m_timedSounds;
    std::array<std::uint8_t, kStatCount> m_statRaises {};
    SMsTimer m_spriteSweep;
    bool m_spriteSweepStarted = false;
    CGamePacketPump m_packets;
    bool m_inLogic = false;
    bool m_inStatRaises = false;
};
