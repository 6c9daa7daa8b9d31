// The shortcut banks: entries of the two bars and the spare pair, the cooldown display
// records they carry, and the named shortcut items.
#include "state/clientstate.h"

#include "gamedata/serverlistlimits.h"
#include "gamedata/skillinfo.h"
#include "platform/clock.h"
#include "state/clientstatehooks.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace {

// Keeps the shortcut entries of two bars, a spare pair and a bank of named items, and sends a game
// mode message when a single entry is set. SetShortcutEntry does the main work: it turns a slot
// into a bank index through the bar's page, clears duplicates on the shown page, drops their
// cooldown gauges and then stores the entry. The named items live in two parallel arrays, names
// and values, that share the slot index and the shown page but not the bar pages. Bulk clears send
// no message.
constexpr int kSpareEntryBase = 36;
constexpr const char* kNoShortcut = "nothing";

void Announce(int index, int bar)
{
    if (ClientStateHooks().sendGameModeMsg) {
        ClientStateHooks().sendGameModeMsg(CClientState::kShortcutChangedMsg, index, bar);
    }
}

// The range is inclusive at both ends, 10000 to 10019, and an entry of kind 0 does not count
// whatever its id.
bool IsGuildSkillEntry(const SShortcutEntry& entry)
{
    return entry.kind != 0 && entry.id >= 10000 && entry.id <= 10019;
}

// Guards the indexing of m_shortcutBanks and m_shortcutBarPages, which are read only for bars 0
// and 1.
bool IsBankBar(int bar)
{
    return bar == 0 || bar == 1;
}

// An index taken modulo the bank by subtracting its size once, as the bars count.
long long WrapOnce(long long index)
{
    return index >= CClientState::kShortcutSlots ? index - CClientState::kShortcutSlots : index;
}

bool InBank(long long index)
{
    return index >= 0 && index < CClientState::kShortcutSlots;
}

// Whether `entry` stands for the same shortcut: the same kind, id and level, or the same
// kind and id of a skill whose level cannot be chosen.
bool IsDuplicate(const SShortcutEntry& entry, const SShortcutEntry& wanted, bool levelChosen)
{
    if (entry.kind != wanted.kind || entry.id != wanted.id) {
        return false;
    }
    return entry.level == wanted.level || !levelChosen;
}

// A cooldown ends in the future while the wrapping clock has not passed it.
bool IsRunning(const SShortcutCooldown& cooldown)
{
    // The signed difference survives the wrap of the clock: an end of 5 seen at 0xFFFFFFFB leaves
    // 10 ms, so it still runs. An end equal to the present time counts as over. This holds for
    // spans below 2^31 ms.
    return static_cast<std::int32_t>(cooldown.endMs - plat::Ms32()) > 0;
}

} // namespace

// The arguments are narrowed to the widths of the entry's fields before comparing. The level
// decides only for skills whose level can be chosen.
bool CClientState::IsShortcutForSkill(std::uint64_t packed, int kind, int id, int level)
{
    const SShortcutEntry entry = SShortcutEntry::Unpack(packed);
    if (entry.kind != static_cast<std::uint8_t>(kind) || entry.id != static_cast<std::uint32_t>(id)) {
        return false;
    }
    return entry.level == static_cast<std::uint16_t>(level) || !IsLevelUseSkill(id);
}

// Changes no entry; it only repeats the changed message for the slots that hold guild skills.
void CClientState::RefreshGuildSkillShortcuts()
{
    for (int bar = 0; bar < kShortcutBars; ++bar) {
        for (int slot = 0; slot < kShortcutSlots; ++slot) {
            if (IsGuildSkillEntry(m_shortcutBanks[bar][slot])) {
                Announce(slot, bar);
            }
        }
    }
}

// Clears without announcing, and leaves the cooldown records as they are.
void CClientState::RemoveGuildSkillShortcuts()
{
    for (ShortcutBank& bank : m_shortcutBanks) {
        for (SShortcutEntry& entry : bank) {
            if (IsGuildSkillEntry(entry)) {
                entry.Clear();
            }
        }
    }
}

