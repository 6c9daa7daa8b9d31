/*
 * Turns three server packets into changes of the player's own state, the time display and a notice
 * balloon. The row table binds packet ids to lambdas that pull fields from fixed offsets and call
 * a CGameMode method. A numbered value goes through the switch in OnRecvParameter, which writes to
 * g_clientState, refreshes the windows that show it and may launch effects, notices or a pet
 * reaction. The weight handlers compare a percentage from before and after the store, so they must
 * read the old value first. The player actor may be missing; state is stored regardless.
 */
#include "mode/game/gamemode.h"

#include "actor/actormsg.h"
#include "actor/gameactor.h"
#include "appbase/clientinfo.h"
#include "appbase/language.h"
#include "appbase/soundmgr.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/replayflag.h"
#include "mode/game/actoreffectsteps.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/ownparams.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "world/world.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

namespace {

constexpr std::uint32_t kParamNoticeColor = 0x00FFFF;
constexpr std::uint32_t kWeightUpColor = 0x0000FF;
constexpr std::uint32_t kWeightDownColor = 0xFFFF00;
constexpr int kOwnNoticeKind = 7;
constexpr int kConductMarkMsg = 21; // actor: an emotion; 34 is the conduct mark
constexpr int kConductMark = 34;
constexpr int kConductMsg = 664;
constexpr int kConductClearMsg = 665;
constexpr int kWeightOverMsg = 3311;
constexpr int kWeight90Msg = 307;
constexpr int kWeightUnderMsg = 308;
constexpr int kWeightUnder90Msg = 309;
constexpr int kWeightHeavy = 90;
constexpr int kWeightHalf = 50;
constexpr int kParam60Msg = 858;
constexpr int kParam60Limit = -60;
constexpr int kMessengerRefreshMsg = 6;
constexpr int kLevelUpWnd = 21;
constexpr int kJobLevelUpWnd = 49;
constexpr int kMenuIconMsg = 6;
constexpr int kMenuIconLevelUp = 175;
constexpr int kMenuIconJobLevelUp = 179;
constexpr int kMenuIconKind = 269;
constexpr int kSkillPointsMsg = 23;
constexpr int kSkillPointWnds[] = { 37, 36, 159 };
constexpr const char* kLevelUpWave = "levelup.wav";
constexpr int kLevelUpEffect = 338;
constexpr int kLevelUpEffectExpanded = 582;
constexpr int kLevelUpEffectOther = 371;
constexpr int kJobLevelUpHigh = 337;
constexpr int kJobLevelUpLow = 158;
constexpr int kJobLevelHigh = 50;
constexpr int kPetSituationLowHp = 2;
constexpr int kPetSituationLevelUp = 6;
constexpr int kLowHpPercent = 25;
constexpr int kPetReactionChance = 50;
constexpr std::uint16_t kPetEmotionPacket = 0x01A9;
constexpr int kPetEmotionIntimacy = 900;
constexpr int kParamPrivilegedState = 3;
constexpr std::uint32_t kTimeShownMs = 5000;
constexpr int kInfoBalloonMsg = 1271;
constexpr int kInfoBalloonMsgService12 = 1125;
constexpr std::size_t kInfoBalloonMaxBytes = 199;
constexpr std::uint32_t kInfoBalloonColor = 0x62B0FF;

// Offsets count from the start of the packet, whose first two bytes hold the id, so fields begin
// at 2. Fields are packed without padding: in 0x01B1 a one-byte kind at 2 puts the 32-bit seconds
// at 3.
const SGamePacketRow kParameterRows[] = {
    { 0x00B0, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvParameter(p.U16(2), p.I32(4)); } },
    { 0x01B1, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvTimeDisplay(p.U8(2), p.I32(3)); } },
    { 0x027B, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvInfoBalloon(p.I32(2), p.I32(6), p.I32(10)); } },
};

