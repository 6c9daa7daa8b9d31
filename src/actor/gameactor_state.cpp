/*
 * Keeps an actor's appearance in step with its job, disguise, mount and status words, and answers
 * a few questions about its gauge, position and viewing angle. SetStateWords is the centre: it
 * stores the new words, compares them with the old ones and sends the actor messages that switch
 * marks, effects and extras on or off. HideExtras and ShowExtras do the common work when the actor
 * vanishes or returns, and they read the stored option word, so it has to be stored before they
 * run. The player's own character follows separate rules in many places, and its poison and
 * blindness are also remembered in globals.
 */
#include "actor/gameactor.h"

#include "actor/actorfollower.h"
#include "actor/actorhost.h"
#include "actor/actormsg.h"
#include "actor/overheadwindow.h"

#include "appbase/clientinfo.h"
#include "gamedata/guildmgr.h"
#include "resource/floattoint.h"
#include "state/clientstate.h"
#include "state/optionbits.h"
#include "ui/controls/uipcgage.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/playerblindflag.h"
#include "world/view.h"
#include "world/world.h"

#include <cmath>

// Is 1 while the player's own character carries either poison bit. It lets SetStateWords stop
// effect 335 once when the poison ends instead of on every update.
int g_ownPoisoned = 0;

namespace {

constexpr float kStatePi = 3.141592f;

// The word is made unsigned first so that a set top bit is not smeared by the shift. The bit
// number must lie between 0 and 31.
bool StateBit(int word, int n)
{
    return ((std::uint32_t(word) >> n) & 1u) != 0;
}

bool Changed(int oldWord, int newWord, int n)
{
    return StateBit(oldWord, n) != StateBit(newWord, n);
}

// The base job of a mounted variant; other jobs unchanged (4243 has no way back).
int BaseJobOf(int job)
{
    struct SPair {
        int mounted;
        int base;
    };
    static constexpr SPair kPairs[] = { { 13, 7 }, { 21, 14 }, { 4014, 4008 }, { 4022, 4015 }, { 4036, 4030 },
        { 4044, 4037 }, { 4048, 4047 }, { 4080, 4054 }, { 4088, 4054 }, { 4090, 4054 }, { 4092, 4054 },
        { 4094, 4054 }, { 4081, 4060 }, { 4089, 4060 }, { 4091, 4060 }, { 4093, 4060 }, { 4095, 4060 },
        { 4082, 4066 }, { 4083, 4073 }, { 4084, 4056 }, { 4085, 4062 }, { 4086, 4058 }, { 4087, 4064 },
        { 4109, 4096 }, { 4110, 4102 }, { 4111, 4098 }, { 4112, 4100 }, { 4238, 4226 }, { 4244, 4241 } };
    // Several mounted jobs share one base, for example 4080 and 4088 both give 4054, so the
    // mounted job cannot be recovered from the result.
    for (const SPair& pair : kPairs) {
        if (pair.mounted == job) {
            return pair.base;
        }
    }
    return job;
}

// Null when the serial names no overhead window or one of another kind.
UIPcGage* HpGage(std::uint32_t serial)
{
    return dynamic_cast<UIPcGage*>(OverheadWindowOf(serial));
}

// Asks about the account that is logged in, not about the actor being looked at.
bool CanSeeHidden()
{
    return IsPrivilegedAid(std::uint32_t(g_clientState.m_accountId));
}

} // namespace

// Ids whose object no longer exists, or is not a follower, are skipped.
void CGameActor::SetFollowersShown(bool shown)
{
    for (const std::uint64_t id : m_followers) {
        if (auto* follower = dynamic_cast<IActorFollower*>(FindWorldObject(id))) {
            follower->SetShown(shown);
        }
    }
}

bool CGameActor::IsPcJob(int job)
{
    return CClientState::IsPcJob(job);
}

