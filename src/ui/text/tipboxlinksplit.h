#pragma once

#include <string>
#include <string_view>
#include <vector>

// The tip box wraps its texts into rows of this many bytes.
inline constexpr int kTipboxRowBytes = 32;

// Cuts a tip-box link's display text into the pieces that fall on the tip box's rows, so that
// each piece can get a link button of its own. The first piece has room for kTipboxRowBytes
// - `visibleOffset` bytes (the link starts that far into its row), every further piece for
// kTipboxRowBytes. A piece ends where the room is used up, at the break behind the last run of
// blanks in it when there is one, else hard at the character reached (a double-byte character
// is never split); a line feed ends a piece as well and begins the next one. A first piece
// without room (an offset of kTipboxRowBytes or more) is empty; every other piece holds at
// least one character, so any text ends. The text comes from server texts.
std::vector<std::string> SplitTipboxLinkText(std::string_view text, int visibleOffset);
