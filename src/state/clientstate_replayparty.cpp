// The replay snapshot's quest, party and item sections.
#include "state/clientstate.h"

#include "gamedata/renewquestmgr.h"
#include "gamedata/serverlistlimits.h"
#include "state/clientstatefields.h"
#include "state/replayfield.h"

namespace {

// Writes and reads the quest, party and item sections of the replay snapshot. Each Make method
// frames its blocks between an empty begin block and an empty block tagged one higher, and the
// matching Read method routes the blocks by tag. Plain values go through a StateField table, while
// member lists, item lists and slot sets have block formats of their own. Ongoing quests are kept
// by g_RenewQuestMgr and not by CClientState, and that manager may be absent.
constexpr std::uint16_t kQuestBegin = 3500;
constexpr std::uint16_t kOngoingQuests = 3510;

constexpr std::uint16_t kPartyBegin = 4000;
constexpr std::uint16_t kPartyTextBuffer = 260;
// The two list tags follow the table's 4010 to 4014 but stay out of it, because a list varies in
// length and needs its own encoder.
constexpr std::uint16_t kPartyMembers = 4015;
constexpr std::uint16_t kFriends = 4016;
constexpr StateField kPartyFields[] = {
    MakeReplayField<CClientState>(4010, EReplayFieldKind::Integer, [](auto& s) -> auto& { return s.m_refuseInvitations; }),
    MakeReplayField<CClientState>(4011, EReplayFieldKind::Integer, [](auto& s) -> auto& { return s.m_isPartyLeader; }),
    MakeReplayField<CClientState>(4012, EReplayFieldKind::Integer, [](auto& s) -> auto& { return s.m_partyMemberValue; }),
    MakeReplayField<CClientState>(
        4013, EReplayFieldKind::BufferedText, [](auto& s) -> auto& { return s.m_partyName; }, kPartyTextBuffer),
    MakeReplayField<CClientState>(
        4014, EReplayFieldKind::BufferedText, [](auto& s) -> auto& { return s.m_partySecondText; }, kPartyTextBuffer),
};

constexpr std::uint16_t kItemBegin = 4500;
constexpr StateField kItemFields[] = {
    MakeReplayField<CClientState>(4701, EReplayFieldKind::Integer, [](auto& s) -> auto& { return s.m_tradeMyDazo; }),
    MakeReplayField<CClientState>(4702, EReplayFieldKind::Integer, [](auto& s) -> auto& { return s.m_tradeYourDazo; }),
};
// Tags count up from here by position: the thirteen lists take 4510 to 4522, and the six slot sets
// take 4601 to 4606. The lists must not grow into 4601, nor the slot sets into the 4701 of
// kItemFields.
constexpr std::uint16_t kFirstItemList = 4510;
constexpr std::uint16_t kFirstSlotSet = 4601;

// The thirteen item lists in their declaration order, the inventory first, each with the bound
// the packets hold it to: the stack lists and those chosen from them (to sell, to put on sale, a
// mirror of the cart) as the inventory, the shop goods and what is bought from them as the goods
// lists, another player's shop and what is bought from it as the players' shop lists.
struct SReplayItemList {
    CClientState::ItemList CClientState::*list;
    std::size_t bound;
};
// The position decides the stored tag: m_cartList at index 6 is 4516. Inserting or moving an entry
// shifts the tags after it and misroutes existing snapshots, so a new list belongs at the end.
constexpr SReplayItemList kItemLists[] = {
    { &CClientState::m_itemList, kMaxItemListEntries },
    { &CClientState::m_shopItemList, kMaxShopPacketRecords },
    { &CClientState::m_purchaseList, kMaxShopPacketRecords },
    { &CClientState::m_spareItemList, kMaxItemListEntries },
    { &CClientState::m_sellList, kMaxItemListEntries },
    { &CClientState::m_storageList, kMaxItemListEntries },
    { &CClientState::m_cartList, kMaxItemListEntries },
    { &CClientState::m_merchantItemList, kMaxShopListEntries },
    { &CClientState::m_mirrorItemList, kMaxItemListEntries },
    { &CClientState::m_myShopItemList, kMaxShopListEntries },
    { &CClientState::m_merchantPurchaseList, kMaxShopListEntries },
    { &CClientState::m_shopMakeList, kMaxItemListEntries },
    { &CClientState::m_pendingPurchaseList, kMaxShopListEntries },
};
// Position decides the tag here too: m_tradeYourSlots, at index 5, is 4606.
constexpr CClientState::SlotSet CClientState::*kSlotSets[] = {
    &CClientState::m_equipSlots,
    &CClientState::m_viewEquipSlots,
    &CClientState::m_costumeSlots,
    &CClientState::m_viewCostumeSlots,
    &CClientState::m_tradeMySlots,
    &CClientState::m_tradeYourSlots,
};

// A template because it has to walk both a std::list and a slot set. The records are joined
// without a count or separator, so a reader must find each record's end from the record itself. An
// empty container still yields a block, with an empty payload.
template <class Records>
void WriteItemRecords(std::vector<std::uint8_t>& out, std::uint16_t tag, const Records& records)
{
    std::vector<std::uint8_t> payload;
    for (const SItemInfo& item : records) {
        const std::vector<std::uint8_t> record = item.WriteTagged();
        payload.insert(payload.end(), record.begin(), record.end());
    }
    MakeReplayBlock(out, tag, payload);
}

// The index of `tag` in a run of tags from `first`, or -1.
template <class Array>
int TagIndex(std::uint16_t tag, std::uint16_t first, const Array& array)
{
    // The first test keeps the difference, which is computed as int, from going negative. For the
    // item lists 4522 gives 12, while 4523 gives 13, which is not below the size of 13, and so -1.
    return tag >= first && tag - first < static_cast<int>(std::size(array)) ? tag - first : -1;
}

} // namespace

