/*
 * Keeps each tab's mails in a map sorted from the largest id to the smallest, so the last element
 * holds the smallest id; the trimming in AddMail and the answer of SmallestMailId both depend on
 * that order. A tab number from a caller passes IsTab before it indexes the array.
 */
#include "state/vamelsystemmgr.h"

#include "gamedata/serverlistlimits.h"

#include <iterator>

CVamelSystemMgr* g_VamelSystemMgr = nullptr;

void CVamelSystemMgr::Clear()
{
    for (MailList& list : m_lists) {
        list.clear();
    }
    m_currentMailId = 0;
    m_currentTab = 0;
}

void CVamelSystemMgr::PurgeDeletedMails()
{
    for (MailList& list : m_lists) {
        std::erase_if(list, [](const auto& entry) { return entry.second.m_isDeleted == 1; });
    }
}

const CVamelSystemMgr::MailList& CVamelSystemMgr::Mails(int tab) const
{
    // Static, so the reference handed out for a bad tab number stays valid after the call.
    static const MailList kNoMails;
    return IsTab(tab) ? m_lists[static_cast<std::size_t>(tab)] : kNoMails;
}

SVamelMailInfo* CVamelSystemMgr::FindMail(int tab, std::int64_t mailId)
{
    if (!IsTab(tab)) {
        return nullptr;
    }
    MailList& list = m_lists[static_cast<std::size_t>(tab)];
    const auto found = list.find(mailId);
    return found == list.end() ? nullptr : &found->second;
}

bool CVamelSystemMgr::AddMail(int tab, std::int64_t mailId, const SVamelMailInfo& mail)
{
    if (!IsTab(tab)) {
        return false;
    }
    MailList& list = m_lists[static_cast<std::size_t>(tab)];
    // Refuses before inserting, while the last element is still the old smallest id. With a limit
    // of 3 and ids 9, 7, 5, id 4 is refused, whereas 8 goes in and 5 is dropped below.
    if (list.size() >= kMaxMailsPerTab && mailId < std::prev(list.end())->first) {
        return false;
    }
    // emplace leaves an existing record as it is, so a duplicate id ends here, before the
    // trimming.
    if (!list.emplace(mailId, mail).second) {
        return false;
    }
    if (list.size() > kMaxMailsPerTab) {
        list.erase(std::prev(list.end()));
    }
    return true;
}

void CVamelSystemMgr::ClearTab(int tab)
{
    if (IsTab(tab)) {
        m_lists[static_cast<std::size_t>(tab)].clear();
    }
}

CVamelSystemMgr::MailList::const_iterator CVamelSystemMgr::EraseMail(int tab, MailList::const_iterator at)
{
    return IsTab(tab) ? MailList::const_iterator(m_lists[static_cast<std::size_t>(tab)].erase(at)) : at;
}

bool CVamelSystemMgr::EraseMail(int tab, std::int64_t mailId)
{
    return IsTab(tab) && m_lists[static_cast<std::size_t>(tab)].erase(mailId) != 0;
}

std::int64_t CVamelSystemMgr::SmallestMailId(int tab) const
{
    const MailList& list = Mails(tab);
    return list.empty() ? 0 : std::prev(list.end())->first;
}
