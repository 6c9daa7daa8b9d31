#pragma once

#include "actor/abletomakeeffect.h"
#include "actor/actormsgqueue.h"
#include "actor/companionai.h"
#include "world/pathinfo.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

struct SActorEntryRecord;
struct SActorMovingEntryRecord;
struct SDamageRecord;
struct SAttackRecord;
struct SSkillHitRecord;
struct SSkillCellRecord;
class UIWindow;
class CEffect;

// The look of a still copy of a player character: its job, sex (bit 0), hair style, world
// position, tint alpha (-1 keeps the copy's), body and head palettes and costume.
struct SPcImageRecord {
    std::int32_t job = 0;
    std::int32_t sex = 0;
    std::int32_t head = 0;
    std::array<float, 3> position {};
    std::int32_t alpha = -1;
    std::int32_t bodyPalette = 0;
    std::int32_t headPalette = 0;
    std::int32_t costume = 0;
};

// The last command of a companion kind that its AI script reads.
using SAiMessage = std::array<std::uint8_t, 24>;

// The message-effect slots an actor holds (marks over its head); a slot is cleared when its
// effect detaches.
enum class ActorMark : std::uint8_t {
    Companion, Cart, Emotion, Freeze, Curse, Sleep, Stun, Mark9, Mark10, Mark11, Emotion34, Mark31, Count
};

// A character of the world: players, non-player characters, monsters, companions and skill
// objects. Adds the walk, the job and its display job, the status words, the windows over
// its head (kept by window serial; the window manager owns them) and the message effects
// that follow it (kept by object id). Owned by the world; main thread only.
class CGameActor : public CAbleToMakeEffect {
public:
    CGameActor();
    ~CGameActor() override;

