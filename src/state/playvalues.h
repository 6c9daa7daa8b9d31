#pragma once

#include "nlib/mstimer.h"

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The time display of the game mode: kind 0 shows `value` ms for 5,000 ms from `timer`'s
// start; kind 1 counts up from `timer`'s start (set back by the seconds already elapsed); kind
// 2 counts down `timer`'s length from its start, hidden at 0; kind 3 shows value / 30 and
// lowers the value by one each drawing, hidden at 0.
struct STimeDisplay {
    int kind = 0;
    std::int32_t value = 0;
    SMsTimer timer;
    bool shown = false;
};

// The own play values and switches that the map packets and the chat commands keep. Plain
// record in the client state; main thread only.
struct SPlayValues {
    std::vector<std::uint32_t> blockedAids; // accounts whose chat is not shown
    std::int32_t chatAutoSave = 0; // chat lines are appended to the chat log
    // The away flag ("/automsg"): while set, every whisper gets the away text back (not one that
    // is itself such a reply) and the own whispers may repeat; Escape clears it while the
    // auto-reply window is open.
    std::uint8_t awayReply = 0;
    // Send results of a friend-wide whisper still to be swallowed (0 to 40).
    std::int8_t whisperEchoes = 0;
    std::int32_t weightWarnPercent = 50; // the weight warning's threshold, in percent
    // The last request to swap the whole equipment set; one per 10,000 ms across the client.
    std::optional<std::uint32_t> lastSwapAllMs;
    // The last target of the monster-information skill (93), and the two words kept for skill
    // 2036 (a use copies the second into the first).
    std::uint32_t lastSkill93Target = 0;
    std::array<std::int64_t, 2> skill2036Words {};
    // The state shown at each status-icon position, counted column by column; -1 for an
    // empty position. The status-icon display fills it.
    std::vector<std::int32_t> shownStateIcons;
    std::uint32_t firstPlaceMs = 0; // when the own rank became 1; 0 otherwise
    STimeDisplay timeDisplay;
    // The own type-8 and type-9 units were seen in view.
    std::uint8_t ownUnit8InView = 0;
    std::uint8_t ownUnit9InView = 0;
    // Set to 1 once the own character gains skill 336.
    std::int32_t skill336Learned = 0;
    // The guild's skill points as the guild skill list gives them.
    std::int32_t guildSkillPoints = 0;

    bool IsBlocked(std::uint32_t aid) const;
};
