#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

// One member of the own guild, copied by value.
struct SGuildMemberInfo {
    int accountId = 0;
    int charId = 0;
    // Packets without names fill it from the player-name dictionary (its "nameless" text
    // until the name arrives).
    std::string name;
    int head = 0;
    int headPalette = 0;
    int job = 0;
    int sex = 0;
    int positionId = 0;
    std::string positionTitle; // filled from the position names
    int level = 0;
    std::string memo;
    float contribution = 0.0f; // percent of the guild's tributed exp this member gave
    int tributedExp = 0;
    int onlineState = 0; // 1 online, 0 offline
    int lastLogin = 0; // seconds since 1970-01-01 UTC
};

// One position with its rights. In the packets the rights travel as one mask (0x01 invite,
// 0x10 expel, 0x100 storage). Position id 0 is the master's.
struct SGuildPositionInfo {
    int rankOrder = 0;
    int positionId = 0;
    std::string title;
    int inviteRight = 0;
    int expelRight = 0;
    int tributePercent = 0;
    int storageRight = 0;
};

struct SGuildRelationInfo {
    int guildId = 0;
    int relation = 0; // 0 allied, 1 hostile
    std::string guildName;
};

struct SGuildBanInfo {
    int charId = 0; // 0 for entries from packets that carry only a name
    std::string name;
    std::string reason;
};

struct SGuildRankInfo {
    int leading = 0; // not shown
    std::string guildName;
    int level = 0;
    int memberCount = 0;
    int maxMemberCount = 0;
    int rank = 0;
};

struct SGuildPositionChange {
    int accountId = 0;
    int charId = 0;
    int positionId = 0;
};

// Everything the client knows about the guild of the player's own character. The game
// packet handlers store the guild packets in it, through the operations below or by
// assigning the members directly; the guild pages fill the prepared edits and set the
// request flags; the game mode sends the prepared edits. It sends nothing itself; the
// operations that say "refresh" end by telling the open guild pages (SGuildHooks). One
// static object, g_GuildInfo; main thread only.
class CGuildInfo {
public:
    static constexpr int kRelationAllied = 0;
    // The indexes of m_requestFlags, which are also the page numbers the requests carry.
    static constexpr std::size_t kPageInfo = 0;
    static constexpr std::size_t kPageMembers = 1;
    static constexpr std::size_t kPagePositions = 2;
    static constexpr std::size_t kPageSkills = 3;

    CGuildInfo();

    // Empties the record (guild id 0, page access -1, the player's actor leaves the guild).
    // The online member count and the master character id keep their values.
    void Clear();
    void ClearMembers();
    // Appends a copy; the world actor with the member's character id takes the guild id. A
    // list of kMaxGuildMembers takes no more: false.
    bool AddMember(const SGuildMemberInfo& member);
    // Computes every member's contribution and fills the position titles.
    void UpdateMemberShares();
    // Removes the first member with the character id (its actor leaves the guild first).
    // False, and no refresh, when there is none.
    bool RemoveMember(int charId);
    // Removes the first member whose name equals the text byte for byte; false when none.
    bool RemoveMemberByName(std::string_view name);
    void SetMemberPosition(int accountId, int charId, int positionId);
    // Stores the master's character id; is master is whether it is the player's own.
    void SetMasterCharId(int charId);
    // Sets the first matching member's look and online state, recounts the online members
    // and refreshes, also when no member matched.
    void UpdateMemberState(int state, int charId, std::int16_t sex, std::int16_t head, std::int16_t headPalette);
    void SetMemberStateByAccount(int accountId, int state);
    // Appends the entry (a list of kMaxGuildExpelled drops its oldest) and refreshes.
    void AddExpelledMember(const SGuildBanInfo& banned);
    // Appends the relation; false, and nothing kept, once kMaxGuildRelations are listed.
    bool AddRelation(SGuildRelationInfo relation);
    // Removes the first relation entry with both values equal; no refresh when there is none.
    void RemoveRelation(int guildId, int relation);
    int CountRelations(int relation) const;
    bool IsAlliedGuild(int guildId) const;
    // Replaces the first position with the same position id.
    void UpdatePosition(SGuildPositionInfo position);
    // The title of a position id; an id not named yet is added with an empty title while the
    // names hold fewer than kMaxGuildPositionNames.
    std::string PositionTitle(int positionId);
    // Names a position; a new id is not kept once kMaxGuildPositionNames are named.
    void SetPositionName(int positionId, std::string title);
    // A character's name arrived: the master name, and a member or expelled entry whose name
    // is still empty or the dictionary's "nameless" text, take it.
    void UpdateCharName(int charId, std::string_view name);

    void AddAgitId(int id);
    void RemoveAgitId(int id);
    void ClearAuxList();
    int GetAgitCount() const;
    // The agit id at an index; 0 for an index outside the array.
    int GetAgitId(int index) const;
    void ClearExpelled();
    bool IsPageRequested(std::size_t page) const { return m_requestFlags[page] != 0; }

    std::string m_guildName;
    std::string m_masterName;
    std::string m_noticeSubject;
    std::string m_noticeText;
    int m_level = 0;
    int m_memberCount = 0;
    int m_onlineMemberCount = 0;
    int m_maxMemberCount = 0;
    int m_averageLevel = 0;
    std::string m_managedTerritory;
    int m_exp = 0;
    int m_nextLevelExp = 0;
    // The three values after the next-level exp in the guild information packets; unread.
    std::array<int, 3> m_guildValues {};
    // Which guild pages the player may open: 0x01 members, 0x02 positions, 0x10 expelled,
    // 0x80 notice; -1 until the server answered.
    int m_pageAccess = -1;
    int m_guildId = 0; // 0: no guild
    int m_inviteRight = 0;
    int m_expelRight = 0;
    int m_isMaster = 0;
    // Set to 1 once that page's data was asked for: guild information (with the relations),
    // members, positions, skills, expelled members. The handlers of incremental changes
    // ignore a change while its page's flag is 0.
    std::array<int, 5> m_requestFlags {};
    int m_masterCharId = 0;
    std::list<SGuildPositionInfo> m_positions; // ascending position id
    std::list<SGuildMemberInfo> m_members; // in the order received
    std::list<SGuildRelationInfo> m_relations;
    std::list<SGuildBanInfo> m_expelled;
    std::list<SGuildRankInfo> m_ranking; // nothing adds entries
    std::map<int, std::string> m_positionNames;
    std::map<int, SGuildPositionChange> m_pendingMemberPositions; // by character id
    std::map<int, SGuildPositionInfo> m_pendingPositions; // by position id
    std::vector<int> m_agitIds;

private:
    void RecountOnline();
};

extern CGuildInfo g_GuildInfo;
