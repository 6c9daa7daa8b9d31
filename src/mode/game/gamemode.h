#pragma once

#include "actor/actornamecardholder.h"
#include "actor/questmark.h"
#include "appmode/gamemodeview.h"
#include "appmode/mode.h"
#include "effect/effecthost.h"
#include "mode/game/dragrecord.h"
#include "mode/game/gamemodeactorhost.h"
#include "mode/game/minimapgeometry.h"
#include "mode/game/noticevalues.h"
#include "mode/packets/gamepacketpump.h"
#include "nlib/mstimer.h"
#include "state/achievementrecord.h"
#include "ui/controls/chatroominfo.h"
#include "world/cellmark.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

class CGameActor;
class CEffect;
class CGameObject;
class CRenderObject;
class UIWindow;
class CResActSprite;
class CSprRes;
class CModeMgr;
class CPacketView;
class CView;
class CWorld;
class IGameModeHost;
class IShopPlaceWindow;
class IMacroReportWindow;
struct SAppearLayout;
struct STimeDisplay;
struct SLateAppearance;
struct SSkillUnitAnnouncement;
struct SPickRecord;
struct SEquipLayout;
struct SItemAddedLayout;
struct SItemAppearRecord;
struct SGroundSkillRequest;
struct SGuildMemberInfo;
struct SHomunInfoRecord;
struct SGroundSkillTextRequest;
struct SItemInfo;
struct SMailSendRecord;
struct SOngoingQuestInfo;
struct SQuestHuntLayout;
struct SSkillInfo;
class UITransBalloonText;
struct SMoveData;
struct SSkillListElement;
struct SSkillRunStep;
struct SSkillUseContext;
struct SWaveRequest;
struct SPartyMemberEntry;

// A mark on the minimap: a cell and its colour (0x00BBGGRR).
struct SMinimapMark {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::uint32_t color = 0;
};

// One mark to draw on the minimap: its cell, half its size in pixels, its bitmap (may be
// empty), its kind (0 image, 1 triangle, 2 square, 3 plus, 4 player arrow, 5 boss, 6 town
// facility; other kinds draw nothing), its colour (ARGB) and whether a mark outside the shown
// part is kept on the border with a direction arrow instead of being skipped.
struct SMinimapMarkDraw {
    SMinimapView view;
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    std::int32_t halfSize = 0;
    std::string imageName;
    std::int32_t kind = 0;
    std::uint32_t color = 0xFFFFFFFF;
    bool clampToEdge = false;
};

// A sound that repeats while the map lasts, at an actor (id) or at the listener (id 0). The
// mode keeps kMaxTimedSounds of them, dropping the oldest for a further one.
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
class CGameMode : public CMode, public IGameModeView, public IEffectHost {
public:
    // Windows the mode opens by id.
    static constexpr int kBasicInfoWnd = 0;
    static constexpr int kChatWnd = 1;
    static constexpr int kStatusWnd = 11;
    static constexpr int kCartWnd = 40;
    static constexpr int kLoadingWnd = 7;
    static constexpr int kItemDropCountWnd = 15;
    static constexpr int kWhisperWnd = 67;
    static constexpr int kMemorialDungeonWnd = 137;
    static constexpr int kStartWnd = 159;
    static constexpr int kSeekPartyWnd = 164;
    static constexpr int kStoreSearchWnd = 181;
    static constexpr int kReplayControlWnd = 187;
    static constexpr int kEventFrameWnd = 190;
    static constexpr int kReplayRecordWnd = 198;
    static constexpr int kQuestDisplayWnd = 204;
    static constexpr int kMileageWnd = 267;
    static constexpr int kCameraInfoWnd = 289;
    static constexpr int kTipboxWnd = 315;
    // Set by the first entry into the world of the process, which opens the tip box when no
    // replay plays and the show-at-start value is 1; tests reset it.
    static inline bool s_tipboxStepDone = false;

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
    // map server. MM_KEEP_ALIVE sends the client time when it is due. Ids it does not handle
    // (outside 1..315, the base list, the messages of other modes) go to CMode::SendMsg with
    // the same values.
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
    // The party windows' reads and calls (gamemode_partyview.cpp).
    std::optional<SActorHitPoints> GetActorHitPoints(int aid) const override;
    std::optional<int> FindPcByAid(std::uint32_t aid) const override;
    // "Location: <world name less its extension> ( x , y )" of the player's cell.
    std::string GetLocationText() override;
    std::string GetCurrentMapName() const override { return m_worldName; }
    bool HasInventoryItem(const SItemInfo& item) override;
    // The map's fog parameters are set by the fog table's issue when the map is entered; this
    // switches the renderer's fog, on only for a map the fog table names.
    void SetFog(bool on) override;
    // The player's aura and level effects are stopped and its job-state check runs again,
    // which starts them anew; unless `playerOnly`, the same for every actor of the world's
    // actor list whose job-state check is due (gamemode_launch.cpp).
    void RestartActorStateEffects(int playerOnly) override;
    void StartSnow() override;
    void StopSnow() override;
    void SetNoLightMap(bool noLightMap) override;
    SItemDragRecord* DragRecord() override { return &m_drag; }
    void BeginBarterGoodDrag(int kind, const SBarterItem& good, int count) override;
    bool GetDraggedBarterGood(SBarterItem& good) override;
    // The dragged barter good's price item and its unlimited-stock flag.
    int GetBarterItemId() const override;
    int GetBarterFlag() const override;
    void ClearReplayDropFlag() override { keepDragInReplay = 0; }
    void SetTalkingToNpc(std::uint32_t npcId) override
    {
        npcDialogOpen = 1;
        npcDialogNpcId = npcId;
    }
    void SetTradePartnerName(std::string_view name) override { exchangePartnerName = name; }
    bool HasTimedState(int id) const override { return HasStatus(id); }
    bool IsOwnPlayerRiding() const override;
    int GetPlayerActionState() const override;
    bool GetOwnLook(SOwnLook& look) const override;
    bool IsPlayerDead() const override { return playerDead != 0; }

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
    void ApplyActorEffectState(
        std::uint32_t actorId, std::uint32_t option, std::int32_t level, std::uint32_t effectState);

    // The appearance packets (packets_appear.cpp): an actor standing, spawned or walking in
    // view. One in view gets the era's update message; a new one is made through the actor
    // factory, added to the world and sent the appear message.
    void OnRecvActorAppearance(const SAppearLayout& layout, const CPacketView& packet);
    // The appearance packets of the later eras (packets_lateappear.cpp): the older eras' steps
    // plus the name dictionary, the gauge over an object, its name-card mark and the guild of
    // a non-player object. The single ids have a handler each; each pair of ids unpacks into
    // one common body.
    void OnRecvActorWalkingV5(const CPacketView& packet);
    void OnRecvActorWalkingV6(const CPacketView& packet);
    void OnRecvActorWalkingV7(const CPacketView& packet);
    void OnRecvActorSpawnedV6(const CPacketView& packet);
    void OnRecvActorSpawnedV7(const CPacketView& packet);
    void OnRecvActorSpawnedV8(const CPacketView& packet);
    void OnRecvActorStandingV6(const CPacketView& packet);
    void OnRecvActorStandingV7(const CPacketView& packet);
    void OnRecvActorStandingV8(const CPacketView& packet);
    // Whether a new actor may join the world: fewer than kMaxMapActors are in it, or one of
    // them is fading out after leaving the view, which then goes at once.
    bool HasRoomForActor();
    void ProcessActorWalking(const SLateAppearance& appearance);
    void ProcessActorSpawned(const SLateAppearance& appearance);
    void ProcessActorStanding(const SLateAppearance& appearance);
    void ApplyLateAppearance(const SLateAppearance& appearance);
    void ApplyLateTypeStep(CGameActor& actor, const SLateAppearance& appearance);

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
    // The companion's (0 homunculus, 1 mercenary) command record becomes "wait"; the window
    // manager's companion hotkeys ask for it too.
    void CommandCompanionToWait(int kind);

    // The effects' host, set while a map is entered.
    std::string MapFileName() const override { return m_worldName; }
    float CameraDistance() const override;
    float MinCameraDistance() const override;
    float ViewAngle() const override { return GetViewAngle(); }
    bool SpiritMarbleShown() const override;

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
    // item of an object id already in the world is placed and named again, else made (unless
    // the world holds kMaxGroundItems already: refused, the first time with a log line); every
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

