/*
 * Builds the small and capital tables at compile time from a letter list and a tone list.
 * VietBaseIndex turns a typed key into the index of its unmarked entry, and VietCharacter reads
 * the entry at an index in either case.
 */
#include "appbase/vietchartable.h"

#include <array>

namespace {

constexpr int kPositions = 6;
constexpr int kGroups = 12;
// Both letter lists must keep the same group order, because one index serves both cases.
constexpr std::uint8_t kSmallLetters[kGroups]
    = { 0x61, 0xE2, 0xE3, 0x65, 0xEA, 0x69, 0x6F, 0xF4, 0xF5, 0x75, 0xFD, 0x79 };
constexpr std::uint8_t kCapitalLetters[kGroups]
    = { 0x41, 0xC2, 0xC3, 0x45, 0xCA, 0x49, 0x4F, 0xD4, 0xD5, 0x55, 0xDD, 0x59 };
// Acute, grave, hook above, tilde, dot below, none.
constexpr std::uint8_t kToneMarks[kPositions] = { 0xEC, 0xCC, 0xD2, 0xDE, 0xF2, 0 };

constexpr std::array<std::uint16_t, kVietCharacterCount> MakeTable(
    const std::uint8_t (&letters)[kGroups], std::uint8_t d, std::uint8_t dStroke)
{
    std::array<std::uint16_t, kVietCharacterCount> table {};
    for (int group = 0; group < kGroups; ++group) {
        for (int position = 0; position < kPositions; ++position) {
            // The shift binds before the OR: group 3, position 0 is index 18 and holds 0xEC65, the
            // letter 0x65 with the mark 0xEC.
            table[group * kPositions + position]
                = static_cast<std::uint16_t>(letters[group] | kToneMarks[position] << 8);
        }
    }
    // The 12 groups of 6 fill 0 to 71, so the two d entries follow directly and carry no mark.
    table[72] = d;
    table[kVietDStroke] = dStroke;
    return table;
}

constexpr auto kSmall = MakeTable(kSmallLetters, 0x64, 0xF0);
constexpr auto kCapital = MakeTable(kCapitalLetters, 0x44, 0xD0);

} // namespace

std::uint16_t VietCharacter(int index, bool capital)
{
    if (index < 0 || index >= kVietCharacterCount) {
        return 0;
    }
    return (capital ? kCapital : kSmall)[static_cast<std::size_t>(index)];
}

int VietBaseIndex(std::uint8_t letter)
{
    // Setting bit 0x20 folds capitals to small letters: 0x41 becomes 0x61.
    switch (letter | 0x20) {
    case 'a':
        return 5;
    case 'e':
        return 23;
    case 'i':
        return 35;
    case 'o':
        return 41;
    case 'u':
        return 59;
    case 'y':
        return 71;
    case 'd':
        return 72;
    default:
        return -1;
    }
}
