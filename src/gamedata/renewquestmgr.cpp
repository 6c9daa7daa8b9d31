/*
 * Keeps the ongoing and recommended quests in two maps keyed by quest id, and joins the numbers a
 * caller supplies with texts fetched from the quest scripts. An ongoing quest is stored first and
 * then completed by script calls, whose callbacks look the manager up through g_RenewQuestMgr and
 * append to the stored record. Lookups and state changes work on the same maps. A replay restore
 * goes through the same add path for quests not yet listed, then has the quest windows redrawn.
 */
#include "gamedata/renewquestmgr.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/mainlua.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/questreplayblock.h"
#include "gamedata/serverlistlimits.h"

#include <cstring>
#include <optional>

CRenewQuestMgr* g_RenewQuestMgr = nullptr;

namespace {

constexpr int kQuestWindowId = 321;
constexpr int kRedrawMsg = 23;
constexpr int kShortenedWidth = 250;
constexpr int kShortenedHeight = 12;

// Pairs one condition bit with the id of the message that names it; the order of a table's rows is
// the order of the words in the text.
struct SFlagWord {
    std::uint32_t bit;
    int messageId;
};

// Element words; their messages end in the level placeholder "%d", which is left out.
constexpr SFlagWord kElementWords[] = {
    { 0x20000, 2263 }, { 0x40000, 2266 }, { 0x80000, 2264 }, { 0x100000, 2265 }, { 0x200000, 2269 },
    { 0x400000, 2268 }, { 0x800000, 2267 }, { 0x1000000, 2270 }, { 0x2000000, 2272 }, { 0x4000000, 2271 },
};

// Unlike the element words, these messages are appended whole.
constexpr SFlagWord kSizeAndRaceWords[] = {
    { 0x10, 2275 }, { 0x20, 2273 }, { 0x40, 2274 }, { 0x80, 2282 }, { 0x100, 2277 }, { 0x200, 2279 },
    { 0x400, 2280 }, { 0x800, 2278 }, { 0x1000, 2281 }, { 0x2000, 2283 }, { 0x4000, 2276 }, { 0x8000, 2285 },
    { 0x10000, 2284 },
};

constexpr const char* kUpTriangle = "\xA1\xE3";
constexpr const char* kDownTriangle = "\xA1\xE5";

struct STypeMarker {
    const char* marker;
    const char* typeText;
};

// The first marker the icon name contains decides.
constexpr STypeMarker kTypeMarkers[] = {
    { "ico_ep", "EPISODE QUEST" },
    { "ico_dq", "DAILY QUEST" },
    { "ico_lq", "LOCAL QUEST" },
    { "ico_jq", "JOB QUEST" },
    { "ico_gq", "GUIDE QUEST" },
    { "ico_ev", "EVENT QUEST" },
};

// Yields a pointer into the map, or null for an absent id. Map nodes do not move, so the pointer
// outlasts other insertions but not the erasing of its own entry or the clearing of the list.
template <class List> auto* FindIn(List& list, std::uint32_t questId)
{
    const auto it = list.find(questId);
    return it != list.end() ? &it->second : nullptr;
}

} // namespace

CRenewQuestMgr::CRenewQuestMgr()
{
    m_constructed = true;
}

CRenewQuestMgr::~CRenewQuestMgr() = default;

bool CRenewQuestMgr::CreateAndInit()
{
    // The instance has to exist before Init, because the script functions find the manager through
    // the global and do nothing while it is null.
    if (!CreateInstance()) {
        return false;
    }
    g_RenewQuestMgr->Init();
    return true;
}

bool CRenewQuestMgr::Clear()
{
    m_ongoing.clear();
    m_recommended.clear();
    return true;
}

// The marker may stand anywhere in the name and case counts: "my_ico_dq_2" gives "DAILY QUEST".
// The result is a string literal, so it stays valid without an owner.
const char* CRenewQuestMgr::TypeTextOfIcon(const std::string& iconName)
{
    for (const STypeMarker& marker : kTypeMarkers) {
        if (iconName.find(marker.marker) != std::string::npos) {
            return marker.typeText;
        }
    }
    return "NORMAL QUEST";
}