    // Every concrete actor class steps itself.
    bool OnProcess() override = 0;
    // The actor messages of the shared table that a plain actor handles (placing, walking,
    // knock-back); every other id goes on to CAbleToMakeEffect. Derived classes take their own
    // ids first and pass the rest here.
    std::intptr_t SendMsg(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    std::uint32_t CharId() const override { return std::uint32_t(m_charId); }
    std::uint8_t ObjectKind() const override { return m_objectType; }
    std::uint8_t Team() const override { return m_battleTeam; }
    bool IsGameActor() const final { return true; }

    // The direction 0..7 of a world angle from the camera; for some jobs and actions rounded to
    // the nearest of the eight (see the .cpp). 0 without a game mode.
    int GetViewDirection(float angle) const override;
    // Files the actor's screen box with the mouse picking (unless it has no pick box), then
    // moves its anchor.
    void RegisterPickBox(const SScreenBox& box, float sx, float sy) override;
    // Nothing for an object of type 7 and an action its file lacks.
    void SetMotionDelay(int action, int ignored, int playMode) override;

    // The game mode's record of the cell the actor stands at; nothing without a game mode.
    virtual void ReportStandCell();
    virtual void ClearStandCell();
    // The look of an actor; empty here, the player characters fill them in.
    virtual void SetBasicLook(int /*job*/, int /*sex*/, int /*flag*/) { }
    virtual void SetLook(int /*job*/, int /*sex*/, int /*hairStyle*/, int /*weapon*/, int /*leftHand*/,
        int /*bottom*/, int /*top*/, int /*middle*/, int /*shield*/, int /*headPalette*/, int /*bodyPalette*/)
    {
    }
    virtual void SetLookWithOption(int /*job*/, int /*sex*/, int /*hairStyle*/, int /*weapon*/, int /*leftHand*/,
        int /*bottom*/, int /*top*/, int /*middle*/, int /*headPalette*/, int /*bodyPalette*/, int /*option*/)
    {
    }
    virtual void SetBody(int /*displayJob*/) { }
    virtual void SetHead(int /*hairStyle*/) { }
    virtual void SetWeaponByClass(int /*weapon*/, int /*leftHand*/) { }
    virtual void SetWeapon(int /*weapon*/, int /*leftHand*/) { }
    virtual void SetBottomAccessory(int /*item*/) { }
    virtual void SetTopAccessory(int /*item*/) { }
    virtual void SetMidAccessory(int /*item*/) { }
    virtual void SetShield(int /*shield*/) { }
    virtual void SetLookKind9(int /*value*/) { }
    virtual void UpdateImfName() { }
    virtual void UpdateHeadPalette() { }
    virtual void UpdateBodyPalette() { }
    virtual void SetBodyPalette(int /*index*/) { }
    virtual void SetHeadPalette(int /*index*/) { }
    // Weapon (low half) and left-hand item (high half); -1 in both here.
    virtual std::int64_t GetWeapons() const { return -1; }
    // The frame of the current action that the walked distance reaches.
    virtual void UpdateWalkFrame();
    // The hit frame of the current action: its "atk" event, else the second-to-last frame.
    virtual int GetAttackMotion() const;
    // Asks the game mode for the corpse of this actor.
    virtual void MakeCorpse();
    // speedFactor = attackSpeed = min(value, 432) / 432.
    virtual void SetAttackSpeed(int value);
    virtual void SetStandingValue(int /*value*/) { }
    virtual void SetStanding(int /*value*/, int /*extra*/) { }
    virtual void SetRobe(int /*robe*/, int /*skip*/) { }
    virtual void SetCostume(int /*costume*/, int /*reload*/) { }
    // The script's radius of the display job ("GetNpcLocationRadius"); 0 when the call fails.
    virtual int GetLocationRadius() const;
    virtual void SetRiding(int flag) { m_riding = flag; }
    std::int32_t GetRiding() const { return m_riding; }
    virtual void SetGuildId(int id) { m_guildId = id; }
    // Stores the guild (ids above 0) and, for the jobs that show emblems, tells the guild
    // manager the emblem version.
    virtual void SetGuildIdAndEmblem(int id, int emblemVersion);
    virtual int GetGuildId() const { return m_guildId; }
    // Kind 0 the homunculus, 1 the mercenary; null / ignored for other kinds.
    virtual const SAiMessage* GetAIMsg(int kind) const;
    virtual void SetAIMsg(const SAiMessage& message, int kind);
    virtual const SAiMessage* GetAIResMsg(int kind) const;
    virtual void SetAIResMsg(const SAiMessage& message, int kind);
    virtual bool GetSkipNextArrow() const { return false; }
    virtual void SetSkipNextArrow(bool /*flag*/) { }

    // Actions and steps (gameactor_action.cpp).

    // Switches to action kind 0..51 and starts its motion. Refused (nothing changes) while
    // dead or actionLocked, for kind -1, for kind 4 while a timed sequence runs and for kind
    // 7 while the kind is 6. A kind outside 0..51 starts no motion but is stored.
    virtual void SetAction(int kind, int flag);
    // One state step: the walk or slide, the kinds that end by themselves, the vanish fade
    // and the corpse of a dead monster. False when the actor is to be removed.
    // The step takes the frame's clock reading `now`; the forms without it read the clock.
    virtual bool ProcessState(std::uint32_t now);
    bool ProcessState();
    // The vanish part of ProcessState; false when the actor is to be removed.
    bool CheckVanish(std::uint32_t now);
    bool CheckVanish();
    // Sends itself every queued record that is due, in queue order, with its chat line.
    // Records queued meanwhile wait for the next step.
    void DeliverQueuedMessages(std::uint32_t now);
    void DeliverQueuedMessages();
    // Adds each delta to its byte of the tint, clamped to 0..255; nothing while tintLocked.
    void AddTint(int alpha, int red, int green, int blue);
    void HoldIfPetrified();
    // Places the chat balloon, the windows over the head and the cast gauge at the screen
    // anchor.
    void UpdateOverheadWindows();
    // Shows or hides the hit-point bar by the options and places it under the actor; a dead
    // actor's bar reads empty.
    void UpdateHpGage();
    // The effects that the hiding option bits repeat while they hold; under the simplified
    // effects the drawing effects are dropped once the body was drawn.
    void RepeatStateEffects(std::uint32_t now);
    void RepeatStateEffects();
    // Plans the path from a cell and sub-cell to a cell at a speed (ms per cell) from a start
    // time; a path that has ended already is planned again from the server time at 10/13
    // of the time per cell. False when there is none.
    bool FindPath(std::uint32_t startTime, std::int32_t fromX, std::int32_t fromY, std::int32_t fromSubX,
        std::int32_t fromSubY, std::int32_t toX, std::int32_t toY, std::int32_t speed);
    // The projectile of a ranged attack for the display job, with its delay in frames; nothing
    // for other jobs.
    void LaunchRangedAttackEffect(std::int32_t targetGid, float delay);

    // Effects on the actor (gameactor_effects.cpp).

    // A head-gear effect on or off: ids whose script gives no head-gear effect are registry
    // effects of the id itself.
    void SetHatEffect(int effectId, bool on);
    // SetHatEffect on the actor of that server id (this one for its own gid); nothing when
    // there is none.
    void SetOwnedEffect(std::int32_t ownerGid, int effectId, bool on);
    // Stops the aura and level effects.
    void RemoveAura();
    // Spheres of kind 1..5 around the actor; a count below 1 only removes them.
    void SetSpheres(int kind, int count);
    // One ball (slot 0..5) of the tetra-ball effect on or off; v picks the element.
    void UpdateTetraBall(int slot, bool on, std::int32_t value);
    // The party marker over a member of the own party, where the map's rules show it.
    void MarkPartyMember(std::int32_t accountId);
    // The player character's first hat-effect word and its bits; none here.
    virtual std::uint32_t GetHatEffectWord() const { return 0; }
    virtual void SetHatEffectBit(std::uint32_t /*mask*/, bool /*on*/) { }
    virtual void SetDoramArrow(int /*flag*/) { }
    // The own character's status effects, started once by the player character; nothing here.
    virtual void StartStatusEffects() { }
    // False for an actor that is never drawn as a sprite (a warp portal, an effect source): its
    // visible byte stays cleared for the missing sprite, and its effects are all there is to see.
    virtual bool HasSpriteBody() const { return true; }

    // Jobs, transformations and status words (gameactor_state.cpp).

    // Stores the base job (mounted variants mapped back) and rebuilds the body.
    void SetJob(int job);
    // The mount kind of the display job, also its extra head height: 3 for the riding bodies of
    // jobs that sit higher, 5 for the tallest mounts, 0 otherwise.
    int GetMountKind() const;
    float GetMountHeightOffset() const;
    std::int32_t GetMountHeightOffsetInt() const;
    // Multiplies by the shrink factor while render flag 0x10 is set.
    void ApplySizeScale(float* value) const;
    // The transformation job: the top one, for the own character the client state's, else
    // priority 2, 1, 0; -1 for none.
    int GetDisguiseJob() const;
    void SetDisguiseJob(int job, int priority);
    void SetDisguiseJobTop(int job);
    void UpdateDisguiseValue(int value);
    // Sends itself the job or level aura the display job and level call for.
    void UpdateJobState();
    // Applies the three status words; `announce` false keeps the one-shot marks, effect 16 and
    // most sounds quiet.
    void SetStateWords(int bodyState, int option, int healthState, bool announce);
    // The emblem window over the actor where the world shows emblems; its serial, 0 when none.
    std::uint32_t ShowGuildEmblem();
    void HideEmblemWnd();
    // The clan mark: while the flag is set, the name card shows the clan emblem of that number.
    void SetClanEmblem(std::uint8_t flag, std::int32_t emblem)
    {
        m_clanFlag = flag;
        m_clanEmblem = emblem;
    }
    bool HasQueuedMessages() const { return !m_msgQueue.empty(); }
    // The hit-point bar's values; -1 without a bar.
    int GetHpGageValue() const;
    int GetHpGageMax() const;
    // The position of an actor by server id; false (and the point mirrored away from the
    // player) when there is none.
    bool GetActorPosition(std::int32_t id, std::array<float, 3>& point) const;
    static float GetAngleTo(float x0, float z0, float x1, float z1);
    // The eighth of the screen (0..7) a world angle points to; 0 without a game mode.
    static int GetScreenSector(float angle, bool rounded);
    static int GetScreenAngle(float angle);
    static bool IsPcJob(int job);
    // A still copy of a player character's look (a hallucination copy) added to the world's
    // objects; null without a world.
    static CGameObject* MakePcImage(const SPcImageRecord& record);
    // Whether this actor is the own character.
    bool IsOwnCharacter() const;

    // Starts the range sequence: frames first..last of an action, one step per seqPeriod
    // calls; then the end action and frame (untimed), or the end time; a looping sequence with
    // end action 0 swings between its first and last frame.
    void SetProcessState(int action, int firstFrame, int lastFrame, int endAction, int endFrame, bool timed,
        std::uint32_t durationMs, bool loop);

    // The job whose body is drawn: costume, mount and riding bodies replace the job.
    int GetDisplayJob() const;
    // The base action of an action kind of a transformed actor (a monster body).
    static int GetMonsterBaseAction(int kind);
    // The mounted variant of a job for an option word, or the job.
    static int GetRidingJob(int job, int option);
    void SetSex(int value) { m_sex = value & 1; }
    void SetEntryState(int value) { m_entryState = value; }
    void SetCharId(int id) { m_charId = id; }
    void SetBattleTeam(std::uint8_t team) { m_battleTeam = team; }
    // The composite drawing of the mercenary jobs 6017 to 6046.
    void RenderMercenary(const CMatrix& viewMatrix, int job);

    // Layer drawing (gameactor_clipeffects.cpp).

    // The drawing effects of one placed layer clip (0 body .. 8), before the drawer queues
    // it: may make the clip additive (renderFlags), move or fade it, and queue glow, pulse,
    // outline and echo copies.
    void ApplyClipEffects(SSpriteQuad& quad, const SClipRect& rect, int layer, const std::uint32_t* palette,
        std::uint32_t& renderFlags);
    // The display jobs that hover: their clips rise and fall, and they cast a shadow sitting.
    static bool IsHoverJob(int displayJob);
    // The footprints of a walking character, on frames with a logic step: every `period` steps
    // (12 for kind 1, 7 for kind 2) a left and then a right print where it stands, turned by its
    // direction since the last print plus 135 degrees; none while it stands still. Kind 2 prints
    // only while the drawing cycle is past 7. The prints are dummy launches through the host.
    void LaunchTrailEffect(int kind);

    // Fields. What every logic step of an actor reads comes first, in a few cache lines, for
    // a crowd's step; the rest keep the layout order of the object.
    std::int32_t m_job = 0;
    std::int32_t m_option = 0;
    std::int32_t m_costumeFlag = 0;
    std::uint8_t m_objectType = 4;
    std::uint32_t m_holdUntil = 0;
    std::uint32_t m_vanishTime = 0;
    std::uint32_t m_talkTime = 0;
    std::int32_t m_stateEffectTimer = 3600;
    CActorMsgQueue m_msgQueue;
    // The two values the companion-AI host reads; every SetAction zeroes them.
    std::int32_t m_aiActionValueA = 0;
    std::int32_t m_aiActionValueB = 0;
    std::array<std::int32_t, 6> m_tetraBalls {};
    std::int32_t m_cellX = 0;
    std::int32_t m_cellY = 0;
    std::int32_t m_moveSpeed = 0; // ms per cell
    std::int32_t m_castStarted = 0;
    std::int32_t m_actionLocked = 0;
    std::int32_t m_sitAfterWalk = 0;
    std::uint32_t m_emblemWnd = 0; // window serials; 0 for none
    std::uint32_t m_wordWnd = 0;
    std::int16_t m_level = 0;
    std::array<float, 3> m_velocity {};
    CPathInfo m_path;
    std::uint32_t m_moveStartTime = 0;
    std::uint8_t m_slideNoTurn = 0;
    std::int32_t m_pathStep = -1;
    float m_walkedDistance = 0;
    std::uint32_t m_lastStepTime = 0;
    std::uint32_t m_lastServerTime = 0;
    std::uint32_t m_balloonTime = 0;
    std::int32_t m_targetGid = 0;
    float m_attackMotion = -1.0f;
    std::int32_t m_sex = 0;
    std::uint32_t m_balloonWnd = 0;
    std::array<std::uint32_t, 4> m_overheadWnd {};
    std::uint32_t m_barEndTime = 0;
    std::uint32_t m_barStartTime = 0;
    // The millisecond time the delay the server last gave the actor (0x01D2) ends; wraps with
    // the clock.
    std::uint32_t m_delayEnd = 0;
    std::int32_t m_balloonWidth = 0;
    std::int32_t m_balloonLift = 0;
    std::int32_t m_areaSizeX = 0;
    std::int32_t m_areaSizeY = 0;
    std::int32_t m_appearValue = 0;
    std::list<SActorQueueRecord> m_pendingList;
    std::int32_t m_deathPending = 0;
    std::int32_t m_jobStatePending = 0;
    std::uint8_t m_auraShown = 0;
    std::int32_t m_bodyState = 0;
    std::int32_t m_healthState = 0;
    std::int32_t m_entryState = 0;
    std::int32_t m_riding = 0;
    std::array<float, 2> m_slideTarget {};
    std::int32_t m_modelMode = 0;
    std::int32_t m_guildId = 0;
    std::int32_t m_ownerGid = 0;
    std::int32_t m_missMarkCount = 0;
    std::int32_t m_lastOwnHitDamage = 0;
    std::int32_t m_state672Flag = 0;
    std::int32_t m_cartType = 0;
    std::uint32_t m_hpGage = 0; // window serial
    // Set by status 696 and cleared when the own character leaves its clan; 0 for no clan.
    std::uint8_t m_clanFlag = 0;
    std::int32_t m_clanEmblem = 0;
    std::array<std::unique_ptr<ICompanionAi>, 2> m_aiHost;
    std::array<SAiMessage, 2> m_aiMsg {};
    std::array<SAiMessage, 2> m_aiResMsg {};
    // Object ids of the message effects in the mark slots, 0 for none.
    std::array<std::uint64_t, std::size_t(ActorMark::Count)> m_marks {};
    // Object ids of the message effects that follow the actor.
    std::vector<std::uint64_t> m_followers;
    std::array<std::int32_t, 3> m_disguiseJob { -1, -1, -1 };
    std::int32_t m_disguiseJobTop = -1;
    std::int32_t m_disguiseValue = 0;
    std::int32_t m_sphereKind = 0;
    std::int32_t m_sphereCount = 0;
    std::uint8_t m_noPickBox = 0;
    std::int32_t m_charId = 0;
    std::uint8_t m_battleTeam = 0;
    std::uint8_t m_clipFlicker = 0; // every second weapon clip gets a bright copy
    std::int32_t m_trailSteps = 0; // the steps the trail counts toward its next print
    std::array<float, 3> m_trailPos {}; // the previous position of the trail
    std::uint8_t m_trailCycle = 0; // the drawing's cycle 0..39 that gates the kind-2 prints
    // Set once a minimap mark follows the actor; the walking packets then move its marks.
    std::uint8_t m_marked = 0;
    // The mark a monster's name card shows, set once by the first appearance packet that
    // carries one and never changed after.
    std::uint8_t m_markByte = 0;
    // 0, or the kind of the own character's companion the actor is (7: the own pet), set by
    // the companion packets; the chat of companions is not filtered.
    std::uint8_t m_companionKind = 0;
    // Read by the actor menu: the name is shown as "??????" on maps with the first or second
    // map-property flag while this is 1, and a set stall byte means the player is vending.
    std::int32_t m_nameHidden = 0;
    std::uint8_t m_stallOpen = 0;

protected:
    // Puts the actor at the centre of a cell on the ground; false without a game mode.
    bool PlaceAtCell(std::int32_t cellX, std::int32_t cellY);
    // Whether the player marked this actor for the homunculus, which keeps the marks only
    // while it is there.
    bool IsMarkedForHomunculus() const;
    // The pointer mark (AMSG_MARK_31) shown while `marked` holds and ended when it stops.
    void ShowPointerMark(bool marked);

private:
    // Hides (and shows again) the cart, falcon, mount, emblem and word window with the body.
    void HideExtras();
    void ShowExtras();
    void SetFollowersShown(bool shown);
    // Sets the colour bytes of the tint and keeps its alpha.
    void SetTintColor(int red, int green, int blue);
    // The base action (a multiple of 8) of an action kind.
    int BaseActionOf(int kind) const;
    // The motion of a timed kind 16..51; false for a kind that is none.
    bool StartTimedKind(int kind, int base);
    // Stops every listed effect of an id, however many run.
    void StopAllEffects(int effectId);
    // Turns toward the target actor of the attack kinds.
    void FaceTarget();
    bool StepWalk(std::uint32_t serverTime);
    void StepSlide(std::uint32_t now);
    void StepCompanionTalk(std::uint32_t now);
    // The chat line of a delivered record with a number.
    void WriteQueuedChatLine(const SActorQueueRecord& record) const;
    void OnPlace(const SActorEntryRecord& record);
    void OnAppear(SActorEntryRecord& record, std::intptr_t kind);
    void OnMovingEntry(SActorMovingEntryRecord& record, bool appear);
    void OnMoveToCell(std::int32_t cellX, std::int32_t cellY, std::intptr_t speed, std::intptr_t turn);
    void OnKnockback(std::int32_t cellX, std::int32_t cellY);

    // Hits and death (gameactor_hit.cpp).

    // The hit, damage-queue, death, vanish, attack-pose, target and bar messages; false for
    // other ids.
    bool OnHitMessage(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3);
    // Appends a hit to the queue; a nonzero total makes it the total message `totalMsgId`
    // (the total stays on the record).
    void QueueDamage(const SDamageRecord& record, std::intptr_t total, int totalMsgId);
    // The steps of every hit message: flash, sound, effects, number and hurt motion.
    void OnHit(int message, const SDamageRecord& record);
    void PlayHitSound(int message, const CGameActor* attacker, int attackerJob);
    // A hit effect by id: a registry effect for the actor, else a scripted one.
    void StartHitEffect(int effectId, const CGameActor* attacker);
    void StartScatteredSpark();
    // The number message of a hit that is not healing, with the marks it brings.
    void ShowHitNumber(int message, const SDamageRecord& record, std::int32_t damage, int displayJob);
    void HurtMotion(int message, float motionFactor);
    // A death that waited for the queue dies once the last record is being delivered.
    void DieIfLastHit();
    void OnDie();
    void OnAttackPose();
    // The digits of a number over the actor in a colour and a digit kind.
    void ShowDamageNumber(std::int64_t number, std::uint32_t color, int kind);
    // A new kind-22 total replaces the digits of the previous one.
    void RemoveTotalDigits();
    // Whichever mark slot holds that object becomes empty.
    void ClearMarkSlot(std::uint64_t objectId);
    // The cast gauge under the actor for a time, its removal (for the own character with the
    // answer of a server progress bar, the progress-end request), and the monster's hit-point
    // bar (-1 in either value removes it; rebuild 1 makes it anew).
    void OnCastBar(std::intptr_t durationMs);
    void OnCastBarOff();
    void OnMonsterHpBar(std::intptr_t hp, std::intptr_t maxHp, std::intptr_t rebuild);

    // Marks and colours (gameactor_marks.cpp).

    // The detach, colour-override and colour-reset messages; false for other ids.
    bool OnMarkMessage(CGameObject* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3);
    // A mark that ended leaves its slot (the first that holds it) and the followers.
    void OnMarkDetach(const CGameObject* mark);
    // Locks the tint to a colour, saving the tint the first time.
    void OnColorSet(std::intptr_t red, std::intptr_t green, std::intptr_t blue);
    // Whether the marks that follow the hiding state show: always for the own character, else
    // unless option bit 1, 2 or 6 hides the actor.
    bool MarksShown() const;
    // Lists a new mark as a follower and attaches it; null stays null.
    CGameObject* AttachFollower(CGameObject* mark);
    // A new message sprite of a kind over the actor, attached; null without a game mode.
    CGameObject* ShowMark(int kind, bool shown);
    // A mark into an empty slot; false (nothing made) when the slot is filled.
    bool ShowSlotMark(ActorMark slot, int kind, bool shown);
    // Ends the slot's mark and empties the slot; false when it was empty.
    bool EndSlotMark(ActorMark slot);
    // The status and message marks of the mark table; false for other ids.
    bool OnMarkRow(int message);
    void OnCartOn();
    void OnFalconOn();
    void OnEmotion(std::intptr_t emotion);
    void RemoveEmotion34Mark();

    // Signs and balloons over the head (gameactor_signs.cpp).

    // The chat balloon, the chat-room title and the shop and buying signs; false for other ids.
    bool OnSignMessage(int message, std::intptr_t value1, std::intptr_t value2);
    void OnChatBalloon(std::intptr_t textValue, std::intptr_t showTimeMs);
    // Makes (when missing) and titles over-head entry `entry`: kind -1 the chat-room title,
    // 0 a vending sign, 1 a buying sign. Null without a window manager.
    UIWindow* ShowTitleBoard(std::size_t entry, int kind, std::intptr_t title);

    // Auras (gameactor_aura.cpp).

    bool OnAuraMessage(int message);
    void OnLevelAura();
    void OnJobAura(int message);
    // The shared start of the auras: the job check is due; false when the aura shows already
    // in this generation or the actor hides.
    bool BeginAura();
    // The first effect only with the full-aura switch, the second always.
    void ShowAuraPair(int first, int second);

    // Attack and skill presentation (gameactor_skill.cpp).

    // What an attack or a skill aims at: the object (the own player, a world actor, else a
    // world skill object; null for none) and the point (without one, the actor's position
    // mirrored through the player's).
    struct SAimTarget {
        CGameObject* object = nullptr;
        bool isActor = false;
        std::array<float, 3> point {};
    };
    SAimTarget FindAimTarget(std::int32_t id) const;
    // The time from the start of the attack action to its hit frame.
    int HitDelayMs() const;
    // Sends the target a queueing message with a copy of the record and a total.
    void QueueHit(CGameObject& target, const SDamageRecord& record, int queueMsg, std::int64_t total);
    // AMSG_ACTION, AMSG_SKILL_ON_ACTOR and AMSG_SKILL_ON_CELL; false for other ids.
    bool OnPresentationMessage(int message, std::intptr_t value1);
    void OnAttackAction(const SAttackRecord& attack);
    void OnSkillOnActor(const SSkillHitRecord& hit);
    // The caster's own sequence, effects, sounds and shake of some skills.
    void PlayCasterSpecial(int skill, const SAimTarget& target);
    void OnSkillOnCell(const SSkillCellRecord& cell);

    // Status effects (gameactor_status.cpp).

    // One way a status shows an effect: the way (a value of the status table's enum), the
    // effect and the colour preset it is told.
    struct SStatusStepView {
        std::uint8_t way = 0;
        int effectId = 0;
        int preset = 0;
        int tint = 0;
    };
    // AMSG_STATE; false for other ids.
    bool OnStateMessage(int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t value3,
        std::intptr_t value4);
    // The statuses that are not plain table rows; false for a status without a row.
    bool OnStatusSpecial(int status, bool on, std::intptr_t v2, std::intptr_t v3, std::intptr_t v4);
    // The started effect when the step started one.
    CQenEffectBase* ApplyStatusStep(const SStatusStepView& step, bool on);
    CQenEffectBase* LoopStatusEffect(int effectId, bool on);
    CQenEffectBase* StartStatusEffect(int effectId, int preset, int tint);
    void StopOneEffect(int effectId);
    // Removes the actor's registry effect of an id and, when on and the id is registered,
    // makes it anew at the actor (or at no position).
    CEffect* RenewRegistryEffect(int effectId, bool on, bool atActor);
    void OnStatusRiding(bool on);
    void OnStatusHatEffect(bool on);
    void OnStatusBlind(std::intptr_t level);
    void OnStatusScreenTurn(bool on);
    void OnStatusElementEffects(std::intptr_t onValue, std::intptr_t level);
    // A registry effect of the actor: the running one removed when off (or always, to renew
    // it), and one made at no position (with a wave at the actor) when on.
    void OnStatusRunningEffect(int effectId, bool on, bool renew, const char* wave);
    // A once step on the world's actor of this id, or on the own character itself.
    void OnStatusOnceOnActorOfId(int effectId, bool on);
    // The actor with this actor's id in the world's actor list, which does not hold the own
    // character; null when there is none.
    CGameActor* ListedActorOfSameId() const;

protected:
    // A registry effect of the id for the actor, else a scripted one on it.
    void CreateOrLaunchEffect(int effectId);
};

// The character an object is, or null; the same answer as a dynamic_cast, from the kind query.
inline CGameActor* AsGameActor(CGameObject* object)
{
    return object && object->IsGameActor() ? static_cast<CGameActor*>(object) : nullptr;
}

// Set while the own character's poison effect was started by a status word.
extern int g_ownPoisoned;

// The file name (without extension) of layer 1 to 7 of a mercenary job's composite drawing;
// empty for a layer the job does not draw.
std::string MercenaryLayerName(int job, int layer);
