#pragma once

#include "windows/hud/chatwndsupport.h"

#include <string>
#include <string_view>

// The chat settings file "SaveData\ChatWndInfo_U.lua", which the client state runs at the next
// start: the drag switch, then one table per docked tab ("On", no placement) and one per
// detached window ("Off", its placement), numbered from 1, each with its name and its 22
// filters as option1..option22; lines end in CR LF. Names are written as Lua string literals,
// so no name can end its string and become code.
std::string BuildChatWndInfo(bool canDrag, const ChatRecordMap& docked, const ChatRecordMap& detached);
// Writes the file from the client state's records through a temporary file renamed over the
// old one; false, after the error box that names the file, when it cannot be written.
bool SaveChatWndInfo();

// The first free chat log name for a tab name: "<root>\Chat\Chat_<name>.txt", else the first
// free of "..._001.txt", "..._002.txt" and on (past 999 as well); the name is made one safe
// file name first.
std::string FreeChatLogName(std::string_view tabName);
