/*
 * Feeds scripted input events to a window without a screen and compares the messages its pump
 * gives back, in order and field by field. Events are queued with Replay, and Drain then reads
 * until the pump reports nothing more. The window keeps state between those calls, such as held
 * keys, an open composition and the code page, so the order of events and calls decides what comes
 * out. The last tests cover recorded window settings and process signals turned into a close
 * request.
 */
#include "platform/headlesswindow.h"
#include "platform/quitsignal.h"
#include "platform/virtualkey.h"
#include "support/manualclock.h"
#include "windowmessages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <csignal>

using namespace plat;
using testing::ElementsAreArray;
using Kind = InputEvent::Kind;

namespace {

class WindowPump : public testing::Test {
protected:
    WindowPump()
        : window(WindowOptions { "Quenmark", 10, 20, 800, 600, false })
    {
    }

    // Returns what one drain yields, so a script with a FrameEnd in it comes back only up to that
    // mark. Keys left down by one script are still down for the next.
    std::vector<WindowMessage> Play(std::initializer_list<InputEvent> events)
    {
        window.Replay(events);
        return Drain(window);
    }

    HeadlessWindow window;
};

TEST_F(WindowPump, KeysCarryTheirVirtualKeyAndKeyData)
{
    // The left Shift comes out as plain VK_SHIFT, its side told by the scan code. With composition
    // on, the letter gives no WM_CHAR, since its text arrives as a separate Typed event; Tab and
    // Backspace do give one, right after the key-down and with the same key data.
    const auto messages = Play({
        InputEvent::Key(true, VK_LSHIFT),
        InputEvent::Key(true, 'A', false, 'a'),
        InputEvent::Key(true, 'A', true, 'a'),
        InputEvent::Key(false, 'A'),
        InputEvent::Key(false, VK_LSHIFT),
        InputEvent::Key(true, VK_TAB),
        InputEvent::Key(true, VK_TAB), // a repeat the window system did not mark
        InputEvent::Key(false, VK_TAB),
        InputEvent::Key(true, VK_BACK),
    });
    const std::vector<ExpectedMessage> expected = {
        { WM_KEYDOWN, VK_SHIFT, At(kDown, 0x2A) },
        { WM_KEYDOWN, 'A', At(kDown, 0x1E) },
        { WM_KEYDOWN, 'A', At(kRepeat, 0x1E) },
        { WM_KEYUP, 'A', At(kUp, 0x1E) },
        { WM_KEYUP, VK_SHIFT, At(kUp, 0x2A) },
        { WM_KEYDOWN, VK_TAB, At(kDown, 0x0F) },
        { WM_CHAR, '\t', At(kDown, 0x0F) },
        { WM_KEYDOWN, VK_TAB, At(kRepeat, 0x0F) },
        { WM_CHAR, '\t', At(kRepeat, 0x0F) },
        { WM_KEYUP, VK_TAB, At(kUp, 0x0F) },
        { WM_KEYDOWN, VK_BACK, At(kDown, 0x0E) },
        { WM_CHAR, '\b', At(kDown, 0x0E) },
    };
    EXPECT_THAT(messages, ElementsAreArray(expected));
}

// A key the input method took is VK_PROCESSKEY with its real key beside it and its scan code in
// the key data, which the window manager reads the key back from.
TEST_F(WindowPump, KeysTheInputMethodTookComeAsProcessedKeys)
{
    const auto taken = [](int virtualKey, char character) {
        InputEvent event = InputEvent::Key(true, virtualKey, false, character);
        event.kind = Kind::KeyTaken;
        return event;
    };
    // The release of Q goes in as an ordinary key and comes out under its own virtual key, though
    // its press was reported as VK_PROCESSKEY.
    const auto messages = Play({ taken('Q', 'q'), taken(VK_OEM_PERIOD, '.'), taken('7', '7'), taken(VK_F1 + 4, 0),
        InputEvent::Key(false, 'Q') });
    const std::vector<ExpectedMessage> expected = {
        { WM_KEYDOWN, VK_PROCESSKEY, At(kDown, 0x10) },
        { WM_KEYDOWN, VK_PROCESSKEY, At(kDown, 0x34) },
        { WM_KEYDOWN, VK_PROCESSKEY, At(kDown, 0x08) },
        { WM_KEYDOWN, VK_PROCESSKEY, At(kDown, 0x3F) },
        { WM_KEYUP, 'Q', At(kUp, 0x10) },
    };
    EXPECT_THAT(messages, ElementsAreArray(expected)) << "no character of their own";
    // EXPECT_THAT lets the test go on after a mismatch, so the size is asserted before the loop
    // indexes the messages.
    ASSERT_EQ(messages.size(), expected.size());
    const int realKeys[] = { 'Q', VK_OEM_PERIOD, '7', VK_F1 + 4 };
    for (std::size_t i = 0; i < std::size(realKeys); ++i) {
        EXPECT_EQ(messages[i].imeVirtualKey, realKeys[i]) << i;
    }
}

// A key's release may never arrive (lost across a mode change): a press the window system did
// not mark counts as a repeat only as soon after the last one as auto-repeat comes, so the
// player's next press, seconds later, is a first press that boxes answer to.
TEST_F(WindowPump, APressLongAfterALostReleaseIsAFirstPress)
{
    ManualClock clock(5000);
    const ScopedClock useClock(clock);
    std::vector<WindowMessage> messages = Play({ InputEvent::Key(true, VK_RETURN) });
    // The presses fall at 5000, 5400, 8400 and 8400 ms with no release among them. The 400 ms gap
    // makes a repeat, the 3000 ms gap a first press; the last event carries the repeat flag
    // itself.
    for (const std::uint32_t afterMs : { 400u, 3000u, 0u }) {
        clock.AdvanceMs(afterMs);
        const std::vector<WindowMessage> more = Play({ InputEvent::Key(true, VK_RETURN, afterMs == 0) });
        messages.insert(messages.end(), more.begin(), more.end());
    }
    const std::vector<ExpectedMessage> expected = {
        { WM_KEYDOWN, VK_RETURN, At(kDown, 0x1C) },
        { WM_CHAR, '\r', At(kDown, 0x1C) },
        { WM_KEYDOWN, VK_RETURN, At(kRepeat, 0x1C) },
        { WM_CHAR, '\r', At(kRepeat, 0x1C) },
        { WM_KEYDOWN, VK_RETURN, At(kDown, 0x1C) },
        { WM_CHAR, '\r', At(kDown, 0x1C) },
        { WM_KEYDOWN, VK_RETURN, At(kRepeat, 0x1C) },
        { WM_CHAR, '\r', At(kRepeat, 0x1C) },
    };
    EXPECT_THAT(messages, ElementsAreArray(expected));
}

// Alt let go after a combination is a plain key-up; Alt tapped alone stays a system key.
TEST_F(WindowPump, AltCombinationsAreSystemKeysUnlessCtrlIsHeld)
{
    const auto messages = Play({
        InputEvent::Key(true, VK_LMENU),
        InputEvent::Key(true, 'F', false, 'f'),
        InputEvent::Typed("f"),
        InputEvent::Key(false, 'F'),
        InputEvent::Key(false, VK_LMENU),
        InputEvent::Key(true, VK_LMENU),
        InputEvent::Key(true, VK_LMENU, true),
        InputEvent::Key(false, VK_LMENU),
        InputEvent::Key(true, VK_F10),
        InputEvent::Key(false, VK_F10),
        InputEvent::Key(true, VK_LCONTROL),
        InputEvent::Key(true, VK_RMENU),
        InputEvent::Typed("@"),
    });
    // The Alt bit tells whether Alt is down at that moment, so Alt's own release lacks it, and F10
    // is a system key without it. The text typed along with Alt+F is dropped. With the left Ctrl
    // down, the right Alt is an ordinary key-down and the "@" typed under it gets through, as
    // AltGr characters need.
    const std::vector<ExpectedMessage> expected = {
        { WM_SYSKEYDOWN, VK_MENU, At(kAltDown, 0x38) },
        { WM_SYSKEYDOWN, 'F', At(kAltDown, 0x21) },
        { WM_SYSKEYUP, 'F', At(kAltUp, 0x21) },
        { WM_KEYUP, VK_MENU, At(kUp, 0x38) },
        { WM_SYSKEYDOWN, VK_MENU, At(kAltDown, 0x38) },
        { WM_SYSKEYDOWN, VK_MENU, At(kAltDown | kRepeat, 0x38) },
        { WM_SYSKEYUP, VK_MENU, At(kUp, 0x38) },
        { WM_SYSKEYDOWN, VK_F10, At(kDown, 0x44) },
        { WM_SYSKEYUP, VK_F10, At(kUp, 0x44) },
        { WM_KEYDOWN, VK_CONTROL, At(kDown, 0x1D) },
        { WM_KEYDOWN, VK_MENU, At(kDown, 0x38, true) }, // the right Alt
        { WM_CHAR, '@', kDown }, // typed text carries no key
    };
    EXPECT_THAT(messages, ElementsAreArray(expected));
}

TEST_F(WindowPump, HeldKeysAndButtonsFollowThePumpAndClearOnDeactivation)
{
    // Replay only queues the events; the held state changes as the pump reads them.
    window.Replay({ InputEvent::Key(true, VK_LSHIFT), InputEvent::Key(true, VK_TAB),
        InputEvent::Pointer(Kind::ButtonDown, 5, 5, InputEvent::Button::Right) });
    EXPECT_FALSE(window.IsKeyHeld(VK_TAB)); // nothing read yet
    Drain(window);
    // A sided key counts under both names: the left Shift holds VK_LSHIFT and VK_SHIFT, but not
    // VK_RSHIFT.
    for (const int key : { VK_SHIFT, VK_LSHIFT, VK_TAB, VK_RBUTTON }) {
        EXPECT_TRUE(window.IsKeyHeld(key)) << key;
    }
    // Codes outside the key range must answer false. The list needs a single element type, so 'A'
    // is turned from char into int.
    for (const int key : { VK_RSHIFT, VK_CONTROL, VK_MENU, VK_LBUTTON, int { 'A' }, 0, -1, 256, 1000 }) {
        EXPECT_FALSE(window.IsKeyHeld(key)) << key;
    }

    Play({ InputEvent::Key(false, VK_LSHIFT) });
    EXPECT_FALSE(window.IsKeyHeld(VK_SHIFT));
    EXPECT_TRUE(window.IsKeyHeld(VK_TAB));

    // Releases made while another window has the focus may not arrive here, so losing the focus
    // lets go of what is still down; otherwise Tab would stay held.
    Play({ InputEvent::Of(Kind::FocusLost) });
    EXPECT_FALSE(window.IsKeyHeld(VK_TAB));
    EXPECT_FALSE(window.IsKeyHeld(VK_RBUTTON));
}

TEST_F(WindowPump, ThePumpStopsAtEachFrameEndOfTheScript)
{
    // Each FrameEnd ends one drain and is used up by it. Two in a row make an empty frame, so the
    // four drains give the press, nothing, the release and nothing.
    window.Replay({ InputEvent::Key(true, 'Q'), InputEvent::Of(Kind::FrameEnd), InputEvent::Of(Kind::FrameEnd),
        InputEvent::Key(false, 'Q') });
    EXPECT_EQ(Drain(window).size(), 1u);
    EXPECT_TRUE(Drain(window).empty());
    const auto last = Drain(window);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].id, WM_KEYUP);
    EXPECT_TRUE(Drain(window).empty());
}