// The zero test keeps an actor without an id from matching an account id that is still 0.
bool CGameActor::IsOwnCharacter() const
{
    return m_gid != 0 && m_gid == g_clientState.m_accountId;
}

// Stores the unmounted job, so 4014 is kept as 4008, while the body follows the display job. The
// old aura is removed first because the new job may earn another one or none.
void CGameActor::SetJob(int job)
{
    m_job = BaseJobOf(job);
    SetBody(GetDisplayJob());
    RemoveAura();
    UpdateJobState();
}

// Judged by the display job alone; m_riding plays no part here.
int CGameActor::GetMountKind() const
{
    const int d = GetDisplayJob();
    if (d == 13 || d == 21 || d == 4014 || d == 4022 || d == 4036 || d == 4044) {
        return 3;
    }
    if ((d >= 4080 && d <= 4095) || (d >= 4109 && d <= 4112)) {
        return 5;
    }
    return 0;
}

// The listed mounted jobs are tested first and ignore m_riding. For the remaining jobs the flag
// chooses between a riding and a standing offset, which for scaled jobs is 4 or -1.
float CGameActor::GetMountHeightOffset() const
{
    const int d = GetDisplayJob();
    if (d == 13 || d == 21 || d == 4014 || d == 4022 || (d >= 4080 && d <= 4095)) {
        return 6.0f;
    }
    if (d == 4036 || d == 4044 || (d >= 4109 && d <= 4112)) {
        return 4.0f;
    }
    // Anything that is neither a player job nor an NPC job gets no offset, unless it is the
    // player's own character.
    if (!CClientState::IsPcJobEx(d) && !CClientState::IsNpcJob(d) && !IsOwnCharacter()) {
        return 0.0f;
    }
    if (CClientState::IsScaledJob(d)) {
        return m_riding ? 4.0f : -1.0f;
    }
    if (CClientState::IsDoramJob(d)) {
        return m_riding ? -3.0f : -2.0f;
    }
    return m_riding ? 6.0f : 0.0f;
}

// Uses its own numbers and has no list of mounted jobs, so it is not a rounded
// GetMountHeightOffset: an ordinary riding job gives 30 here and 6 there.
std::int32_t CGameActor::GetMountHeightOffsetInt() const
{
    const int d = GetDisplayJob();
    if (!CClientState::IsPcJobEx(d) && !CClientState::IsNpcJob(d) && !IsOwnCharacter()) {
        return 0;
    }
    if (CClientState::IsScaledJob(d)) {
        return m_riding ? 10 : -20;
    }
    if (CClientState::IsDoramJob(d)) {
        return m_riding ? -40 : -30;
    }
    return m_riding ? 30 : 0;
}

// Scales the value in place, and only while render flag 0x10 is set. A null pointer is ignored.
void CGameActor::ApplySizeScale(float* value) const
{
    if (value && (m_renderFlags & 0x10)) {
        *value *= ShrinkFactor(m_shrinkIndex);
    }
}

// The top disguise wins over everything. After it, the own character asks the client state, and
// other actors take the filled slot with the highest index. -1 stands for no disguise.
int CGameActor::GetDisguiseJob() const
{
    if (m_disguiseJobTop != -1) {
        return m_disguiseJobTop;
    }
    if (IsOwnCharacter()) {
        return g_clientState.GetOwnDisguiseJob();
    }
    for (auto it = m_disguiseJob.rbegin(); it != m_disguiseJob.rend(); ++it) {
        if (*it != -1) {
            return *it;
        }
    }
    return -1;
}

// The own character's disguise lives in the client state and other actors' in their slots, where a
// priority outside the array stores nothing. The body is set in either case; a job of 0 or less
// falls back to the display job. The current action is then set again for the new body.
void CGameActor::SetDisguiseJob(int job, int priority)
{
    m_disguiseValue = 0;
    if (IsOwnCharacter()) {
        g_clientState.SetOwnDisguiseJob(job, priority);
    } else if (priority >= 0 && priority < int(m_disguiseJob.size())) {
        m_disguiseJob[std::size_t(priority)] = job;
    }
    SetBody(job > 0 ? job : GetDisplayJob());
    SetAction(m_actionKind, 1);
}

