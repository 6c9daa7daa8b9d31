#pragma once

#include "net/packetwriter.h"
#include "ui/uimetrics.h"

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

class CPacketWriter;
class UIBitmapButton;
class UIBmpTextButton;
class UIWindow;
struct SPlacementRecord;

// What the login-flow windows share: the modal question to the player, the button sound and
// their bitmap buttons. Main thread only.

// A modal message box of the window manager: text, button set (0 OK, 2 yes/no), whether Enter
// answers yes, title, size; returns the answer (167 OK, 170 yes, 171 no, 168 closed).
struct SWindowMsgBox {
    std::string_view text;
    int kind = 0;
    bool defaultYes = false;
    std::string_view title;
    int width = 280;
    int height = 120;
};
using WindowMsgBoxHook = std::function<int(const SWindowMsgBox& box)>;

// The registration point of the modal message box, set by the start-up chain once the window
// manager asks the player. Unset, no box can be shown and every question is answered 168, as
// a box closed by quitting.
void SetWindowMsgBoxHook(WindowMsgBoxHook hook);

inline constexpr int kMsgBoxAnswerClosed = 168;
inline constexpr int kMsgBoxAnswerYes = 170;
inline constexpr int kMsgBoxKindOk = 0;
inline constexpr int kMsgBoxKindYesNo = 2;

// Where the windows' requests to the map server go: the start-up chain registers the
// connection. Unset, there is no connection and a request is dropped, as the connection drops
// what is sent while it is not connected.
using WindowPacketSender = std::function<void(std::span<const std::uint8_t> packet)>;
void SetWindowPacketSender(WindowPacketSender sender);
void SendWindowPacket(std::span<const std::uint8_t> packet);
// A fixed-length request of a window, filled by `fill` and sent through SendWindowPacket: its
// length is the packet length table's (never shorter than `fieldBytes`, the bytes its fields
// need). An id the table does not give a fixed length is refused with one log line per id.
// True when sent.
bool SendWindowTablePacket(
    std::uint16_t id, std::size_t fieldBytes, const std::function<void(CPacketWriter& packet)>& fill);
// A request of a window that carries its own length (bytes 2 and 3): sent when the length
// table gives its id a variable length, it is no shorter than the table's minimum, no longer
// than kMaxWindowRequestBytes, and its length field tells its size. Otherwise refused with one
// log line per id. True when sent.
inline constexpr std::size_t kMaxWindowRequestBytes = 2048;
bool SendWindowVariablePacket(std::span<const std::uint8_t> packet);

// The save of the account-linked user data, set by the start-up chain once the subsystem that
// keeps that data exists. Unset, there is none to save: the save is skipped and that is logged
// once.
void SetAccountLinkedSave(std::function<void()> save);
void SaveAccountLinkedData();

// The box through the registered hook; 168 without one.
int ShowWindowMsgBox(const SWindowMsgBox& box);
// A 280 x 120 box titled "메시지".
int AskPlayer(std::string_view text, int kind, bool defaultYes);

// The interface's click sound, when there is a sound manager.
void PlayButtonSound();

// Whether a vending stall is open: the own shop window or another player's shop window.
bool IsVendingStallOpen();

// A bitmap button of three state bitmaps (normal, mouse-over, pressed), sized to its bitmaps,
// given its id and position and added as a child of `parent`.
template <class Button>
Button* AddStateButton(UIWindow& parent, int id, int x, int y, const std::array<std::string, 3>& names);

// The dark grey of the interface's button captions.
inline constexpr std::uint32_t kCaptionTextColor = 0x313131;

// One caption style for the normal, over and pressed states of a captioned button, centred
// across and, unless `y` is given, centred down.
void SetCaptionStyle(
    UIBmpTextButton& button, int fontSize, std::uint32_t color, int bold, std::uint8_t shadow, int y = kCentred);

// After a frame window folded or unfolded: the snap map takes its new rectangle, it comes to
// the front and the windows snapped below it move by the change of height.
void AfterHeightChange(UIWindow& window, int oldHeight);

// The state bitmaps "<stem><suffix>.bmp" for the two naming schemes of the interface.
std::array<std::string, 3> NormalOverPressNames(std::string_view stem); // _normal, _over, _press
std::array<std::string, 3> OutOverPressNames(std::string_view stem); // _out, _over, _press
std::array<std::string, 3> PlainABNames(std::string_view stem); // "", _a, _b

// The window manager's placement record of `recordKey` handed over by a message value:
// reset to its default when it does not pass its kind's check on the current screen. Null
// for a null value.
SPlacementRecord* TakeLayoutRecord(std::intptr_t value, int recordKey);
// TakeLayoutRecord, then the window moves to the record's x and y.
SPlacementRecord* AttachLayoutRecord(UIWindow& window, std::intptr_t value, int recordKey);
// Copies the window's place and size into the record (nothing for null).
void StoreLayoutRecord(const UIWindow& window, SPlacementRecord* record);
