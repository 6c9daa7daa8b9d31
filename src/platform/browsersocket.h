#pragma once

#include "platform/browserprotocol.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// One end of the socket between the game and its browser program, for both sides: messages go
// out as far as the socket takes them without waiting (the rest is kept for the next call) and
// come in as far as they have arrived. Owns its non-blocking descriptor. One thread.
namespace plat {

class BrowserSocket {
public:
    enum class State {
        Open,
        Ended, // the peer closed its end or the socket broke
        Malformed, // the peer sent a frame that cannot be
    };
    enum class SendState {
        Open,
        Gone, // the peer closed its end or the socket broke
        Overfull, // more than kMaxUnsentBytes wait: the peer has stopped reading, so hangs
    };

    // Messages that wait for a peer that has stopped reading past this many bytes mark it as hung.
    static constexpr std::size_t kMaxUnsentBytes = 1024 * 1024;

    explicit BrowserSocket(int fd);
    ~BrowserSocket();
    BrowserSocket(const BrowserSocket&) = delete;
    BrowserSocket& operator=(const BrowserSocket&) = delete;

    int Fd() const { return m_fd; }
    // Queues the message and writes what the socket takes now.
    SendState Send(const BrowserMessage& message);
    // Writes what is queued as far as the socket takes it; false once the peer is gone.
    bool Flush();
    std::size_t UnsentBytes() const { return m_unsent.size(); }
    // Appends the whole messages that have arrived; Open while more may come.
    State Receive(std::vector<BrowserMessage>& messages);

private:
    int m_fd;
    std::vector<std::uint8_t> m_unsent;
    BrowserMessageReader m_reader;
};

} // namespace plat