// Saturates instead of wrapping: 3,000,000 seconds is 3,000,000,000 ms, which does not fit and
// becomes 2,147,483,647.
std::int32_t Clamp32(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(
        value, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
}

// Negative input becomes 0. A plain cast would turn -5000 ms into a span of about 49 days.
std::uint32_t ClampMs(std::int64_t value)
{
    return static_cast<std::uint32_t>(std::clamp<std::int64_t>(value, 0, std::numeric_limits<std::uint32_t>::max()));
}

// The weight as a percentage of the maximum (a maximum of 0 counts as 1).
std::int64_t WeightPercent(std::int64_t weight, std::int64_t maxWeight)
{
    // The 64-bit product cannot overflow for 32-bit weights. The division drops the fraction, so
    // 899 of 1000 gives 89 and still counts as below 90.
    return weight * 100 / std::max<std::int64_t>(maxWeight, 1);
}

// The job set is tested before the ranges, so a job in both takes the set's effect. Otherwise 4047
// gives 582, 4051 gives 338, and a job outside the listed ranges falls through to 371.
int LevelUpEffect(int displayJob)
{
    if (CClientState::IsJobSet23(displayJob)) {
        return kLevelUpEffect;
    }
    if ((displayJob >= 4046 && displayJob <= 4049) || (displayJob >= 4225 && displayJob <= 4227)
        || (displayJob >= 4238 && displayJob <= 4244)) {
        return kLevelUpEffectExpanded;
    }
    if (displayJob >= 4050 && displayJob <= 4052) {
        return kLevelUpEffect;
    }
    return kLevelUpEffectOther;
}

} // namespace

std::span<const SGamePacketRow> ParameterPacketRows()
{
    return kParameterRows;
}

CGameActor* CGameMode::OwnPlayer() const
{
    // Null covers both a missing world and a player that is not a CGameActor, so callers must test
    // the result.
    return m_world ? dynamic_cast<CGameActor*>(m_world->Player()) : nullptr;
}

bool CGameMode::OwnPetInView() const
{
    // An id of 0 means no pet, and testing it first skips the actor lookup.
    return g_clientState.m_petAid != 0 && ViewedActor(static_cast<std::uint32_t>(g_clientState.m_petAid)) != nullptr;
}

// Makes two independent requests, one from the pet's job and one from its hunger and intimacy
// bands. RequestPetEmotion may drop either, so a reaction sends zero, one or two packets.
void CGameMode::RunPetReaction(int situation)
{
    const SPetInfo& pet = g_clientState.m_petInfo;
    const int hunger = CClientState::GetPercentBand(pet.hunger);
    const int intimacy = CClientState::GetPercentBandOf1000(pet.intimacy);
    RequestPetEmotion(g_clientState.GetPetTalkCode(pet.job, situation, hunger));
    RequestPetEmotion(g_clientState.GetCubeTableValue(hunger, intimacy, situation));
}

void CGameMode::RequestPetEmotion(int value)
{
    // The lookups can yield -1, which stands for no emotion and must not reach the server.
    if (value == -1) {
        return;
    }
    // Values ending in 0 or 1 need an intimacy of at least 900 or the privileged state. At
    // intimacy 850, 1231 is dropped while 1232 is sent.
    if (value % 10 < 2 && g_clientState.m_petInfo.intimacy < kPetEmotionIntimacy
        && !g_clientState.IsPrivilegedFeature(kParamPrivilegedState)) {
        return;
    }
    // The conversion to unsigned keeps the shifts well defined. The packet is the id and then the
    // value, both low byte first: 1234 (0x04D2) goes out as A9 01 D2 04 00 00.
    const auto v = static_cast<std::uint32_t>(value);
    const std::uint8_t packet[6] = { kPetEmotionPacket & 0xFF, kPetEmotionPacket >> 8, static_cast<std::uint8_t>(v),
        static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24) };
    m_host.SendPacket(packet);
}

// A text already formatted by the caller takes precedence; msgId is looked up only when the text
// is empty.
void CGameMode::ShowOwnNotice(int msgId, std::uint32_t color, std::string text)
{
    m_host.SendManagerMsg(kChatShowMsg);
    m_host.AddChatLineOfKind(text.empty() ? GetMsgString(msgId) : text, color, kOwnNoticeKind);
}

