#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Splitting texts into lines by a byte budget for the multi-line displays. Both splitters step
// by whole characters of the service's code page, so a double-byte character is never split
// (a line can then be one byte longer than the budget), and every line break moves the line
// start on by at least one character, so any input ends. While in-text font codes are on, the
// text's first font code is repeated at the head of every line but the first.

// Breaks behind runs of blanks and in front of newlines (the newline starts the next line).
void WrapText(std::string_view text, std::vector<std::string>& lines, int budget);

// As WrapText; colour codes cost nothing, each "^nItemID^" token ends the line and puts the
// item's base name on a line of its own, a "[...]" group shorter than the budget is kept on
// one line, and with `breakAtCr` a carriage return (and the newlines behind it) ends a line.
void WrapTextWithItemTokens(std::string_view text, std::vector<std::string>& lines, int budget, bool breakAtCr);

// True when the closed ranges a..b and c..d share a point.
bool RangesOverlap(std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d);
