/*
 * Small questions and displays of the game mode around quests and the own character. The objective
 * text builds on the objective name, and ShowQuestBalloon shows finished lines in one window that
 * it finds again by its serial. The questions about the own character read the live player object
 * at each call and have a defined answer when there is none, such as false or -1.
 */
#include "mode/game/gamemode.h"

#include "3dlib/renderer.h"
#include "actor/player.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/questinfo.h"
#include "gamedata/renewquestmgr.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/statustable.h"
#include "platform/clock.h"
#include "state/clientstate.h"
#include "state/ownstatuslist.h"
#include "ui/controls/uitransballoontext.h"
#include "world/world.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace {

constexpr int kOwnEffectMsg = 44;
constexpr int kHiddenInterface = 2;
constexpr int kQuestCompletedMsg = 2030;
// The balloon goes 20,000 ms after its time; starting 15,000 ms back leaves it 5,000 ms.
constexpr std::uint32_t kQuestBalloonHeadStartMs = 15000;
constexpr int kQuestBalloonSide = 8;
constexpr std::uint32_t kQuestBalloonColor = 0x00FFFF;

std::string FormatQuestLine(const char* format, const std::string& name, int first, int second)
{
    // Holds 159 characters and the terminator; snprintf cuts a longer line instead of writing past
    // the end. The format must take a string and two ints, in that order.
    char line[160];
    std::snprintf(line, sizeof line, format, name.c_str(), first, second);
    return line;
}

} // namespace

std::string CGameMode::GetQuestObjectiveName(const SOngoingQuestInfo& quest, int objective)
{
    if (objective < 0 || objective >= kQuestHuntSlots) {
        return {};
    }
    const auto a = static_cast<std::size_t>(objective);
    const auto& nameField = quest.huntMonsterNames[a];
    // The name field has a fixed size, and the search ends at its first zero or at its end, so a
    // name that fills the field needs no terminator.
    std::string name(nameField.data(), std::find(nameField.begin(), nameField.end(), '\0'));
    // A hunt without a monster name is described by its conditions instead, made from the flags
    // and the level range of the same slot.
    if (name.empty()) {
        name = CRenewQuestMgr::MakeHuntConditionText(
            quest.huntConditionFlags[a], quest.huntMinLevels[a], quest.huntMaxLevels[a]);
    }
    return name;
}

std::string CGameMode::GetQuestObjectiveText(const SOngoingQuestInfo& quest, int objective)
{
    // Checked here as well as in GetQuestObjectiveName, because this method indexes the counts
    // itself and a negative objective would become a huge index.
    if (objective < 0 || objective >= kQuestHuntSlots) {
        return {};
    }
    const auto a = static_cast<std::size_t>(objective);
    const std::string name = GetQuestObjectiveName(quest, objective);
    // A count of 5 with a goal of 5 gives the completed message; 4 of 5 gives the name followed by
    // "[ 4 / 5 ]".
    if (quest.huntCounts[a] == quest.huntGoals[a]) {
        return name + " [ " + GetMsgString(kQuestCompletedMsg) + " ]";
    }
    return FormatQuestLine("%s [ %d / %d ]", name, quest.huntCounts[a], quest.huntGoals[a]);
}

void CGameMode::ShowQuestBalloon(const std::vector<std::string>& lines)
{
    // Set on every call, so new lines in a balloon that is already up also restart its remaining
    // time.
    questBalloonTime = plat::Ms32() - kQuestBalloonHeadStartMs;
    // Only the serial is kept between calls, since the window can be gone by now; a failed lookup
    // leads to a new balloon.
    auto* balloon
        = dynamic_cast<UITransBalloonText*>(questBalloon != 0 ? m_host.FindWindowBySerial(questBalloon) : nullptr);
    if (balloon) {
        balloon->ClearLines();
    } else {
        auto made = std::make_unique<UITransBalloonText>();
        made->Create(kQuestBalloonSide, kQuestBalloonSide);
        // Taken before the move hands the window to the host, as the unique_ptr is empty
        // afterwards. With a serial of 0 the pointer must not be used, hence the early return.
        balloon = made.get();
        questBalloon = m_host.AddMadeWindow(std::move(made), true);
        if (questBalloon == 0) {
            return;
        }
    }
    for (const std::string& line : lines) {
        balloon->AddStringItem(line, 0);
    }
    const int width = g_Renderer ? g_Renderer->Width() : 640;
    const int height = g_Renderer ? g_Renderer->Height() : 480;
    // Centres the balloon across the screen: at a width of 1024 and a balloon 200 wide, 192 - 100
    // + 320 = 412, so its middle is at 512. At a height of 768 its top is at 144 + 100 = 244. The
    // lines go in first, so the width read here is that of the filled balloon.
    balloon->Move((width - 640) / 2 - balloon->GetWidth() / 2 + 320, (height - 480) / 2 + 100);
    balloon->SetTextColor(kQuestBalloonColor);
    balloon->SetShadowColor(0);
}

bool CGameMode::HasStatus(int statusId)
{
    const auto id = static_cast<std::uint32_t>(statusId);
    // Untracked ids answer false without a look at the list.
    return !IsUntrackedStatusId(id) && g_ownStatusList.IsActive(id);
}

bool CGameMode::IsOwnPlayerRiding() const
{
    const CGameActor* player = OwnPlayer();
    return player && player->GetRiding() == 1;
}

bool CGameMode::GetOwnLook(SOwnLook& look) const
{
    // Needs a CPc, not just any game actor; on failure the caller's record is left untouched.
    const auto* player = dynamic_cast<const CPc*>(OwnPlayer());
    if (!player) {
        return false;
    }
    look.displayJob = player->GetDisplayJob();
    look.job = player->m_job;
    look.headStyle = player->m_hairStyle;
    look.bodyPalette = player->m_usePalette;
    look.sex = player->m_sex;
    look.headPalette = player->m_headPalette;
    look.lowerHeadgear = player->m_bottomAccessory;
    look.upperHeadgear = player->m_topAccessory;
    look.middleHeadgear = player->m_midAccessory;
    look.garment = player->m_robe;
    look.ridingState = player->GetRiding();
    look.bodyStyle = player->m_costume;
    return true;
}

int CGameMode::GetPlayerActionState() const
{
    const CGameActor* player = OwnPlayer();
    return player ? player->m_actionKind : -1;
}

std::optional<SQuestMark> CGameMode::FindNpcMark(std::uint32_t npcId) const
{
    const auto found = m_questMarks.find(npcId);
    if (found == m_questMarks.end()) {
        return std::nullopt;
    }
    // Handed out as a copy, so it stays valid when the marks change later.
    return found->second;
}

void CGameMode::NotifyOwnEffect(std::uint32_t accountId)
{
    if (accountId != static_cast<std::uint32_t>(g_clientState.m_accountId)
        || m_host.GetInterfaceHidingState() == kHiddenInterface || !m_world) {
        return;
    }
    const auto* player = dynamic_cast<const CPlayer*>(OwnPlayer());
    // The player holds its move effect by id, with 0 for none, and the world is asked each time
    // because the object may already be gone.
    if (CGameObject* effect
        = player && player->m_moveEffect != 0 ? m_world->FindObject(player->m_moveEffect) : nullptr) {
        // The first value is the restart request the status-icon column acts on.
        effect->SendMsg(nullptr, kOwnEffectMsg, 1, 0, 0, 0);
    }
}
