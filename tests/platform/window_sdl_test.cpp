// The SDL window under SDL's offscreen video driver: SDL events pushed into its queue come out
// of the pump as window messages.
#include "platform/sdlwindow.h"
#include "platform/virtualkey.h"
#include "windowmessages.h"

#include <SDL2/SDL.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

using namespace plat;
using testing::ElementsAreArray;

namespace {

// Mesa's EGL keeps a block that only its own globals point to. SDL unloads EGL with the last
// OpenGL window, and LeakSanitizer then reports that block as lost, so these tests hold SDL
// video and its OpenGL library for the whole test process.
class SdlWindow : public testing::Test {
protected:
    void SetUp() override
    {
        static const bool held = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0 && SDL_GL_LoadLibrary(nullptr) == 0;
        ASSERT_TRUE(held) << SDL_GetError();
    }
};

class SdlWindowPump : public SdlWindow {
protected:
    void SetUp() override
    {
        SdlWindow::SetUp();
        window = CreateWindow(WindowBackend::Sdl, WindowOptions { "Quenmark", 0, 0, 640, 480, false });
        ASSERT_NE(window, nullptr);
        id = SDL_GetWindowID(SdlWindowOf(*window));
        Drain(*window); // what the window system said about the new window
    }

    void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }

    void PushKey(bool down, SDL_Scancode scancode, SDL_Keycode keycode, bool repeat = false, Uint16 modifiers = 0)
    {
        SDL_Event event {};
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.windowID = id;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        event.key.repeat = repeat ? 1 : 0;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = keycode;
        event.key.keysym.mod = modifiers;
        Push(event);
    }

    void PushText(Uint32 type, const std::string& utf8, int start = 0)
    {
        SDL_Event event {};
        event.type = type;
        if (type == SDL_TEXTINPUT) {
            event.text.windowID = id;
            std::strncpy(event.text.text, utf8.c_str(), sizeof event.text.text - 1);
        } else {
            event.edit.windowID = id;
            event.edit.start = start;
            event.edit.length = 0;
            std::strncpy(event.edit.text, utf8.c_str(), sizeof event.edit.text - 1);
        }
        Push(event);
    }

    void PushWindowEvent(Uint8 what, Uint32 windowId = 0)
    {
        SDL_Event event {};
        event.type = SDL_WINDOWEVENT;
        event.window.windowID = windowId ? windowId : id;
        event.window.event = what;
        Push(event);
    }

    std::unique_ptr<Window> window;
    Uint32 id = 0;
};

