#pragma once

#include <cstddef>

// Window ids, window messages, message-box values and packet sizes that several packet handlers
// and the message entry use.
inline constexpr int kCartChoiceWnd = 95;
inline constexpr int kChatShowMsg = 3;
inline constexpr std::size_t kListHeadBytes = 4;
inline constexpr int kMenuIconWnd = 307;
inline constexpr int kMessengerWnd = 34;
inline constexpr int kModalResultClosed = 168;
// A list window takes its list again from the client state.
inline constexpr int kListRefreshMsg = 23;
inline constexpr int kStatusWndRedrawMsg = 35;
inline constexpr int kChatKind = 1;
// The window manager's message that puts a line into the chat room window.
inline constexpr int kChatRoomLineMsg = 5;
inline constexpr int kChatRoomWnd = 28;
inline constexpr int kEquipWnd = 10;
inline constexpr int kCastingAction = 8;
inline constexpr const char* kBoxTitle = "메시지";
inline constexpr int kBoxWidth = 280;
inline constexpr int kBoxHeight = 120;