struct TypedCase {
    int codePage;
    const char8_t* utf8;
    std::vector<std::uintptr_t> bytes;
};

TEST_F(WindowPump, TypedTextArrivesAsOneCharPerByteOfTheInputCodePage)
{
    // A double-byte character comes as two messages, lead byte first: the first case gives 0xB0,
    // 0xA1 and 'a'. A character the code page lacks becomes one '?'.
    const TypedCase cases[] = {
        { 949, u8"가a", { 0xB0, 0xA1, 'a' } }, { 932, u8"あ", { 0x82, 0xA0 } }, { 950, u8"中", { 0xA4, 0xA4 } },
        { 1252, u8"é!", { 0xE9, '!' } }, { 949, u8"ก", { '?' } }, // not in the code page
    };
    for (const auto& c : cases) {
        window.SetInputCodePage(c.codePage);
        std::vector<ExpectedMessage> expected;
        for (const auto byte : c.bytes) {
            expected.push_back({ WM_CHAR, byte, kDown });
        }
        EXPECT_THAT(Play({ InputEvent::Typed(Utf8(c.utf8)) }), ElementsAreArray(expected)) << c.codePage;
    }
}

TEST_F(WindowPump, CompositionsOpenUpdateAndEndAroundTheTypedResult)
{
    window.SetInputCodePage(949);
    // The cursor goes in as characters and comes out as bytes of the code page: 1 becomes 2, as
    // the character before it takes two bytes. Text opens a composition if none is open. Typed
    // text ends it before its own bytes are sent, and so does an empty update; the second empty
    // one finds nothing open and gives no message.
    const auto messages = Play({
        InputEvent::Composing(Utf8(u8"ㅎ"), 1),
        InputEvent::Composing(Utf8(u8"하"), 1),
        InputEvent::Typed(Utf8(u8"한")),
        InputEvent::Composing(Utf8(u8"가나"), 1),
        InputEvent::Composing("", 0),
        InputEvent::Composing("", 0),
    });
    const std::intptr_t flags = GCS_COMPSTR | GCS_CURSORPOS;
    const std::vector<ExpectedMessage> expected = {
        { WM_IME_STARTCOMPOSITION, 0, 0 },
        { WM_IME_COMPOSITION, 0, flags, "\xA4\xBE", 2 },
        { WM_IME_COMPOSITION, 0, flags, "\xC7\xCF", 2 },
        { WM_IME_ENDCOMPOSITION, 0, 0 },
        { WM_CHAR, 0xC7, kDown },
        { WM_CHAR, 0xD1, kDown },
        { WM_IME_STARTCOMPOSITION, 0, 0 },
        { WM_IME_COMPOSITION, 0, flags, "\xB0\xA1\xB3\xAA", 2 },
        { WM_IME_ENDCOMPOSITION, 0, 0 },
    };
    EXPECT_THAT(messages, ElementsAreArray(expected));
}

