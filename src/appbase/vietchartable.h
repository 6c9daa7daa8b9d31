#pragma once

#include <cstdint>

// The Vietnamese letters the input modes compose, in code page 1258: 74 small and 74 capital
// entries, each the letter in the low byte and its combining tone mark (0 for none) in the
// high byte, as the letter is typed: the letter, then the mark.
//
// Index = 6 x group + position. Groups 0-11: a, a-circumflex, a-breve, e, e-circumflex, i,
// o, o-circumflex, o-horn, u, u-horn, y. Positions 0-5: acute, grave, hook above, tilde, dot
// below, none. Index 72 is d and 73 d-stroke. So a group's plain letter is at 6 x group + 5,
// a vowel's circumflex 6 further, a's breve and o's horn 12 further, u's horn 6 further.
inline constexpr int kVietCharacterCount = 74;
inline constexpr int kVietDStroke = 73;

// The entry at `index`; 0 outside 0..73.
std::uint16_t VietCharacter(int index, bool capital);
// The index of a base letter (a 5, e 23, i 35, o 41, u 59, y 71, d 72, either case); -1 for
// any other key.
int VietBaseIndex(std::uint8_t letter);
