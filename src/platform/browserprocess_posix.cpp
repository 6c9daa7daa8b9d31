/*
 * Starts the browser program on one end of a socket pair and exchanges messages with it over the
 * other. Requests go out through Send, and Pump writes what was left over before it reads; arrived
 * reports wait in per-page lists until TakeReports empties them. Failures in Send, Pump or Read
 * end in Abandon, which clears m_socket, and from then on Send and Pump do nothing.
 */
#include "platform/browserprocess.h"

#include "platform/spawn.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>

namespace plat {

std::shared_ptr<BrowserProcess> BrowserProcess::Start(const std::vector<std::string>& argv)
{
    if (argv.empty()) {
        std::fprintf(stderr, "quenmark: no browser program to start\n");
        return nullptr;
    }
    int ends[2];
    // Close-on-exec keeps both ends from leaking into other programs the game executes.
    if (socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) {
        std::fprintf(stderr, "quenmark: no socket for the browser program: %s\n", std::strerror(errno));
        return nullptr;
    }
    std::string error;
    const pid_t pid = SpawnProgram(argv, ends[1], error);
    // The program holds its own copy; once it ends, reads of ours see the end of the stream.
    close(ends[1]);
    if (pid < 0) {
        std::fprintf(stderr, "quenmark: could not start the browser program %s: %s\n", argv[0].c_str(), error.c_str());
        close(ends[0]);
        return nullptr;
    }
    // Receive reads until the socket would block, so a blocking descriptor here would hang the
    // main thread in Pump.
    fcntl(ends[0], F_SETFL, fcntl(ends[0], F_GETFL) | O_NONBLOCK);
    // The constructor is private, so std::make_shared could not call it.
    return std::shared_ptr<BrowserProcess>(new BrowserProcess(pid, ends[0]));
}

BrowserProcess::BrowserProcess(pid_t pid, int fd)
    : m_pid(pid)
    , m_socket(std::make_unique<BrowserSocket>(fd))
{
}

// Closing the socket tells the program to end; SIGTERM also ends one hung in its toolkit, which
// never sees the socket close. It is not waited for.
BrowserProcess::~BrowserProcess()
{
    if (m_socket) {
        m_socket.reset();
        kill(m_pid, SIGTERM);
        ReapLater(m_pid);
    }
}

std::uint32_t BrowserProcess::AddPage()
{
    const std::uint32_t page = ++m_lastPage;
    // Creating the empty list is what makes the page known; Read drops reports that have no list.
    m_reports[page];
    return page;
}

void BrowserProcess::RemovePage(std::uint32_t page)
{
    m_reports.erase(page);
}

void BrowserProcess::Send(const BrowserMessage& request)
{
    if (!m_socket) {
        return;
    }
    switch (m_socket->Send(request)) {
    case BrowserSocket::SendState::Open:
        break;
    case BrowserSocket::SendState::Gone:
        Abandon("has closed its socket");
        break;
    case BrowserSocket::SendState::Overfull:
        Abandon("has stopped reading");
        break;
    }
}

void BrowserProcess::Pump()
{
    if (m_socket && !m_socket->Flush()) {
        Abandon("has closed its socket");
    }
    // Checked again because a failed Flush has just abandoned the program and left m_socket null.
    if (m_socket) {
        Read();
    }
}

std::vector<BrowserMessage> BrowserProcess::TakeReports(std::uint32_t page)
{
    const auto found = m_reports.find(page);
    if (found == m_reports.end()) {
        return {};
    }
    // Leaves an empty list behind rather than removing the entry, so the page goes on receiving
    // reports.
    return std::exchange(found->second, {});
}

void BrowserProcess::Read()
{
    std::vector<BrowserMessage> reports;
    const BrowserSocket::State state = m_socket->Receive(reports);
    for (BrowserMessage& report : reports) {
        const auto found = m_reports.find(report.page);
        if (found != m_reports.end()) {
            found->second.push_back(std::move(report));
        }
    }
    // Only after the sorting above, so reports that arrived ahead of the end or the bad frame
    // still reach their pages.
    if (state == BrowserSocket::State::Malformed) {
        Abandon("sent a malformed message");
    } else if (state == BrowserSocket::State::Ended) {
        Abandon("has ended");
    }
}

void BrowserProcess::Abandon(const char* why)
{
    std::fprintf(stderr, "quenmark: the browser program %s; its pages are gone\n", why);
    // With the socket null, the destructor will not signal or reap this process a second time.
    m_socket.reset();
    kill(m_pid, SIGKILL);
    ReapLater(m_pid);
}

} // namespace plat
