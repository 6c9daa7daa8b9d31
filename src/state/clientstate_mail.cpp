// The attachment slots of the mail being composed.
#include "state/clientstate.h"

#include "state/clientstatehooks.h"
#include "state/clientstatesupport.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kRedrawMsg = 23;

// A slot is free when its count is zero, whatever index it still holds. Every search here goes
// through this test, so a stale index in an emptied slot never matches.
bool IsCounted(const SItemInfo& slot)
{
    return slot.m_count != 0;
}

void RedrawComposeWindow()
{
    if (ClientStateHooks().notifyWindow) {
        ClientStateHooks().notifyWindow(EStateWindow::MailCompose, kRedrawMsg, 0);
    }
}

void RefreshShortcutWindows()
{
    if (ClientStateHooks().refreshShortcutWnds) {
        ClientStateHooks().refreshShortcutWnds();
    }
}

} // namespace

void CClientState::AddMailAttachment(const SItemInfo& item)
{
    const auto same = std::find_if(m_mailAttachments.begin(), m_mailAttachments.end(),
        [&item](const SItemInfo& slot) { return IsCounted(slot) && slot.m_index == item.m_index; });
    if (same != m_mailAttachments.end()) {
        // The sum is made in 64 bits, so two large int counts cannot overflow before ClampedCount
        // sees them.
        same->m_count = ClampedCount(std::int64_t(same->m_count) + item.m_count);
    } else {
        PutMailAttachment(item);
    }
    RedrawComposeWindow();
}

// Fills the first free slot with a whole copy of the item; when every slot is taken, nothing
// changes.
void CClientState::PutMailAttachment(const SItemInfo& item)
{
    const auto free = std::find_if_not(m_mailAttachments.begin(), m_mailAttachments.end(), IsCounted);
    if (free != m_mailAttachments.end()) {
        *free = item;
    }
}

SItemInfo CClientState::GetMailAttachment(int n) const
{
    return n >= 0 && n < kMailAttachmentSlots ? m_mailAttachments[static_cast<std::size_t>(n)] : SItemInfo {};
}

int CClientState::CountMailAttachments() const
{
    return static_cast<int>(std::count_if(m_mailAttachments.begin(), m_mailAttachments.end(), IsCounted));
}

// Gives back every occupied slot in full and refreshes the shortcut windows once after the loop,
// not once per item.
void CClientState::ReturnMailAttachments()
{
    bool returned = false;
    for (const SItemInfo& slot : m_mailAttachments) {
        if (IsCounted(slot)) {
            AddItem(slot, false);
            returned = true;
        }
    }
    if (returned) {
        RefreshShortcutWindows();
    }
    // Zeroing the counts is what keeps a second call from giving the same items back again.
    ClearMailAttachments();
}

void CClientState::ReturnMailAttachment(int index, int amount)
{
    const auto slot = std::find_if(m_mailAttachments.begin(), m_mailAttachments.end(),
        [index](const SItemInfo& entry) { return IsCounted(entry) && entry.m_index == index; });
    // Never more than the slot holds: a larger amount would leave a negative count that still
    // counts as an attachment, and the next return would hand the item out again.
    const int returned = slot != m_mailAttachments.end() ? std::min(amount, slot->m_count) : 0;
    if (returned > 0) {
        // The copy carries the slot's other fields into AddItem with only the count changed: from
        // a slot of 10, an amount of 3 gives back 3 and leaves 7.
        SItemInfo item = *slot;
        item.m_count = returned;
        AddItem(item, false);
        slot->m_count -= returned;
        RefreshShortcutWindows();
    }
    RedrawComposeWindow();
}

void CClientState::ClearMailAttachments()
{
    for (SItemInfo& slot : m_mailAttachments) {
        slot.m_count = 0;
    }
    m_mailAttachmentValue = 0;
}