TEST_F(WindowPump, WithCompositionOffKeysTypeTheirPlainCharacters)
{
    // Draining the start and update messages here leaves a composition open, so its end is the
    // first message the next Play returns.
    window.Replay({ InputEvent::Composing("x", 1) });
    Drain(window);
    window.SetCompositionEnabled(false);
    EXPECT_FALSE(window.IsCompositionEnabled());

    // The character stays 'a'; the Caps Lock flag makes the pump type 'A' from it. The script's
    // earlier A press has no release, so this one is a repeat.
    InputEvent capsA = InputEvent::Key(true, 'A', false, 'a');
    capsA.capsLock = true;
    // Composition updates and typed text are dropped in this mode, and characters are made from
    // the key presses: Shift turns '1' into '!', and the keypad keys type '7' and '.' though their
    // events name no character. These WM_CHARs carry the key data of their press, scan code
    // included.
    const auto messages = Play({
        InputEvent::Composing("y", 1),
        InputEvent::Typed(Utf8(u8"한")),
        InputEvent::Key(true, 'A', false, 'a'),
        InputEvent::Key(true, VK_LSHIFT),
        InputEvent::Key(true, '1', false, '1'),
        InputEvent::Key(true, VK_OEM_1, false, ';'),
        InputEvent::Key(false, VK_LSHIFT),
        capsA,
        InputEvent::Key(true, VK_NUMPAD0 + 7),
        InputEvent::Key(true, VK_DECIMAL),
    });
    const std::vector<ExpectedMessage> expected = {
        { WM_IME_ENDCOMPOSITION, 0, 0 }, // the open composition ends when it is switched off
        { WM_KEYDOWN, 'A', At(kDown, 0x1E) },
        { WM_CHAR, 'a', At(kDown, 0x1E) },
        { WM_KEYDOWN, VK_SHIFT, At(kDown, 0x2A) },
        { WM_KEYDOWN, '1', At(kDown, 0x02) },
        { WM_CHAR, '!', At(kDown, 0x02) },
        { WM_KEYDOWN, VK_OEM_1, At(kDown, 0x27) },
        { WM_CHAR, ':', At(kDown, 0x27) },
        { WM_KEYUP, VK_SHIFT, At(kUp, 0x2A) },
        { WM_KEYDOWN, 'A', At(kRepeat, 0x1E) },
        { WM_CHAR, 'A', At(kRepeat, 0x1E) },
        { WM_KEYDOWN, VK_NUMPAD0 + 7, At(kDown, 0x47) },
        { WM_CHAR, '7', At(kDown, 0x47) },
        { WM_KEYDOWN, VK_DECIMAL, At(kDown, 0x53) },
        { WM_CHAR, '.', At(kDown, 0x53) },
    };
    EXPECT_THAT(messages, ElementsAreArray(expected));
}

