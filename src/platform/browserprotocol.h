#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What the game and its browser program say to each other over their socket: the game's
// requests for each page and the program's reports about them. Both sides frame every message
// the same way, so one codec serves the game (pagecontrol.cpp) and the program
// (src/browser/browserserver_glib.cpp).
//
// A frame is a 32-bit little-endian body length, then the body: the kind (8 bits), the page
// (unsigned 32 bits, 0 for none), four signed 32-bit values and the text (UTF-8) filling the
// rest. A body is at least kBrowserBodyHeaderBytes and at most kMaxBrowserBodyBytes long.
namespace plat {

enum class BrowserMessageKind : std::uint8_t {
    // Requests of the game.
    Create = 1, // values: screen x, screen y, width, height of the window; text: its title
    Navigate = 2, // value 0: the navigation's number; text: the address
    Show = 3, // value 0: 1 shows the window, 0 hides it
    Size = 4, // values 0, 1: the page's width and height
    Top = 5, // value 0: the page's top edge in the window (0: no address bar)
    Move = 6, // values 0, 1: the window's new place on the screen
    Stop = 7,
    Destroy = 8,
    // Reports of the program.
    Location = 64, // value 0: the number of the navigation it belongs to; text: the address
    NewWindow = 65, // text: the address the page wants a new window for
    Closed = 66, // the player closed the window
    Resized = 67, // values 0, 1: the window's new size, which the player made
    Pointer = 68, // value 0: 1 when the pointer entered the window, 0 when it left
    AddressEntered = 69, // text: what the player typed into the address bar before Enter
};

struct BrowserMessage {
    BrowserMessageKind kind = BrowserMessageKind::Stop;
    std::uint32_t page = 0;
    std::array<std::int32_t, 4> values {};
    std::string text;

    bool operator==(const BrowserMessage&) const = default;
};

// The pixels between the address bar and the page below it: the page's top edge (Top) is the
// bar's height and this gap, and the program draws the bar that much shorter than the edge.
inline constexpr int kBrowserAddressGap = 4;

inline constexpr std::size_t kBrowserBodyHeaderBytes = 1 + 4 + 4 * 4;
// An address is at most a few kilobytes; anything far above is a broken peer.
inline constexpr std::size_t kMaxBrowserBodyBytes = 64 * 1024;

// Appends the message's frame to `out`; a text too long for a frame is cut to fit.
void AppendBrowserMessage(std::vector<std::uint8_t>& out, const BrowserMessage& message);

// Cuts messages out of the bytes a peer sends, however they arrive. After a malformed frame
// (a length out of bounds, an unknown kind) it stays failed: the peer is broken.
class BrowserMessageReader {
public:
    void Feed(std::span<const std::uint8_t> bytes);
    // The next whole message; nothing while none is complete or once failed.
    std::optional<BrowserMessage> Next();
    bool Failed() const { return m_failed; }

private:
    std::vector<std::uint8_t> m_buffer;
    std::size_t m_start = 0;
    bool m_failed = false;
};

} // namespace plat