// On page 0, or for a bar outside the two banks, the slot comes back unchanged. On page 2, slot 1
// becomes 2 * kShortcutPageSlots + 1, less the bank size if that reaches it. The result is not
// range-checked.
int CClientState::GetShortcutSlotIndex(int slot, int bar) const
{
    if (!IsBankBar(bar) || m_shortcutBarPages[bar] == 0) {
        return slot;
    }
    return static_cast<int>(WrapOnce(slot + kShortcutPageSlots * static_cast<long long>(m_shortcutBarPages[bar])));
}

int CClientState::ChosenShortcutSet() const
{
    return GetKeyedValue(kChosenShortcutSetKey) != 0 ? 1 : 0;
}

void CClientState::AddShortcutCooldown(SShortcutCooldown record)
{
    // The queue stays bounded by dropping its oldest record. Records with the same id are not
    // merged, and SetShortcutEntry looks only at the first one it meets.
    if (m_shortcutCooldowns.size() >= kMaxShortcutCooldowns) {
        m_shortcutCooldowns.pop_front();
    }
    m_shortcutCooldowns.push_back(std::move(record));
}

// An id of 0 empties the slot, any other id stores a shortcut. For a bar other than 0 and 1 no
// entry is written, but the message is still sent.
void CClientState::SetShortcutEntry(int kind, int id, int level, int slot, int bar)
{
    const bool bankBar = IsBankBar(bar);
    const long long pageOffset = bankBar ? m_shortcutBarPages[bar] : 0;
    // Two numberings meet here. shownBase is the start of the shown page before the bar's own page
    // is added, base is the same page's start inside the bank. The parameter slot belongs to the
    // first numbering, target to the second.
    const long long shownBase = static_cast<long long>(m_shortcutPage) * kShortcutPageSlots;
    const long long base = pageOffset != 0 ? WrapOnce(shownBase + kShortcutPageSlots * pageOffset) : shownBase;
    const long long target = bankBar ? WrapOnce(slot + kShortcutPageSlots * pageOffset) : slot;
    // Everything is checked before the first change, so a refused call leaves entries and gauges
    // alone and sends no message. The whole page has to fit because the duplicate scan walks all
    // of it.
    const bool fits
        = InBank(slot) && (!bankBar || (InBank(target) && base >= 0 && base + kShortcutPageSlots <= kShortcutSlots));
    if (!fits) {
        std::fprintf(stderr, "SetShortcutEntry: slot %d of bar %d on page %d lies outside the bank\n", slot, bar,
            m_shortcutPage);
        return;
    }
    const SShortcutEntry wanted { static_cast<std::uint8_t>(kind), static_cast<std::uint32_t>(id),
        static_cast<std::uint16_t>(level) };
    if (id == 0) {
        if (kind != 0) {
            for (SShortcutCooldown& cooldown : m_shortcutCooldowns) {
                // Gauges are keyed by slot, not by target. The search ends at the first record
                // that gave one up.
                if (EraseGaugeAt(cooldown.shortcutGauges, slot)) {
                    break;
                }
            }
        }
        if (IsBankBar(bar)) {
            m_shortcutBanks[bar][target].Clear();
        }
    } else if (IsBankBar(bar)) {
        ShortcutBank& bank = m_shortcutBanks[bar];
        const bool levelChosen = IsLevelUseSkill(id);
        // Only the shown page is searched, so the same shortcut may stand on other pages. The
        // target slot is searched too; if it already holds the shortcut it is cleared, announced
        // and written again below.
        for (int i = static_cast<int>(base); i < base + kShortcutPageSlots; ++i) {
            if (!IsDuplicate(bank[i], wanted, levelChosen)) {
                continue;
            }
            for (SShortcutCooldown& cooldown : m_shortcutCooldowns) {
                if (cooldown.id == wanted.id) {
                    if (IsRunning(cooldown)) {
                        // Turns the bank index back into the gauges' numbering: with i at base + 3
                        // the result is shownBase + 3.
                        EraseGaugeAt(cooldown.shortcutGauges, static_cast<int>(shownBase - base + i));
                    }
                    break;
                }
            }
            bank[i].Clear();
            Announce(i, bar);
        }
        // Must follow the scan, which would otherwise find the new entry and clear it as a
        // duplicate.
        bank[target] = wanted;
    }
    Announce(target, bar);
}

