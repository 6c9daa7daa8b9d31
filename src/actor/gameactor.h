#pragma once

#include "actor/abletomakeeffect.h"
#include "actor/companionai.h"
#include "world/pathinfo.h"

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

// A timed message an actor keeps for itself (hits, delayed actions): a value, the message
// id, a number (nonzero numbers make a chat line), the due time, a second id and 28 further
// bytes. The whole record is the message's first value.
struct SActorQueueRecord {
    std::int32_t value = 0;
    std::int32_t msgId = 0;
    std::int32_t number = 0;
    std::uint32_t dueTime = 0;
    std::int32_t secondId = 0;
    std::array<std::uint8_t, 28> rest {};
};
static_assert(sizeof(SActorQueueRecord) == 48);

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
    std::uint32_t CharId() const override { return std::uint32_t(m_charId); }
    std::uint8_t ObjectKind() const override { return m_objectType; }
    std::uint8_t Team() const override { return m_battleTeam; }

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
    virtual void SetSkipNextArrow() { }

    // Starts the range sequence: frames first..last of an action, one step per seqPeriod
    // calls; then the end action and frame (untimed), or the end time; a looping sequence with
    // end action 0 swings between its first and last frame.
    void SetProcessState(int action, int firstFrame, int lastFrame, int endAction, int endFrame, bool timed,
        std::uint32_t durationMs, bool loop);

    // The job whose body is drawn: costume, mount and riding bodies replace the job.
    int GetDisplayJob() const;
    // The mounted variant of a job for an option word, or the job.
    static int GetRidingJob(int job, int option);
    void SetSex(int value) { m_sex = value & 1; }
    void SetEntryState(int value) { m_entryState = value; }
    void SetCharId(int id) { m_charId = id; }
    void SetBattleTeam(std::uint8_t team) { m_battleTeam = team; }
    // The composite drawing of the mercenary jobs 6017 to 6046.
    void RenderMercenary(const CMatrix& viewMatrix, int job);

    // Fields, in the layout order of the object.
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
    std::int32_t m_job = 0;
    std::int32_t m_sex = 0;
    std::uint32_t m_balloonWnd = 0;
    std::array<std::uint32_t, 4> m_overheadWnd {};
    std::uint32_t m_holdUntil = 0;
    std::uint32_t m_talkTime = 0;
    std::uint32_t m_barEndTime = 0;
    std::uint32_t m_barStartTime = 0;
    std::int32_t m_balloonWidth = 0;
    std::int32_t m_balloonLift = 0;
    std::int32_t m_areaSizeX = 0;
    std::int32_t m_areaSizeY = 0;
    std::int32_t m_appearValue = 0;
    std::list<SActorQueueRecord> m_pendingList;
    // A list: a record keeps its address while it is delivered.
    std::list<SActorQueueRecord> m_msgQueue;
    std::int32_t m_deathPending = 0;
    std::int32_t m_jobStatePending = 0;
    std::uint8_t m_auraShown = 0;
    std::int32_t m_bodyState = 0;
    std::int32_t m_option = 0;
    std::int32_t m_healthState = 0;
    std::int32_t m_entryState = 0;
    std::int32_t m_riding = 0;
    std::array<float, 2> m_slideTarget {};
    std::int32_t m_stateEffectTimer = 3600;
    std::uint32_t m_vanishTime = 0;
    std::int32_t m_modelMode = 0;
    std::int32_t m_guildId = 0;
    std::int32_t m_ownerGid = 0;
    std::int32_t m_missMarkCount = 0;
    std::int32_t m_lastOwnHitDamage = 0;
    std::int32_t m_state672Flag = 0;
    std::int32_t m_cartType = 0;
    std::uint32_t m_hpGage = 0; // window serial
    std::uint8_t m_state696Flag = 0;
    std::int32_t m_state696Value = 0;
    std::array<std::unique_ptr<ICompanionAi>, 2> m_aiHost;
    std::uint8_t m_objectType = 4;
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
    std::int32_t m_costumeFlag = 0;
    std::uint8_t m_noPickBox = 0;
    std::int32_t m_charId = 0;
    std::uint8_t m_battleTeam = 0;
};

// The file name (without extension) of layer 1 to 7 of a mercenary job's composite drawing;
// empty for a layer the job does not draw.
std::string MercenaryLayerName(int job, int layer);
