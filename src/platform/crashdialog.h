#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

// The crash dialog. A crashed process cannot safely open windows, so the crash handler starts
// a helper process (the program itself, run with kCrashDialogArgument) and hands it the report
// through a pipe; the report is written nowhere else. The helper shows the report in a box with
// "Copy" (puts the report on the clipboard, the box stays) and "Exit".
namespace plat {

inline constexpr char kCrashDialogArgument[] = "--crash-dialog";

// Start-up sets it to true once it knows a display exists. Until then, and when running
// headless, no dialog is shown (the crash handler prints its report on stderr either way).
void SetCrashDialogAvailable(bool available);

// Tests: the helper's argument vector (at most 8 entries and 4 KiB in all; false when larger).
// Empty goes back to the default, this executable with kCrashDialogArgument. Not to be called
// while a crash may be handled.
bool SetCrashDialogCommand(std::span<const std::string> argv);

// From a crash callback (async-signal-safe): starts the helper, writes it the code page of the
// texts, the caption, the intro and the report, and waits until it ends. False when no dialog
// is available, the helper could not be started, or it did not exit with 0.
bool ShowCrashDialog(int codePage, const char* caption, const char* intro, std::string_view report);

// True when the program was started as the crash dialog helper: its first argument (after the
// program name) is kCrashDialogArgument. The process entry asks this before anything else and
// then runs RunCrashDialogHelper instead of the game.
bool IsCrashDialogRequest(std::span<const char* const> args);

// The helper's whole work: reads what ShowCrashDialog wrote from standard input and shows the
// dialog until "Exit" is pressed. Returns the process exit code: 0, or 1 when the input was
// malformed or no box could be shown.
int RunCrashDialogHelper();

// What travels through the pipe: the decimal code page, caption, intro and report, each of the
// first three ended by a zero byte.
struct CrashDialogMessage {
    int codePage = 0;
    std::string caption;
    std::string intro;
    std::string report;
};

std::optional<CrashDialogMessage> ParseCrashDialogMessage(std::string_view bytes);

enum class CrashDialogChoice {
    Copy,
    Exit,
};

// Where the helper's box is shown: SDL in the helper, a recorder in tests.
class CrashDialogUi {
public:
    virtual ~CrashDialogUi() = default;
    // Shows the box with UTF-8 texts and waits for a button; closing the box counts as Exit.
    // Nothing when no box could be shown.
    virtual std::optional<CrashDialogChoice> Show(const std::string& captionUtf8, const std::string& textUtf8) = 0;
    virtual void CopyToClipboard(const std::string& textUtf8) = 0;
};

// Shows the box until "Exit": the intro and the head of the report (a box does not scroll),
// and on "Copy" the whole report, converted to UTF-8, goes to the clipboard and the box is
// shown again. False when no box could be shown.
bool RunCrashDialog(const CrashDialogMessage& message, CrashDialogUi& ui);

} // namespace plat