TEST_F(SdlWindowPump, ScriptedSdlEventsBecomeTheExpectedMessages)
{
    window->SetInputCodePage(949);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    PushKey(true, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    PushKey(true, SDL_SCANCODE_Q, SDLK_a); // the Q position of a French keyboard
    PushKey(true, SDL_SCANCODE_Q, SDLK_a, true);
    PushKey(false, SDL_SCANCODE_Q, SDLK_a);
    PushKey(false, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT);
    PushKey(true, SDL_SCANCODE_TAB, SDLK_TAB);
    PushText(SDL_TEXTEDITING, Utf8(u8"하"), 1);
    PushText(SDL_TEXTINPUT, Utf8(u8"한a"));
    SDL_Event wheel {};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = id;
    wheel.wheel.y = -1;
    wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
    Push(wheel);
    SDL_Event button {};
    button.type = SDL_MOUSEBUTTONDOWN;
    button.button.windowID = id;
    button.button.button = SDL_BUTTON_LEFT;
    button.button.clicks = 2; // a double click is still a press
    button.button.x = 7;
    button.button.y = 9;
    Push(button);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED, id + 100); // another window's
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    SDL_Event quit {};
    quit.type = SDL_QUIT;
    Push(quit);

    const WindowPoint origin = window->Position();
    const std::vector<ExpectedMessage> expected = {
        { WM_NCACTIVATE, 1, 0 },
        { WM_ACTIVATE, WA_ACTIVE, 0 },
        { WM_KEYDOWN, VK_SHIFT, At(kDown, 0x2A) },
        { WM_KEYDOWN, 'A', At(kDown, 0x10) },
        { WM_KEYDOWN, 'A', At(kRepeat, 0x10) },
        { WM_KEYUP, 'A', At(kUp, 0x10) },
        { WM_KEYUP, VK_SHIFT, At(kUp, 0x2A) },
        { WM_KEYDOWN, VK_TAB, At(kDown, 0x0F) },
        { WM_CHAR, '\t', At(kDown, 0x0F) },
        { WM_IME_STARTCOMPOSITION, 0, 0 },
        { WM_IME_COMPOSITION, 0, GCS_COMPSTR | GCS_CURSORPOS, "\xC7\xCF", 2 },
        { WM_IME_ENDCOMPOSITION, 0, 0 },
        { WM_CHAR, 0xC7, kDown },
        { WM_CHAR, 0xD1, kDown },
        { WM_CHAR, 'a', kDown },
        { WM_MOUSEWHEEL, 0xFF88'0000u, MakeLParam(origin.x, origin.y) },
        { WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(7, 9) },
        { WM_NCACTIVATE, 0, 0 },
        { WM_ACTIVATE, WA_INACTIVE, 0 },
        { WM_CLOSE, 0, 0 },
    };
    EXPECT_THAT(Drain(*window), ElementsAreArray(expected));
}

TEST_F(SdlWindowPump, KeysAreHeldUntilReleased)
{
    PushKey(true, SDL_SCANCODE_TAB, SDLK_TAB);
    PushKey(true, SDL_SCANCODE_RCTRL, SDLK_RCTRL);
    Drain(*window);
    EXPECT_TRUE(window->IsKeyHeld(VK_TAB));
    EXPECT_TRUE(window->IsKeyHeld(VK_CONTROL));
    EXPECT_TRUE(window->IsKeyHeld(VK_RCONTROL));
    PushKey(false, SDL_SCANCODE_TAB, SDLK_TAB);
    Drain(*window);
    EXPECT_FALSE(window->IsKeyHeld(VK_TAB));
    EXPECT_TRUE(window->IsKeyHeld(VK_CONTROL));
}

// Key data names where the key sits, whatever the layout makes of it: the key in Q's place of a
// French layout is the letter A there, and still has Q's scan code.
TEST_F(SdlWindowPump, KeysCarryTheScanCodeOfTheirPlaceAndTheExtendedFlag)
{
    struct SCase {
        SDL_Scancode scancode;
        SDL_Keycode keycode;
        int virtualKey;
        int scanCode;
        bool extended;
    };
    const SCase cases[] = {
        { SDL_SCANCODE_Q, SDLK_a, 'A', 0x10, false },
        { SDL_SCANCODE_PERIOD, SDLK_PERIOD, VK_OEM_PERIOD, 0x34, false },
        { SDL_SCANCODE_RETURN, SDLK_RETURN, VK_RETURN, 0x1C, false },
        { SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, VK_RETURN, 0x1C, true },
        { SDL_SCANCODE_RCTRL, SDLK_RCTRL, VK_CONTROL, 0x1D, true },
        { SDL_SCANCODE_LEFT, SDLK_LEFT, VK_LEFT, 0x4B, true },
        { SDL_SCANCODE_KP_4, SDLK_KP_4, VK_LEFT, 0x4B, false }, // Num Lock off
        { SDL_SCANCODE_F11, SDLK_F11, VK_F1 + 10, 0x57, false },
        { SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR, VK_NUMLOCK, 0x45, true },
        { SDL_SCANCODE_PAUSE, SDLK_PAUSE, VK_PAUSE, 0x45, false },
    };
    for (const SCase& c : cases) {
        PushKey(true, c.scancode, c.keycode);
        PushKey(false, c.scancode, c.keycode);
        const std::vector<WindowMessage> messages = Drain(*window);
        ASSERT_FALSE(messages.empty()) << c.scancode;
        EXPECT_EQ(messages.front().wParam, static_cast<std::uintptr_t>(c.virtualKey)) << c.scancode;
        EXPECT_EQ(messages.front().lParam, At(kDown, c.scanCode, c.extended)) << c.scancode;
        EXPECT_EQ(messages.back().lParam, At(kUp, c.scanCode, c.extended)) << c.scancode;
    }
}

// SDL names the right Alt so whatever the layout makes of it. Where the layout makes it AltGr,
// its keys type their third level: the window system reports the left Ctrl held with it, so the
// keys are no Alt combinations and type what they typed. Elsewhere the right Alt is Alt.
TEST_F(SdlWindowPump, TheRightAltOfALayoutWithAltGrTypesItsCharactersWithCtrlHeld)
{
    const auto press = [this](const char* typed) {
        PushKey(true, SDL_SCANCODE_RALT, SDLK_RALT, false, KMOD_RALT);
        PushKey(true, SDL_SCANCODE_Q, SDLK_q, false, KMOD_RALT);
        PushText(SDL_TEXTINPUT, typed);
        PushKey(false, SDL_SCANCODE_Q, SDLK_q, false, KMOD_RALT);
        PushKey(false, SDL_SCANCODE_RALT, SDLK_RALT);
    };
    press("@");
    const std::vector<ExpectedMessage> altGraph = {
        { WM_SYSKEYDOWN, VK_MENU, At(kAltDown, 0x38, true) },
        { WM_KEYDOWN, VK_CONTROL, At(kDown, 0x1D) },
        { WM_KEYDOWN, 'Q', At(kDown, 0x10) },
        { WM_CHAR, '@', kDown },
        { WM_KEYUP, 'Q', At(kUp, 0x10) },
        { WM_KEYUP, VK_CONTROL, At(kUp, 0x1D) },
        { WM_KEYUP, VK_MENU, At(kUp, 0x38, true) },
    };
    EXPECT_THAT(Drain(*window), ElementsAreArray(altGraph));
    EXPECT_FALSE(window->IsKeyHeld(VK_CONTROL));

    press("q");
    const std::vector<ExpectedMessage> alt = {
        { WM_SYSKEYDOWN, VK_MENU, At(kAltDown, 0x38, true) },
        { WM_SYSKEYDOWN, 'Q', At(kAltDown, 0x10) },
        { WM_SYSKEYUP, 'Q', At(kAltUp, 0x10) },
        { WM_KEYUP, VK_MENU, At(kUp, 0x38, true) },
    };
    EXPECT_THAT(Drain(*window), ElementsAreArray(alt));
}

// The window system under SDL reports both the press and the release of Print Screen; the
// program sees only the release, so one press takes one screenshot.
TEST_F(SdlWindowPump, PrintScreenArrivesOnlyAsItsRelease)
{
    PushKey(true, SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN);
    PushKey(false, SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN);
    PushKey(true, SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK);
    const std::vector<ExpectedMessage> expected = {
        { WM_KEYUP, VK_SNAPSHOT, At(kUp, 0x37, true) },
        { WM_KEYDOWN, VK_SCROLL, At(kDown, 0x46) },
    };
    EXPECT_THAT(Drain(*window), ElementsAreArray(expected));
    EXPECT_FALSE(window->IsKeyHeld(VK_SNAPSHOT));
}

TEST_F(SdlWindowPump, CompositionOffStopsTheInputMethod)
{
    EXPECT_TRUE(SDL_IsTextInputActive());
    window->SetCompositionEnabled(false);
    EXPECT_FALSE(SDL_IsTextInputActive());
    window->SetCompositionEnabled(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
}

// Enter opens the chat line on a slow frame while the next keys already wait in SDL's queue,
// read with text input off and so without their text: they still type, once each.
TEST_F(SdlWindowPump, KeysReadBeforeCompositionCameOnStillType)
{
    window->SetCompositionEnabled(false);
    PushKey(true, SDL_SCANCODE_P, SDLK_p);
    PushKey(true, SDL_SCANCODE_L, SDLK_l);
    window->SetCompositionEnabled(true);
    PushKey(true, SDL_SCANCODE_A, SDLK_a);
    PushText(SDL_TEXTINPUT, "a");
    const std::vector<ExpectedMessage> expected = {
        { WM_KEYDOWN, 'P', At(kDown, 0x19) },
        { WM_CHAR, 'p', At(kDown, 0x19) },
        { WM_KEYDOWN, 'L', At(kDown, 0x26) },
        { WM_CHAR, 'l', At(kDown, 0x26) },
        { WM_KEYDOWN, 'A', At(kDown, 0x1E) },
        { WM_CHAR, 'a', kDown }, // the text SDL delivers
    };
    EXPECT_THAT(Drain(*window), ElementsAreArray(expected));
}

// The game turns composition off and on while it handles a key (an edit box clearing its
// text does); SDL drops the text events it holds then, so the key's text came with the key.
TEST_F(SdlWindowPump, AKeysTextSurvivesCompositionTurnedOffWhileTheKeyIsHandled)
{
    PushKey(true, SDL_SCANCODE_E, SDLK_e);
    PushText(SDL_TEXTINPUT, "e");
    PushKey(true, SDL_SCANCODE_W, SDLK_w);
    PushText(SDL_TEXTINPUT, "w");
    WindowMessage first;
    ASSERT_TRUE(window->PeekMessage(first));
    EXPECT_EQ(first.id, WM_KEYDOWN);
    window->SetCompositionEnabled(false);
    window->SetCompositionEnabled(true);
    const std::vector<ExpectedMessage> expected = {
        { WM_CHAR, 'e', kDown },
        { WM_KEYDOWN, 'W', At(kDown, 0x11) },
        { WM_CHAR, 'w', At(kDown, 0x11) },
    };
    EXPECT_THAT(Drain(*window), ElementsAreArray(expected));
}

TEST_F(SdlWindowPump, ClipboardConvertsBetweenUtf8AndTheInputCodePage)
{
    window->SetInputCodePage(949);
    ASSERT_TRUE(window->SetClipboardText("\xB0\xA1\n"));
    char* held = SDL_GetClipboardText();
    EXPECT_EQ(std::string(held), Utf8(u8"가\n"));
    SDL_free(held);

    ASSERT_EQ(SDL_SetClipboardText(reinterpret_cast<const char*>(u8"나\n다")), 0);
    EXPECT_EQ(window->ClipboardText(), "\xB3\xAA\r\n\xB4\xD9");
}

TEST_F(SdlWindow, IsAnOpenGlWindowThatTheDeviceCanReach)
{
    auto window = CreateWindow(WindowBackend::Sdl, WindowOptions { "Quenmark", 0, 0, 320, 200, false });
    ASSERT_NE(window, nullptr);
    SDL_Window* sdl = SdlWindowOf(*window);
    ASSERT_NE(sdl, nullptr);
    EXPECT_NE(SDL_GetWindowFlags(sdl) & SDL_WINDOW_OPENGL, 0u);
    const WindowRect area = window->PresentArea();
    EXPECT_EQ(area.width, 320);
    EXPECT_EQ(area.height, 200);

    const std::vector<std::uint32_t> icon(16 * 16, 0xFFFF0000u);
    EXPECT_TRUE(window->SetIcon(icon, 16, 16));
    EXPECT_FALSE(window->SetIcon(icon, 16, 17));

    auto headless = CreateWindow(WindowBackend::Headless, WindowOptions {});
    EXPECT_EQ(SdlWindowOf(*headless), nullptr);

    const auto desktop = DesktopSize(WindowBackend::Sdl);
    ASSERT_TRUE(desktop.has_value());
    EXPECT_GT(desktop->width, 0);
    EXPECT_GT(desktop->height, 0);
}

TEST_F(SdlWindow, FullScreenLetterboxesTheClientAndMapsTheMouseIntoIt)
{
    const auto desktop = DesktopSize(WindowBackend::Sdl);
    ASSERT_TRUE(desktop.has_value());
    // A client twice as wide as it is high: bars above and below on any common desktop.
    auto window = CreateWindow(WindowBackend::Sdl, WindowOptions { "Quenmark", 0, 0, 640, 320, true });
    ASSERT_NE(window, nullptr);
    Drain(*window);
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(SdlWindowOf(*window), &width, &height);
    ASSERT_EQ(width, desktop->width);
    const WindowRect area = window->PresentArea();
    EXPECT_EQ(area.x, 0);
    EXPECT_EQ(area.width, width);
    EXPECT_EQ(area.height, width / 2);
    EXPECT_EQ(area.y, (height - width / 2) / 2);

    SDL_Event motion {};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.windowID = SDL_GetWindowID(SdlWindowOf(*window));
    motion.motion.x = width - 1;
    motion.motion.y = area.y + area.height - 1;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    motion.motion.x = 0;
    motion.motion.y = area.y;
    ASSERT_EQ(SDL_PushEvent(&motion), 1);
    const std::vector<ExpectedMessage> expected = {
        { WM_MOUSEMOVE, 0, MakeLParam(639, 319) },
        { WM_MOUSEMOVE, 0, MakeLParam(0, 0) },
    };
    EXPECT_THAT(Drain(*window), ElementsAreArray(expected));
}

} // namespace