    // The inventory, cart and storage lists (packets_itemlists.cpp): a bracket of start (which
    // empties the inventory or cart, or opens the storage window), other items, equipment and
    // end packets by list kind (0 inventory, 1 cart, 2 and 3 storage; others change nothing),
    // and the older storage lists of one packet each.
    void OnRecvItemListStart(const CPacketView& packet);
    void OnRecvNormalItemList(std::uint8_t kind, const CPacketView& packet);
    void OnRecvEquipItemList(std::uint8_t kind, const CPacketView& packet);
    void OnRecvItemListEnd(std::uint8_t kind, std::uint8_t result);
    void OnRecvStorageEquipListV1(const CPacketView& packet);
    void OnRecvStorageEquipListV2(const CPacketView& packet);
    void OnRecvStorageEquipListV3(const CPacketView& packet);
    void OnRecvStorageEquipListV4(const CPacketView& packet);
    void OnRecvStorageEquipListV5(const CPacketView& packet);
    void OnRecvStorageEquipListV6(const CPacketView& packet);
    void OnRecvStorageItemListV1(const CPacketView& packet);
    void OnRecvStorageItemListV2(const CPacketView& packet);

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
        std::int16_t pushX, std::int16_t pushY, std::int16_t damage, std::int16_t count, std::uint8_t actionType);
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

    // Whispers and broadcasts (packets_whispers.cpp, packets_broadcasts.cpp): a whisper that
    // arrived and the result of one sent, the server's broadcasts and coloured lines, and the
    // two balloons at the top of the screen: the announcement balloon (announceBalloon) and
    // the notice balloon (timedBalloon), each deleted 20,000 ms after it was last filled.
    void OnRecvWhisper(std::uint32_t charId, const std::string& name, std::string_view text, bool admin);
    void OnRecvWhisperResult(std::uint8_t result, std::uint32_t charId);
    void OnRecvBroadcast(const CPacketView& packet);
    void OnRecvColorBroadcast(const CPacketView& packet);
    void OnRecvColorChatLine(const CPacketView& packet);
    void OnRecvBattlefieldChat(const CPacketView& packet);
    void OnRecvItemObtainedNoticeV0(const CPacketView& packet);
    // The announcement balloon (made when missing) holds the line, wrapped at 72 bytes, in
    // yellow at the top of the screen.
    void ShowAnnouncementBalloon(std::string_view line);
    // A broadcast text's first four bytes, lower-cased, choose its colour, the part shown, its
    // chat-line kind, whether the second chat pane gets it too and its balloon.
    struct SBroadcastStyle {
        std::uint32_t color = 0;
        std::string shown;
        std::string extra;
        int kind = 0;
        bool secondPane = false;
        bool notice = false;
        // A player's line ("micc"): dropped at 392 bytes, forbidden words filtered.
        bool speakerLine = false;
    };
    static SBroadcastStyle ParseBroadcastPrefix(std::string_view text);
    // Cuts the part from the first '#' up to the next ':' out of a text (to the end without
    // one; nothing when the text begins with '#' or has none).
    static std::string CutAtHashColon(std::string_view text);
    // The balloon's lines become the text (links converted), wrapped at 72 bytes, in a colour.
    static void FillBalloonLines(UITransBalloonText& balloon, std::string_view text, std::uint32_t color);
    // The last whisper partner and text, kept by the whisper send (message 11).
    std::string lastWhisperName;
    std::string lastWhisperText;
    std::uint32_t announceBalloon = 0;
    std::uint32_t announceBalloonTime = 0;

    // Chat rooms (packets_chatrooms.cpp): the rooms in view over their owners, the result of
    // making one, and the settings and members of the room the player is in (window 28).
    void OnRecvChatRoomCreateResult(std::uint8_t result);
    void OnRecvChatRoomDisplay(const CPacketView& packet);
    void OnRecvChatRoomGone(std::uint32_t roomId);
    void OnRecvChatRoomChanged(const CPacketView& packet);
    void OnRecvChatRoomMemberIn(std::int16_t users, const std::string& name);
    void OnRecvChatRoomMemberOut(std::int16_t users, const std::string& name, std::uint8_t reason);
    void OnRecvChatRoomRole(std::uint32_t role, const std::string& name);
    // The settings a room display or change carries (title cut to 60 bytes, no password).
    static SChatRoomInfo BuildChatRoomInfo(const CPacketView& packet);
    // The owner's account id of each room seen, by room id (0 for a room seen only gone), at
    // most kMaxChatRooms of them.
    std::map<std::uint32_t, std::uint32_t> chatRoomOwners;
    // The owner entry of a room id; a room not seen is entered with owner 0.
    std::uint32_t& ChatRoomOwner(std::uint32_t roomId);
    // The player owns the room it is in.
    std::int32_t ownChatRoom = 0;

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

    // Cells and movement queries over the current world's attribute map (gamemode_cells.cpp).
    // The player's cell (its world position's; the server's last own position while there is
    // no player object) and the map's size in cells (0 without a world or attribute map).
    void GetPlayerCell(std::int32_t& cellX, std::int32_t& cellY) const override;
    std::int32_t GetMapWidth() const override;
    std::int32_t GetMapHeight() const override;
    // Outside the map, without a map, or of the blocking types 1 and 5.
    bool IsCellBlocked(std::int32_t cellX, std::int32_t cellY) const;
    // An actor of the stand-cell map stands there and is gone from the world or not hidden
    // by option bit 1.
    bool IsCellOccupied(std::int32_t cellX, std::int32_t cellY) const;
    // Whether the own character has asked to pick up the ground item already (AddReportedId).
    bool IsInActorList(std::uint32_t id) const;
    // Appends a ground item to that list; the own character adds each only once.
    void AddReportedId(std::uint32_t id) { reportedIds.push_back(id); }
    // Whether the path finder finds a way from the cell and sub-cell to the goal now; the
    // path itself is not kept.
    bool FindPathToCell(std::int32_t fromX, std::int32_t fromY, std::int32_t fromSubX, std::int32_t fromSubY,
        std::int32_t toX, std::int32_t toY) const;
    // Free, not the cell the player stands on, reachable from the player and not occupied.
    bool CanWalkTo(std::int32_t cellX, std::int32_t cellY) const;
    // A free cell near the line from the clicked cell toward the player that the player can
    // reach; written to (cellX, cellY). False when the first free candidate has no path, or
    // when the line has none.
    bool FindReachableCellToward(std::int32_t& cellX, std::int32_t& cellY) const;
    // Moves (cellX, cellY) one cell toward the target on each axis, or onto the first free
    // neighbour of where it was; left on the last neighbour tried when none is free.
    void StepTowardFreeCell(std::int32_t targetX, std::int32_t targetY, std::int32_t& cellX, std::int32_t& cellY) const;
    // The cell `distance` x 5 world units from the origin toward the target, or its first free
    // neighbour (the last one tried when none is free).
    void FindFreeCellAtDistance(float targetX, float targetZ, float originX, float originZ, int distance,
        std::int32_t& cellX, std::int32_t& cellY) const;
    // Skill 10000 reaches 5 cells; a skill in neither the own list nor the skill table 1;
    // otherwise the data scripts' "GetSkillAttackRange" answer plus the record's range.
    int GetSkillAttackRange(int skillId, int level) const;
    // The ground cell the ray through the mouse meets first; false when it meets none.
    bool PickCellUnderCursor(std::int32_t& cellX, std::int32_t& cellY) const;
    // The models (and, with the ground test on, the ground cells) between the camera and the
    // own character mark themselves see-through for this frame.
    void MarkOccludingModels();
    // The ground items whose pick-up the own character has asked for, each once. An item
    // leaves the list when it leaves the view (RemoveReportedId); every item-added answer and
    // every map entry (ResetWorldState) empty it.
    std::vector<std::uint32_t> reportedIds;
    // Set for maps whose ground may hide the own character: the occlusion test then marks
    // ground cells as well. Cleared on every map entry.
    std::int32_t occlusionGroundTest = 0;

    // World input (gamemode_input.cpp): the input step's world part turns the mouse into walk,
    // attack, talk, pick-up and skill requests, companion commands and camera moves.
    // Whether a key (Windows virtual-key number) is down at the moment of the call; tests
    // replace it.
    bool (*keyHeld)(int virtualKey) = &IsKeyHeldNow;
    static bool IsKeyHeldNow(int virtualKey);
    // Shown and not hidden by option bits 1, 2 or 6: the mouse can choose it.
    static bool IsVisibleAndSelectable(const CGameActor& actor);
    // The press on the ground (after the press on an object): marking windows, companion
    // moves, the aimed ground skill, the cell marker and the walk; returns the new input
    // result (-1 taken, 1 handled, 0 and 2 free).
    int HandleGroundClick(int result);
    // The shop set-up window whose cell the player marks: the vending shop's, else the buying
    // store's; null when neither is open.
    IShopPlaceWindow* ShopPlaceWindow() const;
    // The marking step of the ground click: outlines the cell under the mouse while the shop
    // set-up window is in its place mode, and a left press there chooses it and asks whether
    // the shop opens on it. True when the press was taken (the shop asked to open, or the
    // window went away meanwhile).
    bool MarkShopCell();
    // The macro reporter (286) while it reports; null otherwise.
    IMacroReportWindow* ReportingMacroWindow() const;
    // The area step of the ground click: while the reporter reports an area, outlines the
    // square within its radius around the cell under the mouse, and a right press reports that
    // cell. True when the press was taken.
    bool MarkMacroReportArea();
    // Shows the followed or attacked actor's name balloon and puts the ground cursor under it.
    void PlaceGroundCursor();
    // The right button turns, tilts and zooms the camera; double clicks reset it. With the
    // right-click skill switch on, a press uses the shortcut bar's slot 8 first.
    void ControlCameraByMouse();
    // The follow step of the frame: walk toward the followed character at most once a second.
    void FollowCharacter();
    // The character followed (character id, 0: none). The follow step's timers
    // (followLastRequest, followLostSince) hold a time only while their flag says so, so that
    // a clock near 0 or across its wrap means nothing special.
    std::uint32_t followCharId = 0;
    bool followRequested = false;
    bool followLost = false;
    void StopFollowing();
    // The actor of the last attack request; the ground cursor stays under it.
    std::uint32_t lockedTargetId = 0;
    // 1: the last attack request keeps attacking.
    std::int32_t attackRepeat = 0;
    // The rest of the aim record that starts with skillAimKind and skillAimId.
    std::int32_t skillAimRange = 0;
    std::int32_t skillAimLevel = 0;
    // The place of the last right press.
    std::int32_t rightPressX = 0;
    std::int32_t rightPressY = 0;
    // The cell the cell marker shows, its colour and whether it is shown.
    std::int32_t cellMarkerX = 0;
    std::int32_t cellMarkerY = 0;
    std::uint32_t cellMarkerColor = 0;
    std::int32_t cellMarkerShown = 0;
    // The cell the shop set-up window's marking outlines in this frame; none while it marks
    // nothing. The drawing hands it to the camera.
    std::optional<SCellMark> shopMarkCell;
    // The square the macro reporter's area marking outlines in this frame; none while it marks
    // nothing. The drawing hands it to the camera.
    std::optional<SCellMark> macroReportArea;
    // The camera's limits of the map's preset row (used while cameraPresetsOn is set), and the
    // angle the camera turns around while it is held near one.
    struct SCameraPresets {
        float angleMin = 0;
        float angleMax = 0;
        float latitudeMin = 0;
        float latitudeMax = 0;
        float distanceMin = 0;
        float distanceSpan = 0;
        float startDistance = 0;
        float startAngle = 0;
        float startLatitude = 0;
    };
    std::int32_t cameraPresetsOn = 0;
    SCameraPresets cameraPresets;
    float baseViewAngle = 0;
    // Set by the wheel's camera step when it used the wheel this frame; an aimed skill's level
    // then does not change with it.
    static bool s_wheelConsumed;
    // Whether Shift was down at the last pick; the actors read it.
    static bool s_shiftAtPick;

    // Targeting and actor clicks (gamemode_targeting.cpp): what a press on the object under
    // the mouse means. HandlePick dispatches (-1: a window took the press), HoverPick sets the
    // cursor and the pressed or target actor and handles the press, TargetClick and ActorClick
    // handle the press on the target and the pressed actor.
    int HandlePick(int result, const SPickRecord* pick);
    int HoverPick(const SPickRecord* pick, int result);
    void TargetClick(int& result, const SPickRecord* pick, CGameActor& actor);
    void ActorClick(int& result, const SPickRecord* pick, CGameActor& actor);
    // An attack or an aimed actor skill on the actor (once: one blow, else keep attacking);
    // dropped at 90 % load unless the skill is one of the capture skills.
    void RequestAttack(std::uint32_t actorId, int once);
    // The party and friend list windows' press on a member.
    void RequestAttackFromWindow(std::uint32_t actorId) override;
    // At 90 % of the maximum weight or more: the overweight line, and true.
    bool IsOverweight90();
    // What the validity rules read: the keys at the moment of the press, the aimed skill's
    // kind, the switches, the world flags and the map properties.
    struct STargetContext {
        bool shift = false;
        bool ctrl = false;
        bool alt = false;
        bool actorSkillAimed = false;
        bool friendSkill = false;
        bool shiftSkill = false;
        bool noShift = false;
        bool flagA = false;
        bool flagB = false;
        bool flagC = false;
        bool flagD = false;
        bool property7 = false;
        bool property8 = false;
        bool property16 = false;
        bool keepAttacking = false;
    };
    STargetContext TargetContext() const;
    // Whether a press may act on a player character (actorClick: the pressed actor's rule,
    // where a summoned unit is judged by its owner's guild), and on a monster.
    bool PlayerRule(const STargetContext& context, std::uint32_t id, const CGameActor* actor, const SPickRecord* pick,
        bool actorClick) const;
    static bool MonsterRule(const STargetContext& context);
    // Valid among guild friends: a friend skill, or a shift skill with Shift or the no-shift
    // switch.
    static bool GuildFriendRule(const STargetContext& context);

    // Name balloons (gamemode_balloons.cpp): the balloon of the object under the mouse and the
    // target's, kept by window serial (0: none), filled from the name cards and placed by the
    // actor by the balloon style nameBalloonPos.
    // The object under the mouse; a new id shows only on the next call with it.
    void SetMouseOverObject(std::uint32_t id);
    void ClearMouseOverObject();
    void ShowActorNameBalloon(CGameActor& actor);
    void ShowTargetNameBalloon(CGameActor& actor);
    // Makes the balloon of the serial when it has none (its kind by the style).
    void MakeNameBalloon(std::uint32_t& serial);
    // Moves the balloon next to the object's screen anchor, kept on the screen.
    void PlaceNameBalloon(UIWindow& window, const CRenderObject& object);
    std::uint32_t GetNameColor(int job, std::uint32_t id) const;
    std::uint32_t hoverBalloon = 0;
    std::uint32_t targetBalloon = 0;
    std::uint32_t hoveredId = 0;
    std::int32_t hoverChanged = 0;
    std::int32_t targetChanged = 0;
    std::int32_t balloonWidth = 0;
    std::int32_t balloonHeight = 0;
    // The captions of an aimed skill (its name, and the hint below), by window serial.
    std::uint32_t skillAimCaption = 0;
    std::uint32_t skillAimHint = 0;
    // Shows, renames or removes the aimed skill's captions.
    void UpdateSkillAimCaptions();

    // The guild emblem windows shown over actors, by window serial in the order they were
    // added. Adding answers the new number of entries; removing takes out the first entry of
    // the serial, and nothing when there is none.
    int AddEmblemWnd(std::uint32_t windowSerial);
    void RemoveEmblemWnd(std::uint32_t windowSerial);
    const std::vector<std::uint32_t>& EmblemWindows() const { return m_emblemWindows; }

    // The own gauge window below the character (gamemode_playergauge.cpp): deletes it when it
    // exists, else makes it under every window with the own hit and spell points.
    void TogglePlayerGauge();
    // The own gauge, when it exists, moves under the character's screen place of this frame.
    void FollowWithPlayerGauge();
    std::uint32_t PlayerGaugeSerial() const { return m_playerGaugeSerial; }

    // --- Utilities for actors, handlers and windows (gamemode_utilities.cpp) ---
    // "<name> [ <count> / <goal> ]", or "<name> [ <completed> ]" once the goal is reached; the
    // name is the quest manager's condition text when the objective has none. Empty for an
    // objective outside the record.
    static std::string GetQuestObjectiveText(const SOngoingQuestInfo& quest, int objective);
    // The objective's name alone: the quest manager's condition text when it has none.
    static std::string GetQuestObjectiveName(const SOngoingQuestInfo& quest, int objective);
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
    // Whether the window of that serial is one of the balloons that the mode fills with its own
    // texts and deletes after a while (quest, notice, announcement, short and achievement
    // balloons): hiding the interface leaves these shown.
    bool IsOwnTextBalloon(std::uint32_t serial) const;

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
    // quest icons by non-player character id. All are kept for one map, each table at most
    // kMaxMinimapMarks ids (a further one is not marked).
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

    // Objects and effects launched over actors (gamemode_launch.cpp). Each creator appends its
    // object to the world's object list (the world steps, draws and deletes it) and answers
    // it; null without a world, or while the object's class does not exist yet (its slot of
    // the actor class factory is unset).
    //
    // An effect from one actor to another: the effect manager's when it knows the id (owned by
    // the source's id, at the source's position, aimed at the target's id; `extra` other than
    // -1 becomes its level; id 539 brings 980 along), else the source's scripted effect aimed
    // at the target's position, with `extra` as its value. False when none was made, and
    // without a source or a target.
    bool LaunchEffectOnActor(int effectId, CGameActor* source, CGameActor* target, std::int32_t extra = -1);
    // A projectile from a point at the actor of an id (none for id 0), starting after `delay`
    // frames, its sprite chosen by the shooter's job: its message 14 gets the point, the id,
    // the address of the delay (a float) and the job.
    CGameObject* LaunchArrow(const std::array<float, 3>& from, std::uint32_t targetId, float delay, std::int32_t job);
    // A projectile between two points: its message 64 gets both points and the address of the
    // delay.
    CGameObject* LaunchArrowEffect(const std::array<float, 3>& from, const std::array<float, 3>& to, float delay);
    // The attack sprite on the actor of an id by the attacker's job: its message 14 gets the
    // id, the address of the delay and the job.
    CGameObject* LaunchMandragoraAttack(std::uint32_t targetId, std::int32_t job, float delay);
    // A corpse with the two resources, the action as both its base and current action, the
    // motion and the facing.
    CGameObject* MakeCorpse(const std::array<float, 3>& position, const std::string& actName,
        const std::string& sprName, std::int32_t action, std::int32_t motion, float facing);
    CGameObject* MakeGrannyCorpse(const std::array<float, 3>& position, float yaw, const std::string& modelName);
    // The ground-click marker; the mode keeps its object id and passes it messages 4 and 5.
    CGameObject* MakeMousePointer();
    std::uint64_t MousePointerId() const { return m_mousePointerId; }
    // The actor of a non-player unit by its job, in no list yet: a player-character job gives
    // a character-looking NPC, a job whose sprite name is a ".gr2" model the 3-D model actor
    // (null while that class does not exist), any other job a plain NPC.
    static std::unique_ptr<CGameActor> MakeNpcActor(int job);

    // Item-use effects (gamemode_itemuse.cpp): what every client shows over an actor (the own
    // player for the own account id, else the world's actor of the id; nothing when there is
    // none) that used an item: the item's sound, its scripted effects, then its effects, each
    // started after the running ones of its id are ended. The own use of the party box also
    // shows a chat line.
    void ShowItemUseEffect(std::int32_t itemId, std::uint32_t actorId);

    // Windows over heads (gamemode_headwnd.cpp). Neither kind is made for a hidden actor: one
    // whose id is a privileged account, or, unless the own account is privileged, one with
    // option bit 1, 2 or 6; nor for an actor that has its window already.
    // The guild emblem window over an actor, under every other window, listed in the emblem
    // windows and kept in the actor. Its serial; 0 when none was made (guild id 0 makes none).
    std::uint32_t MakeEmblemWnd(CGameActor* actor, int guildId);
    // The word window over an actor, on top of the others, kept in the actor. Its serial or 0.
    std::uint32_t MakeWordDisplayWnd(CGameActor& actor);
    // A new emblem of the guild was stored: every listed emblem window gets message 60 with
    // the guild id; windows that have gone leave the list.
    void NotifyEmblemWindows(int guildId);
    // The guild's emblem file as a replay block: u32 name length N, the N name bytes, the
    // file's bytes. False (and `out` untouched) for a guild id below 1, a guild without an
    // emblem file name, a name already in `packedNames`, a file that cannot be read or one
    // larger than the emblem buffer; on success the name joins `packedNames`.
    static bool PackGuildEmblemFile(std::vector<std::uint8_t>& out, std::vector<std::string>& packedNames, int guildId);

    // On-screen overlays (gamemode_overlays.cpp), drawn each frame after the world and before
    // the windows. The minimap needs the minimap zoom window (14) and the world's attribute
    // map; the minimap window (273) hears of the member marks and of the player's and the
    // boss's cells.
    void DrawMinimap();
    void DrawMinimapMark(const SMinimapMarkDraw& mark);
    void DrawMemberAndQuestMarks(const SMinimapView& view);
    // An upward triangle of the plain texture around (x, y): its apex 2 size above, its base
    // size below and sqrt(3) size to either side.
    void DrawTriangle(float x, float y, float size, std::uint32_t argb);
    // The two rank numbers in the bottom-right corner; nothing while either is 0 or less.
    void DrawRankCounter(std::int32_t first, std::int32_t second);
    // The fight ranks are kept and shown on this map: the rank-display switch is on or the
    // world is a player-fight map.
    bool ShowsFightRanks() const;
    // On such maps (gamemode_rankcounters.cpp) the own rank counter; on any map, while the own
    // character leads a fight of several, the time since it took the first place and, for
    // 3000 ms, the "TimeAttack" caption playing one motion every third frame.
    void DrawFightRankCounters();
    void DrawTimeAttackCaption(std::uint32_t startMs);
    // A time display at the top centre, drawn with the time font by its kind's rule
    // (StepTimeDisplay, mode/minimapgeometry.h), which also hides it when the rule says so.
    // The frame draws the client state's display while it is shown.
    void DrawTimeCounter(STimeDisplay& display);
    // The aimed skill's level beside the cursor while a skill is aimed.
    void DrawAimedSkillLevel();
    // Shows, moves or closes the illustration window (78) as illustPos and illustName ask.
    void ShowIllustration();
    // The marks the packet handlers set. A position ping shows for 120 frames; at most 256 are
    // kept, the oldest going first. A blink mark (number 0..255) blinks until it is removed,
    // or for 15 s when its kind is 0 (temporary).
    void SetPositionPing(std::uint32_t accountId, std::int16_t cellX, std::int16_t cellY);
    bool HasPositionPing(std::uint32_t accountId) const { return m_positionPings.contains(accountId); }
    void SetBlinkMark(
        std::uint8_t number, std::int32_t cellX, std::int32_t cellY, std::int32_t kind, std::uint32_t color);
    void RemoveBlinkMark(std::uint8_t number) { m_blinkMarks.erase(number); }
    std::size_t BlinkMarkCount() const { return m_blinkMarks.size(); }

    // Play state the Parts of the mode share (packet handlers, windows).
    std::int32_t playerDead = 0;
    std::int32_t cameraSlot = 1;
    std::uint32_t nameBalloonPos = 0;
    std::uint32_t lastItemActionTime = 0;
    std::uint32_t lastUnequipTime = 0;
    std::uint32_t lastWalkRequestTime = 0;
    std::int32_t prevMouseX = 0;
    std::int32_t prevMouseY = 0;
    // The contact lock: set when the link is lost and while a map-server move runs, cleared by
    // the server's reconnect answer and by a left press 5,000 ms after its time; input waits
    // while it is set.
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
    // The last skill-name shout, and the name that starts the shout of the couple skill (the
    // server's shout name, stored as it stands).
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
    // The server-clock replies: whether one came, and how many came since this mode started
    // (the request is the client-time packet, lastClientTimeSent).
    std::int32_t tickReplyArrived = 0;
    std::int32_t tickReplyCount = 0;
    // Set while a stat raise waits for its answer.
    std::int32_t statRaiseWait = 0;
    // Whether the last connect to a map server succeeded.
    std::int32_t connected = 0;
    // The draw of the talk and pet-reaction chances (rand() % 100).
    int (*randomDraw)() = &std::rand;
    // The own fight rank number and value as the server last gave them.
    std::int32_t ownRankNumber = 0;
    std::int32_t ownRankValue = 0;
    // Set by the map types of the fight maps.
    std::int32_t fightMap = 0;

    // Item state the item handlers share.
    std::int32_t item607Mark = 0;
    // Set: the next inventory or money change first returns the items held for a trade.
    std::int32_t heldItemsFlag = 0;
    // Packet 0x0363 waits for its answer (no further one goes out until then).
    std::int32_t itemDropPending = 0;
    // The item-move-ready byte: set on entering a map and by the item handlers (and the answer
    // to an own trade offer) whenever an item list changes; a quick move takes it.
    std::uint8_t itemChanged = 0;
    // The exchange: the partner's name (stored when the exchange is asked for or offered),
    // whether it is open (from its start until it is cancelled or complete; the feed answers
    // refuse meanwhile), and the own offer sent and waiting for its answer with its count.
    std::string exchangePartnerName;
    std::int32_t exchangeOpen = 0;
    std::int32_t exchangeOfferPending = 0;
    std::int32_t exchangeOfferedCount = 0;

    // Skill lists, skill failures and the own state icons (packets_skilllists.cpp). A whole
    // skill list replaces the list its packet id names (0x010F own, 0x0235 homunculus, 0x029D
    // mercenary); a failed skill use prints the line of its cause; the automatic-spell
    // choices fill window 99; the own body- and health-state icons follow the option packet
    // that names the own character (called before the new states are stored).
    void ApplySkillList(std::uint16_t packetId, std::span<const SSkillListElement> elements);
    void OnRecvSkillFailure(
        std::uint16_t skillId, std::int32_t value, std::uint32_t itemId, std::uint8_t result, std::uint8_t cause);
    void OnRecvAutoSpellList(std::span<const std::uint32_t> skillIds);
    void UpdateOwnStateIcons(int bodyState, int healthState);

    // Ground skill units (packets_groundskills.cpp): an announced unit is made (or updated
    // when it exists) and set up with message 45; a graffiti text always makes a new object.
    // Neither is made while the world holds kMaxGroundSkillUnits skill objects (refused, the
    // first time with a log line). The replay start also hands stored 0x011F and 0x01C9
    // packets to their handlers.
    void OnRecvSkillUnitAppear(const CPacketView& packet);
    void OnRecvSkillUnitAppearWithText(const CPacketView& packet);
    void OnRecvSkillUnitAppearV2(const CPacketView& packet);
    void OnRecvSkillUnitAppearV3(const CPacketView& packet);
    void OnRecvSkillUnitAppearV4(const CPacketView& packet);
    void OnRecvSkillUnitNotice(std::uint32_t unitId);
    void OnRecvSkillUnitText(std::uint32_t unitId, std::string text);
    void ApplySkillUnitAppear(const SSkillUnitAnnouncement& unit);
    // The ids of the units announced with a nonzero flag, each once however often it is
    // announced, at most kMaxGroundSkillUnits of them; an unflagged announcement by another
    // character takes the id out. Kept for one map.
    const std::unordered_set<std::uint32_t>& FlaggedUnits() const { return m_flaggedUnits; }

    // Skill cool-downs and single skill updates (packets_skillcooldowns.cpp): the shortcut
    // cool-down list with the gauges of the icon places that show the skill, one skill of the
    // own, homunculus or mercenary list, the spell choice window and a skill an item grants.
    void OnRecvSkillCooldown(std::uint16_t skillId, std::uint32_t delayMs);
    void OnRecvSkillCooldownListV2(const CPacketView& packet);
    void OnRecvSkillCooldownListV1(const CPacketView& packet);
    // A cool-down reported part-way (0x0A3A): the icons of the skill show it with what has run
    // of its total; a skill that has a cool-down already keeps it as it is.
    void OnRecvCoolTime(std::uint16_t skillId, std::uint32_t remainingMs, std::uint32_t totalMs);
    void OnRecvSkillInfoUpdate(const CPacketView& packet);
    void OnRecvSpellList(const CPacketView& packet);
    void OnRecvItemSkill(const CPacketView& packet);

    // Skills gained and changed, skill messages, quest flags and the entry-queue replies
    // (packets_skillnotices.cpp). The entry-queue replies go to the entry-queue manager with
    // their fields (SGameModeHooks::entryQueue).
    void OnRecvSkillAdded(const CPacketView& packet);
    void OnRecvSkillChanged(const CPacketView& packet);
    void OnRecvSkillMessage(std::uint16_t skillId, std::uint32_t msgId);
    void OnRecvQuestActive(std::uint32_t questId, std::uint8_t active);
    void OnRecvQueueApplyResult(std::uint8_t result, const std::string& queueName);
    void OnRecvQueueWaiting(const std::string& queueName, std::int32_t place);
    void OnRecvQueueCancelResult(std::uint8_t result);
    void OnRecvQueueNotice();
    void OnRecvQueueReplyResult(std::uint8_t result);
    void OnRecvQueueReady(const std::string& firstName, const std::string& secondName);
    void OnRecvQueueMove(std::uint8_t kind);
    void OnRecvQueueReset();

    // Names, party and friends (packets_names.cpp). A character's name goes to every place
    // that waits for it (ApplyCharacterName); actor names fill the name cards; party invite
    // results, party members and friend results change the lists and print their lines.
    void ApplyCharacterName(std::uint32_t charId, std::string_view name);
    void OnRecvCharacterName(std::uint32_t charId, const std::string& name);
    void OnRecvCharacterNameResult(std::int16_t result, std::uint32_t charId, const std::string& name);
    void OnRecvActorNames(const CPacketView& packet);
    void OnRecvActorNameWithTitle(const CPacketView& packet);
    // The name of the actor `id` when it is the own pet: kept in the pet record and shown by
    // the pet information window's name control while it is open.
    void ApplyOwnPetName(std::uint32_t id, const std::string& name);
    void OnRecvPartyInviteResult(const std::string& name, std::uint32_t result);
    void OnRecvPartyMember(const CPacketView& packet);
    void OnRecvFriendAddResult(const CPacketView& packet);
    // A name request of the mode's own: when the name of the character arrives, the mode
    // sends itself message 140 with the name and the kept value (ResolvePendingName). A
    // second request for the same character replaces the first.
    void AddPendingName(std::uint32_t charId, std::intptr_t keptValue);
    void ResolvePendingName(std::uint32_t charId, std::string_view name);
    bool IsPendingName(std::uint32_t charId) const { return m_pendingNames.contains(charId); }
    // The current world's file name, which party members' maps are compared with; entering a
    // map sets it, tools and tests may set it without a map.
    void SetWorldName(std::string name) { m_worldName = std::move(name); }

    // The own experience, money and the server's notices (packets_ownvalues.cpp): a 64-bit
    // experience value or the money, experience gained, message-string notices (fixed or given
    // colour, with a number or an item name, with up to three texts), the hunting list, a list
    // of item names, the paid play time left and a notice naming a partner.
    void OnRecvLongParameter(std::uint16_t code, std::int32_t value);
    void OnRecvExpGained(std::uint32_t accountId, std::int32_t amount, std::int16_t kind, std::int16_t colorSelector);
    void OnRecvMsgStringNotice(std::uint16_t msgId);
    void OnRecvColoredMsgStringNotice(std::uint16_t msgId, std::uint32_t color);
    void OnRecvMsgStringValue(std::uint16_t msgId, std::int32_t value);
    void OnRecvFormattedMsgString(const CPacketView& packet);
    void OnRecvHuntingList(const CPacketView& packet);
    void OnRecvItemNameListNotice(const CPacketView& packet);
    void OnRecvRemainingTime(std::uint32_t plan, std::int32_t secondsLeft);
    void OnRecvPartnerNotice(const std::string& partnerName);

    // Party, friends and guild (packets_social.cpp): the whole party, a member leaving, a new
    // leader, an item a member picked up, a worn-location notice, party chat, the friend list and
    // a friend's state, the guild's figures, the guild skills and an actor's guild and emblem.
    void OnRecvPartyList(const CPacketView& packet);
    void OnRecvPartyMemberLeave(std::uint32_t accountId, const std::string& name, std::uint8_t reason);
    void OnRecvPartyLeaderChange(std::uint32_t oldLeader, std::uint32_t newLeader);
    void OnRecvPartyItemPickup(const CPacketView& packet);
    void OnRecvEquipLocationNotice(std::uint16_t location, std::uint32_t accountId);
    void OnRecvPartyChat(const CPacketView& packet);
    void OnRecvFriendList(const CPacketView& packet);
    void OnRecvFriendState(std::uint32_t accountId, std::uint32_t charId, std::uint8_t state, const std::string& name);
    void OnRecvGuildInfoV3(const CPacketView& packet);
    void OnRecvGuildSkillList(const CPacketView& packet);
    void OnRecvGuildEmblemChange(std::uint32_t actorId, std::uint32_t guildId, std::int16_t emblemVersion);
    // The guild information packets' common step: the names (the guild's filtered), the master
    // flag by the master name's bytes, the figures, the emblem version and the guild pages'
    // refresh. The member count at offset 10 goes into the online count too when asked; the
    // territory name is the field of `territoryBytes` at offset 94.
    void ApplyGuildInfo(const CPacketView& packet, bool memberCountToBoth, std::size_t territoryBytes);
    // The marked flag of the actor of an account id in view.
    void SetActorMarked(std::uint32_t accountId, std::uint8_t value);

    // The own guild's record (packets_guild.cpp): its figures and names, the member list, members
    // joining and logging in or out, the positions and their names, members' positions, the
    // emblem, the notice and guild chat. Changes end with the guild pages' refresh.
    void OnRecvGuildInfo(const CPacketView& packet);
    void OnRecvGuildInfoV2(const CPacketView& packet);
    void OnRecvMyGuildBasicInfo(
        std::int32_t guildId, std::int32_t emblemVersion, std::uint32_t rights, std::uint8_t isMaster);
    void OnRecvGuildMemberList(const CPacketView& packet);
    void OnRecvGuildMemberListV2(const CPacketView& packet);
    void OnRecvGuildMemberAdd(const CPacketView& packet);
    void OnRecvGuildMemberAddV2(const CPacketView& packet);
    void OnRecvGuildMemberStatus(std::int32_t accountId, std::uint32_t charId, std::int32_t online);
    void OnRecvGuildMemberStatusV2(const CPacketView& packet);
    void OnRecvGuildPositionList(const CPacketView& packet);
    void OnRecvGuildPositionNames(const CPacketView& packet);
    void OnRecvGuildPositionChange(const CPacketView& packet);
    void OnRecvGuildMemberPositionChange(const CPacketView& packet);
    void OnRecvGuildEmblem(const CPacketView& packet);
    // The subject and text as the packet's fields hold them (at most 59 and 119 bytes).
    void OnRecvGuildNotice(std::string subject, std::string text);
    void OnRecvGuildChat(const CPacketView& packet);
    // Every member list packet: the member count, the members in order, their shares and
    // position titles, the refresh.
    void ApplyGuildMemberList(const std::vector<SGuildMemberInfo>& members);
    // One member joined: added, shares recomputed, refreshed. The callers first check that the
    // member page was asked for (CGuildInfo::kPageMembers); before that a joining member is
    // ignored.
    void ApplyGuildMemberJoined(const SGuildMemberInfo& member);
    // The name of a member known by character id: the own name for the own character, else
    // GuildNameByCharId.
    static std::string GuildMemberName(int charId);
    // The player-name dictionary's name; without one, the nameless text and its tag.
    static std::string GuildNameByCharId(int charId);
    static void RefreshGuildPages();
    // The ids, level, figures and emblem version that every guild information packet carries
    // at the same offsets (the member count at offset 10 aside), then the refresh.
    void ApplyGuildFigures(const CPacketView& packet);
    // A member's log-in or log-out line (game-mode message 140) and, when offline, the removal
    // of its minimap mark.
    void AnnounceGuildMemberStatus(std::int32_t accountId, std::uint32_t charId, std::int32_t online);

    // Guild membership changes (packets_guildchanges.cpp): members leaving or expelled (the
    // player too, in four forms that reset more or less of the record), the expelled and
    // relation lists, invitations and alliance requests, and the answers to guild requests.
    void OnRecvGuildExpelNotice(const std::string& name, const std::string& reason);
    void OnRecvGuildExpelNoticeV2(std::int32_t charId, const std::string& reason);
    void OnRecvGuildLeaveNotice(const std::string& name, const std::string& reason);
    void OnRecvGuildLeaveNoticeV2(std::int32_t charId, const std::string& reason);
    void OnRecvGuildExpelList(const CPacketView& packet);
    void OnRecvGuildExpelListV2(const CPacketView& packet);
    void OnRecvGuildRelationList(const CPacketView& packet);
    void OnRecvGuildRelationAdd(std::int32_t relation, std::int32_t guildId, const std::string& guildName);
    void OnRecvGuildRelationDelete(std::int32_t guildId, std::int32_t relation);
    void OnRecvGuildAllyRequest(std::int32_t requesterId, const std::string& guildName);
    void OnRecvGuildInviteRequest(std::int32_t requesterId, const std::string& guildName);
    void OnRecvGuildInviteResult(std::uint8_t code);
    void OnRecvGuildAllyResult(std::uint8_t code);
    void OnRecvGuildOpponentResult(std::uint8_t code);
    void OnRecvGuildCreateResult(std::uint8_t code);
    void OnRecvGuildDisbandResult(std::int32_t result);
    void OnRecvGuildReason(const std::string& reason);
    // The player's side of leaving: the guild window closed, the message's line in red, the
    // guild members' minimap marks removed.
    void CloseOwnGuild(int msgId);
    // Another member left or was expelled: the line naming it, then the reason's line.
    void ShowGuildDeparture(int nameMsgId, int reasonMsgId, const std::string& name, const std::string& reason);
    // Another member was expelled: its lines, and its record in the expelled list with the
    // reason filtered.
    void ApplyGuildExpelled(std::int32_t charId, const std::string& name, const std::string& reason);
    // The accept window made and given the requester's id and the filtered guild name.
    void OpenGuildAcceptWindow(int windowId, int msgId, std::int32_t requesterId, const std::string& guildName);

    // The bank, the second storage's access, the guild storage log, quests added, the newest
    // wear and take-off answers, window requests, the delayed ranking list and position marks
    // (packets_windowrequests.cpp).
    void OnRecvBankBalance(std::uint32_t low, std::uint32_t high, std::uint16_t result);
    void OnRecvBankDepositResult(std::uint16_t result, std::uint32_t low, std::uint32_t high, std::int32_t money);
    void OnRecvBankWithdrawResult(std::uint16_t result, std::uint32_t low, std::uint32_t high, std::int32_t money);
    void OnRecvStorageOpenResult(std::int16_t result, std::int16_t right);
    void OnRecvStorageClosedV2(std::int16_t reason);
    void OnRecvGuildStorageLog(const CPacketView& packet);
    void OnRecvQuestAdded(const CPacketView& packet);
    void OnRecvQuestAddedV2(const CPacketView& packet);
    void OnRecvWearResultV3(std::uint8_t result, std::uint16_t index, std::uint16_t look, std::uint32_t location);
    void OnRecvTakeOffResultV3(std::uint8_t result, std::uint32_t location, std::uint16_t index);
    // Kinds 0 to 4; the window request of the mode's messages hands over the same kinds.
    void OnRecvOpenUiRequest(std::uint8_t kind);
    void OnRecvRankingListV2(const CPacketView& packet);
    void OnRecvPositionMark(std::uint32_t id, std::int16_t x, std::int16_t y);
    // Stores a shortcut set the server sends (set 0 the main bar with its two further slots, set
    // 1 the second bar; other sets store nothing) and tells the shortcut bar.
    static constexpr std::size_t kShortcutListBytes = 266;
    void ApplyShortcutList(std::int8_t page, std::span<const std::uint8_t, kShortcutListBytes> data, std::uint16_t set);
    // Sends every quest mark with an icon to the minimap again, in id order.
    void ResendQuestMarks() override;
    void ForgetMinimapCells() override
    {
        m_reportedArrowCell.reset();
        m_reportedBossCell.reset();
    }
    // The common steps: a bank answer of the deposit (0) or withdrawal (1) request, and a quest
    // added with hunt records of that size (the newer ones with a 64-bit hunt id).
    void ApplyBankAnswer(int request, std::uint16_t result, std::uint32_t low, std::uint32_t high, std::int32_t money);
    void ApplyQuestAdded(const CPacketView& packet, std::size_t huntBytes, bool wideHuntId);

    // The own companions (packets_companions.cpp): the pet's state, the result of feeding the
    // pet (0x01A3) or the homunculus (0x022F), the homunculus's state and parameters, the
    // mercenary's information and parameters, the elemental's information and parameters.
    void OnRecvPetState(std::int8_t kind, std::uint32_t petId, std::int32_t value);
    void OnRecvFeedResult(std::uint16_t packetId, std::uint8_t result, std::int32_t foodId);
    void OnRecvHomunState(std::int8_t kind, std::uint32_t homunId, std::int32_t value);
    void OnRecvHomunParameter(std::int16_t code, std::int32_t value);
    void OnRecvMercenaryInfo(const CPacketView& packet);
    void OnRecvMercenaryParameter(std::int16_t code, std::int32_t value);
    void OnRecvElementalInfo(const CPacketView& packet);
    void OnRecvElementalParameter(std::uint16_t code, std::int32_t value);
    // The pet egg (value 1: the egg chosen in the egg list hatches; 0: the pet goes back into
    // its egg), and the redraw of a window that exists.
    void ApplyPetEgg(std::int32_t value);
    void InvalidateWindow(int windowId);
    // The pet information window, its hunger and intimacy texts and bar rebuilt from the pet
    // record; null when it is not open.
    UIWindow* RefreshPetInfoTexts();

    // Rankings, the status dump and the boss report, printed into the chat window
    // (packets_reports.cpp); the boss report also sets the boss mark.
    void OnRecvRankingList(const CPacketView& packet);
    void OnRecvRankingPoint(std::int16_t type, std::int32_t gained, std::int32_t total);
    void OnRecvStatusReport(const CPacketView& packet);
    void OnRecvBossInfo(const CPacketView& packet);
    // Item results, trades, NPC dialogs, shops, invitations and the older item lists
    // (packets_itemresults.cpp, packets_npcdialog.cpp, packets_olditemlists.cpp).
    // The results of using, wearing and taking off an item, items leaving the inventory or the
    // storage, the storage's count and closing, the best player's rewards and the trade steps.
    // A result never raises a count: amounts are held to 0..the entry's count.
    // The decrease that takes an entry of `count` to `left`: never below 0, so that a count the
    // server reports above the held one never raises it.
    static int ItemDecreaseTo(int count, int left);
    void OnRecvUseItemResult(std::uint16_t index, std::int16_t countLeft, std::uint8_t result);
    void OnRecvWearResult(std::uint16_t index, std::uint16_t location, std::uint16_t look, std::uint8_t result);
    void OnRecvWearResultV2(std::uint16_t index, std::uint16_t location, std::uint16_t look, std::uint8_t result);
    void OnRecvTakeOffResult(std::uint16_t location, std::uint8_t result);
    void OnRecvTakeOffResultV2(std::uint16_t location, std::uint8_t result);
    void OnRecvItemRemoved(std::uint16_t index, std::int16_t amount);
    void OnRecvItemBindNotice(std::uint16_t index);
    void OnRecvStorageCount(std::int16_t stored, std::int16_t capacity);
    void OnRecvStorageItemRemoved(std::int16_t index, std::uint32_t amount);
    void OnRecvStorageClosed();
    void OnRecvMvpItem(std::uint32_t itemId);
    void OnRecvMvpExp();
    void OnRecvMvpNone();
    void OnRecvTradeRequest(const std::string& name);
    void OnRecvTradeRequestV2(const std::string& name, std::uint32_t charId, std::int16_t level);
    void OnRecvTradeItemAddResult(std::uint8_t result);
    void OnRecvTradeCancelled();
    void OnRecvTradeComplete(std::uint8_t result);
    void OnRecvTradeItemsReturned();

    // Item services (packets_itemservices.cpp): the identify, card, refine, repair and crafting
    // lists fill their choice windows (an empty refine, repair or crafting list shows box 424
    // instead) and their results change the inventory item with a chat line or an effect on
    // the player; the item-use answer, the arrow slot and its failures, and the monster
    // information window.
    void OnRecvIdentifyList(const CPacketView& packet);
    void OnRecvIdentifyResult(std::int16_t index, std::uint8_t result);
    void OnRecvCardInsertList(const CPacketView& packet);
    void OnRecvCardInsertResult(std::int16_t equipIndex, std::int16_t cardIndex, std::uint8_t result);
    void OnRecvWeaponRefineList(const CPacketView& packet);
    void OnRecvRefineResult(std::int16_t result, std::int16_t index, std::int16_t level);
    void OnRecvRepairList(const CPacketView& packet);
    void OnRecvRepairResult(std::uint8_t result);
    void OnRecvCraftList(const CPacketView& packet);
    void OnRecvCraftResult(std::int16_t result);
    void OnRecvItemChangeResult(std::int32_t result, std::int32_t itemId);
    void OnRecvItemUseAck(
        std::uint16_t index, std::int32_t itemId, std::uint32_t accountId, std::int16_t countLeft, std::uint8_t result);
    void OnRecvAmmoIndex(std::int16_t index);
    void OnRecvAmmoFailure(std::int16_t reason);
    void OnRecvMonsterInfo(const CPacketView& packet);
    // A conversation with an NPC (its texts, "next", end and menus), the shops it opens (buy or
    // sell, goods, sale result, market and barter goods), a warp skill's destinations, and the
    // invitations and requests that open a window.
    void OnRecvNpcSay(const CPacketView& packet);
    void OnRecvNpcNext(std::uint32_t npcId);
    void OnRecvNpcClose(std::uint32_t npcId);
    void OnRecvNpcMenu(const CPacketView& packet);
    void OnRecvShopBuySellChoice(std::uint32_t npcId);
    void OnRecvShopGoodsList(const CPacketView& packet);
    void OnRecvShopSellResult(std::uint8_t result);
    void OnRecvMarketGoodsList(const CPacketView& packet);
    void OnRecvBarterGoodsList(const CPacketView& packet);
    void OnRecvWarpDestinations(const CPacketView& packet);
    void OnRecvPartyInvitation(std::uint32_t partyId, std::string partyName);
    void OnRecvPartyCreateResult(std::uint8_t result);
    void OnRecvMarriageProposal(std::uint32_t accountId, std::uint32_t charId, const std::string& name);
    void OnRecvAdoptionProposal(std::uint32_t accountId, std::uint32_t charId, const std::string& name);
    void OnRecvStarPlaceRequest(std::int8_t choice);
    void OnRecvRefiningOpen();
    void OnRecvBargainToolClose();
    // The older generations of the inventory, storage and cart lists.
    void OnRecvInventoryNormalListV1(const CPacketView& packet);
    void OnRecvInventoryNormalListV2(const CPacketView& packet);
    void OnRecvInventoryNormalListV3(const CPacketView& packet);
    void OnRecvInventoryNormalListV4(const CPacketView& packet);
    void OnRecvStorageNormalListV1(const CPacketView& packet);
    void OnRecvStorageNormalListV2(const CPacketView& packet);
    void OnRecvStorageNormalListV3(const CPacketView& packet);
    void OnRecvStorageNormalListV4(const CPacketView& packet);
    void OnRecvStorageEquipListV0(const CPacketView& packet);
    void OnRecvCartNormalListV1(const CPacketView& packet);
    void OnRecvCartNormalListV2(const CPacketView& packet);
    void OnRecvCartNormalListV3(const CPacketView& packet);
    void OnRecvCartEquipList(const CPacketView& packet);
    // The NPC of the conversation the last NPC packet was about.
    std::uint32_t npcDialogNpcId = 0;
    // Who made the last marriage or adoption proposal.
    std::uint32_t proposerAccountId = 0;
    std::uint32_t proposerCharId = 0;
    // --- Dragging and the item requests (gamemode_drag.cpp) ---
    // Starting a drag hides the drop-count window and clears the previous drag; an item of
    // index 0 starts nothing. At most five of the item's options are copied.
    void BeginItemDrag(int kind, const SItemInfo& item, int count, int slot) override;
    void BeginBarterDrag(int kind, const SItemInfo& item, const SBarterDragValues& values, int count, int slot);
    // A skill icon; its sprite falls back to the common skill icon when "<resName>.act" is
    // missing.
    void BeginSkillDrag(int kind, int skillId, std::string_view resName, int level, int slot) override;
    // True when the dragged item is the worn ammunition still in the inventory; the drag then
    // ends and a box says the ammunition must be taken off first. Storage windows and the cart
    // ask it at a drop, the inventory at a right-button press.
    bool RefuseEquippedAmmoDrag() override;
    // The quick moves take the item-change byte (itemChanged), which the item handlers set
    // again when the server answered: a second quick move before the answer is ignored.
    bool TakeItemMoveReady() override;
    // Set while a replay plays back a recorded drop: the drag survives GMSG_END_DRAG.
    std::int32_t keepDragInReplay = 0;

    // --- Camera placement, the wheel and small operations (gamemode_camera.cpp) ---
    // Puts the camera on the own character with the map's limits (world entry).
    void CenterViewOnPlayer();
    // The wheel's step of the input step, given the window manager's result (0: the mouse is
    // over the world): tilt with Shift, else the wheel skills or the zoom.
    void ProcessWheelCamera(int result);
    // The wheel and the right button use a shortcut bar slot while the bar (36) is open: a slot
    // holding the held skill counts one more use of it, any other lets the held hotkey go.
    void UseShortcutSlotByMouse(int slot);
    // What the player can steer the camera to on this map, by wheel and mouse together: the
    // preset row's bounds while it applies, else those of the map's kind (distance up to three
    // times farther while the far-sight zoom is open, tilt up to the bound near the ground).
    // The yaw is free on open maps (freeYaw).
    struct SCameraLimits {
        float distanceMin = 0;
        float distanceMax = 0;
        float pitchMin = 0;
        float pitchMax = 0;
        float yawMin = 0;
        float yawMax = 0;
        bool freeYaw = false;

        // A value held within its bounds; where a preset row gives a lower bound above the
        // upper one, the upper one wins.
        float BoundDistance(float distance) const;
        // A free yaw is brought within one turn of 0, the same direction.
        float BoundYaw(float yaw) const;
    };
    SCameraLimits CameraLimits() const;
    // A tilt held within the limits; without the preset row and away from the ground (`near`
    // false) it stops 25 degrees below the near bound.
    float BoundTilt(float latitude, bool near) const;
    // The client-time packet, at most once every 12 s unless forced.
    void SendClientTime(bool force);
    // The same map again (the server moved the character within it): every object goes, a new
    // own character stands at the entry cell, the map's emitters start again, and the mouse
    // pointer and the camera follow. The ground, the models and the tree stay.
    void ReloadWorld();
    // The map's sign boards join the world: the last step of every map set-up, after the
    // map's windows were reset (their windows are top-level windows of the map).
    void AttachSignBoards();
    // Takes a ground item out of the list of asked-for pick-ups; nothing when it is not there.
    void RemoveReportedId(std::uint32_t id);
    // The member list windows choose a dragged member; index -1 chooses nothing.
    void SetDragKindAndIndex(std::int32_t kind, std::int32_t index) override;
    // Appends the object at the end of the world's object list.
    void AddWorldObject(std::unique_ptr<CGameObject> object);
    // Sends the mouse pointer its set-position message; its answer (0 without a pointer).
    std::intptr_t SetPointerPos(float x, float y, std::intptr_t value);
    // The time of the last wheel step taken (unset before the first).
    std::optional<std::uint32_t> lastWheelTime;
    // The time of the last client-time packet: the server answers it with its clock, and the
    // round trip is measured from here.
    std::optional<std::uint32_t> lastClientTimeSent;

    // --- Chat commands (gamemode_chatcommand.cpp, gamemode_localcommand.cpp) ---
    // Carries out a typed chat command by its id (0..249; 0 and 50 plain chat) with up to three
    // argument texts (null: three empty ones). Game-mode message 42 calls it.
    void ExecuteChatCommand(int id, const std::array<std::string, 3>* arguments);
    // At map entry: asks the map server to refuse whispers from each blocked name again
    // (command 18 in the list's order; names the field cannot hold stay local).
    void RefuseBlockedWhispersAgain();
    // Sends the pending chat text to public, party, guild, clan or battlefield chat.
    void RoutePlainChat(int id);
    // The commands sent as packets directly, the window and service commands, and the ones
    // that change only local state; the first and the last answer whether the id was theirs.
    bool SendChatCommandPacket(int id, const std::array<std::string, 3>& args);
    void RunChatWindowCommand(int id, const std::array<std::string, 3>& args);
    bool RunLocalChatCommand(int id, const std::array<std::string, 3>& args);
    // Flips a command switch and prints its new state (texts 0: none of its own).
    void FlipChatCommandSwitch(int id, bool showChatFirst, int onText, int offText, bool refresh);
    void SetVolumeByCommand(int id, int volume);
    void PrintHelp();
    void PrintOwnPosition();
    // Chat saving of a privileged account: a new numbered log in the "Chat" folder; lines are
    // appended to it with a zero byte and CR LF.
    void ToggleChatSaving();
    void AppendChatLogLine(std::string_view text);
    // The "(Hi)" whisper to every friend: the plain greeting, or the pending chat text.
    void GreetFriends(bool plain);
    // Commands 109 and 110 turn the own character by 45 degrees; 108 shakes its head.
    void TurnOwnCharacter(int id);
    // The camera values packet: 225 clears them, 226 sends the view's with the typed changes.
    void SendCameraValues(int id, const std::array<std::string, 3>& args);
    // A whisper block request waits for its answer (the all-senders result or a per-name one),
    // and the name it was for.
    std::int32_t blockRequestPending = 0;
    std::string lastBlockName;
    // The times of the last six head shakes while seated, and how many of them are recorded
    // since the last reset.
    std::array<std::uint32_t, 6> headShakeTimes {};
    std::size_t headShakeCount = 0;

    // --- Actor context menu (gamemode_actormenu.cpp) ---
    // Builds window 18's menu for the actor picked under the cursor at a right release.
    void OpenActorMenu(const SPickRecord* pick, bool suppress);

    // --- Context-menu choices and skill messages (gamemode_menupick.cpp) ---
    // The open context menu's entry kinds in menu order, and the name it was opened on (menus
    // over a name in a whisper window).
    std::vector<std::int32_t> menuEntries;
    std::string menuTargetName;
    // Whether the aimed skill may be aimed at friendly actors.
    std::int32_t skillAimFriendSkill = 0;
    // A replay file is being played back.
    static bool IsReplayPlayback();
    // A refused use of skill 2036 forgets its kept value (key 4).
    static void CancelSkill2036(int skillId);

    // The logic steps of the last frame; the next frame reads it before the pacer runs.
    static int s_stepsThisFrame;

    // Chat-room and shop-list requests: a join waits for its answer (for at most 1,000 ms); the
    // members list, the creation result and the refusal each end the wait.
    static constexpr int kChatRoomWnd = 28;
    static constexpr int kBuyingListWnd = 177;
    static constexpr std::uint32_t kChatRoomJoinGapMs = 1000;
    std::int32_t chatRoomJoinPending = 0;
    std::uint32_t chatRoomJoinTime = 0;
    // The inventory index of the card whose use waits for the server's list of items it fits.
    std::int32_t pendingCardIndex = 0;

    // Chat sending: the last text sent and how often in a row, the recent public lines with
    // their times for the flood checks, the repeated-text strikes, and the last whisper.
    static constexpr int kChatHistorySlots = 11;
    std::string lastChatText;
    std::int32_t chatRepeatCount = 0;
    std::array<std::string, kChatHistorySlots> chatHistoryText;
    std::array<std::uint32_t, kChatHistorySlots> chatHistoryTime {};
    std::int32_t floodStrikes = 0;
    std::array<std::uint32_t, 3> floodStrikeTime {};
    // The line cannot go out a third time in a row (count: the repeats so far): reports why and
    // clears the chat text. Never on server type 3 or service type 10.
    bool IsRepeatBlocked(int count);
    // Asks the server to forbid the own character's chat for a while (not for privileged
    // accounts, not on server type 3).
    void ReportSelfFlood();

    // --- Services to windows, scripts and handlers (gamemode_services.cpp) ---
    // Whether the window takes a dragged thing of the kind (the shops' move-all box, the window
    // manager's flag, blocks the item shop and the sale cart).
    static bool CanDropOnWindow(int windowId, int dragKind);
    // The inventory holds the item id with a count above 0.
    static bool HoldsItem(int itemId);
    // The dead own character may revive with an item: not on maps with a restriction flag.
    bool HasReviveItem() const override;
    // The dragged item's id text (the worn item's for the equipment's drags) or skill's name,
    // as a text of its own.
    std::string GetDraggedName() const override;
    // The own hit points changed: the gauge, the member list and the listed windows hear it.
    void RefreshOwnHpDisplays();
    // The map's fog from the fog table while `on` is set and the map has an entry; else none.
    void ApplyMapFog(int on);

    // --- Replay snapshots, recorded events and their playback (gamemode_replayblocks.cpp,
    // gamemode_replayevents.cpp) ---
    // The map-server packet that makes the actor appear: standing (0x09FF) or walking (0x09FD,
    // for action kind 1).
    std::vector<std::uint8_t> BuildActorEntryPacket(const CGameActor& actor, std::uint16_t packetId);
    // The mode's snapshot blocks, each whole from its start record to its end record.
    std::vector<std::uint8_t> WriteReplayStatusBlock() const;
    std::vector<std::uint8_t> WriteReplayCardsAndEmblems();
    std::vector<std::uint8_t> WriteReplayDialogBlock() const;
    std::vector<std::uint8_t> WriteReplayItemBlock() const;
    std::vector<std::uint8_t> WriteReplayActorBlock();
    std::vector<std::uint8_t> WriteReplaySkillObjectBlock() const;
    // Readers of blocks 21, 14, 15, 16 and 22 at world entry: -1 for a block that does not
    // begin with its start record, else the offset past the end record or where the walk
    // stopped. The records of 14, 15 and 16 go to the handlers of the packets they hold, 22's
    // restores npcDialogOpen.
    std::int32_t RestoreReplayCardsAndEmblems(std::span<const std::uint8_t> block);
    std::int32_t RestoreReplayActorBlock(std::span<const std::uint8_t> block);
    std::int32_t RestoreReplayItemBlock(std::span<const std::uint8_t> block);
    std::int32_t RestoreReplaySkillObjectBlock(std::span<const std::uint8_t> block);
    std::int32_t RestoreReplayDialogBlock(std::span<const std::uint8_t> block);
    // Event recorders: only while the replay manager records.
    void RecordReplayWhisper(std::string_view name, std::string_view text);
    bool RecordReplaySkillUse(int message, int skillId, std::uint32_t targetId, int level);
    void RecordReplayChatRoom();
    // Playback of a recorded window event (0x08AE) and of a recorded drop (kind 901).
    void ApplyReplayWindowEvent(std::span<const std::uint8_t> packet);
    void PlayReplayDrop(std::span<const std::uint8_t> packet);
    void ApplyReplaySpeed();
    int SetReplayPause(int flag);
    // Set while a replay is paused: when the pause began.
    std::optional<std::uint32_t> replayPauseMark;