// Fills the one entry that outranks the slots, and does so for the own character as well.
void CGameActor::SetDisguiseJobTop(int job)
{
    m_disguiseValue = 0;
    m_disguiseJobTop = job;
    SetBody(job > 0 ? job : GetDisplayJob());
    SetAction(m_actionKind, 1);
}

// Keeps the largest value seen until a value of 0 or less replaces it: 5 then 3 stays 5, and a
// following 0 gives 0. Changing the disguise also resets it.
void CGameActor::UpdateDisguiseValue(int value)
{
    if (value <= 0 || value > m_disguiseValue) {
        m_disguiseValue = value;
    }
}

// Requests an aura when the level is exactly the cap for the actor's job group. The first group
// that matches decides: if its cap is not met, later groups are not tried. A non-zero m_cmdAura2
// skips the whole check.
void CGameActor::UpdateJobState()
{
    if (g_clientState.m_cmdAura2 != 0) {
        return;
    }
    const int d = GetDisplayJob();
    const int level = m_level;
    const CClientState& cs = g_clientState;
    int message = -1;
    if (CClientState::IsJobSet4054(d)) {
        message = level == cs.m_maxBaseLevel3rd ? AMSG_JOB_AURA3 : -1;
    } else if (CClientState::IsJob4190To4193(d)) {
        message = level == cs.m_maxBaseLevelExtend2 ? AMSG_JOB_AURA : -1;
    } else if (CClientState::IsJobSet4211(d)) {
        message = level == cs.m_maxBaseLevelUpperJob ? AMSG_JOB_AURA : -1;
    } else if (CClientState::IsJob6001To6016(d)) {
        // This group has two chances, its own cap first and then the general one, which jobs 6048
        // to 6052 cannot use.
        if (level == cs.m_maxBaseLevelHomun) {
            message = AMSG_JOB_AURA2;
        } else if (level == cs.m_maxBaseLevel && !CClientState::IsJob6048To6052(d)) {
            message = AMSG_LEVEL_AURA;
        }
    } else if (CClientState::IsDoramJob(d)) {
        message = level == cs.m_maxBaseLevelDoram ? AMSG_JOB_AURA : -1;
    } else if (level == cs.m_maxBaseLevel) {
        message = AMSG_LEVEL_AURA;
    }
    // No aura is due, so the pending flag is dropped and ShowExtras will not ask again.
    if (message < 0) {
        m_jobStatePending = 0;
        return;
    }
    SendMsg(nullptr, message, 0, 0, 0, 0);
}

// The top byte of m_tint is kept. Each component is cut to 8 bits, so 0, 128, 255 sets the lower
// bytes to 0x0080FF and a 256 would become 0.
void CGameActor::SetTintColor(int red, int green, int blue)
{
    m_tint = (m_tint & 0xFF000000) | std::uint32_t(red & 0xFF) << 16 | std::uint32_t(green & 0xFF) << 8
        | std::uint32_t(blue & 0xFF);
}

// Sends an off message only for extras the actor has, going by the cart type and the stored option
// word. The emblem stays when the actor's id is in the client's id set.
void CGameActor::HideExtras()
{
    if (m_cartType > 0) {
        SendMsg(nullptr, AMSG_CART_OFF, 0, 0, 0, 0);
    }
    if (StateBit(m_option, 4)) {
        SendMsg(nullptr, AMSG_FALCON_OFF, 0, 0, 0, 0);
    }
    if (StateBit(m_option, 20)) {
        SendMsg(nullptr, AMSG_MOUNT_OFF, 0, 0, 0, 0);
    }
    if (!g_clientState.FindIdInSet(m_gid)) {
        HideEmblemWnd();
    }
    PostDeleteBySerial(m_wordWnd);
}

