#include "platform/clock.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr std::size_t kNameCompareBytes = 23;
constexpr int kLastSkillId = 5252;
// The digit each decimal digit is shown as in a number code.
constexpr char kCodeDigits[] = "4072815963";

int Entry(const std::vector<int>& table, long long id, int fallback)
{
    return id >= 0 && id < static_cast<long long>(table.size()) ? table[static_cast<std::size_t>(id)] : fallback;
}

bool Alike(char x, char y)
{
    const bool xi = x == 'I' || x == 'l';
    const bool yi = y == 'I' || y == 'l';
    return x == y || (xi && yi);
}

// Whether every byte of b is alike to the byte of a `shift` places further on.
bool AlikeShifted(std::string_view a, std::string_view b, std::size_t shift)
{
    // The caller must make sure that a is at least shift bytes longer than b, or the index runs
    // past its end.
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (!Alike(a[i + shift], b[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

// Each id range has its own table, indexed from the start of the range: 10005 reads entry 5 of the
// 10000 table. Ids in the gaps, 10000 itself among them, give 0.
int CClientState::GetSkillUseLevel(int id) const
{
    if (id >= 1 && id <= kLastSkillId) {
        return Entry(m_skillUseLevels, id, 0);
    }
    if (id > 10000) {
        return Entry(m_skillUseLevels10000, static_cast<long long>(id) - 10000, 0);
    }
    if (id >= 8000 && id <= 8044) {
        return Entry(m_skillUseLevels8000, id - 8000, 0);
    }
    return 0;
}

int CClientState::GetSkillUseLevel8000(int id) const
{
    return id < 8000 ? 0 : Entry(m_skillUseLevels8000, static_cast<long long>(id) - 8000, 0);
}

int CClientState::GetSkillUseLevel8200(int id) const
{
    return id < 8200 ? 0 : Entry(m_skillUseLevels8200, static_cast<long long>(id) - 8200, 0);
}

int CClientState::GetSkillEffectA(int id) const
{
    // The cast turns a negative id into a very large number, so one comparison rejects both ends.
    return static_cast<unsigned>(id) > kLastSkillId ? -1 : Entry(m_skillEffectA, id, -1);
}

int CClientState::GetSkillEffectB(int id) const
{
    return static_cast<unsigned>(id) > kLastSkillId ? -1 : Entry(m_skillEffectB, id, -1);
}

bool CClientState::IsNumberText(std::string& text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Changes the caller's text: a comma is removed and a blank added at the end, so "1,234"
        // becomes "1234 " with its length kept. The byte that moved up is checked in the same
        // step. An empty text passes.
        if (text[i] == ',') {
            text.erase(i, 1);
            text.push_back(' ');
        }
        if ((text[i] < '0' || text[i] > '9') && text[i] != ' ') {
            return false;
        }
    }
    return true;
}

bool CClientState::HasControlChar(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Without the cast, bytes from 128 up could be negative and count as control characters.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 32 || byte == 127;
    });
}

// Returns 0 if the names look alike and 1 if they do not. Only the first 23 bytes count.
int CClientState::IsLookAlikeName(std::string_view a, std::string_view b)
{
    a = a.substr(0, std::min(a.size(), kNameCompareBytes));
    b = b.substr(0, std::min(b.size(), kNameCompareBytes));
    if (b.empty()) {
        return 1;
    }
    const std::size_t m = std::min(a.size(), b.size());
    const std::size_t d = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    if (a.size() > b.size()) {
        // Finds b behind two extra leading bytes of a, as in "xxName" and "Name". The lower bound
        // on d keeps a[i + 2] inside a.
        if (d >= 2 && d <= 4 && AlikeShifted(a, b, 2)) {
            return 0;
        }
        if (d <= 4 && AlikeShifted(a, b, 1)) {
            return 0;
        }
    }
    if (d > 2) {
        return 1;
    }
    std::size_t same = 0;
    for (std::size_t i = 0; i < m; ++i) {
        same += Alike(a[i], b[i]) ? 1 : 0;
    }
    // Up to two differing bytes still count as alike: with 6 compared, 4 equal ones are enough.
    if (same + 2 >= m) {
        return 0;
    }
    // Allow one byte of a to be skipped: the first time the count falls behind, b's index
    // stays where it was for one step.
    std::size_t count = 0;
    std::size_t j = 0;
    bool skipped = false;
    for (std::size_t i = 0; i < m; ++i, ++j) {
        count += Alike(a[i], b[j]) ? 1 : 0;
        if (!skipped && count < i + 1) {
            skipped = true;
            // The loop's ++j undoes this step, even when j wraps below 0. For "Xabcde" and
            // "abcdeY" the first byte fails, b stays at its start, and the next five match: 5 + 1
            // equals 6, so they are alike.
            --j;
        }
    }
    return count + 1 == m ? 0 : 1;
}

std::string CClientState::MakeNumberCode(std::uint32_t number)
{
    std::string code;
    for (std::uint32_t place = 1000000000; place != 0; place /= 10) {
        const std::uint32_t digit = number / place % 10;
        // Sets the dash before the last three digits, if any stand ahead of them. 1234 becomes
        // "0-728" and 123 becomes "072"; leading zeros are dropped, so 0 gives an empty text.
        if (place == 100 && !code.empty()) {
            code += '-';
        }
        if (digit != 0 || !code.empty()) {
            code += kCodeDigits[digit];
        }
    }
    return code;
}

std::uint32_t CClientState::GetItemNameColor(const SItemInfo& item)
{
    if (!item.m_isIdentified) {
        return 0xFFAAAAAA;
    }
    const std::uint32_t enchant = ClientStateHooks().enchantColor ? ClientStateHooks().enchantColor(item) : 0;
    if (enchant != 0) {
        return enchant;
    }
    return item.m_viewKind == 2 ? 0xFFFFFF00 : 0xFFFFFFFF;
}

std::uint32_t CClientState::GetConnectionAge() const
{
    return GetConnectionAgeAt(plat::Ms32());
}

std::uint32_t CClientState::GetConnectionAgeAt(std::uint32_t nowMs) const
{
    return nowMs - static_cast<std::uint32_t>(m_loginTime) - 72;
}

int CClientState::GetTransparentItemAlpha(int itemId) const
{
    auto it = m_transparentItemInfo.find(itemId);
    if (it == m_transparentItemInfo.end()) {
        return 255;
    }
    const STransparentItem& range = it->second;
    // A period of 0 or 1 must not get further, as the code below divides by the period and by its
    // half.
    if (range.first == range.second || range.periodMs <= 1) {
        return std::clamp(range.second, 0, 255);
    }
    const auto period = static_cast<std::uint32_t>(range.periodMs);
    const std::uint32_t half = period / 2;
    std::uint32_t elapsed = plat::Ms32() % period;
    // Folds the second half back, so the value rises and falls evenly. With period 1000 and range
    // 100 to 200, 750 ms folds to 250 and gives 150.
    if (elapsed > half) {
        elapsed = period - elapsed;
    }
    const double span = std::abs(static_cast<double>(range.second) - range.first);
    const double value = std::min(range.first, range.second) + static_cast<double>(elapsed) / half * span;
    return static_cast<int>(std::clamp(value, 0.0, 255.0));
}

void CClientState::ResetCharSelectState()
{
    for (int& choice : m_makeCharDefaults.choices) {
        choice = std::rand() % 12;
    }
    m_makeCharDefaults.values.fill(0);
}

int* CClientState::ClearOptionFlag40(int& value)
{
    value &= ~0x40;
    return &value;
}

int* CClientState::FillDefaultHeadPalette(int& palette, int kind)
{
    if (palette == 0) {
        // Kinds 1 to 6 give palettes 2 to 7 and others give 1. A palette already chosen is kept.
        palette = kind >= 1 && kind <= 6 ? kind + 1 : 1;
    }
    return &palette;
}

std::string CClientState::GetJobResourceText(int index) const
{
    if (index < 0 || index >= static_cast<int>(m_jobSpriteNamesAlt.size())) {
        return {};
    }
    return m_jobSpriteNamesAlt[static_cast<std::size_t>(index)];
}