private:
    // Chat sending (gamemode_chatsend.cpp). The checks every channel shares: the line to send,
    // or nothing when it is refused (empty, status 107, no guild or clan, repeated).
    std::optional<std::string> TakeChatLine(int message);
    // "name : " + charset tag + line, cut to the longest chat line; clears the chat text.
    std::string FormatOwnChatLine(std::string_view line);
    void SendPublicChat();
    // Keeps the line in the recent public lines; a third recent repeat strikes, and the burst
    // checks run once the history is full.
    void ScanChatHistory(const std::string& line);
    void StrikeFlood();
    void CallGuardianAngel();
    void SendChannelChat(int message);
    void SendWhisper(std::string_view target);
    void SendBroadcast(int form);
    void SayRandomLine(int which);
    // A packet with its own length: id, u16 total length, the body. Refused (logged once per
    // id) when the table makes the id fixed or the total exceeds 16 bits.
    bool SendVariablePacket(std::uint16_t id, std::string_view body);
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
    void RequestVendingList(std::uint16_t packetId, int listWindow, std::uint32_t vendorId);
    // Joins a chat room: not while the room window is open or a join is pending; the password
    // goes into its 8-byte field only.
    void RequestChatRoomJoin(std::uint32_t roomId, std::string_view password);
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
    // Taken once per mode: the pump reports the closed link in every frame after. While a
    // modal window (a handler's box) is open the notice waits until it has been answered,
    // since the window manager shows no second box meanwhile.
    void OnConnectionLost();
    void ShowConnectionLostNotice();
    // Deletes the windows in the order given.
    void DeleteWindows(std::initializer_list<int> windowIds);
    // The remaining requests to the map server, one dispatcher per theme: trade, storage and
    // cart (gamemode_traderequests.cpp); party (gamemode_partyrequests.cpp); guild
    // (gamemode_guildrequests.cpp); pets, companions, friends, mail, crafting and shortcuts
    // (gamemode_otherrequests.cpp); the list requests (gamemode_listrequests.cpp). Each answers
    // false when the message is not one of its own.
    bool SendTradeRequest(int message, std::intptr_t value1, std::intptr_t value2);
    bool SendPartyRequest(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3);
    bool SendGuildRequest(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3);
    bool SendOtherRequest(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3);
    bool SendListRequest(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3);
    // The shared steps of the requests: a message box of a message string (OK only), a line
    // after ending a pending chat input, and the refusal of a name that fills its 24-byte
    // field (box 531; true when refused).
    int ShowModeMsgBox(int msgId);
    // The game's own message box (OK only) with a text.
    int ShowModeMsgBox(std::string_view text);
    void ClearAndReport(int msgId, std::uint32_t color);
    bool RefuseLongName(std::string_view name);
    void RequestTradeAddItem(std::intptr_t index, std::intptr_t count);
    void BeginPartyCreate(std::string_view name);
    void SetPartyName(std::string_view name);
    void RequestPartyLeave();
    void RequestGuildCreate(std::string_view name);
    // Command 1 feeds the pet: without its food in the inventory nothing is sent.
    void RequestPetCommand(std::intptr_t command);
    void RequestSaveShortcutSlot(std::intptr_t slot, std::intptr_t set);
    void RequestMakeItem(std::intptr_t itemId, const SItemInfo* materials);
    void ShakeView(std::intptr_t length);
    void ShowGuildMemberLogin(std::string_view name, std::intptr_t loggedIn);
    void SendHomunAiCommand9();
    // The preview of an item record (its slot index); nothing for a null record.
    void RequestItemPreview(const SItemInfo* item);
    // The list requests: the shop lists, the own shop's and buying store's opening, another
    // player's shop, the cash and barter shops, the guild lists, a mail and the chat-room
    // settings. A list whose packet would exceed 2,048 bytes sends nothing and changes nothing.
    void RequestShopTrade(bool buy);
    void RequestVendingOpen(int message, std::string_view title, std::intptr_t open, std::intptr_t limit);
    void RequestMerchantTrade(int message, std::uint32_t accountId, std::uint32_t shopId);
    void RequestBuyingSell(std::uint32_t accountId, bool withList);
    void RequestPointShopBuy(std::uint32_t points);
    void RequestCashBuy(bool second);
    void RequestBarterBuy();
    void RequestEmblemUpload(const std::uint8_t* data, std::intptr_t size);
    void RequestGuildPositionChanges();
    void RequestGuildPositionInfo();
    void RequestMailSend(const SMailSendRecord* mail);
    void RequestChatRoomSettings(bool change, const SChatRoomInfo* room);

    // The common steps of the item handlers: the lines in red, the item-obtained notice, an
    // equipment, cart or storage list, a viewed character, a setting switch's line, and the
    // cart window's refresh.
    void AddItemFailureLine(int msgId);
    void ShowItemObtained(const SItemInfo& item, int shownCount);
    void ApplyInventoryEquipList(const CPacketView& packet, const SEquipLayout& layout, bool secondSet, bool autoFeed);
    // One equipment record of the own inventory: an unworn one becomes the inventory item of its
    // index, a worn one goes to its slots (the second set's locations to the second set when
    // asked), and the egg whose pet is out may turn the pet's automatic feeding off.
    void ApplyInventoryEquipRecord(const SItemInfo& item, bool secondSet, bool autoFeed);
    static void RefreshShortcutWnds();
    // A record of a cart (1) or storage (2, 3) list; other kinds add nothing.
    void AddListedItem(std::uint8_t kind, const SItemInfo& item);
    // Reads the record at an offset of the packet.
    using ItemRecordReader = std::function<SItemInfo(const CPacketView& packet, std::size_t at)>;
    void ApplyInventoryNormalList(const CPacketView& packet, std::size_t recordBytes, const ItemRecordReader& read);
    void ApplyCartList(const CPacketView& packet, std::size_t recordBytes, const ItemRecordReader& read);
    void ApplyStorageList(const CPacketView& packet, bool named, std::size_t recordBytes, const ItemRecordReader& read);
    // Makes the storage window and shows the storage's name as its title (none when empty).
    void OpenStorageWindow(std::string_view name);
    // A whole storage list has arrived: the open storage window refills and shows its items
    // instead of its waiting notice.
    void ShowArrivedStorageList();
    // The identify (73) or card (74) window: cleared, then the existing items of the packet's
    // indexes, then redrawn; the card window also gets the chosen card's index.
    void FillItemChoiceWindow(int windowId, const CPacketView& packet, bool withCardIndex);
    // Box 424 for a service list of no records; true when shown.
    bool RefuseEmptyServiceList(std::size_t count);
    void ApplyEquipView(const CPacketView& packet, const SEquipLayout& layout, std::size_t headBytes, bool lookWord8);
    void ApplyExchangeStart(std::uint32_t partnerCharId, std::int16_t partnerLevel);
    void ApplyExchangeItem(const CPacketView& packet, bool options, bool extraValues = false);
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
    // Ends the running effects of the id on the actor (at most as many turns as it lists
    // effects), then starts it: the effect manager's when it knows the id, else the actor's
    // scripted one.
    void StartItemUseEffect(CGameActor& actor, int effectId);
    // The minimap's map width and height in cells; 0 without an attribute map.
    void MinimapMapSize(int& width, int& height) const;
    // Binds the resource manager's pair "<stem>.act" / "<stem>.spr" to `out` (and gives the
    // sprite in `sprite` when asked); false when either file is missing or does not load.
    static bool BindActSprite(std::string_view stem, CResActSprite& out, const CSprRes** sprite = nullptr);
    // Draws the frames of glyphs of the sprite pair "<name>.spr"/"<name>.act": the glyph's
    // value as the action (motion 0), or as the motion of action 0.
    void DrawGlyphs(const char* name, const std::vector<SCounterGlyph>& glyphs, float scale, std::uint32_t argb,
        bool valueIsMotion);
    // Passes an actor message to the ground-click marker; 0 when it is gone or was never made.
    std::intptr_t SendToMousePointer(int message, std::intptr_t value1, std::intptr_t value2);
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
    // The loading screen: the wallpaper centred and drawn with the windows, then the frame
    // presented when it could be drawn.
    void PresentLoadingScreen();
    // The world load's progress on the loading window's bar (through the window manager),
    // shown at once; the window messages are handled meanwhile.
    void ShowLoadProgress(int percent);
    bool LoadWorld();
    // A map entry whose world cannot be loaded: the link to the map server closes, the load's
    // error shows in the game's message box, and the login window comes next.
    void FailMapEntry();
    // The own character takes the screen-turning status again when the parked distortion
    // says it was on, and drops it otherwise.
    void RestoreScreenTurn();
    // The camera's distance and latitude become the remembered view of the map's kind.
    void SaveCameraSlot();
    void PlacePlayerGauge(UIWindow& gauge);
    // The login mode comes next, at its login window (a map that cannot be shown, message
    // 141 with "login.rsw"); the manager ends the current mode.
    void ReturnToLogin(std::string_view worldName = {});
    void StartMapMusic();
    // One frame's work under the box barrier: packets, input, logic steps and drawing.
    void UpdateFrame();
    void RunLogicSteps(int steps);
    void SweepSpriteCacheWhenDue();
    void Draw();
    void DrawDraggedIcon();
    void WriteNameBalloonPos();
    // Expires a balloon window shown at `shownMs` for `lifeMs`.
    void ExpireBalloon(std::uint32_t& serial, std::uint32_t shownMs, std::uint32_t lifeMs);

    // The common steps of the item results and the trade requests (packets_itemresults.cpp).
    void ApplyWearResult(std::uint16_t index, std::uint32_t location, std::uint16_t look, bool success, int failureMsg);
    // The index names the item to take off when the location is not one of the costume set's.
    void ApplyTakeOffResult(std::uint32_t location, bool success, std::uint16_t index = 0);
    void ApplyTradeRequest(const std::string& name, std::uint32_t charId, std::int16_t level);
    // A shop window pair takes its new goods list and redraws (packets_npcdialog.cpp).
    void RefreshShopWindows(int firstWnd, int secondWnd);
    void ApplyProposal(
        int windowId, int message, std::uint32_t accountId, std::uint32_t charId, const std::string& name);
    // Dragging and the item requests (gamemode_drag.cpp).
    // The release of a drag over the world at a screen point.
    void DropDragged(int x, int y);
    // Something rides on the mouse: a drag is on and no count window has taken it over to ask
    // how many of it to move (that window's own clicks then belong to it, not to the drag).
    bool IsCarryingDrag();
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
    // The whole-set swap and the single-item swap share one 10-second wait: sooner, the seconds
    // left are reported and the answer is false; otherwise it is true, and with `restart` (the
    // whole-set swap) the wait starts again now.
    bool PassSwapAllWait(bool restart);
    // The refusals the item requests share: a line while the trade window is open, the
    // 2,000 ms gate since the last item request, and the swap-set gates (each reports its
    // line); true when the request stops.
    bool RefuseWhileTrading();
    bool ItemGatePasses() const;
    bool RefuseSwapSetChange() override;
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
    // The own gauge window by serial (0: none made).
    std::uint32_t m_playerGaugeSerial = 0;
    // The first-place time the time-attack caption plays for, and its frames drawn.
    std::uint32_t m_timeAttackStartMs = 0;
    int m_timeAttackFrames = 0;
    // The object id of the ground-click marker in the world (0: none); the world deletes it.
    std::uint64_t m_mousePointerId = 0;
    // The overlays' marks and what they last reported.
    struct SPositionPing {
        std::int16_t cellX = 0;
        std::int16_t cellY = 0;
        int framesLeft = 0;
        std::uint64_t order = 0;
    };
    struct SBlinkMark {
        std::int32_t cellX = 0;
        std::int32_t cellY = 0;
        std::int32_t kind = 0;
        std::uint32_t color = 0;
        std::uint32_t setMs = 0;
    };
    std::map<std::uint32_t, SPositionPing> m_positionPings;
    std::uint64_t m_pingOrder = 0;
    std::map<std::uint8_t, SBlinkMark> m_blinkMarks;
    std::optional<std::pair<std::int32_t, std::int32_t>> m_reportedArrowCell;
    std::optional<std::pair<std::int32_t, std::int32_t>> m_reportedBossCell;
    std::optional<std::int32_t> m_shownIllustPos;
    std::string m_shownIllustName;
    std::int32_t m_aimDigitsLevel = 0;
    std::vector<int> m_aimDigits;
    std::map<std::uint32_t, SMinimapMark> m_partyMarks;
    std::map<std::uint32_t, SMinimapMark> m_otherMarks;
    std::unordered_set<std::uint32_t> m_flaggedUnits;
    std::map<std::uint32_t, SQuestMark> m_questMarks;
    bool m_loadFailed = false;
    SChatRoomInfo m_chatRoom;
    SDragRecord m_drag;
    std::vector<STimedSound> m_timedSounds;
    std::array<std::uint8_t, kStatCount> m_statRaises {};
    SMsTimer m_spriteSweep;
    bool m_spriteSweepStarted = false;
    CGamePacketPump m_packets;
    // The link to the map server was lost; its notice waits for the open modal window.
    bool m_linkLost = false;
    bool m_linkLostNoticeDue = false;
    // A ground item was refused for the bound, and the log said so.
    bool m_groundItemsFullReported = false;
    // The same for a ground skill unit.
    bool m_groundSkillsFullReported = false;
    // Whether the ground, holding `held` objects of a kind, takes one more under `bound`; the
    // first refusal logs once, naming `what`, and sets `reported`.
    static bool HasGroundRoom(std::size_t held, std::size_t bound, bool& reported, const char* what);
    // Whether a new skill object may join the world's ground (logs the refusal once).
    bool HasRoomForGroundSkill();
    bool m_inLogic = false;
    // Names: the mode's own name requests, by character id, with the value each keeps.
    std::map<std::uint32_t, std::intptr_t> m_pendingNames;
    bool m_inStatRaises = false;
    // The buffer the skill-name shouts are built in, kept from one shout to the next.
    std::string m_shoutText;

    // Skill use, skill-use notices, casting and recovery (packets_skilluse.cpp,
    // gamemode_skillrows.cpp, packets_skilldamage.cpp, packets_skillrecovery.cpp).