// Brings back what HideExtras removed, except the word window, which was deleted. A pending aura
// is requested again here.
void CGameActor::ShowExtras()
{
    if (m_cartType > 0) {
        SendMsg(nullptr, AMSG_CART_ON, 0, 0, 0, 0);
    }
    if (StateBit(m_option, 4)) {
        SendMsg(nullptr, AMSG_FALCON_ON, 0, 0, 0, 0);
    }
    if (StateBit(m_option, 20)) {
        SendMsg(nullptr, AMSG_MOUNT_ON, 0, 0, 0, 0);
    }
    ShowGuildEmblem();
    if (m_jobStatePending) {
        UpdateJobState();
    }
}

// The old words are saved before the new ones are stored, because the helpers and messages below
// work from the members. Changes of option and body state act once, on the transition, whereas the
// health bits are applied again on every call. With announce false, the smoke and several sounds
// are left out.
void CGameActor::SetStateWords(int bodyState, int option, int healthState, bool announce)
{
    const int oldBody = m_bodyState;
    const int oldOption = m_option;
    m_bodyState = bodyState;
    m_option = option;
    m_healthState = healthState;
    const bool own = IsOwnCharacter();
    IActorHost* host = ActorHost();
    const CWorld* world = host ? host->World() : nullptr;
    auto self = [this](int message, std::intptr_t value = 0) { SendMsg(nullptr, message, value, 0, 0, 0); };

    if (world && world->Player()) {
        // Each of the two sight bits that turns on plays the sound.
        for (const int bit : { 0, 13 }) {
            if (Changed(oldOption, option, bit) && StateBit(option, bit)) {
                PlayEventSound("effect\\EF_Sight.wav");
            }
        }
    }
    // Option bit 1 hides the body but leaves m_visible alone, unlike bits 2 and 6.
    if (Changed(oldOption, option, 1)) {
        RemoveAura();
        if (StateBit(option, 1)) {
            if (announce) {
                self(AMSG_MARK_SMOKE);
                if (GetDisplayJob() != 25 && GetDisplayJob() != 4222) {
                    LaunchEffect(16);
                }
            }
            m_bodyVisible = 0;
            // The player's own character and privileged accounts keep the shadow and the HP bar,
            // so they can still make out the hidden actor.
            if (!own && !CanSeeHidden()) {
                m_shadowVisible = 0;
                self(AMSG_EFFECT_STOP, 159);
                self(AMSG_HP_BAR_OFF);
            }
            HideExtras();
        } else {
            if (announce) {
                self(AMSG_MARK_SMOKE);
                if (host) {
                    host->ClearItemUsePending();
                }
            }
            m_bodyVisible = 1;
            if (!own) {
                m_shadowVisible = 1;
            }
            ShowExtras();
        }
    }
    if (Changed(oldOption, option, 2)) {
        RemoveAura();
        if (StateBit(option, 2)) {
            m_visible = m_bodyVisible = 0;
            if (!own && !CanSeeHidden()) {
                m_shadowVisible = 0;
                self(AMSG_HP_BAR_OFF);
                self(AMSG_EFFECT_STOP, 159);
            }
            HideExtras();
        } else {
            m_visible = m_bodyVisible = 1;
            if (!own) {
                m_shadowVisible = 1;
            }
            ShowExtras();
        }
    }
    // While one of the hiding bits is set, changes to these extras send nothing. ShowExtras reads
    // the stored word when the actor returns and switches them on then.
    if (!StateBit(option, 1) && !StateBit(option, 2) && !StateBit(option, 6)) {
        if (Changed(oldOption, option, 4)) {
            self(StateBit(option, 4) ? AMSG_FALCON_ON : AMSG_FALCON_OFF);
        }
        if (Changed(oldOption, option, 20)) {
            self(StateBit(option, 20) ? AMSG_MOUNT_ON : AMSG_MOUNT_OFF);
        }
    }
    // One refresh is sent for each changed bit, so several changes in one call send several
    // messages.
    for (const int bit : { 19, 23, 24, 25, 26, 21, 22, 5, 15 }) {
        if (Changed(oldOption, option, bit)) {
            self(StateBit(option, bit) ? AMSG_PC_REFRESH_LOOK : AMSG_PC_REFRESH_LOOK2);
        }
    }
    if (Changed(oldOption, option, 6)) {
        RemoveAura();
        if (StateBit(option, 6)) {
            // Unlike bits 1 and 2, this bit takes the shadow away from the own character too.
            // Followers stay shown only for the own character.
            m_shadowVisible = 0;
            m_visible = 0;
            self(AMSG_EFFECT_STOP, 159);
            SetFollowersShown(own);
            HideExtras();
        } else {
            m_visible = 1;
            // The body may still be hidden by another bit. In that case the shadow of another
            // player's actor stays off, so it does not give the position away.
            m_shadowVisible = (m_bodyVisible == 0 && !own) ? 0 : 1;
            SetFollowersShown(true);
            ShowExtras();
        }
    }
    // The old state is cleaned up before the new one is entered. Going from 2 to 1, the tint first
    // turns white and then 64, 64, 64; the other order would wipe the new tint and release the
    // held motion.
    if (bodyState != oldBody) {
        switch (oldBody) {
        case 1:
            PlayEventSound("_stone_explosion.wav");
            if (host) {
                host->ClearItemUsePending();
            }
            break;
        case 2:
            self(AMSG_MARK_FREEZE_OFF);
            self(AMSG_MARK_FREEZE_ONCE);
            PlayEventSound("_frozen_explosion.wav");
            m_motionDone = 1;
            m_motionHeld = 0;
            m_tintLocked = 0;
            SetTintColor(255, 255, 255);
            if (host) {
                host->ClearItemUsePending();
            }
            break;
        case 3:
            self(AMSG_MARK_STUN_OFF);
            if (host) {
                host->ClearItemUsePending();
            }
            break;
        case 4:
            self(AMSG_MARK_SLEEP_OFF);
            if (host) {
                host->ClearItemUsePending();
            }
            break;
        case 7:
            self(AMSG_EFFECT_790_OFF);
            break;
        case 8:
            // One stop message is sent per copy of the effect. The starting number of effects
            // limits the loop, so it ends even if a message removes nothing.
            for (std::size_t n = m_effects.size(); n > 0 && HasEffect(802); --n) {
                self(AMSG_EFFECT_STOP, 802);
            }
            break;
        default:
            break;
        }
        switch (bodyState) {
        case 1:
            m_motionDone = m_motionHeld = 1;
            m_tintLocked = 1;
            SetTintColor(64, 64, 64);
            break;
        case 2:
            self(AMSG_MARK_FREEZE);
            m_motionDone = m_motionHeld = 1;
            m_tintLocked = 1;
            SetTintColor(0, 128, 255);
            if (announce) {
                PlayEventSound("_stonecurse.wav");
            }
            break;
        case 3:
            self(AMSG_MARK_STUN);
            if (announce) {
                PlayEventSound("_stun.wav");
            }
            break;
        case 4:
            self(AMSG_MARK_SLEEP);
            break;
        case 6:
            m_tintLocked = 1;
            SetTintColor(128, 128, 128);
            break;
        case 7:
            self(AMSG_EFFECT_790);
            break;
        case 8:
            // Guards against a second copy when the effect is already running.
            if (!HasEffect(802)) {
                LaunchEffect(802);
            }
            break;
        default:
            break;
        }
    }
    // The world's player is looked up separately because it may already carry the notice effect,
    // in which case this actor does not launch another.
    auto* player = dynamic_cast<CAbleToMakeEffect*>(world ? world->Player() : nullptr);
    auto poisonNotice = [&] {
        if (!announce) {
            return;
        }
        PlayEventSound("_poison.wav");
        if (own && !(player && player->HasEffect(335))) {
            LaunchEffect(335);
        }
    };
    // Bit 0x80 takes precedence, so with both poison bits set only its tint is used. The weaker
    // tint also gives way to effect 812.
    if (healthState & 0x80) {
        if (own) {
            g_ownPoisoned = 1;
        }
        m_tintLocked = 1;
        SetTintColor(255, 50, 255);
        poisonNotice();
    } else if (healthState & 0x01) {
        if (own) {
            g_ownPoisoned = 1;
        }
        if (!HasEffect(812)) {
            m_tintLocked = 1;
            SetTintColor(255, 128, 255);
        }
        poisonNotice();
    } else if (own) {
        if (g_ownPoisoned == 1) {
            self(AMSG_EFFECT_STOP, 335);
        }
        g_ownPoisoned = 0;
    }
    // Comes after the poison step so that its tint prevails: an actor with both ends up at 200,
    // 50, 50.
    if (healthState & 0x02) {
        self(AMSG_MARK_CURSE);
        m_tintLocked = 1;
        SetTintColor(200, 50, 50);
        if (announce) {
            PlayEventSound("_curse.wav");
        }
    } else {
        self(AMSG_MARK_CURSE_OFF);
    }
    if (healthState & 0x04) {
        if (announce) {
            PlayEventSound("_silence.wav");
        }
        self(AMSG_MARK_9);
    } else {
        self(AMSG_MARK_9_OFF);
    }
    self(healthState & 0x20 ? AMSG_MARK_10 : AMSG_MARK_10_OFF);
    if ((healthState & 0x08) && announce) {
        PlayEventSound("_confusion.wav");
    }
    if (healthState & 0x10) {
        if (own) {
            PlayerBlindFlag = 1;
        }
        if (announce) {
            PlayEventSound("_blind.wav");
            if (own && !(player && player->HasEffect(334))) {
                LaunchEffect(334);
            }
        }
    } else if (own) {
        // The flag still holds the previous state here, so effect 334 is stopped only when
        // blindness has just ended.
        if (PlayerBlindFlag == 1) {
            self(AMSG_EFFECT_STOP, 334);
        }
        PlayerBlindFlag = 0;
    }
    if (bodyState == 0) {
        m_motionHeld = 0;
    }
    // White returns only when nothing that sets a tint is left: bits 0x01, 0x02 and 0x80 clear and
    // body state not 1, 2 or 6. An instant variable 3 equal to 1 also keeps the present tint.
    if (!(healthState & (0x01 | 0x02 | 0x80)) && bodyState != 1 && bodyState != 2 && bodyState != 6
        && m_instantVar.Get(3) != 1) {
        m_tintLocked = 0;
        SetTintColor(255, 255, 255);
    }
    if (own) {
        if (auto* playerActor = dynamic_cast<CGameActor*>(world ? world->Player() : nullptr)) {
            playerActor->StartStatusEffects();
        }
    }
}

