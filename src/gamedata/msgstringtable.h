#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The message-string table: every text the program shows that is not a file name or a
// script value, by message id 0 to 3700. The Korean service (type 0) uses the texts compiled
// into the program; every other service reads "msgStringTable.txt", whose '#'-terminated
// fields are messages 0, 1, 2 ... The table is filled once at start-up and then only read;
// its texts stay valid until the program ends. Main thread only.

inline constexpr int kMsgStringCount = 3701;

// Fills the table; a missing or short file leaves the missing ids as "NO MSG", silently.
void LoadMsgStringTable();

// The text of a message. An id outside the table gives "NO MSG : <id>", valid until the next
// such call. In multi-language mode a text gets the keyboard layout's charset tag in front,
// kept per id (fixed at its first use, except in service 19 where it follows the layout on
// every call); chat command words (a leading "/") and "NO MSG" stay untagged.
const char* GetMsgString(int id);
// The table entry without tag; an id outside the table reads as "NO MSG".
const char* GetMsgStringRaw(int id);
// Field `index` of "msgStringTable.txt" as read; "NO MSG" past its fields, empty for the
// Korean service.
const char* GetMsgFileField(int index);
// The ids asked for through GetMsgString or GetMsgStringRaw since the table was last loaded
// that had no text, sorted: what a player saw as "NO MSG", for the tests that walk the
// program's screens.
std::vector<int> MsgIdsAskedWithoutText();

// The user-interface picture to load for a name that begins with the 15-byte user-interface
// folder: the selected skin's copy while the game mode runs, then (outside the Korean
// service) the language folder's copy and "UI\" + the rest of the name, then the name.
std::string ResolveUIImagePath(std::string_view path);

// For the Korean service, replaces each byte in place by its image under a fixed
// substitution that is its own inverse and keeps lower-case letters, upper-case letters and
// the bytes 176 to 191 each within their group; other services leave the text alone.
char* ToggleTextScramble(char* text);

// The Korean service's operator accounts, drawn with the operator body.
bool IsKoreanOperatorAid(std::uint32_t aid);
