#include "mode/game/gamemode.h"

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
    const bool show = monster || (targetId >= 0 && skillId >= 0 && !OneOf(skillId, kMonsterOnlySkills));
    if (!actor || !show) {
        return;
    }
    if (!OneOf(skillId, kLoveSkills) && skillId != kCoupleSkill
        && (OneOf(skillId, kSilentSkills) || (monster && actor->m_visible == 0))) {
        return;
    }
    // A crowded fight shouts on every skill packet: the text is built in the buffer of the
    // last shout. It is taken out while the actor reads it, so a shout nested in that
    // message builds in a buffer of its own.
    std::string text = std::move(m_shoutText);
    if (OneOf(skillId, kLoveSkills)) {
        text.assign(GetActorName(static_cast<std::uint32_t>(targetId)));
        text += " !!  ";
        text += GetMsgString(kLoveLineMsg);
    } else if (skillId == kCoupleSkill) {
        text.assign(coupleName);
        text += " !!  ";
        text += GetSkillName(skillId);
        text += GetServiceType() == 0 ? " ♡" : "";
    } else {
        AssignSkillName(text, skillId);
        text += " !!";
    }
    actor->SendMsg(nullptr, AMSG_CHAT_BALLOON, ToArg(text.c_str()), 0, 0, 0);
    m_shoutText = std::move(text);
}