public:
    // A skill used by an actor in view: the user's motion, shout and turn, then the skill's
    // row, or the skill script's default for an id without one. 0x011A and 0x09CB hand it
    // their fields.
    void OnRecvSkillUse(
        std::uint16_t skillId, std::int32_t level, std::uint32_t userId, std::uint32_t targetId, std::uint8_t result);
    // A skill used on a target (three packet eras) or placed on a ground cell: the record to the
    // user, its shout or monster motion, and the notice's own presentation.
    void OnRecvSkillDamage(const CPacketView& packet);
    void OnRecvSkillDamageAt(const CPacketView& packet);
    void OnRecvSkillDamageEx(const CPacketView& packet);
    void OnRecvGroundSkill(const CPacketView& packet);
    // A cast that begins (layout 0: 0x013E; 1: 0x07FB with its extra flag) and points the own
    // character regained (layout 0: 0x013D, 16-bit amount; 1: 0x0A27, 32-bit amount).
    void OnRecvSkillCasting(const CPacketView& packet, int layout);
    void OnRecvRecovery(const CPacketView& packet, int layout);
    // Plays the sounds of skills through the sound manager, when there is one; tests replace it.
    std::function<void(const SWaveRequest&)> playSkillWave = &PlaySkillWaveIfSound;
    // The draws of the presentations that scatter points (rand() % n).
    int (*skillRandom)() = &std::rand;

