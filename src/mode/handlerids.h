#pragma once

#include <cstddef>

// Window ids, window messages and packet sizes that several packet handlers use.
inline constexpr int kChatShowMsg = 3;
inline constexpr std::size_t kListHeadBytes = 4;
inline constexpr int kMenuIconWnd = 307;
inline constexpr int kMessengerWnd = 34;
inline constexpr int kModalResultClosed = 168;
inline constexpr int kStatusWndRedrawMsg = 35;