void CGameMode::OnRecvParameter(std::uint16_t param, std::int32_t value)
{
    SOwnStatusValues& own = g_clientState.m_own;
    // An unchanged value returns early and costs no refresh. The flag picks the refresh: true for
    // the HP and SP fields, false for the item window.
    const auto storeIfChanged = [](int& field, std::int32_t v, bool gauges) {
        if (field == v) {
            return;
        }
        field = v;
        if (gauges) {
            g_clientState.OnHpSpChanged();
        } else {
            g_clientState.RefreshItemWnd();
        }
    };
    // Unlike storeIfChanged, this refreshes even when the value is the same as before.
    const auto store = [](int& field, std::int32_t v) {
        field = v;
        g_clientState.RefreshItemWnd();
    };
    CGameActor* player = OwnPlayer();
    switch (param) {
    case 0: storeIfChanged(own.m_param0, value, false); break;
    case 3: store(own.m_param3, value); break;
    case 4: {
        std::string text;
        // Widening comes before the negation because the lowest 32-bit value has no positive
        // counterpart in 32 bits. A value of -5 is shown as 5; 0 takes the clearing branch below.
        if (value < 0) {
            text = FormatMsg(kConductMsg, -static_cast<std::int64_t>(value));
            if (player) {
                player->SendMsg(nullptr, kConductMarkMsg, kConductMark, 0, 0, 0);
            }
        } else {
            text = GetMsgString(kConductClearMsg);
            if (player) {
                player->SendMsg(nullptr, AMSG_WORLD_REMOVE_MARK, 0, 0, 0, 0);
            }
        }
        m_host.AddChatLineOfKind(text, kParamNoticeColor, 0);
        store(own.m_param4, value);
        break;
    }
    // The percentage uses the incoming value against the stored maximum, and the first test keeps
    // a maximum of 0 out of the division. With a maximum of 1000, 249 gives 24 and may trigger a
    // reaction, while 250 gives 25 and does not.
    case 5:
        // The warning's clock is asked last: it restarts only when the pet reacts.
        if (own.m_maxHp > 0 && static_cast<std::int64_t>(value) * 100 / own.m_maxHp < kLowHpPercent && OwnPetInView()
            && randomDraw() % 100 < kPetReactionChance && g_clientState.IsLowHpWarningDue()) {
            RunPetReaction(kPetSituationLowHp);
        }
        storeIfChanged(own.m_hp, value, true);
        break;
    case 6:
        storeIfChanged(own.m_maxHp, value, true);
        // This sits outside storeIfChanged, so an open messenger window is told even when the
        // maximum did not change.
        if (m_host.HasWindow(kMessengerWnd)) {
            m_host.SendWindowMsg(
                kMessengerWnd, kMessengerRefreshMsg, kMessengerWnd, static_cast<std::intptr_t>(g_clientState.m_accountId));
        }
        break;
    case 7: storeIfChanged(own.m_sp, value, true); break;
    case 8: storeIfChanged(own.m_maxSp, value, true); break;
    case 9:
        store(own.m_param9, value);
        if (m_host.HasWindow(kStatusWnd)) {
            m_host.SendWindowMsg(kStatusWnd, kStatusWndRedrawMsg);
        }
        break;
    case 11: OnOwnLevelUp(value); break;
    case 12:
        store(own.m_param12, value);
        for (const int window : kSkillPointWnds) {
            if (m_host.HasWindow(window)) {
                m_host.SendWindowMsg(window, kSkillPointsMsg);
            }
        }
        break;
    // Both weights arrive as ten times the stored unit, and the remainder is dropped: 12345 is
    // kept as 1234. Scaling both alike keeps their percentage meaningful.
    case 24: OnOwnWeight(value / 10); break;
    case 25: OnOwnMaxWeight(value / 10); break;
    case 55:
        store(own.m_param55, value);
        if (player) {
            // The bound is exclusive: level 50 still gets the low effect and 51 the high one.
            LaunchActorEffect(*player, value > kJobLevelHigh ? kJobLevelUpHigh : kJobLevelUpLow);
        }
        if (!g_ReplayPlaying) {
            m_host.MakeWindow(kJobLevelUpWnd);
            if (m_host.HasWindow(kBasicInfoWnd)) {
                g_clientState.RelayoutBasicInfoWnd();
            }
        }
        if (m_host.HasWindow(kMenuIconWnd)) {
            m_host.SendWindowMsg(kMenuIconWnd, kMenuIconMsg, kMenuIconKind, kMenuIconJobLevelUp, 1);
        }
        break;
    // Nothing is stored for this parameter. The notice needs a value below -60, so -60 itself
    // stays silent.
    case 60:
        if (value < kParam60Limit) {
            m_host.AddChatLineOfKind(GetMsgString(kParam60Msg), kParamNoticeColor, 0);
        }
        break;
    default:
        // The remaining numbers are sorted by range, and one outside both ranges is ignored.
        if (param >= kFirstStatParam && param <= kLastStatParam) {
            StoreOwnStat(param, value);
        } else if (param >= kFirstCombatParam && param <= kLastCombatParam) {
            StoreOwnCombat(param, value);
        }
        break;
    }
}