private:
    static void PlaySkillWaveIfSound(const SWaveRequest& request);
    // A draw of skillRandom in 0..n-1.
    int DrawSkillRandom(int n);
    // The row's steps in order until a guard stops it.
    void RunSkillRow(std::span<const SSkillRunStep> row, SSkillUseContext& use);
    bool RunSkillStep(const SSkillRunStep& step, SSkillUseContext& use);
    bool RunSkillSpecial(const SSkillRunStep& step, SSkillUseContext& use);
    // A sound at an offset from the listener (x, height, z).
    void PlaySkillWave(const char* wave, const std::array<float, 3>& offset);
    // A registry effect of the effect manager (null when none was made), owned by `ownerId`
    // (0: none), aimed at `targetId` (-1: none), with a parameter (-1: none) and a start delay.
    CEffect* CreateSkillEffect(std::uint32_t ownerId, int effectId, const std::array<float, 3>& position,
        std::int32_t targetId, std::int32_t parameter, int delayMs);
    // Whether the actor's display job is a monster's.
    static bool IsMonsterUser(const CGameActor& actor);
    // The action of a monster's skill in the monster table (-1: none), with its play-mode flag.
    int MonsterSkillAction(const CGameActor& monster, int skillId, int& flag) const;
    // Plays the act of a monster skill's action (nothing for an action of 0 or less).
    static void PlayMonsterSkillAct(CGameActor& monster, int action, int flag);
    // The user of a skill turns as the skill id asks.
    void TurnSkillUser(const SSkillUseContext& use);
    // The source of a notice gets its record; one known only as a skill object gets it too but
    // counts as absent (null).
    template <class Record> CGameActor* SendSkillRecord(std::uint32_t sourceId, int message, Record& record);
    // The shout over the source or, for a monster, its skill motion (played only when `playAct`
    // and the source is in the actor list).
    void ShoutOrPlayMonsterSkill(
        CGameActor* source, std::uint32_t sourceId, int skillId, std::int32_t level, bool playAct);
    void RunSkillDamageExFirst(int skillId, CGameActor& source, CGameActor& target);
    void RunSkillDamageExSecond(int skillId, std::int32_t level, CGameActor* source, CGameActor& target);
    void RunGroundSkill(int skillId, std::int32_t level, CGameActor* source, std::int16_t cellX, std::int16_t cellY);
    // The centre of a cell at the height of the cell-attribute map.
    std::array<float, 3> CellGroundPoint(std::int32_t cellX, std::int32_t cellY) const;
    // The points regained: the counter grows (saturating), then the number and the effect show.
    void ShowRecovery(int& counter, std::int32_t amount, std::uint32_t color, int effectId);
    // World input: the input step's world part, set while it runs (a nested frame skips it);
    // its steps; the own homunculus (kind 0) or mercenary (kind 1) when its script runs, its
    // present flag and its six selection fields in the client state.
    bool m_inWorldInput = false;
    void ProcessWorldInput(int result);
    // The cursor snaps to the centre of the picked companion while the capture skill is aimed,
    // of a monster while the monster snap is on, and of a ground item while the item snap is on.
    void EmphasiseAimedActor(int result, const SPickRecord* pick);
    CGameActor* ReadyCompanion(int kind) const;
    static bool IsCompanionPresent(int kind);
    static std::array<int, 6>& CompanionSelection(int kind);
    // Targeting: the press part of HoverPick, the attack request on an actor, and the companion
    // commands and skills on a target (true when a companion skill ended the handler).
    int PressPick(const STargetContext& context, const SPickRecord& pick, CGameActor* actor, int result);
    void AttackRequestOn(const STargetContext& context, std::uint32_t actorId);
    bool RunCompanionHandlers(
        const STargetContext& context, std::uint32_t targetId, bool valid, bool commands, bool fallThroughWhenNotReady);
    // Whispers and broadcasts: the automatic reply while away; a top balloon of a serial
    // (made when missing, its time set), its centred x and the y under the announcement balloon.
    void SendAwayReply(const std::string& name, std::string_view text);
    UITransBalloonText* TopBalloon(std::uint32_t& serial, std::uint32_t& shownMs);
    static int CentredBalloonX(const UIWindow& balloon);
    int BelowAnnouncementY();
    // Fills and places a name balloon for an actor; the target's shows fewer details.
    void FillNameBalloon(std::uint32_t& serial, CGameActor& actor, bool target);
    // An actor's hidden name reads as question marks on a map of the world's first or second
    // map flag (the player-fight flag C, the emblem flag A), in balloons and menus alike.
    bool ShowsNameAsHidden(const CGameActor& actor) const;
    // Whether the map is one of the world's first or second map flag (C or A).
    bool OnFightMap() const;

    // Status-change notices (packets_statusnotices.cpp): the oldest status packet, which keeps
    // the own-status list and writes its own lines; the status packets that hand their fields
    // to the common step; the mark of status 184; an actor's option and effect state.
