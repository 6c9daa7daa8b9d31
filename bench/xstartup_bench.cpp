// Start-up of the whole program on the sample data set to the first presented frame of the
// login window, on a real X server (Xvfb, started here on a display number it finds free)
// with Mesa's llvmpipe: the time from RunClient's start to the pump of its second frame,
// which comes after the first frame was presented. Goal: under 1 s. The first run also
// measures the texel offset (first_run_ms); later runs find it in the settings store, as a
// second start of the program does. Skipped without Xvfb.

#include "app/client.h"
#include "appbase/appstate.h"
#include "platform/display.h"
#include "platform/msgbox.h"
#include "platform/registry.h"

#include "sampledataset.h"
#include "samplemanifest.h"
#include "support/tempinstallroot.h"

#include <benchmark/benchmark.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread> // std::chrono's clocks; <chrono> itself does not compile under CP949

namespace {

using Clock = std::chrono::steady_clock;

// Xvfb as a child process for the benchmark's lifetime.
class CXvfb {
public:
    // Starts it and sets DISPLAY; false when it cannot be started.
    bool Start()
    {
        int report[2];
        if (pipe(report) != 0) {
            return false;
        }
        m_pid = fork();
        if (m_pid == 0) {
            close(report[0]);
            const std::string fd = std::to_string(report[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                static_cast<char*>(nullptr));
            _exit(127);
        }
        close(report[1]);
        // It writes the number and then a line end; closing the pipe before the line end
        // makes it fail.
        std::string number;
        char c = 0;
        while (m_pid > 0 && read(report[0], &c, 1) == 1 && c != '\n') {
            number += c;
        }
        close(report[0]);
        if (number.empty()) {
            return false;
        }
        setenv("DISPLAY", (":" + number).c_str(), 1);
        setenv("SDL_VIDEODRIVER", "x11", 1);
        return true;
    }
    ~CXvfb()
    {
        if (m_pid > 0) {
            kill(m_pid, SIGTERM);
            waitpid(m_pid, nullptr, 0);
        }
    }

private:
    pid_t m_pid = -1;
};

// One run to the first presented frame, closed right there; its milliseconds, or a negative
// value when the login window never drew.
double StartUpToFirstFrameMs()
{
    // A run ends with the application's quit state set; a new process starts without it.
    g_app = SAppState {};
    const Clock::time_point start = Clock::now();
    Clock::time_point presented {};
    int frames = 0;
    SClientEnvironment environment;
    environment.windowBackend = plat::WindowBackend::Sdl;
    environment.audioBackend = plat::AudioBackend::Null;
    environment.onFrame = [&](plat::Window& window) {
        if (++frames == 2) {
            presented = Clock::now();
            window.Inject(plat::InputEvent::Of(plat::InputEvent::Kind::CloseRequested));
        }
    };
    const int exitCode = RunClient(environment);
    if (exitCode != kExitNormal || frames < 2) {
        std::fprintf(stderr, "xstartup: exit code %d after %d frames\n", exitCode, frames);
        return -1;
    }
    return std::chrono::duration<double, std::milli>(presented - start).count();
}

void StartUpToLoginFrame(benchmark::State& state)
{
    CXvfb xvfb;
    if (!xvfb.Start()) {
        state.SkipWithError("Xvfb cannot be started");
        return;
    }
    TempInstallRoot root;
    std::string error;
    if (!WriteSampleDataSet(SSampleManifest {}, root.Path(), error) || chdir(root.Path().c_str()) != 0) {
        state.SkipWithError(("the sample data set: " + error).c_str());
        return;
    }
    plat::UseRegistryFile(root.Path() / "registry.json");
    plat::StartMessageBoxes(plat::MessageBackend::Headless);
    const double firstMs = StartUpToFirstFrameMs();
    for (auto _ : state) {
        const double ms = StartUpToFirstFrameMs();
        if (ms < 0) {
            state.SkipWithError("the login window did not draw");
            return;
        }
        state.SetIterationTime(ms / 1000.0);
    }
    state.counters["first_run_ms"] = firstMs;
}

} // namespace

BENCHMARK(StartUpToLoginFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_MAIN();
