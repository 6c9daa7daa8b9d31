#pragma once

#include "gamedata/questinfo.h"

#include <cstdint>
#include <map>
#include <span>
#include <vector>

// The block of the ongoing quest list that a replay recording stores: the numbers of each
// quest and its hunt slots (the texts come from the quest scripts again on restore).

// The size of the block WriteQuestReplayBlock writes for the list.
std::size_t QuestReplayBlockSize(const std::map<std::uint32_t, SOngoingQuestInfo>& quests);
std::vector<std::uint8_t> WriteQuestReplayBlock(const std::map<std::uint32_t, SOngoingQuestInfo>& quests);

struct SQuestReplayEntry {
    std::uint32_t questId = 0;
    SOngoingQuestInfo record; // the block's numbers over a default record
};

struct SQuestReplayBlock {
    std::vector<SQuestReplayEntry> quests; // in block order
    bool complete = false; // false when the block was cut short or its counts lie
};

// Reads a block. Hunt slots beyond the record's three are stepped over and monster names cut
// to 23 bytes; a failure keeps the quests read before it.
SQuestReplayBlock ReadQuestReplayBlock(std::span<const std::uint8_t> block);
