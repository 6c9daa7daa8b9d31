/*
 * Plays the server end of a connection with plain blocking sockets, driven from the test's own
 * thread. The constructor listens on a port the system picks; Accept then takes one client, which
 * Write and Read work on until CloseClient or the next Accept. Waits for clients and for data go
 * through poll with a deadline.
 */
#include "support/loopbackpeer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cerrno>
#include <dirent.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

LoopbackPeer::LoopbackPeer()
{
    m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || listen(m_listener, 4) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
        // Port() stays 0 then, which tells a test that listening failed.
        return;
    }
    m_port = ntohs(address.sin_port);
}

LoopbackPeer::~LoopbackPeer()
{
    CloseClient();
    CloseListener();
}

bool LoopbackPeer::Accept(int deadlineMs)
{
    pollfd entry { m_listener, POLLIN, 0 };
    if (m_listener < 0 || poll(&entry, 1, deadlineMs) <= 0) {
        return false;
    }
    // A new client replaces the earlier one, whose socket would otherwise leak.
    CloseClient();
    m_client = accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
    return m_client >= 0;
}

bool LoopbackPeer::Write(std::span<const std::uint8_t> bytes, std::size_t chunkBytes)
{
    const std::size_t chunk = chunkBytes == 0 ? bytes.size() : chunkBytes;
    while (!bytes.empty()) {
        const std::size_t count = std::min(chunk, bytes.size());
        const ssize_t sent = send(m_client, bytes.data(), count, MSG_NOSIGNAL);
        // A signal interrupted the call before it sent anything, so the same bytes are tried
        // again.
        if (sent < 0 && errno == EINTR) {
            continue;
        }
        if (sent <= 0) {
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(sent));
    }
    return true;
}

// The deadline starts afresh for each wait. The result is shorter than `count` when time runs out
// or the client leaves.
std::vector<std::uint8_t> LoopbackPeer::Read(std::size_t count, int deadlineMs)
{
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[4096];
    while (bytes.size() < count) {
        pollfd entry { m_client, POLLIN, 0 };
        if (m_client < 0 || poll(&entry, 1, deadlineMs) <= 0) {
            break;
        }
        // Asks for no more than is still missing, so later bytes stay queued for the next Read.
        const ssize_t received = recv(m_client, chunk, std::min(sizeof chunk, count - bytes.size()), 0);
        if (received <= 0) {
            break;
        }
        bytes.insert(bytes.end(), chunk, chunk + received);
    }
    return bytes;
}

void LoopbackPeer::CloseClient()
{
    if (m_client >= 0) {
        close(m_client);
        m_client = -1;
    }
}

void LoopbackPeer::CloseListener()
{
    if (m_listener >= 0) {
        close(m_listener);
        m_listener = -1;
    }
}

int OpenDescriptorCount()
{
    int count = 0;
    if (DIR* folder = opendir("/proc/self/fd")) {
        while (readdir(folder)) {
            ++count;
        }
        closedir(folder);
    }
    return count;
}