TEST_F(WindowPump, CandidatesAndReadingsBecomeInputMethodMessages)
{
    window.SetInputCodePage(950);
    const std::vector<std::string> list = { Utf8(u8"中"), Utf8(u8"終") };
    // The selected index, 1, travels in the cursor field. The candidates stay UTF-8, while the
    // reading is converted to the code page: three characters, six bytes.
    auto messages = Play({ InputEvent::CandidateList(list, 1, 5), InputEvent::ReadingText(Utf8(u8"ㄓㄨㄥ")),
        InputEvent::CandidateList({}, 0, 0), InputEvent::ReadingText("") });
    const std::vector<ExpectedMessage> expected = {
        { WM_IME_NOTIFY, IMN_CHANGECANDIDATE, 0, "", 1 },
        { WM_IME_COMPOSITION, 0, GCS_COMPREADSTR, "\xA3\xA4\xA3\xB9\xA3\xB6" },
        { WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 0 },
        { WM_IME_COMPOSITION, 0, GCS_COMPREADSTR, "" },
    };
    EXPECT_THAT(messages, ElementsAreArray(expected));
    EXPECT_EQ(messages[0].candidates, list) << "the language object converts the candidates it shows";
    EXPECT_EQ(messages[0].candidatePageSize, 5);

    // With the input method off only closing passes; a reading never opens a composition.
    window.SetCompositionEnabled(false);
    // The empty events still get through, so a list or reading left on show can be taken down.
    messages = Play({ InputEvent::CandidateList(list, 0, 5), InputEvent::ReadingText("x"),
        InputEvent::CandidateList({}, 0, 0), InputEvent::ReadingText("") });
    const std::vector<ExpectedMessage> closing = {
        { WM_IME_NOTIFY, IMN_CLOSECANDIDATE, 0 },
        { WM_IME_COMPOSITION, 0, GCS_COMPREADSTR, "" },
    };
    EXPECT_THAT(messages, ElementsAreArray(closing));
}

