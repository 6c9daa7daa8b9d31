/*
 * Builds the text an actor shows when it uses a skill and sends it to that actor as a chat
 * balloon. Whether a text appears depends on the actor being a monster, on the target id and on
 * the skill id; the skill id then picks one of three wordings. The time of the call is kept in
 * lastSkillShoutTime whatever the outcome.
 */
#include "mode/gamemode.h"

#include "actor/actormsg.h"
#include "actor/actorrecords.h"
#include "actor/gameactor.h"
#include "appbase/clientinfo.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/skillinfo.h"
#include "state/actorview.h"
#include "state/clientstate.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

constexpr int kLoveSkills[] = { 334, 335 };
constexpr int kCoupleSkill = 336;
constexpr int kLoveLineMsg = 759;
// Skills whose name is never shouted, and those shouted only by monsters.
constexpr int kSilentSkills[] = { 326, 318, 492 };
constexpr int kMonsterOnlySkills[] = { 389, 2290, 2342 };

bool OneOf(int value, const auto& list)
{
    return std::ranges::find(list, value) != std::end(list);
}

} // namespace

void CGameMode::ShoutSkillName(int skillId, CGameActor* actor, std::intptr_t targetId)
{
    lastSkillShoutTime = m_packets.ClockMs();
    bool monster = false;
    if (actor) {
        SActorView view;
        view.displayJob = actor->GetDisplayJob();
        monster = CClientState::IsMonsterActor(&view);
    }
    // A monster passes with a negative target or skill id too; a player using 389 is refused here,
    // while a monster using it may go on to the name line.
    const bool show = monster || (targetId >= 0 && skillId >= 0 && !OneOf(skillId, kMonsterOnlySkills));
    if (!actor || !show) {
        return;
    }
    std::string text;
    if (OneOf(skillId, kLoveSkills)) {
        text = GetActorName(static_cast<std::uint32_t>(targetId)) + " !!  " + GetMsgString(kLoveLineMsg);
    } else if (skillId == kCoupleSkill) {
        text = coupleName + " !!  " + GetSkillName(skillId) + (GetServiceType() == 0 ? " ♡" : "");
    } else if (OneOf(skillId, kSilentSkills) || (monster && actor->m_visible == 0)) {
        return;
    } else {
        text = GetSkillName(skillId) + " !!";
    }
    actor->SendMsg(nullptr, AMSG_CHAT_BALLOON, ToArg(text.c_str()), 0, 0, 0);
}
