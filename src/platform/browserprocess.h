#pragma once

#include "platform/browserprotocol.h"
#include "platform/browsersocket.h"

#include <sys/types.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The browser program as a child process: the game's end of the socket it was started with,
// the requests not yet written and the reports not yet taken, by page. Nothing here ever waits
// for the program: requests are written as far as the socket takes them and the rest later,
// reports are read as far as they have arrived. Shared by the page controls over it (at most a
// few); main thread only.
namespace plat {

class BrowserProcess {
public:
    // Starts `argv` (argv[0] the program) with its end of a new socket as descriptor 3; null,
    // with the reason on stderr, when it cannot be started (or `argv` is empty).
    static std::shared_ptr<BrowserProcess> Start(const std::vector<std::string>& argv);
    ~BrowserProcess();
    BrowserProcess(const BrowserProcess&) = delete;
    BrowserProcess& operator=(const BrowserProcess&) = delete;

    // False once the program has ended, broken the protocol or stopped reading; it then gets
    // no more requests and is stopped.
    bool IsAlive() const { return m_socket != nullptr; }
    pid_t Pid() const { return m_pid; }

    // A number for a new page, never given before in this process; its reports are kept
    // until RemovePage.
    std::uint32_t AddPage();
    void RemovePage(std::uint32_t page);
    // Queues the request and writes what the socket takes now.
    void Send(const BrowserMessage& request);
    // Writes what is queued and reads what has arrived, sorting the reports by page (those of
    // pages it does not know are dropped). Never waits.
    void Pump();
    // The reports of the page since the last call, oldest first.
    std::vector<BrowserMessage> TakeReports(std::uint32_t page);

private:
    BrowserProcess(pid_t pid, int fd);
    void Read();
    // Stops talking to the program and ends it; `why` goes to stderr.
    void Abandon(const char* why);

    pid_t m_pid;
    // Null once the program is abandoned.
    std::unique_ptr<BrowserSocket> m_socket;
    std::uint32_t m_lastPage = 0;
    std::map<std::uint32_t, std::vector<BrowserMessage>> m_reports;
};

} // namespace plat
