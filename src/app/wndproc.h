#pragma once

#include <cstdint>
#include <optional>

class IClientLink;
class ITextInput;
class IWindowInput;

namespace plat {
class Window;
struct WindowMessage;
} // namespace plat

// The main window's procedure: every message the pump takes goes through it. Main thread only.

// Messages the procedure handles beyond those the platform's pump produces: the window-system
// commands and modal loops, which the desktops here never send (tests send them), and
// WM_DESTROY, which the process entry delivers before it destroys the window.
inline constexpr std::uint32_t WM_DESTROY = 0x0002;
inline constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
inline constexpr std::uint32_t WM_ENTERMENULOOP = 0x0211;
inline constexpr std::uint32_t WM_EXITMENULOOP = 0x0212;
inline constexpr std::uint32_t WM_ENTERSIZEMOVE = 0x0231;
inline constexpr std::uint32_t WM_EXITSIZEMOVE = 0x0232;
inline constexpr std::uintptr_t SC_MOVE = 0xF010;
inline constexpr std::uintptr_t SC_MINIMIZE = 0xF020;
inline constexpr std::uintptr_t SC_CLOSE = 0xF060;
inline constexpr std::uintptr_t SC_MOUSEMENU = 0xF090;
inline constexpr std::uintptr_t SC_KEYMENU = 0xF100;
inline constexpr std::uintptr_t SC_RESTORE = 0xF120;
inline constexpr std::uintptr_t SC_MONITORPOWER = 0xF170;

// The hotkey-state entry that says a hotkey is held, and the packet that tells the server
// the hold ended when the application goes to the background.
inline constexpr int kHeldHotkeyEntry = 2;
inline constexpr std::uint16_t kHotkeyHoldEndPacket = 0x0B11;
inline constexpr std::uint16_t kHotkeyHoldEndValue = 0x07F4;

// The window the procedure works on (not owned; the process entry owns it). Null: none.
void SetMainWindow(plat::Window* window);
plat::Window* MainWindow();

// The registration points of the input receivers (not owned; null removes one).
void SetTextInput(ITextInput* textInput);
void SetWindowInput(IWindowInput* windowInput);
void SetClientLink(IClientLink* client);

// Handles one message. The answer, or nothing when the message goes to the window system's
// default handling (which the window system has already done by the time we see it).
std::optional<std::intptr_t> WndProc(const plat::WindowMessage& message);

// Takes every queued message of the main window through WndProc, and shows the message boxes
// other threads queued. Never blocks.
void PumpMainWindow();

// The application goes to the front (true) or the background (false).
void SetAppActive(bool active);
