#pragma once

#include "platform/pagecontrol.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// The fake browser program (fakebrowserprogram_main.cpp has its script's rules) for the page
// controls of a test: the programs started while this lives follow `script`, and log the
// requests they take into a file of the test's own. Not re-entrant: one at a time.
class ScopedFakeBrowserScript {
public:
    explicit ScopedFakeBrowserScript(const std::string& script);
    ~ScopedFakeBrowserScript();
    ScopedFakeBrowserScript(const ScopedFakeBrowserScript&) = delete;
    ScopedFakeBrowserScript& operator=(const ScopedFakeBrowserScript&) = delete;

    // A factory whose pages the fake program serves, under a game window at `origin`.
    std::unique_ptr<plat::PageControlFactory> Factory(std::function<plat::WindowPoint()> origin = {}) const;
    // The requests the programs took so far, one "<kind> <page> <v0> <v1> <v2> <v3> <text>"
    // each, and the programs that took them, in the order of their first request.
    std::vector<std::string> Requests() const;
    std::vector<int> Programs() const;

private:
    std::filesystem::path m_log;
};
