/*
 * Moves framed messages through a non-blocking stream socket. Send encodes into m_unsent and Flush
 * writes from its front, while Receive feeds what arrives to m_reader and collects the finished
 * messages. A full or empty socket is the normal stopping point, not an error.
 */
#include "platform/browsersocket.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

BrowserSocket::BrowserSocket(int fd)
    : m_fd(fd)
{
}

BrowserSocket::~BrowserSocket()
{
    close(m_fd);
}

BrowserSocket::SendState BrowserSocket::Send(const BrowserMessage& message)
{
    AppendBrowserMessage(m_unsent, message);
    if (!Flush()) {
        return SendState::Gone;
    }
    // Measured after the flush, so only bytes the socket would not take count towards the limit.
    return m_unsent.size() > kMaxUnsentBytes ? SendState::Overfull : SendState::Open;
}

bool BrowserSocket::Flush()
{
    std::size_t written = 0;
    bool open = true;
    while (written < m_unsent.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; SIGPIPE would by
        // default end the process.
        const ssize_t sent = send(m_fd, m_unsent.data() + written, m_unsent.size() - written, MSG_NOSIGNAL);
        if (sent > 0) {
            written += static_cast<std::size_t>(sent);
        } else if (sent < 0 && errno == EINTR) {
            continue;
        } else {
            open = sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK);
            break;
        }
    }
    // What remains may begin in the middle of a frame, so later messages must only be appended
    // behind it.
    m_unsent.erase(m_unsent.begin(), m_unsent.begin() + static_cast<std::ptrdiff_t>(written));
    return open;
}

BrowserSocket::State BrowserSocket::Receive(std::vector<BrowserMessage>& messages)
{
    std::uint8_t chunk[16 * 1024];
    while (true) {
        const ssize_t got = recv(m_fd, chunk, sizeof chunk, 0);
        if (got > 0) {
            m_reader.Feed(std::span(chunk, static_cast<std::size_t>(got)));
            while (auto message = m_reader.Next()) {
                messages.push_back(std::move(*message));
            }
            // Checked after the loop, so whole messages ahead of a bad frame are still delivered.
            if (m_reader.Failed()) {
                return State::Malformed;
            }
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return State::Open;
        } else {
            // Zero bytes is the peer's orderly close; any other error counts as the end too.
            return State::Ended;
        }
    }
}

} // namespace plat