// Returns 0 when no emblem window is made, which includes a missing host, a cleared world flag and
// the listed service types. In that case m_emblemWnd keeps its earlier serial. Without a guild
// manager the version is taken as 0.
std::uint32_t CGameActor::ShowGuildEmblem()
{
    const int service = GetServiceType();
    IActorHost* host = ActorHost();
    if (!host || !g_clientState.GetWorldFlagA() || service == 0 || service == 3 || service == 4 || service == 8
        || service == 9) {
        return 0;
    }
    const int guild = GetGuildId();
    const int version = g_GuildMgr ? g_GuildMgr->GetEmblemVersion(guild) : 0;
    const std::uint32_t serial = host->MakeEmblemWnd(this, guild, version);
    if (serial != 0) {
        m_emblemWnd = serial;
    }
    return serial;
}

// Does nothing while the world flag is off. Otherwise the host is told about the window before its
// deletion is posted.
void CGameActor::HideEmblemWnd()
{
    if (!g_clientState.GetWorldFlagA() || m_emblemWnd == 0) {
        return;
    }
    if (IActorHost* host = ActorHost()) {
        host->RemoveEmblemWnd(m_emblemWnd);
    }
    PostDeleteBySerial(m_emblemWnd);
}

// -1 means there is no gauge, which callers can tell apart from a value of 0.
int CGameActor::GetHpGageValue() const
{
    const UIPcGage* gage = HpGage(m_hpGage);
    return gage ? gage->GetHpGageValue() : -1;
}

