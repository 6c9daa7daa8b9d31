/*
 * Keeps the slot sets for worn items, viewed equipment and both sides of a trade, and answers most
 * queries with copies. A worn location is translated to slot numbers, and the item is written with
 * count 1 to each slot it covers; the ammunition slot is read through m_ammoIndex instead.
 * Clearing a trade side zeroes its counts and its money but leaves the other item fields. Held
 * items must therefore be returned before the own offer is cleared, since the return relies on
 * those counts and that money.
 */
#include "state/clientstate.h"
#include "state/clientstatehooks.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

using SlotSet = CClientState::SlotSet;

void RedrawAll()
{
    if (ClientStateHooks().redrawAll) {
        ClientStateHooks().redrawAll();
    }
}

// Adds in 64 bits, where two ints cannot overflow, and then clamps: 2147483000 + 1000 gives
// 2147483647 instead of wrapping to a negative number.
int ClampedSum(int a, int b)
{
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<int>(std::clamp<std::int64_t>(sum, INT32_MIN, INT32_MAX));
}

// An item worn in several slots is reported at the lowest one. On a miss the result is an empty
// item and slotOut keeps whatever the caller put there.
SItemInfo FindByIndex(const SlotSet& slots, int index, int& slotOut)
{
    for (int slot = 0; slot < static_cast<int>(slots.size()); ++slot) {
        if (slots[slot].m_index == index) {
            slotOut = slot;
            return slots[slot];
        }
    }
    return {};
}

void ClearOffer(SlotSet& slots, int& dazo)
{
    dazo = 0;
    for (SItemInfo& slot : slots) {
        slot.m_count = 0;
    }
}

// The slot an unworn item of a wearable location would go to: {costume set?, slot}, or
// slot -1 for a location no slot takes.
std::pair<bool, int> SlotOfLocation(int location)
{
    switch (location) {
    case 1:
        return { false, 0 };
    case 2:
    // A combined location leads to one slot only: 34 is 2 + 32 and gives slot 1, although
    // GetEquipSlotIds spreads it over slots 1 and 5.
    case 34:
        return { false, 1 };
    case 4:
        return { false, 2 };
    case 136:
        return { false, 3 };
    case 16:
        return { false, 4 };
    case 32:
        return { false, 5 };
    case 64:
        return { false, 6 };
    case 256:
    case 257:
    case 768:
    case 769:
        return { false, 8 };
    case 512:
    case 513:
        return { false, 9 };
    // Among combined costume bits 1024 goes before 2048, and 2048 before 4096: 7168 holds all
    // three and gives slot 8, while 6144 gives slot 9.
    case 1024:
    case 3072:
    case 5120:
    case 7168:
        return { true, 8 };
    case 2048:
    case 6144:
        return { true, 9 };
    case 4096:
        return { true, 0 };
    case 8192:
        return { true, 2 };
    case 65536:
        return { true, 4 };
    case 131072:
        return { true, 1 };
    case 262144:
        return { true, 5 };
    case 524288:
        return { true, 6 };
    case 1048576:
        return { true, 3 };
    case 2097152:
        return { true, 7 };
    default:
        return { false, -1 };
    }
}

} // namespace

SItemInfo CClientState::SlotCopy(const SlotSet& slots, int slot)
{
    return slot >= 0 && slot < static_cast<int>(slots.size()) ? slots[slot] : SItemInfo {};
}

// Copies the item with count 1 into every slot 0..9 its worn location covers.
void CClientState::WearInSlots(SlotSet& slots, const SItemInfo& item)
{
    // Needs no initial value, because GetEquipSlotIds sets all three entries first.
    std::array<int, 3> ids;
    GetEquipSlotIds(item.m_wearLocation, ids);
    for (int id : ids) {
        // Drops the -1 fillers as well as an id beyond the set.
        if (id >= 0 && id < static_cast<int>(slots.size())) {
            slots[id] = item;
            slots[id].m_count = 1;
        }
    }
}

void CClientState::ClearSlots(SlotSet& slots)
{
    for (SItemInfo& slot : slots) {
        slot.Clear();
    }
}