public:
    void OnRecvStatusChange(std::int16_t statusId, std::uint32_t actorId, std::uint8_t started);
    void OnRecvStatusChangeEx(const CPacketView& packet);
    void OnRecvStatusStart(const CPacketView& packet);
    void OnRecvStatusValues(const CPacketView& packet);
    void OnRecvStatusMark184(std::uint8_t add);
    void OnRecvActorOption(std::uint32_t actorId, std::uint32_t option, std::int32_t level, std::uint32_t effectState);

private:
    // The special step of a status id of the oldest status packet.
    void ApplyStatusNoticeSpecial(std::uint32_t actorId, std::int32_t statusId, bool started, bool own);

    // Actor effect notices (packets_actoreffects.cpp): effects started and ended on one actor
    // by id or kind, coloured numbers, spheres, a bond between two actors, a text over an
    // actor and single actor messages.
public:
    void OnRecvRemoveEffect(std::uint32_t actorId, std::uint32_t effectId);
    void OnRecvActorEffectKind(std::uint32_t actorId, std::uint32_t kind);
    void OnRecvActorEffect(std::uint32_t actorId, std::uint32_t effectId);
    void OnRecvActorEffectValue(std::uint32_t actorId, std::uint32_t effectId, std::int32_t value);
    void OnRecvActorEffect347(std::uint32_t actorId);
    void OnRecvSpheres228(std::uint32_t actorId, std::int16_t count, std::uint16_t mode);
    void OnRecvSpheres(std::uint32_t actorId, std::int16_t count);
    void OnRecvSpheresEx(std::uint32_t actorId, std::int16_t count);
    void OnRecvActorBond(std::uint32_t firstId, std::uint32_t secondId, bool on);
    void OnRecvActorMessage144(std::uint32_t actorId, std::int16_t value1, std::int16_t value2);
    void OnRecvKindSpheres(std::uint32_t actorId, std::int16_t kind, std::int16_t count);
    void OnRecvActorText(std::uint32_t actorId, const std::string& text);
    void OnRecvOwnMessage149();
    // Set by effect kind 4 until the next map is loaded.
    std::uint8_t effectKind4Seen = 0;