// Runs in full for every parameter 11, without comparing against the earlier level. The state is
// stored first so that the later steps see the new level. Without a player actor the actor's level
// and effect are skipped, but the sound, windows and pet reaction still follow; during a replay
// the level-up window and the relayout are left out.
void CGameMode::OnOwnLevelUp(std::int32_t level)
{
    g_clientState.m_baseLevel = level;
    g_clientState.RefreshItemWnd();
    CGameActor* player = OwnPlayer();
    if (player) {
        player->m_level = static_cast<std::int16_t>(level);
    }
    if (g_SoundMgr) {
        SWaveRequest wave;
        wave.waveName = kLevelUpWave;
        g_SoundMgr->PlayWave(wave);
    }
    if (player) {
        LaunchActorEffect(*player, LevelUpEffect(g_clientState.GetDisplayJob()));
    }
    if (!g_ReplayPlaying) {
        m_host.MakeWindow(kLevelUpWnd);
    }
    // Unlike the low-HP case, there is no random draw here.
    if (OwnPetInView()) {
        RunPetReaction(kPetSituationLevelUp);
    }
    if (!g_ReplayPlaying && m_host.HasWindow(kBasicInfoWnd)) {
        g_clientState.RelayoutBasicInfoWnd();
    }
    RestartActorStateEffects(1);
    if (m_host.HasWindow(kMenuIconWnd)) {
        m_host.SendWindowMsg(kMenuIconWnd, kMenuIconMsg, kMenuIconKind, kMenuIconLevelUp, 1);
    }
}

// Announces a threshold only when it is crossed, so changes within one band stay quiet. With a
// maximum of 1000 and a warning at 50, going from 480 to 520 moves 48 to 52 and shows one line;
// going from 480 to 920 shows the warning line and then the 90 line.
void CGameMode::OnOwnWeight(std::int32_t weight)
{
    SOwnStatusValues& own = g_clientState.m_own;
    // Must be taken before the new weight is stored, or both percentages would be equal and no
    // notice would appear.
    const std::int64_t old = WeightPercent(own.m_weight, own.m_maxWeight);
    own.m_weight = weight;
    g_clientState.RefreshItemWnd();
    // WeightPercent counts a maximum of 0 as 1, so a weight of 30 would read as 3000 percent.
    // Until a maximum is known, the weight is stored without a notice.
    if (own.m_maxWeight == 0) {
        return;
    }
    const std::int64_t now = WeightPercent(weight, own.m_maxWeight);
    const int warn = g_clientState.m_play.weightWarnPercent;
    if (now > old) {
        if (now >= warn && old < warn) {
            ShowOwnNotice(kWeightOverMsg, kWeightUpColor, FormatMsg(kWeightOverMsg, warn));
        }
        if (now >= kWeightHeavy && old < kWeightHeavy) {
            ShowOwnNotice(kWeight90Msg, kWeightUpColor);
        }
    } else if (now < old) {
        // Falling past both, the heavy line comes first.
        if (now < kWeightHeavy && old >= kWeightHeavy) {
            ShowOwnNotice(kWeightUnder90Msg, kWeightDownColor);
        }
        if (now < warn && old >= warn) {
            ShowOwnNotice(kWeightUnderMsg, kWeightDownColor);
        }
    }
}

