#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The "^nItemID^" token of dialog and choice texts: the prefix and a run of hexadecimal-digit
// characters, of which the leading decimal digits name the item. The run counts at most nine
// characters, so a longer one leaves the rest as text.
struct SItemIdToken {
    std::size_t length = 0;
    int itemId = 0;
};

// True, with the token, when one starts at `pos` of the text.
bool ParseItemIdToken(std::string_view text, std::size_t pos, SItemIdToken& token);

// The base name of an item for the wrapped texts. The item tables live above this library and
// register the source; unset, every item reads as unknown (a blank).
using ItemBaseNameSource = std::string (*)(int itemId);
void SetItemBaseNameSource(ItemBaseNameSource source);
std::string ItemBaseName(int itemId);
