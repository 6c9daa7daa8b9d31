/*
 * Follows single achievements as they progress, and the titles their rewards bring. An update
 * first compares the incoming state with the stored one to decide whether to celebrate, then
 * overwrites the stored record, and last refreshes the list and tracing windows from it. The
 * celebration is a balloon, an effect on the own character and a message to the menu icons. The
 * balloon lives in the window host and is remembered here by serial number, with the time it was
 * last filled.
 */
#include "mode/game/gamemode.h"

#include "3dlib/renderer.h"
#include "gamedata/achievementmgr.h"
#include "gamedata/formatmsg.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetguard.h"
#include "mode/packets/packetview.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "ui/controls/uiachballoontext.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr int kAchievementWnd = 270;
constexpr int kAchievementTracingWnd = 271;
constexpr int kAchievementRefreshMsg = 60;
constexpr int kAchievedMsg = 2681;
constexpr int kAchievedEffect = 1094;
constexpr int kAchievedMenuMsg = 6;
constexpr int kAchievedMenuValue1 = 269;
constexpr int kAchievedMenuValue2 = 456;
constexpr int kAchievedBalloonHeight = 50;
constexpr int kAchievedBalloonY = 50;
constexpr int kAchievedBalloonLineBytes = 72;
constexpr int kAchievedBalloonFontSize = 20;
constexpr std::uint32_t kAchievedBalloonColor = 0xFFFFFF;
// The counters follow the completed byte at 20; ten 4-byte words from 21 end at 61, where the
// 32-bit value after them is read.
constexpr std::size_t kAchievementCountersAt = 21;

const SGamePacketRow kAchievementRows[] = {
    { 0x0A24, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          std::array<std::int32_t, SAchievementProgress::kObjectives> counters {};
          for (std::size_t n = 0; n < counters.size(); ++n) {
              counters[n] = packet.I32(kAchievementCountersAt + 4 * n);
          }
          mode.OnRecvAchievementUpdate(packet.I32(2), packet.I16(6), packet.I32(8), packet.I32(12), packet.I32(16),
              packet.U8(20), counters, packet.I32(61), packet.U8(65));
      }> },
    { 0x0A26, WholeOnly<[](CGameMode& mode, const CPacketView& packet) {
          mode.OnRecvAchievementRewardResult(packet.U8(2), packet.I32(3));
      }> },
};

// The achievement's title: the first text of its table record; empty for an unknown id.
std::string AchievementTitle(std::int32_t id)
{
    ACHIEVE_INFO info;
    return g_AchievementMgr && g_AchievementMgr->GetAchieveInfo(info, id) ? info.name : std::string();
}

} // namespace

std::span<const SGamePacketRow> AchievementPacketRows()
{
    return kAchievementRows;
}

// The eight counters and the 64-bit value that follows them come as ten 32-bit words, stored
// as they are.
void CGameMode::OnRecvAchievementUpdate(std::int32_t totalScore, std::int16_t level, std::int32_t value3,
    std::int32_t value4, std::int32_t id, std::uint8_t completed,
    const std::array<std::int32_t, SAchievementProgress::kObjectives>& counters, std::int32_t completionTime,
    std::uint8_t rewardReceived)
{
    // This test must run before UpdateAchievementRecord below, which stores the new completed
    // flag. Only the change from not completed to 1 celebrates, so a repeated packet for a
    // finished achievement stays quiet.
    if (!g_clientState.GetAchievementInfo(id).progress.completed && completed == 1) {
        ShowAchievementBalloon(FormatMsg(kAchievedMsg, AchievementTitle(id)));
        const SGameModeHooks& hooks = GameModeHooks();
        // The effect hook may be unset; the balloon and the menu message do not depend on it.
        if (hooks.createEffect) {
            hooks.createEffect(static_cast<std::uint32_t>(g_clientState.m_accountId), kAchievedEffect, {}, -1, -1);
        }
        if (m_host.HasWindow(kMenuIconWnd)) {
            m_host.SendWindowMsg(kMenuIconWnd, kAchievedMenuMsg, kAchievedMenuValue1, kAchievedMenuValue2, 1);
        }
    }
    g_clientState.m_achievementSummary = { totalScore, level, value3, value4 };
    g_clientState.UpdateAchievementRecord({ id, completed, counters, completionTime, rewardReceived });
    if (m_host.HasWindow(kAchievementWnd)) {
        m_host.SendWindowMsg(kAchievementWnd, kAchievementRefreshMsg, id);
    }
    // Runs after the record is stored, so the tracked entry is refreshed from the new counters.
    g_clientState.RefreshTrackedAchievement(id);
    // With nothing tracked the tracing window is not asked for at all.
    if (!g_clientState.m_trackedAchievements.empty() && m_host.MakeWindow(kAchievementTracingWnd)) {
        if (UIWindow* tracing = m_host.GetWindow(kAchievementTracingWnd)) {
            tracing->Invalidate();
        }
    }
}

void CGameMode::OnRecvAchievementRewardResult(std::uint8_t result, std::int32_t id)
{
    // A failed claim adds no title and leaves the windows alone.
    if (result != 0) {
        return;
    }
    if (m_host.HasWindow(kAchievementWnd)) {
        m_host.SendWindowMsg(kAchievementWnd, kAchievementRefreshMsg, 0);
    }
    const int title = g_clientState.AddRewardTitle(id);
    // -1 means there is no title to announce, so only a real title id is put among the new ones.
    if (title != -1) {
        g_clientState.AddNewTitleId(title);
    }
}

// One balloon at a time: a second completion refills it and starts its time again.
void CGameMode::ShowAchievementBalloon(const std::string& text)
{
    // Set before the lookup, so a reused balloon and a new one both start their time from now.
    achieveBalloonTime = plat::Ms32();
    // A serial is kept instead of a pointer because the host owns the window and may have closed
    // it; when the lookup finds no balloon, a new one is made. Serial 0 stands for none.
    auto* balloon = dynamic_cast<UIAchBalloonText*>(
        achieveBalloon != 0 ? m_host.FindWindowBySerial(achieveBalloon) : nullptr);
    if (!balloon) {
        auto made = std::make_unique<UIAchBalloonText>();
        // Without a renderer the width falls back to 640.
        made->Create(g_Renderer ? g_Renderer->Width() : 640, kAchievedBalloonHeight);
        // The plain pointer is taken before the move, since the unique_ptr is empty once the host
        // has the window.
        balloon = made.get();
        achieveBalloon = m_host.AddMadeWindow(std::move(made), true);
        // Serial 0 means the host did not keep the window, so the pointer must not be used past
        // this point.
        if (achieveBalloon == 0) {
            return;
        }
    }
    // Text, style and place are set on both paths, so a refilled balloon looks the same as a new
    // one.
    balloon->SetText(text, kAchievedBalloonLineBytes);
    balloon->SetFontSize(kAchievedBalloonFontSize);
    balloon->SetTextColor(kAchievedBalloonColor);
    balloon->SetShadowColor(0);
    balloon->Move(0, kAchievedBalloonY);
}