TEST_F(WindowPump, MouseMessagesCarryPositionButtonsAndWheelDelta)
{
    const auto messages = Play({
        InputEvent::Pointer(Kind::MouseMove, -5, 300),
        InputEvent::Pointer(Kind::ButtonDown, 10, 20),
        InputEvent::Pointer(Kind::ButtonUp, 10, 20),
        InputEvent::Pointer(Kind::ButtonDown, 10, 20), // a second click is another press
        InputEvent::Key(true, VK_RSHIFT),
        InputEvent::Pointer(Kind::ButtonDown, 11, 21, InputEvent::Button::Right),
        InputEvent::WheelTurn(-2 * WHEEL_DELTA, 100, 200),
        InputEvent::Pointer(Kind::ButtonUp, 11, 21, InputEvent::Button::Middle),
    });
    // The left button's second press and the right button's press have no release, so both stay in
    // the later masks with Shift. A press includes its own button's bit, and a release leaves it
    // out.
    const std::uintptr_t held = MK_LBUTTON | MK_RBUTTON | MK_SHIFT;
    // Two notches back are -2 * 120 = -240, which is 0xFF10 in the high word of wParam, above the
    // held buttons.
    const std::vector<ExpectedMessage> expected = {
        { WM_MOUSEMOVE, 0, MakeLParam(-5, 300) },
        { WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(10, 20) },
        { WM_LBUTTONUP, 0, MakeLParam(10, 20) },
        { WM_LBUTTONDOWN, MK_LBUTTON, MakeLParam(10, 20) },
        { WM_KEYDOWN, VK_SHIFT, At(kDown, 0x36) },
        { WM_RBUTTONDOWN, MK_LBUTTON | MK_RBUTTON | MK_SHIFT, MakeLParam(11, 21) },
        { WM_MOUSEWHEEL, 0xFF10'0000u | held, MakeLParam(100, 200) },
        { WM_MBUTTONUP, held, MakeLParam(11, 21) },
    };
    EXPECT_THAT(messages, ElementsAreArray(expected));
    // -5 is stored as 0xFFFB in its 16-bit half; read back unsigned it would be 65531.
    EXPECT_EQ(SignedLoWord(static_cast<std::uintptr_t>(messages[0].lParam)), -5);
    EXPECT_EQ(SignedHiWord(messages[6].wParam), -240);
}

TEST_F(WindowPump, ActivationPairsAndOneClosePerRequest)
{
    window.Show();
    window.Focus(); // already active: nothing more
    const auto messages = Play({
        InputEvent::Of(Kind::FocusLost),
        InputEvent::Of(Kind::CloseRequested),
        InputEvent::Of(Kind::Quit), // the same request, seen twice by the window system
        InputEvent::Of(Kind::Quit),
        InputEvent::Of(Kind::CloseRequested),
        InputEvent::Pointer(Kind::Moved, 30, 40),
        InputEvent::Of(Kind::PointerLeft),
        InputEvent::Of(Kind::PointerEntered),
    });
    // Four close events give three WM_CLOSE: the Quit right after a CloseRequested is the same
    // request, but the next Quit and the CloseRequested after it count anew.
    const std::vector<ExpectedMessage> expected = {
        { WM_NCACTIVATE, 1, 0 },
        { WM_ACTIVATE, WA_ACTIVE, 0 },
        { WM_NCACTIVATE, 0, 0 },
        { WM_ACTIVATE, WA_INACTIVE, 0 },
        { WM_CLOSE, 0, 0 },
        { WM_CLOSE, 0, 0 },
        { WM_CLOSE, 0, 0 },
        { WM_MOVE, 0, MakeLParam(30, 40) },
        { WM_SETCURSOR, 0, MakeLParam(HTNOWHERE, WM_MOUSEMOVE) },
        { WM_SETCURSOR, 0, MakeLParam(HTCLIENT, WM_MOUSEMOVE) },
    };
    EXPECT_THAT(messages, ElementsAreArray(expected));
    EXPECT_TRUE(window.IsVisible());

    window.Focus(); // deactivated by the script: activates again
    EXPECT_THAT(Drain(window),
        ElementsAreArray(std::vector<ExpectedMessage> { { WM_NCACTIVATE, 1, 0 }, { WM_ACTIVATE, WA_ACTIVE, 0 } }));
}

TEST_F(WindowPump, ClipboardHoldsCodePageTextAndPastesCrLf)
{
    window.SetInputCodePage(949);
    EXPECT_FALSE(window.ClipboardText().has_value());
    // A lone line feed gains a carriage return on the way out, while the pair already there is not
    // doubled.
    ASSERT_TRUE(window.SetClipboardText("\xB0\xA1\n\xB3\xAA\r\n"));
    EXPECT_EQ(window.ClipboardText(), "\xB0\xA1\r\n\xB3\xAA\r\n");
}

TEST(HeadlessWindow, RecordsWhatTheProgramAskedOfIt)
{
    auto made = CreateWindow(WindowBackend::Headless, WindowOptions { "Quenmark", 10, 20, 800, 600, true });
    ASSERT_NE(made, nullptr);
    // The cast to a reference throws if the factory made another kind of window, which fails the
    // test. The pointer above still owns the window.
    auto& window = dynamic_cast<HeadlessWindow&>(*made);
    EXPECT_EQ(window.ClientSize().width, 800);
    EXPECT_TRUE(window.IsFullScreen());
    // Full screen starts at the desktop's edge, so the requested x of 10 is not kept, while the
    // client keeps its width.
    EXPECT_EQ(window.Position().x, 0);
    // The pixel count has to match the size: 32 * 32 = 1024 fits, 32 * 33 would need 1056, and a
    // width of 0 is refused.
    const std::vector<std::uint32_t> icon(32 * 32, 0xFF00FF00u);
    EXPECT_TRUE(window.SetIcon(icon, 32, 32));
    EXPECT_FALSE(window.SetIcon(icon, 32, 33));
    EXPECT_FALSE(window.SetIcon(icon, 0, 32));
    window.ShowCursor(false);
    window.ConfineCursor(true);
    window.CaptureMouse(true);
    window.Minimize();
    EXPECT_FALSE(window.IsCursorShown());
    EXPECT_TRUE(window.IsCursorConfined());
    EXPECT_TRUE(window.IsMouseCaptured());
    EXPECT_TRUE(window.IsMinimized());
    EXPECT_EQ(DesktopSize(WindowBackend::Headless)->width, kHeadlessDesktop.width);
}

} // namespace

TEST_F(WindowPump, AQuitSignalBecomesOneCloseRequest)
{
    // The handlers must be in place before the signals are raised, since both end the process by
    // default. Two signals raised before a drain merge into one request.
    CatchQuitSignals();
    std::raise(SIGTERM);
    std::raise(SIGINT);
    const std::vector<ExpectedMessage> expected = { { WM_CLOSE, 0, 0 } };
    EXPECT_THAT(Drain(window), ElementsAreArray(expected));
    EXPECT_TRUE(Drain(window).empty()) << "the signal is taken once";
}
