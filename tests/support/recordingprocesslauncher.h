#pragma once

#include "platform/shell.h"

#include <mutex>
#include <string>
#include <vector>

// A process launcher for tests: records what would have been started and starts nothing.
// Each start reports success (exit code 0 when waited for) unless a test scripts a result.
class RecordingProcessLauncher final : public plat::ProcessLauncher {
public:
    struct Start {
        std::vector<std::string> argv;
        plat::ProcessWait wait;
    };

    void SetResult(const plat::SpawnResult& result)
    {
        std::lock_guard lock(m_mutex);
        m_result = result;
        m_scripted = true;
    }

    std::vector<Start> Starts() const
    {
        std::lock_guard lock(m_mutex);
        return m_starts;
    }

    plat::SpawnResult Spawn(std::span<const std::string> argv, plat::ProcessWait wait) override
    {
        std::lock_guard lock(m_mutex);
        m_starts.push_back(Start{std::vector<std::string>(argv.begin(), argv.end()), wait});
        if (m_scripted) {
            return m_result;
        }
        plat::SpawnResult result;
        result.started = true;
        if (wait == plat::ProcessWait::UntilExit) {
            result.exitCode = 0;
        }
        return result;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<Start> m_starts;
    plat::SpawnResult m_result;
    bool m_scripted = false;
};

// Routes every process start to a launcher for one test's scope.
class ScopedProcessLauncher {
public:
    explicit ScopedProcessLauncher(plat::ProcessLauncher& launcher) { plat::InstallProcessLauncher(&launcher); }
    ~ScopedProcessLauncher() { plat::InstallProcessLauncher(nullptr); }
    ScopedProcessLauncher(const ScopedProcessLauncher&) = delete;
    ScopedProcessLauncher& operator=(const ScopedProcessLauncher&) = delete;
};
