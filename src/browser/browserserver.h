#pragma once

#include "platform/browserprotocol.h"
#include "platform/browsersocket.h"

#include <cstdint>
#include <map>
#include <memory>

struct _WebKitWebContext;

// The browser program's side of the game's socket: it carries out the game's requests on its
// pages and writes their reports back, neither side ever waiting for the other. When the game
// closes the socket (it ended, or was killed) the program's main loop is told to end. Owned by
// the program's main; GTK's main thread only.
namespace plat {

class BrowserPage;

class BrowserServer {
public:
    // Serves the game on `fd` (non-blocking). Pages are made with `context` and stay above
    // the game's X window `aboveWindow` (0: none).
    BrowserServer(int fd, _WebKitWebContext* context, std::uint32_t aboveWindow);
    ~BrowserServer();
    BrowserServer(const BrowserServer&) = delete;
    BrowserServer& operator=(const BrowserServer&) = delete;

    // The main loop's way in: false once the game is gone.
    bool OnReadable();
    bool OnWritable();

private:
    void Carry(const BrowserMessage& request);
    void Send(const BrowserMessage& report);
    void Quit(const char* why);

    BrowserSocket m_socket;
    _WebKitWebContext* m_context;
    std::uint32_t m_aboveWindow;
    unsigned m_readWatch = 0;
    unsigned m_writeWatch = 0;
    std::map<std::uint32_t, std::unique_ptr<BrowserPage>> m_pages;
};

} // namespace plat
