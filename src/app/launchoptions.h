#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

// The options that say where and how the program runs, taken off the command line before
// the game sees the rest of it.
struct SLaunchOptions {
    std::filesystem::path root; // the install root; empty means the executable's folder
    std::filesystem::path registryFile; // the settings store; empty means the default place
    bool headless = false; // no window or sound device, message boxes on stderr
    // The run ends as if the window were closed once this much time has passed since the
    // window was made, or after this many frames (CI and headless runs).
    std::optional<std::uint32_t> quitAfterMs;
    std::optional<std::uint32_t> maxFrames;
    std::string gameCommandLine; // every other argument, joined with blanks
};

// Parses argv (without the program name). On a malformed option it returns nullopt and
// puts a one-line reason into `error`.
std::optional<SLaunchOptions> ParseLaunchOptions(std::span<const char* const> args, std::string& error);

// The usage text printed for a malformed command line.
const char* LaunchUsage();