void CClientState::SetSpareShortcutEntry(int kind, int id, int level, int entry)
{
    if (entry != 0 && entry != 1) {
        return;
    }
    const bool levelChosen = IsLevelUseSkill(id);
    for (int n = 0; n < static_cast<int>(m_spareShortcuts.size()); ++n) {
        SShortcutEntry& spare = m_spareShortcuts[n];
        const bool same = spare.kind == kind && spare.id == static_cast<std::uint32_t>(id) && spare.level == level;
        // For a skill without a chosen level the id alone is enough here; unlike IsDuplicate, the
        // kind is not compared.
        if (same || (spare.id == static_cast<std::uint32_t>(id) && !levelChosen)) {
            spare.Clear();
            // The spare pair is announced on bar 0 as indices 36 and 37, so the receiver tells it
            // from bank slots by the index alone.
            Announce(kSpareEntryBase + n, 0);
        }
    }
    SShortcutEntry& chosen = m_spareShortcuts[entry];
    chosen.id = static_cast<std::uint32_t>(id);
    // An id of 0 forces kind and level to 0, whatever the caller passed.
    chosen.kind = id == 0 ? 0 : static_cast<std::uint8_t>(kind);
    chosen.level = id == 0 ? 0 : static_cast<std::uint16_t>(level);
    Announce(kSpareEntryBase + entry, 0);
}

// Empties bar 0 only; ClearShortcutData does the same for bar 1.
void CClientState::ClearShortcutSlots()
{
    m_shortcutBanks[0] = {};
}

void CClientState::ClearShortcutData()
{
    m_shortcutBanks[1] = {};
}

// The names stay, so a slot can hold a name with value 0 after this.
void CClientState::ClearShortcutItemValues()
{
    m_shortcutItemValues.fill(0);
}

int CClientState::GetShortcutItemValue(int n) const
{
    return InBank(n) ? m_shortcutItemValues[n] : 0;
}

void CClientState::SetShortcutItemName(std::string_view name, int value, int slot)
{
    if (!InBank(slot)) {
        return;
    }
    const int pageStart = m_shortcutPage * kShortcutPageSlots;
    // A duplicate needs both the same name and the same value, and only the shown page is
    // searched. The bounds keep a page outside the bank from indexing past the arrays.
    for (int i = std::max(pageStart, 0); i < pageStart + kShortcutPageSlots && i < kShortcutSlots; ++i) {
        if (m_shortcutItemNames[i] == name && m_shortcutItemValues[i] == value) {
            m_shortcutItemNames[i] = kNoShortcut;
            m_shortcutItemValues[i] = 0;
        }
    }
    // An empty name empties the slot: it stores "nothing" and value 0. The view is copied only
    // here, after the scan, so it must not point into a name the scan may overwrite.
    m_shortcutItemNames[slot] = name.empty() ? std::string(kNoShortcut) : std::string(name);
    m_shortcutItemValues[slot] = name.empty() ? 0 : value;
}

void CClientState::SetShortcutItemValue(int value, int slot)
{
    if (InBank(slot)) {
        m_shortcutItemValues[slot] = value;
    }
}

const std::string& CClientState::GetShortcutItemName(int slot) const
{
    // Static, so the reference returned for a slot outside the bank stays valid after the call.
    static const std::string nothing(kNoShortcut);
    return InBank(slot) ? m_shortcutItemNames[std::size_t(slot)] : nothing;
}

void CClientState::SetShortcutItemText(std::string_view text, int slot)
{
    if (!InBank(slot)) {
        return;
    }
    const int pageStart = m_shortcutPage * kShortcutPageSlots;
    for (int i = std::max(pageStart, 0); i < pageStart + kShortcutPageSlots && i < kShortcutSlots; ++i) {
        // Compares the text alone and leaves the values untouched, where SetShortcutItemName also
        // compares and resets them. The slot being written is skipped.
        if (i != slot && m_shortcutItemNames[std::size_t(i)] == text) {
            m_shortcutItemNames[std::size_t(i)] = kNoShortcut;
        }
    }
    m_shortcutItemNames[std::size_t(slot)] = text.empty() ? std::string(kNoShortcut) : std::string(text);
}

void CClientState::ResetShortcutItemNames()
{
    // Resets the first page only, whichever page is shown, and leaves the values as they are.
    std::fill_n(m_shortcutItemNames.begin(), kShortcutPageSlots, std::string(kNoShortcut));
}