int CGameActor::GetHpGageMax() const
{
    const UIPcGage* gage = HpGage(m_hpGage);
    return gage ? gage->GetHpGageMax() : -1;
}

// True means that point is the real position. On false it is the player's position mirrored
// through this actor, height included: heights 5 and 3 give 7. Without a player it is the actor's
// own position.
bool CGameActor::GetActorPosition(std::int32_t id, std::array<float, 3>& point) const
{
    const IActorHost* host = ActorHost();
    const CWorld* world = host ? host->World() : nullptr;
    const CGameObject* player = world ? world->Player() : nullptr;
    if (player && id == g_clientState.m_accountId) {
        point = player->Position();
        return true;
    }
    if (const CGameObject* actor = world ? world->GetGameActorByAID(std::uint32_t(id)) : nullptr) {
        point = actor->Position();
        return true;
    }
    const std::array<float, 3> from = player ? player->Position() : m_pos;
    for (std::size_t i = 0; i < 3; ++i) {
        point[i] = 2 * m_pos[i] - from[i];
    }
    return false;
}

// Degrees from 0 up to but not including 360, where 0 points towards smaller z and 90 towards
// larger x. From the origin, (1, 0) gives about 90 and (-1, 0) about 270. Input that yields no
// finite angle gives 0.
float CGameActor::GetAngleTo(float x0, float z0, float x1, float z1)
{
    float angle = std::atan2(x1 - x0, -(z1 - z0)) * 180.0f / kStatePi;
    if (!std::isfinite(angle)) {
        return 0.0f;
    }
    if (angle < 0) {
        angle += 360.0f;
    }
    // A tiny negative angle plus 360 can round to exactly 360, which has to count as 0.
    return angle >= 360.0f ? 0.0f : angle;
}

