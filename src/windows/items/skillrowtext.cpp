/*
 * Picks the level label, chip column and cost text of a skill row from the service type and the
 * skill's own fields.
 */
#include "windows/items/skillrowtext.h"

#include "appbase/clientinfo.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/skillinfo.h"

namespace {

constexpr int kPassiveSkillPointsMsg = 286;

} // namespace

const char* SkillLevelLabel()
{
    return GetServiceType() == 12 ? "Nv :" : "Lv :";
}

int SkillRowChipColumn(const SSkillInfo& skill)
{
    // Tested first, so an unlearnt skill gets 10 even when it costs nothing.
    if (skill.m_level <= 0) {
        return 10;
    }
    return skill.m_spCost == 0 ? 14 : 6;
}

std::string SkillPointText(const SSkillInfo& skill, int sp, bool percent)
{
    if (skill.m_type == 0) {
        return GetMsgString(kPassiveSkillPointsMsg);
    }
    return "Sp : " + std::to_string(sp) + (percent ? "%" : "");
}
