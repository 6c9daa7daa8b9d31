#pragma once

#include "gamedata/questinfo.h"
#include "nlib/singleton.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <vector>

class CRenewQuestMgr;
extern CRenewQuestMgr* g_RenewQuestMgr;

// The two quest lists of the client: the own character's ongoing quests, which the packet
// handlers and the replay restore fill, and the quests the scripts recommend. Every text
// comes from the quest scripts of the main Lua state, called again for each quest added; the
// scripts answer through five functions Init registers there. Made by the start-up chain
// after the main Lua state is open; main thread only.
class CRenewQuestMgr : public NSingleton<CRenewQuestMgr, g_RenewQuestMgr> {
public:
    using OngoingList = std::map<std::uint32_t, SOngoingQuestInfo>;
    using RecommendedList = std::map<std::uint32_t, SRecommendedQuestInfo>;

    CRenewQuestMgr();
    virtual ~CRenewQuestMgr();
    bool IsConstructed() const { return m_constructed; }

    // The start-up chain's row: creates the manager, then Init (whose result it ignores).
    static bool CreateAndInit();

    // Registers the five script functions in the main Lua state, loads the quest scripts and
    // the two saved lists, then lets the scripts fill the recommended list. Returns the
    // result of the last script call.
    bool Init();
    // Init's first step: the five functions the quest scripts call, as globals of the main
    // Lua state. False without an open main state.
    bool RegisterScriptFunctions();
    // Empties both lists; true.
    bool Clear();
    // Empties the ongoing list only (a replay's quests replace it).
    void ClearOngoingQuests() { m_ongoing.clear(); }

    // Fills the record from the scripts ("GetOngoingQuestInfoByID"; a failed call leaves the
    // caller's fields), puts a copy in the list in place of any record of that id, then lets
    // the scripts append its descriptions and rewards. Returns the last script call's result.
    // A list of kMaxOngoingQuests quests takes no new id: false, and nothing is asked.
    bool AddOngoingQuest(std::uint32_t questId, SOngoingQuestInfo& record);
    // The record of the id, or one shared default record for every absent id.
    const SOngoingQuestInfo& GetOngoingQuestInfo(std::uint32_t questId) const;
    SOngoingQuestInfo* FindOngoingQuestInfo(std::uint32_t questId);
    // Set operations answer false, and change nothing, for an id not in the list.
    bool SetOngoingQuestState(std::uint32_t questId, std::uint8_t state);
    bool SetOngoingQuestView(std::uint32_t questId, bool simpleView);
    bool EraseOngoingQuest(std::uint32_t questId);
    // The record of the id, a default one inserted first when absent (the scripts append to
    // quests the client does not have); null for a new id while kMaxOngoingQuests are listed.
    SOngoingQuestInfo* FindOrAddOngoingQuest(std::uint32_t questId);
    const OngoingList& OngoingQuests() const { return m_ongoing; }

    // Replaces any record of the id by a copy of `record`.
    void AddRecommendedQuest(std::uint32_t questId, const SRecommendedQuestInfo& record);
    const SRecommendedQuestInfo& GetRecommendedQuestInfo(std::uint32_t questId) const;
    SRecommendedQuestInfo* FindRecommendedQuestInfo(std::uint32_t questId);
    bool SetRecommendedQuestState(std::uint32_t questId, bool state);
    SRecommendedQuestInfo& FindOrAddRecommendedQuest(std::uint32_t questId);
    const RecommendedList& RecommendedQuests() const { return m_recommended; }

    // Invalidates the quest display and sends the quest window (321) message 23.
    void RefreshQuestWindows() const;

    // The element, size and race words of a hunt slot's condition flags and its level range
    // (" Lv.10~Lv.20", or one bound with an arrow).
    static std::string MakeHuntConditionText(std::uint32_t flags, int minLevel, int maxLevel);

    // The replay block of the ongoing list: a 32-bit count, then per quest in id order a
    // 24-byte entry and one 44-byte entry per hunt slot in use; little-endian.
    int GetSerializedSize() const;
    std::vector<std::uint8_t> SerializeOngoingQuests() const;
    // Reads such a block back: a quest already listed only takes the block's state, others
    // are added through AddOngoingQuest. False, with the quests read so far kept, when the
    // block is truncated or its count lies.
    bool RestoreOngoingQuests(std::span<const std::uint8_t> block);

    // Rewrite "SaveData\OngoingSimpleViewList.lua" (ongoing quests with the simple-view flag
    // clear) and "SaveData\RecommendedActiveList.lua" (recommended quests with state 0) as
    // Lua tables the quest scripts read at the next start.
    void SaveOngoingSimpleViewList() const;
    void SaveRecommendedActiveList() const;

    // The type text of an icon name ("NORMAL QUEST" when no marker matches).
    static const char* TypeTextOfIcon(const std::string& iconName);

private:
    // Whether the ongoing list may hold the id: it does already, or it is below its bound.
    bool HasOngoingRoomFor(std::uint32_t questId) const;

    OngoingList m_ongoing;
    RecommendedList m_recommended;
    bool m_constructed = false;
};
