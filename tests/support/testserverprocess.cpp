/*
 * Runs the server script as a child process and talks to it through files in one folder. Start
 * writes the scenario, spawns the child and polls for the port file; Wait then collects the exit
 * code. A positive m_pid marks a child that has not been waited for, and the destructor relies on
 * it.
 */
#include "support/testserverprocess.h"

#include "platform/clock.h"

#include <fcntl.h>
#include <fstream>
#include <regex>
#include <signal.h>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace {

// Gives an empty string for a file that cannot be opened, so Start can poll for a port file that
// does not exist yet.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Finds the number after the quoted role name: "map": 6000 gives 6000. A role that is absent gives
// 0.
std::uint16_t PortOf(const std::string& json, const char* role)
{
    const std::regex pattern(std::string("\"") + role + "\"\\s*:\\s*([0-9]+)");
    std::smatch match;
    return std::regex_search(json, match, pattern) ? static_cast<std::uint16_t>(std::stoi(match[1].str())) : 0;
}

} // namespace

TestServerProcess::~TestServerProcess()
{
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        // Waiting after the kill reaps the child, so it does not linger as a zombie.
        waitpid(m_pid, nullptr, 0);
    }
}

bool TestServerProcess::Start(const std::string& scenarioJson, const std::filesystem::path& folder, int deadlineMs,
    const std::vector<std::string>& extraArgs)
{
    const std::filesystem::path scenario = folder / "scenario.json";
    const std::filesystem::path portFile = folder / "ports.json";
    m_errorFile = folder / "testserver.err";
    m_logFile = folder / "testserver.log";
    std::ofstream(scenario, std::ios::binary) << scenarioJson;
    // A port file left in the folder by an earlier run would otherwise be taken for this server's
    // answer.
    std::filesystem::remove(portFile);

    std::vector<std::string> args = { QUEN_PYTHON, "-B", QUEN_TESTSERVER_SCRIPT, "--scenario", scenario.string(),
        "--port-file", portFile.string(), "--timeout", "60" };
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    std::vector<char*> argv;
    for (const std::string& arg : args) {
        // These pointers lead into the strings of args, so args must not change until the spawn is
        // done.
        argv.push_back(const_cast<char*>(arg.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, m_errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 1, m_logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int spawned = posix_spawn(&m_pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        // The pid is unspecified after a failed spawn; -1 keeps the destructor from signalling
        // some other process.
        m_pid = -1;
        return false;
    }
    // Real time: the test may have installed a manual clock.
    plat::Clock& clock = plat::SystemClock();
    const std::uint32_t start = clock.Ms32();
    // The unsigned difference stays right when the counter wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms.
    while (clock.Ms32() - start < static_cast<std::uint32_t>(deadlineMs)) {
        const std::string json = ReadFile(portFile);
        // The closing brace is the sign that the text is complete; until then the file is read
        // again on the next pass.
        if (json.find('}') != std::string::npos) {
            m_ports = { PortOf(json, "account"), PortOf(json, "char"), PortOf(json, "map"), PortOf(json, "otp"),
                PortOf(json, "web") };
            return m_ports.account != 0;
        }
        clock.SleepMs(20);
    }
    return false;
}

std::optional<int> TestServerProcess::Wait(int deadlineMs)
{
    if (m_pid <= 0) {
        return std::nullopt;
    }
    plat::Clock& clock = plat::SystemClock();
    const std::uint32_t start = clock.Ms32();
    int status = 0;
    while (waitpid(m_pid, &status, WNOHANG) == 0) {
        if (clock.Ms32() - start >= static_cast<std::uint32_t>(deadlineMs)) {
            return std::nullopt;
        }
        clock.SleepMs(20);
    }
    // The pid is reaped and may be reused, so it is forgotten here. A second Wait gives nothing.
    m_pid = -1;
    return WIFEXITED(status) ? std::optional(WEXITSTATUS(status)) : std::nullopt;
}

std::string TestServerProcess::Errors() const
{
    return ReadFile(m_errorFile);
}

std::string TestServerProcess::Log() const
{
    return ReadFile(m_logFile);
}