private:
    // A registry effect owned by the actor at its place, or, when none is made, the effect
    // launched on the actor.
    void CreateOrLaunchActorEffect(CGameActor& actor, int effectId);

    // Name cards, hit-point gauges and warning areas (packets_overheads.cpp): an actor's names
    // with a title (the own title id only from the own card), its guild position name, its
    // gauge in points or twentieths, and the warning planes around a skill's cell. The clan
    // record (packets_clan.cpp): filled, emptied, its counts and the clan chat lines.
public:
    void OnRecvActorNamesWithTitle(std::uint32_t actorId, const std::string& name, const std::string& partyName,
        const std::string& guildName, const std::string& positionName, std::int32_t titleId);
    void SetActorNamesWithTitle(std::uint32_t actorId, const std::string& name, const std::string& partyName,
        const std::string& guildName, const std::string& positionName, std::int32_t titleId);
    void OnRecvActorPositionName(std::uint32_t actorId, const std::string& positionName);
    void OnRecvActorHpGauge(std::uint32_t actorId, std::int32_t hp, std::int32_t maxHp);
    void OnRecvActorHpGaugeScaled(std::uint32_t actorId, std::int8_t twentieths);
    void OnRecvWarningArea(std::uint32_t actorId, std::uint16_t skillId, std::int16_t level, std::uint16_t cellX,
        std::uint16_t cellY, std::uint32_t durationMs);
    void OnRecvClanInfo(const CPacketView& packet);
    void OnRecvClanLeave();
    void OnRecvClanOnlineCount(std::uint16_t online, std::uint16_t second);
    void OnRecvClanChat(const CPacketView& packet);

private:
    // Player shops, the special shop and items the server changes in place
    // (packets_shops.cpp). The shop-making replies open the making windows unless an icon is
    // dragged or shop making is blocked; the shop lists fill the client state's shop lists and
    // their windows; item upgrades write the record back to the list that holds its index.