bool CRenewQuestMgr::HasOngoingRoomFor(std::uint32_t questId) const
{
    // A listed id passes even when the list is full, since replacing its record does not make the
    // list grow.
    return m_ongoing.size() < kMaxOngoingQuests || m_ongoing.contains(questId);
}

bool CRenewQuestMgr::AddOngoingQuest(std::uint32_t questId, SOngoingQuestInfo& record)
{
    if (!HasOngoingRoomFor(questId)) {
        return false;
    }
    CLuaBridge* lua = MainLuaBridge();
    bool simpleView = true;
    std::optional<std::string> texts[7];
    int npcX = 0;
    int npcY = 0;
    if (lua
        && lua->Call("GetOngoingQuestInfoByID", "d>bsssssssdd", questId, &simpleView, &texts[0], &texts[1], &texts[2],
            &texts[3], &texts[4], &texts[5], &texts[6], &npcX, &npcY)) {
        // An unset optional becomes an empty text, so a successful call overwrites all of these
        // fields, including any the caller had filled.
        record.title = texts[0].value_or("");
        record.iconName = texts[1].value_or("");
        record.summary = texts[2].value_or("");
        record.npcSpriteName = texts[3].value_or("");
        record.npcMapName = texts[4].value_or("");
        record.expReward = texts[5].value_or("");
        record.jobExpReward = texts[6].value_or("");
        record.npcX = npcX;
        record.npcY = npcY;
        record.simpleView = simpleView;
        record.typeText = TypeTextOfIcon(record.iconName);
    }
    // Runs after a failed script call too, so the caller's own title and summary are shortened as
    // well.
    if (const auto shorten = GameDataHooks().shortenForBasicInfo) {
        shorten(record.title, kShortenedWidth, 0, kShortenedHeight, true);
        shorten(record.summary, kShortenedWidth, 0, kShortenedHeight, false);
    }
    // Brings the caller's count into the slot range before the copy is stored: 5 becomes 3, -1
    // becomes 0.
    record.SetHuntCount(record.huntCount);
    m_ongoing.insert_or_assign(questId, record);
    // The quest is already stored here, so false does not mean that it was refused.
    if (!lua) {
        return false;
    }
    // Must follow the insertion: the script functions append lines and rewards to the stored
    // record, and a later assignment would wipe them out. They reach only the list's copy, not the
    // caller's record.
    lua->Call("GetOngoingDescription", "d", questId);
    return lua->Call("GetOngoingRewardInfo", "d", questId);
}

const SOngoingQuestInfo& CRenewQuestMgr::GetOngoingQuestInfo(std::uint32_t questId) const
{
    // The default record has state 1, so a caller cannot tell an absent quest by its state;
    // FindOngoingQuestInfo answers null instead.
    static const SOngoingQuestInfo kAbsent;
    const auto it = m_ongoing.find(questId);
    return it != m_ongoing.end() ? it->second : kAbsent;
}

SOngoingQuestInfo* CRenewQuestMgr::FindOngoingQuestInfo(std::uint32_t questId)
{
    return FindIn(m_ongoing, questId);
}

bool CRenewQuestMgr::SetOngoingQuestState(std::uint32_t questId, std::uint8_t state)
{
    SOngoingQuestInfo* record = FindOngoingQuestInfo(questId);
    if (record) {
        record->state = state;
    }
    return record != nullptr;
}

bool CRenewQuestMgr::SetOngoingQuestView(std::uint32_t questId, bool simpleView)
{
    SOngoingQuestInfo* record = FindOngoingQuestInfo(questId);
    if (record) {
        record->simpleView = simpleView;
    }
    return record != nullptr;
}

bool CRenewQuestMgr::EraseOngoingQuest(std::uint32_t questId)
{
    return m_ongoing.erase(questId) != 0;
}

SOngoingQuestInfo* CRenewQuestMgr::FindOrAddOngoingQuest(std::uint32_t questId)
{
    if (!HasOngoingRoomFor(questId)) {
        return nullptr;
    }
    // try_emplace leaves an existing record untouched, so repeated script calls accumulate their
    // lines in it.
    return &m_ongoing.try_emplace(questId).first->second;
}

