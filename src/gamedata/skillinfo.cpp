/*
 * Answers questions about a skill id in two ways: by calling functions in the main Lua state, and
 * by searching fixed tables of id ranges. The name look-ups share one helper that supplies a
 * fallback text when the call fails, and the record's name methods pass their stored id to the
 * free functions. The table tests need no Lua state, so their answers don't depend on a script
 * having run.
 */
#include "gamedata/skillinfo.h"

#include "gamedata/mainlua.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kUnknownSkill = "Unknown-Skill";
constexpr std::string_view kZeroSkill = "Zero Skill";

// A closed range of skill ids.
struct SIdRange {
    std::int32_t first;
    std::int32_t last;
};

// Both ends of a range count, so a single id is written twice: { 28, 29 } takes 28 and 29 but not
// 30.
constexpr SIdRange kFriendTargetSkills[] = {
    { 4, 4 }, { 28, 29 }, { 34, 35 }, { 53, 54 }, { 66, 68 }, { 71, 73 }, { 108, 108 }, { 138, 139 },
    { 231, 231 }, { 234, 237 }, { 255, 256 }, { 262, 262 }, { 280, 283 }, { 361, 361 }, { 445, 458 },
    { 460, 465 }, { 479, 479 }, { 494, 494 }, { 564, 564 }, { 572, 575 }, { 577, 577 }, { 593, 593 },
    { 621, 622 }, { 626, 626 }, { 636, 637 }, { 641, 643 }, { 645, 646 }, { 688, 691 }, { 694, 694 },
    { 729, 729 }, { 1015, 1015 }, { 2001, 2001 }, { 2012, 2012 }, { 2026, 2026 }, { 2041, 2043 },
    { 2050, 2053 }, { 2275, 2275 }, { 2287, 2287 }, { 2322, 2322 }, { 2341, 2341 }, { 2345, 2345 },
    { 2347, 2348 }, { 2383, 2383 }, { 2421, 2421 }, { 2425, 2425 }, { 2451, 2451 }, { 2482, 2482 },
    { 2515, 2515 }, { 2537, 2537 }, { 2596, 2599 }, { 2608, 2608 }, { 2612, 2612 }, { 3025, 3027 },
    { 3031, 3034 }, { 5035, 5035 }, { 5038, 5041 }, { 5064, 5064 }, { 8021, 8021 }, { 8226, 8231 },
    { 8238, 8240 },
};

// Not an extension of the table above: 30 is only here and 4 only there, so neither test implies
// the other.
constexpr SIdRange kShiftFriendTargetSkills[] = {
    { 28, 30 }, { 34, 35 }, { 53, 54 }, { 66, 68 }, { 71, 73 }, { 77, 78 }, { 138, 139 }, { 231, 231 },
    { 234, 237 }, { 255, 255 }, { 280, 283 }, { 286, 286 }, { 289, 289 }, { 374, 374 }, { 402, 402 },
    { 463, 472 }, { 479, 479 }, { 1015, 1015 }, { 2001, 2001 }, { 2020, 2020 }, { 2026, 2027 },
    { 2050, 2053 }, { 2341, 2341 }, { 2344, 2348 }, { 2451, 2451 }, { 2515, 2515 }, { 8221, 8221 },
};

// This table lists the exceptions, so an id missing from it does show the effect.
constexpr SIdRange kSkillsWithoutUseEffect[] = {
    { 11, 21 }, { 27, 27 }, { 29, 30 }, { 32, 33 }, { 77, 77 }, { 86, 86 }, { 340, 340 }, { 690, 690 },
    { 731, 731 }, { 2008, 2008 }, { 2533, 2534 }, { 2536, 2536 }, { 5004, 5004 },
};

// The array's length is deduced, so a table can grow without a count to update. The scan is linear
// and doesn't rely on the ranges being sorted.
template <std::size_t N> bool IsListed(const SIdRange (&ranges)[N], std::int32_t id)
{
    return std::any_of(std::begin(ranges), std::end(ranges),
        [id](const SIdRange& range) { return id >= range.first && id <= range.last; });
}

// Two skills share the display name of an older one.
int NameLookupId(int skillId)
{
    // Used for display names only; GetSkillIdName passes 5042 and 5043 on unchanged.
    switch (skillId) {
    case 5042:
        return 5028;
    case 5043:
        return 5036;
    default:
        return skillId;
    }
}

// The script's text for the skill into `text`, or `failure` when the call fails.
void AssignCalledText(const char* function, int skillId, std::string_view failure, std::string& text)
{
    text.clear();
    CLuaBridge* lua = MainLuaBridge();
    // A missing bridge and a failed call end alike: the fallback replaces whatever the text holds
    // by then.
    if (!lua || !lua->Call(function, "d>s", skillId, &text)) {
        text.assign(failure);
    }
}

std::string CallForText(const char* function, int skillId, std::string_view failure)
{
    std::string text;
    AssignCalledText(function, skillId, failure, text);
    return text;
}

} // namespace

int SSkillInfo::GetLevelUseSpAmount(int level) const
{
    int amount = 0;
    CLuaBridge* lua = MainLuaBridge();
    if (!lua || !lua->Call("GetLevelUseSpAmount", "dd>d", m_skillId, level, &amount)) {
        // Returns a literal 0, not the variable, so nothing a failed call may have written gets
        // out.
        return 0;
    }
    return amount;
}

std::string SSkillInfo::GetSkillName() const
{
    // The leading :: is needed: without it the name would find this member, which takes no
    // argument.
    return ::GetSkillName(m_skillId);
}

std::string SSkillInfo::GetSkillIdName() const
{
    return ::GetSkillIdName(m_skillId);
}

std::string GetSkillName(int skillId)
{
    return CallForText("GetSkillName", NameLookupId(skillId), kUnknownSkill);
}

void AssignSkillName(std::string& text, int skillId)
{
    AssignCalledText("GetSkillName", NameLookupId(skillId), kUnknownSkill, text);
}

std::string GetSkillIdName(int skillId)
{
    return CallForText("GetSkillIdName", skillId, kZeroSkill);
}

bool IsLevelUseSkill(int skillId)
{
    bool levelUse = false;
    CLuaBridge* lua = MainLuaBridge();
    // False can mean either that the script said no or that the call failed.
    return lua && lua->Call("IsLevelUseSkill", "d>b", skillId, &levelUse) && levelUse;
}

bool IsFriendTargetSkill(std::int32_t skillId)
{
    return IsListed(kFriendTargetSkills, skillId);
}

bool IsShiftFriendTargetSkill(std::int32_t skillId)
{
    return IsListed(kShiftFriendTargetSkills, skillId);
}

bool ShowsSkillUseEffect(std::int32_t skillId)
{
    // For example, 15 lies in { 11, 21 } and gives false, while 22 is in no range and gives true.
    return !IsListed(kSkillsWithoutUseEffect, skillId);
}