public:
    // Set while shop making must not open its windows (the replies then cancel the shop).
    std::int32_t shopMakeBlocked = 0;
    // Set when a player shop's list arrived.
    std::int32_t shopOpen = 0;
    void OnRecvShopOpenFailed(std::uint8_t kind, std::uint8_t reason);
    void OnRecvBuyShopMake(std::uint8_t slotCount);
    void OnRecvSellShopMake(const CPacketView& packet);
    void OnRecvSellShopList(const CPacketView& packet);
    void OnRecvBuyShopList(const CPacketView& packet);
    void OnRecvSpecialShopList(const CPacketView& packet);
    void OnRecvSpecialShopResult(const CPacketView& packet);
    void OnRecvItemUpgrade(const CPacketView& packet);
    void OnRecvItemUpgradeEx(const CPacketView& packet);
    void OnRecvHeldItem(const CPacketView& packet);
    void OnRecvItemDropped(const CPacketView& packet);
    void OnRecvItemObtainedNotice(const CPacketView& packet);

    // The equipment swap sets follow the server (packets_swap.cpp): items registered and
    // taken out with their chat lines, the whole set, the set cleared and the swap's answer.
    void OnRecvSwapEquipAdd(int index, int location, int result);
    void OnRecvSwapEquipRemove(int index, int location, int result);
    void OnRecvSwapEquipList(const CPacketView& packet);
    void OnRecvSwapEquipResult(int result);
    void OnRecvSwapEquipClear();

    // The roulette (packets_roulette.cpp) writes the registered roulette model; without one
    // only the refusal lines show, no window opens and no prize table is asked for.
    void OnRecvRoulletteOpen(const CPacketView& packet);
    void OnRecvRoulletteTable(const CPacketView& packet);
    void OnRecvRoulletteClose(std::uint8_t result);
    void OnRecvRoulletteSpin(const CPacketView& packet);
    void OnRecvRoulletteTakePrize(std::uint8_t result, std::int32_t itemId);
    void OnRecvRoulletteCoins(std::uint8_t counter, std::int32_t value);

    // Item notices (packets_packageitems.cpp): a card of a worn item changed, the carts to
    // choose from (window 95) and the second costume window (259).
    void OnRecvEquipCardChange(int location, int position, std::int32_t cardId, std::uint8_t action);
    void OnRecvCartSelectList(const CPacketView& packet);
    void OnRecvOpenSecondCostumeWnd();
    // An inventory item added to the mail being written (or refused), and the contents of an
    // opened package, written to a log file.
    void OnRecvMailItemAdded(const CPacketView& packet);
    void OnRecvPackageItemLog(const CPacketView& packet);

    // In-game mail (packets_mail.cpp): the mailbox icon, the list replies, a mail's contents
    // and the results of the player's mail requests, written into the mail manager and shown
    // by the mail windows (icon 262, inbox 263, compose 264, reading 265).
    void OnRecvMailBoxIcon(std::uint8_t state);
    void OnRecvMailList(const CPacketView& packet);
    // A page of one tab: the first page empties the tab before it is filled.
    void OnRecvMailListPage(const CPacketView& packet, bool firstPage);
    void OnRecvMailContents(const CPacketView& packet);
    void OnRecvMailDeleted(std::uint8_t tab, std::int64_t mailId);
    void OnRecvMailItemsTaken(std::int64_t mailId, std::uint8_t tab, std::uint8_t result);
    void OnRecvMailMoneyTaken(std::int64_t mailId, std::uint8_t tab, std::uint8_t result);
    void OnRecvMailWriteOpen(std::string_view receiver, std::uint8_t result);
    void OnRecvMailReceiverInfo(std::uint32_t charId, int job, int level, std::string_view name);
    void OnRecvMailItemRemoved(std::uint8_t result, int index, int count, std::uint16_t attachmentValue);
    void OnRecvMailSendResult(std::uint8_t result);

    // Shops and bookings (packets_buyingstore.cpp, packets_dungeonsales.cpp,
    // packets_merchantsales.cpp, packets_cashshops.cpp, packets_partybooking.cpp): the own buying
    // store and the making lists; the memorial dungeon, quest removal and hunting counts, the
    // members of the entered chat room and timed cash sales; the sales of the own shops, another
    // player's buying store and the item choice, cash tab and bargain lists; the NPC, point and
    // cash shops; the party booking answers.
    void OnRecvMyBuyingStoreList(const CPacketView& packet);
    void OnRecvBuyingStoreOpenFailure(std::int16_t result, std::int32_t value);
    void OnRecvMyBuyingStoreClosed(std::int16_t result);
    void OnRecvBuyingStoreSellReply(std::int16_t result, std::uint32_t itemId);
    void OnRecvBuyingStoreItemSold(std::uint16_t index, std::int16_t count, std::int32_t price);
    void OnRecvShopSignGone(std::uint32_t actorId);
    void OnRecvMakingArrowList(const CPacketView& packet);
    void OnRecvMakingList(const CPacketView& packet);
    void OnRecvMemorialDungeonInfo(const CPacketView& packet);
    void OnRecvMemorialDungeonNotify(std::uint32_t kind, std::uint32_t secondTime);
    void OnRecvMemorialDungeonWaiting(const CPacketView& packet);
    void OnRecvMemorialDungeonWaitNumber(std::int16_t number);
    void OnRecvMemorialDungeonEnd();
    void OnRecvQuestRemoved(std::uint32_t questId);
    void OnRecvQuestHuntCountV0(const CPacketView& packet);
    void OnRecvChatRoomMembers(const CPacketView& packet);
    void OnRecvCashSaleStart(std::uint32_t itemId, std::uint32_t durationSeconds);
    void OnRecvCashSaleEnd(std::uint32_t itemId);
    // The log, list, chat and window steps of a sale of the own vending shop and of the own
    // buying store; the older sale notices call them with money, limit and partner 0.
    void RecordVendingSale(
        std::uint32_t time, std::int16_t index, std::int16_t amount, std::int32_t money, std::uint32_t buyerId);
    void RecordBuyingStoreSale(std::uint32_t time, std::uint32_t itemId, std::int16_t amount, std::int32_t price,
        std::int32_t moneyLimit, std::uint32_t sellerId);
    void OnRecvVendingSoldV2(const CPacketView& packet);
    void OnRecvBuyingStoreSoldV2(const CPacketView& packet);
    void OnRecvBuyingStoreItemList(const CPacketView& packet);
    void OnRecvBuyingStoreSign(const CPacketView& packet);
    void OnRecvShopOpenResult(std::uint8_t result);
    void OnRecvItemChoiceList(std::int32_t choiceType);
    void OnRecvCashShopTabItems(const CPacketView& packet);
    void OnRecvCashSaleCount(std::uint32_t itemId, std::uint32_t count);
    void OnRecvBargainItemInfo(std::int16_t result, std::uint32_t itemId, std::int32_t price);
    void OnRecvBargainRegisterResult(std::int16_t result);
    void OnRecvBargainCancelResult(std::int16_t result);
    void OnRecvShopSellList(const CPacketView& packet);
    void OnRecvShopBuyResult(std::uint8_t result);
    void OnRecvPointShopList(const CPacketView& packet);
    void OnRecvPointShopBuyResult(std::int32_t points, std::int32_t secondPoints, std::int16_t result);
    void OnRecvCashShopOpen(std::uint32_t first, std::uint32_t second);
    void OnRecvCashShopPoints(std::uint32_t first, std::uint32_t second);
    void OnRecvCashShopBuyResult(std::int16_t result, std::uint32_t first, std::uint32_t second);
    void OnRecvParaShopResult(const CPacketView& packet);
    void OnRecvBookingRegisterAck(std::uint16_t result);
    void OnRecvBookingSearchAck(const CPacketView& packet);
    void OnRecvBookingDeleteAck(std::int16_t result);
    void OnRecvBookingInserted(const CPacketView& packet);
    void OnRecvBookingJobsUpdated(const CPacketView& packet);
    void OnRecvBookingDeleted(std::int32_t bookingId);
    // The room record shown over each chat-room owner, by the owner's account id, while its
    // sign is up (at most kMaxChatRooms); the member list of the entered room is checked against it.
    std::map<std::uint32_t, SChatRoomInfo> chatRoomSigns;

    // Vending shops (packets_vending.cpp): the shop-making window opens (unless an icon is
    // dragged or a chat room is open, which end the shop making), vending signs show and go,
    // another merchant's shop and the own shop fill their lists, failed purchases print why,
    // and sale notices go to the sale-log steps with the current Unix time in seconds.
    void OnRecvOpenShopMake(std::int16_t slotCount);
    void OnRecvShopSign(std::uint32_t accountId, const std::string& title);
    void OnRecvShopSignRemove(std::uint32_t accountId);
    void OnRecvVendingItemList(const CPacketView& packet);
    void OnRecvVendingBuyFailure(std::int16_t index, std::int16_t amount, std::uint8_t reason);
    void OnRecvMyShopItemList(const CPacketView& packet);
    void OnRecvVendingSold(std::uint16_t index, std::uint16_t amount);
    void OnRecvBuyingStoreSold(std::int32_t itemId, std::int16_t amount, std::int32_t price);
    // Pet and homunculus information (packets_petinfo.cpp): the own pet's record (or a pet an
    // item holds, shown in window 12), the egg list, a pet's emotion or spoken line, the
    // homunculus's record with its fullness warnings, and the results of pet requests.
    void OnRecvPetInfo(const CPacketView& packet);
    void OnRecvPetEggList(const CPacketView& packet);
    void OnRecvPetReaction(std::uint32_t petId, std::int32_t value);
    void OnRecvHomunInfo(const SHomunInfoRecord& record);
    void OnRecvPetResult(std::uint32_t kind);

    // The store search (packets_storesearch.cpp): the search window opens, result pages fill
    // the client state's list (also while the window is closed), failures go to the window.
    void OnRecvStoreSearchOpen(std::uint16_t kind, std::uint8_t searchesLeft);
    void OnRecvStoreSearchResult(const CPacketView& packet);
    void OnRecvStoreSearchFailed(std::uint8_t code);

    // The account plan, books, windows the server opens and two replay snapshot records
    // (packets_accountplan.cpp).
    // The account plan's chat line for a service type; `now` in seconds since 1970.
    static std::string BuildAccountPlanText(
        int serviceType, std::int32_t kind, std::int32_t endTime, std::int32_t remaining, std::int64_t now);
    void OnRecvAccountPlan(std::int32_t kind, std::int32_t endTime, std::int32_t remaining);
    void OnRecvBook(std::int32_t bookId, std::int32_t page);
    void OnRecvNpcTextInput(std::uint32_t npcId);
    void OnRecvBargainSaleTool();
    void OnRecvBuyingStoreMake(std::uint8_t slotCount);
    // Replay records 203 (laid out as 0x02F0) and 201 (laid out as 0x00D7), as the replay
    // snapshot stores them.
    void OnReplayProgressBar(std::span<const std::uint8_t> record);
    void OnReplayChatRoomTitle(std::span<const std::uint8_t> record);

    // Quest hunting counts (packets_questhunt.cpp): the counts go into the quest manager's
    // records, with a chat line each, the quest balloon and the quest windows redrawn.
    void OnRecvQuestHuntCount(const CPacketView& packet);
    void OnRecvQuestHuntCountV2(const CPacketView& packet);

    // Achievements (packets_achievements.cpp): one achievement's progress, announced in the
    // achievement balloon (achieveBalloon, deleted 10,000 ms after it was last filled) when it
    // is newly completed, and the answer to a reward request.
    void OnRecvAchievementUpdate(std::int32_t totalScore, std::int16_t level, std::int32_t value3, std::int32_t value4,
        std::int32_t id, std::uint8_t completed,
        const std::array<std::int32_t, SAchievementProgress::kObjectives>& counters, std::int32_t completionTime,
        std::uint8_t rewardReceived);
    void OnRecvAchievementRewardResult(std::uint8_t result, std::int32_t id);
    std::uint32_t achieveBalloon = 0;
    std::uint32_t achieveBalloonTime = 0;

    // Window, notice and emblem packets (packets_windownotices.cpp): a scripted NPC's result,
    // the mileage window, windows the server opens (kinds 0 to 4 as the older window request),
    // the end of the hold on outgoing packets and emblem pieces for the guild manager.
    void OnRecvDynamicNpcResult(std::int32_t result);
    void OnRecvMileageInfo(std::uint8_t flag, std::int8_t value, std::int32_t first, std::int32_t second);
    // A map entry clears the windows: the mileage window, while the service is active, is made
    // again from the values the client state kept (the points, the elapsed seconds as the
    // window counted them, the background).
    void RestoreMileageWindow();
    void OnRecvOpenUi(std::uint8_t kind, std::int32_t value);
    void OnRecvReleaseHeldSends();
    void OnRecvGuildEmblemChunk(const CPacketView& packet);

    // Captcha and macro-report packets (packets_captcha.cpp): the captcha upload's key and end,
    // the report's result, the detector's and the preview's pictures streamed in pieces under a
    // 4-byte key, the detector's answer state and verdict, and the report window's suspects.
    void OnRecvCaptchaUploadKey(const std::array<std::uint8_t, 4>& uploadKey, std::int32_t result);
    void OnRecvCaptchaUploaded();
    void OnRecvMacroReportResult(std::int32_t result);
    void OnRecvMacroPictureStart(std::uint16_t sizeBytes, const std::array<std::uint8_t, 4>& key);
    void OnRecvMacroPicturePiece(const std::array<std::uint8_t, 4>& key, std::span<const std::uint8_t> data);
    void OnRecvMacroAnswerState(std::uint8_t state, std::int32_t value);
    void OnRecvMacroVerdict(std::int32_t verdict);
    void OnRecvCaptchaPreviewStart(
        std::int32_t result, std::uint16_t sizeBytes, const std::array<std::uint8_t, 4>& key);
    void OnRecvCaptchaPreviewPiece(const std::array<std::uint8_t, 4>& key, std::span<const std::uint8_t> data);
    void OnRecvMacroSuspects(const CPacketView& packet);

    // Content windows (packets_contentwindows.cpp): the item and upgrade boxes, refining
    // materials, warp destinations, item merging, the styling shop, the spell list, the say
    // dialog's end, collection and taming results, the item bonus and its offer, and the
    // navigation notices and destination.
    void OnRecvItemBoxOpen(std::int32_t boxItemId);
    void OnRecvItemBoxResult(std::int16_t result);
    void OnRecvItemUpgradeBoxOpen(std::int32_t boxItemId);
    void OnRecvItemUpgradeBoxResult(std::uint16_t result);
    void OnRecvRefineMaterials(const CPacketView& packet);
    void OnRecvWarpList(const CPacketView& packet);
    void OnRecvMergeItemList(const CPacketView& packet);
    void OnRecvMergeItemResult(std::uint16_t itemIndex, std::uint16_t count, std::uint8_t result);
    void OnRecvStylingShopResult(std::uint8_t result);
    void OnRecvSpellListOpen(const CPacketView& packet);
    void OnRecvSayDialogClose();
    void OnRecvCollectionResult(std::uint8_t success);
    void OnRecvTamingResult(std::uint8_t success);
    void OnRecvItemBonus(std::int16_t bonus);
    void OnRecvItemBonusOffer(std::uint8_t result, std::int32_t itemId);
    void OnRecvItemBonusResult(std::uint8_t result);
    void OnRecvNavigationNotice(std::int32_t kind);
    void OnRecvNavigationTarget(const CPacketView& packet);
    // The destination's option bits from the packet's flag source F: 1 when F is 100 or more,
    // 2 when its rest below 100 is 10 or more, 4 when the rest below 10 is not 0.
    static std::uint8_t NavigationTargetFlags(std::uint8_t source);

    // Other notices (packets_othernotices.cpp): experience values and gain lines, the option
    // switches with their lines, actors and objects that go, a skill's cool-down entry, map
    // moves with 16-byte map names,
    // server-formatted messages, the record times (notice balloon and chat), the echo answer,
    // the shout name, the limit and state words, and the pending notices.
    void OnRecvExpValue(std::uint16_t kind, std::int64_t value);
    void OnRecvExpGain(
        std::uint32_t actorId, std::int32_t x, std::int32_t y, std::uint16_t kind, std::uint16_t colorKind);
    void OnRecvConfigSwitches(std::uint8_t a, std::uint8_t b);
    void OnRecvConfigSwitches3(std::uint8_t a, std::uint8_t b, std::uint8_t c);
    void OnRecvConfigSwitches4(std::uint8_t a, std::uint8_t b, std::uint8_t c, std::uint8_t d);
    void OnRecvActorRemoved(std::uint32_t id);
    // A vending player's stand: made or placed as a player character with the packet's look and
    // name, and marked as vending; the extended form carries one more look value.
    void OnRecvShopActor(const CPacketView& packet, bool extended);
    // The two server values of an own skill, then the member lists are refreshed.
    void OnRecvSkillValues(std::int32_t skillId, std::int16_t value1, std::int16_t value2);
    void OnRecvObjectsRemoved(const CPacketView& packet);
    void OnRecvMapMove(const CPacketView& packet);
    void OnRecvMapServerMoveV2(const CPacketView& packet);
    void OnRecvFormattedMessage(const CPacketView& packet);
    void OnRecvRecordTimes(const CPacketView& packet);
    void OnRecvEcho(std::uint32_t value);
    void OnRecvShoutName(std::string name);
    void OnRecvLimitValue(std::int32_t limit);
    void OnRecvStateReset(std::uint8_t state);
    void OnRecvNotice1950();
    // Taming, proposing, adopting and the collection draw: the server starts aiming the skill
    // of that id at an actor (kind 2) with that range, at level 0.
    void OnRecvPendingNotice(std::int32_t skillId, std::int32_t range);
    // The item bonus, limit, state and experience words the notices set.
    SNoticeValues notices;
    // Achievement, quest, attendance and guild notices (packets_achievementnotices.cpp): the
    // whole achievement list with its summary, the own title, the renewed quest lists (quests
    // already held take only their active flag), the attendance answer, guild emblem versions,
    // the guild's agit ids and its base information.
    void OnRecvAchievementList(const CPacketView& packet);
    void OnRecvTitleChanged(std::uint8_t result, std::int32_t titleId);
    void OnRecvQuestList(const CPacketView& packet);
    void OnRecvQuestListEx(const CPacketView& packet);
    void OnRecvAttendance(std::int32_t result, std::int32_t day);
    void OnRecvGuildEmblemVersion(std::int32_t guildId, std::int32_t version, std::uint32_t actorId);
    void OnRecvGuildIdChange(std::uint8_t id, std::int32_t guildA, std::int32_t guildB);
    void OnRecvGuildIdList(const CPacketView& packet);
    void OnRecvGuildBaseInfo(std::uint8_t base, std::int32_t value1, std::int32_t value2);
    void OnRecvGuildBaseResult(std::uint16_t result);

    // Guild member lists with the last log-in time (packets_guildlogins.cpp): the whole list,
    // where only the own character is named, and one member joining once the member page was
    // asked for.
    void OnRecvGuildMemberListV3(const CPacketView& packet);
    void OnRecvGuildMemberAddV3(const CPacketView& packet);

    // Party member, item flag and warp choice packets (packets_partywarp.cpp): one party member
    // of the layout without a character id (through the party-member step), a party member's
    // state value, the clearing of one item's flag in the inventory, cart and storage, and the
    // destinations of a warp skill offered in window 39.
    void OnRecvPartyMemberInfo(const CPacketView& packet);
    void OnRecvPartyMemberState(std::uint32_t accountId, std::uint8_t state);
    void OnRecvItemFlagClear(std::uint16_t index);
    void OnRecvWarpPointList(const CPacketView& packet);

    // Party member steps (packets_partymembers.cpp): the whole party with character ids, jobs
    // and levels (0x0AE5), and one member with the party's second and third settings (0x0AE4).
    // Older layouts of both packets hand their fields to the same two steps.
    void OnRecvPartyMembersEx(const CPacketView& packet);
    // The older whole-party layout, without character ids.
    void OnRecvPartyMembers(const CPacketView& packet);
    void OnRecvPartyMemberInfoEx(const CPacketView& packet);
    // Replaces the party: the name (filtered) and the members in order, each named in the
    // party windows' colour of its state (the own leading character's own colour), then the
    // saved mini party windows and the party windows.
    void ApplyPartyMemberList(std::string_view partyName, std::span<const SPartyMemberEntry> entries);
    // Adds or updates one member and stores the party's name and two settings. Another member
    // who is offline or on another map loses its minimap mark; its actor in view is marked.
    void ApplyPartyMemberInfo(std::string_view name, std::uint32_t accountId, std::string_view mapName,
        std::int32_t role, std::int32_t state, std::int32_t job, std::int32_t level, std::string_view partyName,
        std::int32_t setting2, std::int32_t setting3, std::uint32_t charId);
    // Whether a map file name names the current world, extensions aside (".gat" against
    // ".rsw"); names of four bytes or fewer have none and are compared whole.
    bool IsCurrentWorldMap(std::string_view mapName) const;

    // Sounds, cut-in images, map marks and small notices (packets_soundmarks.cpp): a script's
    // sound played once, repeated (timed-sound list) or stopped by name; the cut-in image (255
    // closes it); the number input of a non-player character in view; a minimap mark set or
    // removed (kind 2); a cell's new type; the party's experience sharing; the answer to the
    // quit request; a shortcut set kept on the server; action notices and the point answers.
    void OnRecvSound(const std::string& name, std::uint8_t action, std::int32_t intervalMs, std::uint32_t actorId);
    void OnRecvCutInImage(const std::string& name, std::uint8_t position);
    void OnRecvCutInImageV1(const std::string& name, std::uint8_t position);
    void OnRecvNumberInput(std::uint32_t npcId);
    void OnRecvMinimapMark(std::int32_t kind, std::int32_t x, std::int32_t y, std::uint8_t markId, std::uint32_t color);
    void OnRecvCellTypeChange(std::int16_t x, std::int16_t y, std::int16_t type);
    void OnRecvPartyExpSetting(std::int32_t setting);
    void OnRecvQuitAnswer(std::int16_t result);
    void OnRecvShortcutList(const CPacketView& packet);
    void OnRecvActionNotice(std::int16_t code);
    void OnRecvPointGiveResult(std::int32_t result);
    void OnRecvPointGiven(std::uint8_t kind, const std::string& name);

    // Friend, party-option and chat-setting notices (packets_friendnotices.cpp): a friend
    // request (asked in window 109, or refused at once for an operator or while the
    // trade-refusal command is on), a friend removed, the party's three options, a refused
    // chat-room join, the answers to the per-name whisper settings, a setting switch and
    // numbered notices.
    void OnRecvFriendRequest(std::uint32_t accountId, std::uint32_t charId, const std::string& name);
    void OnRecvFriendRemoved(std::uint32_t charId);
    void OnRecvPartyOptions(std::int32_t expShare, std::uint8_t pickup, std::uint8_t distribution);
    void OnRecvChatRoomRefused(std::uint8_t reason);
    void OnRecvWhisperSettingAck(std::uint8_t kind, std::uint8_t result);
    void OnRecvWhisperSettingAck2(const std::string& name, std::uint8_t kind, std::uint8_t result);
    void OnRecvSwitchNotice(std::uint8_t value);
    void OnRecvNumberedNotice(std::int32_t number);

private:
    // Shows the chat window and a line of the message in the colour; nothing for message 0.
    void ShowShopResultLine(int msgId, std::uint32_t color);
    // The booking search results window (169) redraws when it is open.
    void InvalidateBookingList();
    void OpenRouletteWindow();
    // Both quest hunting layouts; `secondIds`: the records carry the entry's second id.
    void ApplyQuestHuntCounts(const CPacketView& packet, bool secondIds);
    void ShowAchievementBalloon(const std::string& text);
    // True when shop making may go on; otherwise the game mode's cancel message is sent.
    bool MayMakeShop(int cancelMsg);
    // The shop-making window: refused with box 587 while a chat room (or `alsoBlocking`) is
    // open, else made and opened with the indexes.
    void OpenShopMakeWindow(int windowId, int alsoBlocking, std::span<const std::uint16_t> indexes);
    // A party setting line in the chat window: "<party> - <topic> : <value>", with "(<note>)"
    // after it when a note message is given.
    void ShowPartySettingLine(int topicMsg, int valueMsg, int noteMsg = 0);
    // Shows the chat window, ends the wait for a whisper-setting answer and shows the name with
    // the answer's message (by setting kind and result; 0 and values outside show none).
    void ShowWhisperSettingAnswer(
        const std::string& name, std::uint8_t kind, std::uint8_t result, const int (&answers)[2][3]);
    // Both renewed quest lists, whose hunt records differ in size and in the width of the id.
    void ApplyQuestList(const CPacketView& packet, const SQuestHuntLayout& layout);
};