// The listed values must match exactly; other locations are read bit by bit. Unused entries stay
// -1.
void CClientState::GetEquipSlotIds(int location, std::array<int, 3>& ids)
{
    ids = { -1, -1, -1 };
    switch (location) {
    case 1024:
        ids = { 8, -1, -1 };
        return;
    case 2048:
        ids = { 9, -1, -1 };
        return;
    case 3072:
        ids = { 8, 9, -1 };
        return;
    case 4096:
        ids = { 0, -1, -1 };
        return;
    case 5120:
        ids = { 0, 8, -1 };
        return;
    case 6144:
        ids = { 0, 9, -1 };
        return;
    case 7168:
        ids = { 0, 8, 9 };
        return;
    case 8192:
        ids = { 2, -1, -1 };
        return;
    case 16384:
    case 131072:
        ids = { 1, -1, -1 };
        return;
    case kAmmoLocation:
        ids = { kAmmoSlot, -1, -1 };
        return;
    case 65536:
        ids = { 4, -1, -1 };
        return;
    case 262144:
        ids = { 5, -1, -1 };
        return;
    case 524288:
        ids = { 6, -1, -1 };
        return;
    case 1048576:
        ids = { 3, -1, -1 };
        return;
    case 2097152:
        ids = { 7, -1, -1 };
        return;
    default:
        break;
    }
    std::size_t found = 0;
    // Each bit number is a slot number: 34 has bits 1 and 5 set and gives { 1, 5, -1 }. Lower bits
    // go first, a fourth set bit is ignored, and bits above 9 are not read.
    for (int bit = 0; bit < 10 && found < ids.size(); ++bit) {
        if (location & (1 << bit)) {
            ids[found++] = bit;
        }
    }
}

bool CClientState::EquipItem(const SItemInfo& item)
{
    WearInSlots(m_equipSlots, item);
    RedrawAll();
    return true;
}

void CClientState::ClearEquipSlots()
{
    ClearSlots(m_equipSlots);
    RedrawAll();
}

SItemInfo CClientState::GetEquipItem(int slot) const
{
    // The ammunition slot has to be answered before SlotCopy, since its item is not taken from
    // m_equipSlots.
    return slot == kAmmoSlot ? GetItemByIndex(m_ammoIndex) : SlotCopy(m_equipSlots, slot);
}

SItemInfo CClientState::FindEquipSlotByIndex(int index, int& slotOut) const
{
    return FindByIndex(m_equipSlots, index, slotOut);
}

SItemInfo CClientState::FindCostumeSlotByIndex(int index, int& slotOut) const
{
    return FindByIndex(m_costumeSlots, index, slotOut);
}

// For an unworn item this finds what occupies the slot it would go to; for ammunition with another
// index than m_ammoIndex, the ammunition in use. Other cases give null. The pointer refers to the
// state's own storage, so it should not be kept across changes to the slots or the item list.
const SItemInfo* CClientState::GetEquippedItemAtLocation(const SItemInfo* item) const
{
    if (!item) {
        return nullptr;
    }
    if (item->m_wearLocation == 0) {
        auto [costume, slot] = SlotOfLocation(item->m_location);
        if (slot < 0) {
            return nullptr;
        }
        const SItemInfo& stored = (costume ? m_costumeSlots : m_equipSlots)[slot];
        return stored.m_count != 0 ? &stored : nullptr;
    }
    if (item->m_wearLocation == kAmmoLocation && m_ammoIndex != item->m_index) {
        for (const SItemInfo& entry : m_itemList) {
            if (entry.m_index == m_ammoIndex) {
                return &entry;
            }
        }
    }
    return nullptr;
}

bool CClientState::SetViewEquipItem(const SItemInfo& item)
{
    WearInSlots(m_viewEquipSlots, item);
    return true;
}

void CClientState::ClearViewEquipSlots()
{
    ClearSlots(m_viewEquipSlots);
}

SItemInfo CClientState::GetViewEquipItem(int slot) const
{
    return SlotCopy(m_viewEquipSlots, slot);
}

SItemInfo CClientState::GetTradeMyItem(int n) const
{
    return SlotCopy(m_tradeMySlots, n);
}

SItemInfo CClientState::GetTradeYourItem(int n) const
{
    return SlotCopy(m_tradeYourSlots, n);
}

void CClientState::ClearTradeMySlots()
{
    ClearOffer(m_tradeMySlots, m_tradeMyDazo);
}

void CClientState::CancelTradeOffer()
{
    ClearTradeMySlots();
}

void CClientState::CloseTradeOffer()
{
    ClearTradeMySlots();
}

void CClientState::ReturnHeldItems()
{
    bool returned = false;
    for (SItemInfo& slot : m_tradeMySlots) {
        if (slot.m_count != 0) {
            AddItem(slot, false);
            // With the counts and the money below set to zero, a second call has nothing left to
            // give back.
            slot.m_count = 0;
            returned = true;
        }
    }
    if (returned && ClientStateHooks().refreshShortcutWnds) {
        ClientStateHooks().refreshShortcutWnds();
    }
    m_own.m_money = ClampedSum(m_own.m_money, m_tradeMyDazo);
    m_tradeMyDazo = 0;
}

void CClientState::ClearTradeYourSlots()
{
    ClearOffer(m_tradeYourSlots, m_tradeYourDazo);
}
