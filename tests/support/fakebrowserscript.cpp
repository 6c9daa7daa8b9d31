/*
 * Points the fake browser program at a script through an environment variable and reads back the
 * log named in it. The constructor sets both up and the destructor removes them, so a test's pages
 * belong in between. Requests and Programs reread the same log on each call: one returns what
 * follows the number that leads a line, the other collects those numbers.
 */
#include "support/fakebrowserscript.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace {

// Programs of an earlier script may still be taking their last requests; each script logs
// into a file of its own.
int s_scripts = 0;

} // namespace

ScopedFakeBrowserScript::ScopedFakeBrowserScript(const std::string& script)
    : m_log(std::filesystem::temp_directory_path()
        / ("fakebrowser-" + std::to_string(getpid()) + "-" + std::to_string(++s_scripts) + ".log"))
{
    std::ofstream { m_log };
    setenv("FAKE_BROWSER_SCRIPT", ("log " + m_log.string() + "\n" + script).c_str(), 1);
}

ScopedFakeBrowserScript::~ScopedFakeBrowserScript()
{
    unsetenv("FAKE_BROWSER_SCRIPT");
    std::filesystem::remove(m_log);
}

std::unique_ptr<plat::PageControlFactory> ScopedFakeBrowserScript::Factory(
    std::function<plat::WindowPoint()> origin) const
{
    plat::GameWindowInfo game;
    game.titleUtf8 = "Quenmark";
    game.origin = std::move(origin);
    return std::make_unique<plat::PageControlFactory>(QUEN_FAKE_BROWSER_PROGRAM, std::move(game));
}

std::vector<std::string> ScopedFakeBrowserScript::Requests() const
{
    std::vector<std::string> lines;
    std::ifstream log(m_log);
    for (std::string line; std::getline(log, line);) {
        // A line "412 a b" gives "a b"; a line without a space is kept whole, because npos + 1
        // wraps to 0.
        lines.push_back(line.substr(line.find(' ') + 1));
    }
    return lines;
}

std::vector<int> ScopedFakeBrowserScript::Programs() const
{
    std::vector<int> pids;
    std::ifstream log(m_log);
    for (std::string line; std::getline(log, line);) {
        const int pid = std::atoi(line.c_str());
        if (std::find(pids.begin(), pids.end(), pid) == pids.end()) {
            pids.push_back(pid);
        }
    }
    return pids;
}
