#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// The local test server (tools/testserver) as a child process in scripted mode: it plays one
// scenario on free loopback ports, checks the protocol side and exits with its verdict (0 the
// scenario's end was reached and every check held). Its standard output (one line per packet
// and per stage) and standard error go to files in the given folder. The process is killed when the object goes without having been waited for.
class TestServerProcess {
public:
    struct SPorts {
        std::uint16_t account = 0;
        std::uint16_t character = 0;
        std::uint16_t map = 0;
        std::uint16_t otp = 0;
        std::uint16_t web = 0;
    };

    TestServerProcess() = default;
    ~TestServerProcess();
    TestServerProcess(const TestServerProcess&) = delete;
    TestServerProcess& operator=(const TestServerProcess&) = delete;

    // Writes the scenario into `folder`, starts the server (with `extraArgs` after its own, such
    // as fixed ports) and waits (at most `deadlineMs` of real time) until it reports its ports.
    // False when it could not be started or did not report in time.
    bool Start(const std::string& scenarioJson, const std::filesystem::path& folder, int deadlineMs = 10000,
        const std::vector<std::string>& extraArgs = {});
    const SPorts& Ports() const { return m_ports; }
    // The exit code once the process ended within `deadlineMs`; nothing when it did not (the
    // destructor kills it).
    std::optional<int> Wait(int deadlineMs = 10000);
    // What the server wrote on its standard error.
    std::string Errors() const;
    // What the server wrote on its standard output so far: "<server> <in|out> <id> <length>"
    // per packet and "<server> stage <name>" per stage.
    std::string Log() const;

private:
    int m_pid = -1;
    SPorts m_ports;
    std::filesystem::path m_errorFile;
    std::filesystem::path m_logFile;
};
