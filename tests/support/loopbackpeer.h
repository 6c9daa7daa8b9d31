#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The server side of a network test: listens on 127.0.0.1 at a free port, accepts one
// client, writes given bytes (all at once or in chunks) and reads with a deadline, so no test
// ever waits long or touches anything beyond the loopback. Plain POSIX; one test thread.
class LoopbackPeer {
public:
    LoopbackPeer();
    ~LoopbackPeer();
    LoopbackPeer(const LoopbackPeer&) = delete;
    LoopbackPeer& operator=(const LoopbackPeer&) = delete;

    std::uint16_t Port() const { return m_port; }
    // Accepts the client that connected; false when none came within the deadline.
    bool Accept(int deadlineMs = 2000);
    // Writes every byte, `chunkBytes` per write (0: all in one). Blocks while the client's
    // receive buffer is full. False when the client is gone.
    bool Write(std::span<const std::uint8_t> bytes, std::size_t chunkBytes = 0);
    // Reads what arrives until `count` bytes came or the deadline passed.
    std::vector<std::uint8_t> Read(std::size_t count, int deadlineMs = 500);
    // Closes the accepted client's socket.
    void CloseClient();
    // Closes the listener too, so connects to the port are refused.
    void CloseListener();

private:
    int m_listener = -1;
    int m_client = -1;
    std::uint16_t m_port = 0;
};

// The number of descriptors the process has open.
int OpenDescriptorCount();
