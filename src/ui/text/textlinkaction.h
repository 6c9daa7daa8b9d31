#pragma once

#include <span>
#include <string>

// The kinds of the links that window texts carry between their markers, as the link buttons
// send them: the number is the button's id and the link kind of its click message.
inline constexpr int kLinkKindUrl = 420; // "<URL>": a web address
inline constexpr int kLinkKindNavi = 421; // "<NAVI>": a navigation destination or search
inline constexpr int kLinkKindItem = 447; // "<ITEM>": an item's information
inline constexpr int kLinkKindTipbox = 500; // "<TIPBOX>": a tip of the tip box window
inline constexpr int kLinkKindQuest = 522; // "<QUEST>": a quest in the quest window
// "<ITEML>": an item link; its button carries the item record itself, so RunLinkAction does
// not run it.
inline constexpr int kLinkKindItemLink = 484;

// Runs a clicked link of that kind with its parameters (the comma-separated pieces of its
// payload, but for a web address; numbers read as atoi reads them, clamped to the int range):
// - web address: its one parameter, the whole address, opened in the user's browser, only an
//   http or https address without blanks or control bytes;
// - navigation: parameters name, x, y, then optionally destination kind, option digits (-222
//   for a search), zero flag and entry number, through the registered navigation service;
// - item: item id and optional type, shown identified in the item information window (12);
// - tip box: tip id, shown by the tip box window (315);
// - quest: quest id (0 when absent), opened in the quest window (321).
// Parameters come from server and dialog texts. A kind without the parameters it needs, an
// unknown kind, or a target window or service that does not exist does nothing.
void RunLinkAction(int kind, std::span<const std::string> params);