// No bound applies to this list, so a reference can always be returned.
SRecommendedQuestInfo& CRenewQuestMgr::FindOrAddRecommendedQuest(std::uint32_t questId)
{
    return m_recommended.try_emplace(questId).first->second;
}

void CRenewQuestMgr::AddRecommendedQuest(std::uint32_t questId, const SRecommendedQuestInfo& record)
{
    m_recommended.insert_or_assign(questId, record);
}

const SRecommendedQuestInfo& CRenewQuestMgr::GetRecommendedQuestInfo(std::uint32_t questId) const
{
    static const SRecommendedQuestInfo kAbsent;
    const auto it = m_recommended.find(questId);
    return it != m_recommended.end() ? it->second : kAbsent;
}

SRecommendedQuestInfo* CRenewQuestMgr::FindRecommendedQuestInfo(std::uint32_t questId)
{
    return FindIn(m_recommended, questId);
}

bool CRenewQuestMgr::SetRecommendedQuestState(std::uint32_t questId, bool state)
{
    SRecommendedQuestInfo* record = FindRecommendedQuestInfo(questId);
    if (record) {
        // State 0 is what SaveRecommendedActiveList collects.
        record->state = state ? 1 : 0;
    }
    return record != nullptr;
}

void CRenewQuestMgr::RefreshQuestWindows() const
{
    const SGameDataHooks& hooks = GameDataHooks();
    // Either hook may be unset, and each is tested on its own.
    if (hooks.invalidateQuestDisplay) {
        hooks.invalidateQuestDisplay();
    }
    if (hooks.sendWindowMsg) {
        hooks.sendWindowMsg(kQuestWindowId, kRedrawMsg, 1, 0, 0, 0);
    }
}

std::string CRenewQuestMgr::MakeHuntConditionText(std::uint32_t flags, int minLevel, int maxLevel)
{
    std::string text;
    if (flags != 0) {
        for (const SFlagWord& word : kElementWords) {
            if (flags & word.bit) {
                const std::string_view message = GetMsgString(word.messageId);
                // Drops the two placeholder characters; the min keeps a message shorter than two
                // from wrapping the unsigned length.
                text.append(message.substr(0, message.size() - std::min<std::size_t>(message.size(), 2)));
                text += ' ';
            }
        }
    }
    for (const SFlagWord& word : kSizeAndRaceWords) {
        if (flags & word.bit) {
            text += GetMsgString(word.messageId);
            text += ' ';
        }
    }
    // Exactly 0 marks an open bound: 0 and 20 give the upper bound alone, 10 and 0 the lower one,
    // 10 and 20 " Lv.10~Lv.20". The default -1 pair, equal bounds and a reversed range add
    // nothing.
    if (minLevel == 0 && maxLevel > 0) {
        text += " Lv." + std::to_string(maxLevel) + kDownTriangle;
    } else if (minLevel > 0 && maxLevel == 0) {
        text += " Lv." + std::to_string(minLevel) + kUpTriangle;
    } else if (minLevel > 0 && maxLevel != 0 && minLevel < maxLevel) {
        text += " Lv." + std::to_string(minLevel) + "~Lv." + std::to_string(maxLevel);
    }
    return text;
}

int CRenewQuestMgr::GetSerializedSize() const
{
    // Two quests with one and three hunt slots in use take 4 + 2 * 24 + 4 * 44 = 228 bytes.
    return static_cast<int>(QuestReplayBlockSize(m_ongoing));
}

std::vector<std::uint8_t> CRenewQuestMgr::SerializeOngoingQuests() const
{
    return WriteQuestReplayBlock(m_ongoing);
}

bool CRenewQuestMgr::RestoreOngoingQuests(std::span<const std::uint8_t> block)
{
    SQuestReplayBlock read = ReadQuestReplayBlock(block);
    for (SQuestReplayEntry& entry : read.quests) {
        // A listed quest keeps its hunt progress and texts. An id repeated in the block is added
        // once, and its later entry then changes only the state.
        if (!SetOngoingQuestState(entry.questId, entry.record.state)) {
            AddOngoingQuest(entry.questId, entry.record);
        }
    }
    // Also runs for a damaged block, as the quests read before the damage have been applied.
    RefreshQuestWindows();
    return read.complete;
}