std::vector<std::uint8_t> CClientState::MakeReplayQuestSection() const
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kQuestBegin, {});
    // Without a quest manager the section is still framed, just without the quest block.
    if (g_RenewQuestMgr) {
        MakeReplayBlock(out, kOngoingQuests, g_RenewQuestMgr->SerializeOngoingQuests());
    }
    MakeReplayBlock(out, kQuestBegin + 1, {});
    return out;
}

int CClientState::ReadReplayQuestSection(std::span<const std::uint8_t> data)
{
    // The clear comes before the read, so that a section without a quest block ends with no
    // ongoing quests. It waits until the data is known to begin this section, so that other data
    // does not wipe them.
    if (g_RenewQuestMgr && BeginsReplaySection(data, kQuestBegin)) {
        g_RenewQuestMgr->ClearOngoingQuests();
    }
    return ReplayReadResult(ReadReplaySection(data, kQuestBegin, [](std::uint16_t tag, auto payload) {
        if (tag == kOngoingQuests && g_RenewQuestMgr) {
            g_RenewQuestMgr->RestoreOngoingQuests(payload);
        }
    }));
}

std::vector<std::uint8_t> CClientState::MakeReplayPartySection() const
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kPartyBegin, {});
    WriteReplayFields<CClientState>(out, kPartyFields, *this);
    MakeReplayBlock(out, kPartyMembers, EncodeReplayMemberList(m_partyList));
    MakeReplayBlock(out, kFriends, EncodeReplayMemberList(m_friendList));
    MakeReplayBlock(out, kPartyBegin + 1, {});
    return out;
}

int CClientState::ReadReplayPartySection(std::span<const std::uint8_t> data)
{
    return ReplayReadResult(ReadReplaySection(data, kPartyBegin, [&](std::uint16_t tag, auto payload) {
        if (tag == kPartyMembers) {
            ReadReplayMemberList(payload, m_partyList, kMaxPartyMembers);
        } else if (tag == kFriends) {
            ReadReplayMemberList(payload, m_friendList, kMaxFriends);
        } else {
            ApplyReplayFields<CClientState>(kPartyFields, *this, tag, payload);
        }
    }));
}

std::vector<std::uint8_t> CClientState::MakeReplayItemSection() const
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kItemBegin, {});
    WriteReplayFields<CClientState>(out, kItemFields, *this);
    for (std::size_t n = 0; n < std::size(kItemLists); ++n) {
        // `.list` is taken from the entry first, and `->*` then applies it to this object. The
        // cast is needed because adding the size_t index widens the tag.
        WriteItemRecords(out, static_cast<std::uint16_t>(kFirstItemList + n), this->*kItemLists[n].list);
    }
    for (std::size_t n = 0; n < std::size(kSlotSets); ++n) {
        WriteItemRecords(out, static_cast<std::uint16_t>(kFirstSlotSet + n), this->*kSlotSets[n]);
    }
    MakeReplayBlock(out, kItemBegin + 1, {});
    return out;
}

int CClientState::ReadReplayItemSection(std::span<const std::uint8_t> data)
{
    return ReplayReadResult(ReadReplaySection(data, kItemBegin, [&](std::uint16_t tag, auto payload) {
        // The two runs do not overlap, so a tag matches at most one of these tests. Whatever
        // matches neither goes to kItemFields, whose 4701 and 4702 lie outside both.
        if (const int list = TagIndex(tag, kFirstItemList, kItemLists); list >= 0) {
            ReadReplayItemList(payload, this->*kItemLists[list].list, kItemLists[list].bound);
        } else if (const int set = TagIndex(tag, kFirstSlotSet, kSlotSets); set >= 0) {
            ReadReplayItemSlots(payload, this->*kSlotSets[set]);
        } else {
            ApplyReplayFields<CClientState>(kItemFields, *this, tag, payload);
        }
    }));
}
