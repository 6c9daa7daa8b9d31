#pragma once

#include "3dlib/3ddevice.h"
#include "app/mainwindow.h"
#include "app/singletonchain.h"
#include "appbase/soundmgr.h"
#include "platform/audio.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What the process entry hands the client run: the game's command line, how to reach the
// display, and the seams through which tests replace the parts that touch the machine.
struct SClientEnvironment {
    std::string commandLine; // the game's words, joined by blanks
    plat::WindowBackend windowBackend = plat::WindowBackend::Sdl;
    // The sound output the sound manager opens when the setup values turn sound on.
    plat::AudioBackend audioBackend = plat::AudioBackend::Sdl;
    std::optional<std::uint32_t> quitAfterMs;
    std::optional<std::uint32_t> maxFrames;
    std::filesystem::path executable; // the running program (self-update, setup program)
    std::vector<std::string> restartArgv; // how the program is started again after an update

    bool (*installCrashHandler)() = nullptr; // null: the platform's handler
    bool (*startNetworkLibrary)() = nullptr; // null: the platform's, which needs nothing
    std::span<const SSingletonStep> singletonChain = SingletonChain();
    std::span<const SingletonDestroy> earlyShutdownDestroyOrder = EarlyShutdownDestroyOrder();
    std::span<const SingletonDestroy> shutdownDestroyOrder = ShutdownDestroyOrder();
    WindowMaker makeWindow; // empty: plat::CreateWindow with windowBackend
    // Called once a frame, before the frame's input is read, with the main window; a scripted
    // run injects its input here. Empty: nothing.
    std::function<void(plat::Window&)> onFrame;
    // Makes the platform 3-D device on the main window. Empty: the OpenGL device, or on a
    // headless window backend the recording headless device.
    C3dDevice::DeviceFactory deviceFactory;
    // Opens the sound output when the setup values turn sound on. Empty: plat::CreateAudio
    // with audioBackend.
    CSoundMgr::AudioFactory openAudio;
    // Ends the process with the run's exit code once shut-down has done its steps outside the
    // process, skipping the frees that the process end does anyway (the process entry's
    // plat::EndProcess). Null: everything is taken down and RunClient returns.
    void (*endProcess)(int exitCode) = nullptr;
};

// Exit codes of the run.
inline constexpr int kExitNormal = 0; // a normal run, a self-update restart, or the crash-handler or sound failures
inline constexpr int kExitStartFailed = 1; // no main window, 3-D device, manager or network
// After Ctrl-C or SIGTERM the frame loop ends the run through the close path; this is how long
// the process gets before the signal ends it wherever it is (a start-up step, a system box).
inline constexpr int kQuitGraceMs = 900;

// Brings the client up in its fixed order, runs the modes until the player quits, and takes
// everything down in its fixed order. Every start-up failure shows its box and ends the run
// with its exit code; what was started by then is stopped again.
int RunClient(const SClientEnvironment& environment);
