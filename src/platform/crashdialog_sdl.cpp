/*
 * Runs the helper process: collects standard input up to its end, parses it and shows the result
 * in an SDL message box. The read loop ends only when the writing side closes the pipe, so no box
 * appears before the whole message is in. RunCrashDialog decides what happens after each button;
 * the class here only translates between its calls and SDL.
 */
#include "platform/crashdialog.h"

#include <SDL.h>

#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace plat {
namespace {

// The ids of the dialog's two buttons.
enum CrashButtonId {
    kButtonCopy = 2,
    kButtonExit = 7,
};

// More than any report the crash handler writes; a longer input is not ours.
constexpr std::size_t kMaxMessageBytes = 1024 * 1024;

class SdlCrashDialogUi final : public CrashDialogUi {
public:
    // The clipboard needs the video subsystem; the box itself does not.
    SdlCrashDialogUi()
        : m_video(SDL_InitSubSystem(SDL_INIT_VIDEO) == 0)
    {
    }

    ~SdlCrashDialogUi() override
    {
        // Quits only what the constructor started, since SDL counts subsystem initialisations.
        if (m_video) {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // A copy would quit the video subsystem a second time.
    SdlCrashDialogUi(const SdlCrashDialogUi&) = delete;
    SdlCrashDialogUi& operator=(const SdlCrashDialogUi&) = delete;

    std::optional<CrashDialogChoice> Show(const std::string& captionUtf8, const std::string& textUtf8) override
    {
        // "Exit" takes Return and Escape, so that after "Copy" the focus is on it.
        const SDL_MessageBoxButtonData buttons[] = {
            { 0, kButtonCopy, "Copy" },
            { SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kButtonExit, "Exit" },
        };
        SDL_MessageBoxData data {};
        data.flags = SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
        data.title = captionUtf8.c_str();
        data.message = textUtf8.c_str();
        data.numbuttons = 2;
        data.buttons = buttons;
        // SDL reports -1 when the box is closed without a button, which the last line turns into
        // Exit.
        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) != 0) {
            std::fprintf(stderr, "crash dialog could not be shown: %s\n", SDL_GetError());
            return std::nullopt;
        }
        return pressed == kButtonCopy ? CrashDialogChoice::Copy : CrashDialogChoice::Exit;
    }

    void CopyToClipboard(const std::string& textUtf8) override
    {
        // Failure is only logged, so the box comes back and the report can still be read.
        if (!m_video || SDL_SetClipboardText(textUtf8.c_str()) != 0) {
            std::fprintf(stderr, "crash report could not be copied: %s\n", SDL_GetError());
        }
    }

private:
    // Whether video started; without it the box is still tried, but copying is refused.
    bool m_video;
};

} // namespace

int RunCrashDialogHelper()
{
    std::string bytes;
    char chunk[4096];
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
        if (got == 0) {
            break;
        }
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Checked before appending, so `bytes` never outgrows the limit; exactly 1 MiB still
        // passes. A read error also ends here, before the cast could turn -1 into a huge size.
        if (got < 0 || bytes.size() + static_cast<std::size_t>(got) > kMaxMessageBytes) {
            return 1;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
    const auto message = ParseCrashDialogMessage(bytes);
    if (!message) {
        return 1;
    }
    // Created only after parsing, so malformed input exits with 1 without starting SDL.
    SdlCrashDialogUi ui;
    return RunCrashDialog(*message, ui) ? 0 : 1;
}

} // namespace plat
