#pragma once

#include "state/subchatwndsetting.h"
#include "ui/uicolours.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

class UIBitmapButton;
class UIWindow;

// Pieces the three chat windows (the main chat window, the detached chat windows and the mini
// strip) share: their records, filters, header buttons and notices. Main thread only.

// The chat option window, told about tab changes while it is open.
inline constexpr int kChatOptionWindowId = 132;
// Chat types 0..21 have a filter each; type 22 reaches every tab.
inline constexpr int kChatTypeEveryTab = 22;
// A sender name keeps at most this many bytes.
inline constexpr std::size_t kMaxChatNameBytes = 24;
// The translucent panels behind the tabs and the lines, as ARGB.
inline constexpr std::uint32_t kChatBackdropColor = 0x66000000;
inline constexpr std::uint32_t kChatOtherTabColor = 0x99000000;

// Places and ids the chat windows share.
inline constexpr int kChatParked = -100;
inline constexpr int kChatListWindowId = 26;
inline constexpr int kChatAddLineMsg = 37;
inline constexpr int kChatDockMsg = 118;
inline constexpr const char* kChatInterfaceFolder = "유저인터페이스\\basic_interface\\";
inline constexpr std::uint32_t kChatGrey = ColorRefFromRgb(0x8E8E8E);
inline constexpr std::uint32_t kChatRed = ColorRefFromRgb(0xFF0000);

using ChatRecordMap = std::map<int, SSubChatWndSetting>;

// The start width of a tab by service type: 110 for 1, 7 and 11, 90 for 18, else 71.
int ChatTabWidthForService(int serviceType);
// The drag switch ("CanDragWnd"): windows may be dragged, tabs detached and docked.
bool IsChatDragOn();
// Whether a tab or detached window with the record shows a line of the type and colour
// (0x00BBGGRR): type 22 and red type-0 lines reach every one, the filters decide the rest.
bool AdmitsChatLine(const SSubChatWndSetting& record, int type, std::uint32_t colour);
// Renumbers the records 0..n-1 in their order.
void RenumberChatRecords(ChatRecordMap& records);
// The record under the key, or null; a lookup never makes a record.
SSubChatWndSetting* FindChatRecord(ChatRecordMap& records, int key);
// At most kMaxChatNameBytes of the name, cut between characters.
std::string CutChatName(std::string_view name);
// A header button of the images base + "_a.bmp" (normal) and base + "_b.bmp" (hover and
// pressed), sized to them, added to the parent.
UIBitmapButton* MakeChatHeaderButton(UIWindow& parent, int id, const std::string& base);
// The chat option window, when open, hears message 6 with id 176 and the three values.
void NotifyChatOptionWindow(UIWindow* sender, int index, int value3, int value4);
// A text as a message value, and back (null reads as the empty text).
std::intptr_t ChatTextValue(const std::string& text);
const char* ChatTextOf(std::intptr_t value);
// The interface folder's file of that name.
std::string ChatInterfaceImage(std::string_view name);
// A line in the chat window through the window manager, colour 0x00BBGGRR.
void ShowChatWndLine(std::string_view text, std::uint32_t colour);
// The window manager's "show the chat window".
void ShowChatWnd();
