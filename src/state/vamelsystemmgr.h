#pragma once

#include "gamedata/iteminfo.h"
#include "nlib/singleton.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

// One attachment item of a mail as the read reply carries it (59 bytes on the wire). The three
// attribute words are copied unchanged into the client's item record.
struct SVamelMailItem {
    static constexpr std::size_t kWireBytes = 59;

    std::uint16_t m_count = 0;
    std::uint32_t m_itemId = 0;
    std::uint8_t m_isIdentified = 0;
    std::uint8_t m_isDamaged = 0;
    std::uint8_t m_refineLevel = 0;
    std::array<std::uint32_t, 4> m_cards {};
    std::uint32_t m_attributeA = 0;
    std::uint8_t m_itemType = 0;
    std::uint16_t m_attributeC = 0;
    std::int16_t m_attributeB = 0;
    std::array<SItemOption, 5> m_options {};
};

// One mail of a mailbox tab. A record made from a list entry has an empty body, no items, no
// money and is not deleted; the read reply fills the rest.
struct SVamelMailInfo {
    static constexpr int kMaxItems = 5;

    std::uint8_t m_isRead = 0;
    // Bit values kMoneyAttached, kItemsAttached and kNoReply; other bits stay as received.
    std::uint8_t m_attachFlags = 0;
    std::string m_sender;
    // The inbox orders its search results by it, largest first: the Unix time at which the
    // list entry arrived, since no reply carries a value for it.
    std::int64_t m_sortKey = 0;
    // Unix time at which the mail expires: when its list entry arrived plus the seconds it
    // had left.
    std::int64_t m_expiryTime = 0;
    std::string m_title; // may hold the "<NR>" marker and "<MSG>" tags the windows resolve
    std::string m_body;
    std::uint8_t m_itemCount = 0; // 0..kMaxItems
    std::array<SVamelMailItem, kMaxItems> m_items {};
    std::int64_t m_money = 0;
    std::uint8_t m_isDeleted = 0; // shown greyed until PurgeDeletedMails
};

class CVamelSystemMgr;
extern CVamelSystemMgr* g_VamelSystemMgr;

// The client's copy of the in-game mailbox: three tabs of mails by id, the mail being read,
// the tab listed last, the mail count the server reports and whether the list has arrived.
// Pure data: it holds no window and sends nothing. The mail packet handlers write it, the mail
// windows read it and send the requests, and the login mode clears it before the character
// selection. Made by the start-up chain. Main thread only.
class CVamelSystemMgr : public NSingleton<CVamelSystemMgr, g_VamelSystemMgr> {
public:
    static constexpr int kTabCount = 3;
    static constexpr std::uint8_t kMoneyAttached = 2;
    static constexpr std::uint8_t kItemsAttached = 4;
    static constexpr std::uint8_t kNoReply = 8;
    // A tab walks from its largest id to its smallest (ids compare as signed numbers).
    using MailList = std::map<std::int64_t, SVamelMailInfo, std::greater<>>;

    CVamelSystemMgr() { m_constructed = true; }
    bool IsConstructed() const { return m_constructed; }

    // Empties the three tabs and forgets the mail being read and the tab; the mail count and
    // the list-complete flag keep their values.
    void Clear();
    // Removes every mail whose deletion the server confirmed, from all tabs.
    void PurgeDeletedMails();

    static bool IsTab(int tab) { return tab >= 0 && tab < kTabCount; }
    // The mails of a tab; a number that is no tab reads as an empty list.
    const MailList& Mails(int tab) const;
    // The mail of that id in the tab, or null (also for a number that is no tab).
    SVamelMailInfo* FindMail(int tab, std::int64_t mailId);
    // Adds the mail unless the tab holds that id already (the old record, with its body and
    // items, stays). A tab keeps the kMaxMailsPerTab largest ids: a full tab drops its smallest
    // id for a larger one and refuses a smaller one. False when nothing was added.
    bool AddMail(int tab, std::int64_t mailId, const SVamelMailInfo& mail);
    void ClearTab(int tab);
    // Erases the mail at `at` of the tab's list and answers the mail after it, so that a walk
    // of the tab can go on; a number that is no tab erases nothing and answers `at`.
    MailList::const_iterator EraseMail(int tab, MailList::const_iterator at);
    // Erases the mail of that id from the tab; false when it was not there.
    bool EraseMail(int tab, std::int64_t mailId);
    // The smallest id of the tab, 0 when it is empty: the mailbox requests name it per tab.
    std::int64_t SmallestMailId(int tab) const;

    std::int64_t m_currentMailId = 0; // the mail the reading window shows; 0 none
    std::uint8_t m_currentTab = 0; // the tab of the last list or read reply
    std::int32_t m_mailCount = 0; // the number the inbox shows in its header
    std::uint8_t m_listComplete = 0; // 1 once the (last part of the) list has arrived

private:
    bool m_constructed = false;
    std::array<MailList, kTabCount> m_lists;
};
