#pragma once

namespace plat {
struct CrashInfo;
}

// The process's last word on a fatal error: created as the very first step of start-up, it
// installs the crash handler. On a crash (a fatal signal or an uncaught C++ exception) the
// handler writes the crash report to stderr, shows it in the crash dialog when a display is
// available (plat::SetCrashDialogAvailable), calls the completion callback and lets the
// process end by its signal. It reads the game's state only from g_crashContext.
// Created and destroyed on the main thread; the handler runs on whichever thread crashed.
class CUnhandledExceptionHandler {
public:
    using CompletionCallback = void (*)();

    // The dialog's texts.
    static constexpr const char* kDialogCaption = "Holvane(tm) Error Handler";
    static constexpr const char* kDialogIntro
        = "Unexpected program error occured !!!\r\nQuenmark will be shutdown because of unexpected program error. "
          "Please report these errors to Holvane or Game Master.";

    // False when the instance exists already or the handler could not be installed; otherwise
    // creates it, keeps `completion` (nullptr for none) and installs the handler.
    static bool CreateInstance(CompletionCallback completion);
    // Deletes the instance and forgets the callback, so that a crash later in the shut-down
    // touches nothing freed. The handler stays installed until the process ends.
    static void DestroyInstance();

    virtual ~CUnhandledExceptionHandler() = default;

private:
    CUnhandledExceptionHandler() = default;

    static void OnCrash(const plat::CrashInfo& crash);

    static CUnhandledExceptionHandler* s_instance;
};
