#include "app/client.h"
#include "app/launchoptions.h"
#include "platform/crashdialog.h"
#include "platform/executable.h"
#include "platform/fs.h"
#include "platform/headless.h"
#include "platform/memorytuning.h"
#include "platform/msgbox.h"
#include "platform/processend.h"
#include "platform/quitsignal.h"
#include "platform/registry.h"
#include "platform/shell.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <span>
#include <string>

int main(int argc, char** argv)
{
    // A write to a peer that left (a TLS write inside the HTTP library on a worker thread)
    // must fail with an error, not end the process.
    std::signal(SIGPIPE, SIG_IGN);
    plat::KeepFreedMemory();
    const std::span<const char* const> args(argv + 1, argc - 1);
    // The crash dialog runs in a copy of this program started by a crashing one.
    if (plat::IsCrashDialogRequest(args)) {
        return plat::RunCrashDialogHelper();
    }
    std::string error;
    const auto options = ParseLaunchOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "quenmark: %s\n%s\n", error.c_str(), LaunchUsage());
        return 2;
    }

    const bool headless = plat::WantsHeadless(options->headless);
    plat::StartMessageBoxes(headless ? plat::MessageBackend::Headless : plat::MessageBackend::Sdl);
    plat::SetBrowserAvailable(!headless);
    plat::SetCrashDialogAvailable(!headless);
    plat::CatchQuitSignals();
    plat::EnforceQuitDeadline(kQuitGraceMs);

    const std::filesystem::path root = options->root.empty() ? plat::ExecutableFolder() : options->root;
    if (!plat::SetInstallRoot(root) || chdir(plat::InstallRoot().c_str()) != 0) {
        const std::string text = "The install folder " + root.string() + " cannot be used.";
        plat::ShowMessageBox(text, "Error", { plat::MessageButtons::Ok, plat::MessageIcon::Error });
        return 1;
    }

    plat::UseRegistryFile(options->registryFile.empty() ? plat::DefaultRegistryFile() : options->registryFile);
    std::printf("quenmark: install root %s\n", plat::InstallRoot().c_str());
    std::printf("quenmark: settings %s\n", plat::Registry().File().c_str());
    std::printf("quenmark: %s\n", headless ? "headless" : "display available");

    SClientEnvironment environment;
    environment.commandLine = options->gameCommandLine;
    environment.windowBackend = headless ? plat::WindowBackend::Headless : plat::WindowBackend::Sdl;
    environment.audioBackend = headless ? plat::AudioBackend::Null : plat::AudioBackend::Sdl;
    environment.quitAfterMs = options->quitAfterMs;
    environment.maxFrames = options->maxFrames;
    environment.executable = plat::ExecutablePath();
    environment.restartArgv.assign(argv, argv + argc);
    if (!environment.executable.empty()) {
        environment.restartArgv[0] = environment.executable.string();
    }
    // A normal run ends the process as soon as its saves are written and its links closed.
    environment.endProcess = &plat::EndProcess;
    return RunClient(environment);
}