// Splits the circle into eight sectors of 45 degrees. Unrounded, a sector starts at its multiple
// of 45; rounded, it is centred there, so a camera-relative angle of 30 gives 0 unrounded and 1
// rounded.
int CGameActor::GetScreenSector(float angle, bool rounded)
{
    if (!ActorHost()) {
        return 0;
    }
    const float x = CameraRelativeAngle(angle);
    if (!rounded) {
        return TruncToInt32(x / 45.0f).value_or(0);
    }
    // Sector 0 reaches across the wrap. Without this test 350 would give (350 + 22.5) / 45, which
    // truncates to 8, a ninth sector.
    if (x < 22.5f || x >= 337.5f) {
        return 0;
    }
    return TruncToInt32((x + 22.5f) / 45.0f).value_or(0);
}

// Whole degrees from 0 to 359, counted against the camera's yaw: yaw 30 and angle 20 give -50,
// which becomes 310. The fmod keeps large angles within the integer range, and a non-finite sum
// gives 0.
int CGameActor::GetScreenAngle(float angle)
{
    const IActorHost* host = ActorHost();
    if (!host) {
        return 0;
    }
    const float yaw = host->View() ? host->View()->Yaw() : 0.0f;
    const float raw = -yaw - angle;
    const std::int64_t a = TruncToInt32(std::isfinite(raw) ? std::fmod(raw, 360.0f) : 0.0f).value_or(0);
    return int(((a % 360) + 360) % 360);
}
