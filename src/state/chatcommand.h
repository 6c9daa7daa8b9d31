#pragma once

#include <span>

// A word of the chat-command table and its command number, the contract with the game mode's
// executor. The text is not owned: a constant of the program or a text of the message-string
// table, which outlives the command table.
struct SChatCommand {
    const char* text = nullptr;
    int id = 0;
};

// A window of the command-list window's window tab: its shown name and the window id that the
// window manager opens.
struct SWindowShortcut {
    const char* name = nullptr;
    int windowId = 0;
};

// Command numbers the parser gives besides the table's.
inline constexpr int kChatNotCommand = 0; // the line does not begin with "/"
inline constexpr int kChatUnknownCommand = 3; // no word, or a word the table does not hold

// One entry of the command table as the program lists it: a constant word, or (text null)
// the text of message `messageId` when the table is built.
struct SChatCommandSource {
    const char* text;
    int messageId;
    int id;
};

// The 299 command words in their order of insertion; where two entries share a text, the
// first one is found.
std::span<const SChatCommandSource> ChatCommandSources();
// The 19 commands of the command-list window's command tab.
std::span<const SChatCommand> CommandListCommands();
// The 17 windows of its window tab (the Brazilian service's names when `brazil`), and their
// keyboard labels in the same order.
std::span<const SWindowShortcut> CommandListWindows(bool brazil);
std::span<const char* const> CommandListKeyLabels();
