#include "platform/codepage.h"
#include "platform/msgbox_backends.h"

#include <SDL.h>

#include <string>

namespace plat {
namespace {

enum ButtonId {
    kButtonOk = 1,
    kButtonCancel = 2,
};

Uint32 IconFlags(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Info:
        return SDL_MESSAGEBOX_INFORMATION;
    case MessageIcon::Warning:
        return SDL_MESSAGEBOX_WARNING;
    case MessageIcon::Error:
        return SDL_MESSAGEBOX_ERROR;
    case MessageIcon::None:
        break;
    }
    return 0;
}

// A native box through SDL. SDL_ShowMessageBox needs neither SDL_Init nor a window, so the
// first start-up errors can be shown too. It blocks until a button is pressed.
class SdlMessageSink final : public MessageSink {
public:
    MessageResult Show(std::string_view caption, std::string_view text, MessageStyle style) override
    {
        const std::string captionUtf8 = ToUtf8(caption, kAnsiCodePage);
        const std::string textUtf8 = ToUtf8(text, kAnsiCodePage);

        const SDL_MessageBoxButtonData buttons[] = {
            {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kButtonOk, "OK"},
            {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kButtonCancel, "Cancel"},
        };
        const bool withCancel = style.buttons == MessageButtons::OkCancel;

        SDL_MessageBoxData data{};
        data.flags = IconFlags(style.icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
        data.window = nullptr;
        data.title = captionUtf8.c_str();
        data.message = textUtf8.c_str();
        data.numbuttons = withCancel ? 2 : 1;
        data.buttons = buttons;

        int pressed = -1;
        if (SDL_ShowMessageBox(&data, &pressed) != 0) {
            SDL_LogWarn(SDL_LOG_CATEGORY_APPLICATION, "message box could not be shown: %s", SDL_GetError());
            return DefaultAnswer(style);
        }
        if (pressed == kButtonOk) {
            return MessageResult::Ok;
        }
        // Closed by the window manager or by Escape: an OK box has only one answer.
        return withCancel ? MessageResult::Cancel : MessageResult::Ok;
    }
};

} // namespace

std::unique_ptr<MessageSink> MakeSdlMessageSink()
{
    return std::make_unique<SdlMessageSink>();
}

} // namespace plat