// A larger maximum can only lower the percentage, so just the falling notices are handled. The
// lower threshold is the fixed 50, not weightWarnPercent. Weight 950 with the maximum going from
// 1000 to 2000 drops from 95 to 47 and shows both lines, here with the 50 line first.
void CGameMode::OnOwnMaxWeight(std::int32_t maxWeight)
{
    SOwnStatusValues& own = g_clientState.m_own;
    const std::int32_t oldMax = own.m_maxWeight;
    const std::int64_t old = WeightPercent(own.m_weight, oldMax);
    own.m_maxWeight = maxWeight;
    g_clientState.RefreshItemWnd();
    // With no earlier maximum the old percentage means nothing, and an equal or smaller maximum
    // cannot bring a falling notice.
    if (oldMax == 0 || maxWeight <= oldMax) {
        return;
    }
    const std::int64_t now = WeightPercent(own.m_weight, maxWeight);
    if (now < kWeightHalf && old >= kWeightHalf) {
        ShowOwnNotice(kWeightUnderMsg, kWeightDownColor);
    }
    if (now < kWeightHeavy && old >= kWeightHeavy) {
        ShowOwnNotice(kWeightUnder90Msg, kWeightDownColor);
    }
}

void CGameMode::OnRecvTimeDisplay(std::uint8_t kind, std::int32_t seconds)
{
    STimeDisplay& display = g_clientState.m_play.timeDisplay;
    const std::uint32_t now = plat::Ms32();
    // Widened before multiplying, since anything above 2,147,483 seconds would overflow 32 bits;
    // the clamps below then narrow it.
    const std::int64_t ms = static_cast<std::int64_t>(seconds) * 1000;
    switch (kind) {
    case 0:
        display.kind = 0;
        display.value = Clamp32(ms);
        display.timer.Start(now, kTimeShownMs);
        break;
    case 1:
        // Counts up from `seconds` already elapsed.
        display.kind = 1;
        // The start is moved back by the elapsed time. If that passes zero the unsigned value
        // wraps, which is harmless to unsigned differences: at clock 10000 with 60 seconds
        // elapsed, the start is 4294917296, and 10000 minus that is again 60000.
        display.timer.Start(now - ClampMs(ms), 0);
        break;
    case 2:
        // Counts `seconds` down.
        display.kind = 2;
        display.timer.Start(now, ClampMs(ms));
        break;
    case 3:
        display.kind = 3;
        // Computed in 64 bits so the clamp sees the true result; 10 gives 329. The timer is not
        // touched for this kind.
        display.value = Clamp32(static_cast<std::int64_t>(seconds) * 30 + 29);
        break;
    default: break;
    }
    display.shown = true;
}

void CGameMode::OnRecvInfoBalloon(std::int32_t first, std::int32_t second, std::int32_t third)
{
    // Stamped before the text is checked, so the time moves on even when no balloon is shown.
    timedBalloonTime = plat::Ms32();
    // Service type 12 uses a message that takes none of the three numbers.
    std::string text = GetServiceType() == 12 ? FormatMsg(kInfoBalloonMsgService12)
                                              : FormatMsg(kInfoBalloonMsg, first, second, third);
    text = CutAtCharacter(text, kInfoBalloonMaxBytes);
    if (text.empty()) {
        return;
    }
    // The current balloon is passed in and the returned one replaces it, so the next packet works
    // on the latest balloon.
    timedBalloon = m_host.ShowNoticeBalloon(timedBalloon, text, {}, kInfoBalloonColor, 0);
    if (GetServiceType() == 0) {
        m_host.AddChatLineOfKind(text, kInfoBalloonColor, 0);
    }
}
