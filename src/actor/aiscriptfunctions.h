#pragma once

#include <cstdint>
#include <string_view>

class CGameActor;
struct lua_State;

// The rules behind the companion-AI script functions that more than one function (or a test)
// uses. Main thread only.

// Whether the homunculus may act against target t, starting from `allowed` (usually whether
// the player marked t): in a team battle only the own team, else also online party members
// and, in a guild battle, the own and allied guilds.
bool HomunculusTargetAllowed(std::uint32_t target, bool allowed);
// The range raised to the location radius of the target in the companion's current command.
int SkillRangeForTarget(std::uint32_t companionId, int range);
// Moves the cell (x, y) of a target back toward the companion by the skill's range, onto a
// cell the companion can reach (its own cell when there is none).
void GetSkillApproachCell(
    std::uint32_t companionId, const CGameActor* target, std::int32_t& x, std::int32_t& y, int skillId, int level);
// Appends a stamped line to "TraceAI.txt" in the install root, unless the text equals the last
// one traced.
void WriteTraceLine(std::string_view text);
// Registers the script functions of a companion kind (0 the homunculus, 1 the mercenary) as
// globals of the state, in the order the scripts expect.
void RegisterAiScriptFunctions(lua_State* state, int kind);
// Forgets the last traced text and the attack request times (tests, and a new session).
void ResetCompanionAiStatics();
