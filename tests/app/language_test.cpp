/*
 * Drives a CLanguage object through a headless window and checks the text, selection, composition,
 * clipboard and candidates it then reports. Replayed input events become window messages, which
 * the fixture hands to the language object as a window procedure would; other tests call its
 * methods directly. The expected strings are bytes in the service's code page, so lengths and
 * cursor positions count bytes, two for a Korean character. The tests without the fixture cover
 * the steps from locale to language id, charset and code page, and the class and code page that go
 * with a service type.
 */
#include "app/wndproc.h"
#include "appbase/language.h"
#include "appbase/languagecodes.h"
#include "appbase/languagelocale.h"
#include "appbase/languagetc.h"
#include "platform/headlesswindow.h"
#include "platform/registry.h"
#include "platform/virtualkey.h"
#include "support/tempinstallroot.h"
#include "support/utf8text.h"

#include "languageservice.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <optional>
#include <string>
#include <vector>

using plat::InputEvent;

namespace {

// The language object as the window procedure drives it: the input-method messages first,
// then characters and keys.
class LanguageTest : public testing::Test {
protected:
    // Every fixture test starts with service 0 and code page 949; a test that needs another
    // service calls UseLanguage itself.
    LanguageTest()
        : window(plat::WindowOptions {})
    {
        UseLanguage(LanguageService(0, 949));
    }

    // Swaps in a new language object on the same window. Text, selection and hooks set on the
    // previous object go with it, so hooks must be set after this call, not before.
    void UseLanguage(const SLanguageConfig& config)
    {
        language = CreateLanguage(config);
        language->AttachWindow(&window);
    }

    // Feeds the events through the window's queue and empties it, so a later PeekMessage in a test
    // sees just what was posted afterwards.
    void Play(std::initializer_list<InputEvent> events)
    {
        window.Replay(events);
        plat::WindowMessage message;
        while (window.PeekMessage(message)) {
            // Starts at -1 so that a handled message has to set the result to 0 itself; a handler
            // that forgot to would fail the check below.
            std::intptr_t result = -1;
            if (language->HandleImeMessage(message, result)) {
                EXPECT_EQ(result, 0);
                // A message the input method handling has taken must not also arrive as a
                // character or key, or its text could be entered twice.
                continue;
            }
            if (message.id == plat::WM_CHAR) {
                language->OnChar(message.wParam, message.lParam);
            } else if (message.id == plat::WM_KEYDOWN) {
                language->OnKeyDown(message.wParam, message.lParam);
            }
        }
    }

    void Key(int virtualKey) { Play({ InputEvent::Key(true, virtualKey), InputEvent::Key(false, virtualKey) }); }
    // Leaves the key down across later calls, as a modifier needs; pair it with Release.
    void Hold(int virtualKey) { Play({ InputEvent::Key(true, virtualKey) }); }
    void Release(int virtualKey) { Play({ InputEvent::Key(false, virtualKey) }); }

    // Goes past the window and its queue: one OnChar call for each byte, with a repeat count of 1.
    void Type(std::string_view bytes)
    {
        for (const char byte : bytes) {
            // Without the cast a byte from 0x80 up could be sign-extended into a huge character
            // code where char is signed.
            language->OnChar(static_cast<unsigned char>(byte), 1);
        }
    }

    // The anchor comes first, so { 3, 1 } is a selection that was extended leftwards from 3.
    std::pair<int, int> Selection() const
    {
        int anchor = 0;
        int cursor = 0;
        language->GetSelection(anchor, cursor);
        return { anchor, cursor };
    }

    // Declared before the language object, which holds a pointer to it: members are destroyed in
    // reverse order, so the window outlives its user.
    plat::HeadlessWindow window;
    std::unique_ptr<CLanguage> language;
};

TEST_F(LanguageTest, CursorKeysMoveTheCursorAndTheAnchor)
{
    // Start and expected positions are byte offsets into "abcdef", so 6 is the end. Without Shift
    // anchor and cursor end up together; with Shift just the cursor moves. The last case shows
    // that Left steps from the cursor, 4 to 3, and does not jump to the left edge of the
    // selection.
    struct Case {
        const char* what;
        int anchor;
        int cursor;
        bool shift;
        int key;
        std::pair<int, int> expected; // anchor, cursor
    };
    const Case cases[] = {
        { "Shift+Left at 0", 0, 0, true, plat::VK_LEFT, { 0, 0 } },
        { "Left at 3", 3, 3, false, plat::VK_LEFT, { 2, 2 } },
        { "Shift+Left at 3", 3, 3, true, plat::VK_LEFT, { 3, 2 } },
        { "Right at the end", 6, 6, false, plat::VK_RIGHT, { 6, 6 } },
        { "Shift+Right at 1", 1, 1, true, plat::VK_RIGHT, { 1, 2 } },
        { "Home", 2, 4, false, plat::VK_HOME, { 0, 0 } },
        { "Shift+Home", 4, 4, true, plat::VK_HOME, { 4, 0 } },
        { "End", 1, 2, false, plat::VK_END, { 6, 6 } },
        { "Shift+End", 2, 2, true, plat::VK_END, { 2, 6 } },
        { "Left with a selection", 1, 4, false, plat::VK_LEFT, { 3, 3 } },
    };
    for (const Case& c : cases) {
        // InsertText adds to what is there, so without this the second case would run on text left
        // by the first.
        language->ClearInput();
        language->InsertText("abcdef");
        language->SetSelection(c.anchor, c.cursor);
        if (c.shift) {
            // The modifier must be down before the key arrives and up again before the next case,
            // which may expect a move without Shift.
            Hold(plat::VK_LSHIFT);
        }
        Key(c.key);
        if (c.shift) {
            Release(plat::VK_LSHIFT);
        }
        EXPECT_EQ(Selection(), c.expected) << c.what;
        EXPECT_EQ(language->GetInputText(), "abcdef") << c.what;
    }
}

TEST_F(LanguageTest, MovingByBytesStaysInsideTheText)
{
    language->InsertText("abcd");
    language->SetSelection(2, 2);
    // Only two bytes follow the cursor, so a step of five is refused as a whole instead of
    // stopping at the end.
    language->MoveCursorRightBy(5);
    EXPECT_EQ(Selection(), std::make_pair(2, 2));
    language->MoveCursorRightBy(2);
    EXPECT_EQ(Selection(), std::make_pair(4, 4));

    // At the end nothing changes, not even an anchor elsewhere.
    language->SetSelection(1, 4);
    language->MoveCursorRightBy(1);
    EXPECT_EQ(Selection(), std::make_pair(1, 4));
    // The same at the start: the cursor at 0 cannot go left, so the anchor at 3 is not pulled to
    // it as a real move would do.
    language->SetSelection(3, 0);
    language->MoveCursorLeftBy(1);
    EXPECT_EQ(Selection(), std::make_pair(3, 0));

    // With Shift the anchor stays where it was.
    language->SetSelection(3, 3);
    Hold(plat::VK_LSHIFT);
    language->MoveCursorLeftBy(2);
    Release(plat::VK_LSHIFT);
    EXPECT_EQ(Selection(), std::make_pair(3, 1));

    // Unlike the moves, SetSelection clamps: -5 becomes 0 and 99 becomes the length, 4.
    language->SetSelection(-5, 99);
    EXPECT_EQ(Selection(), std::make_pair(0, 4));
}

// A trail byte can have the value of an ASCII character, so the byte before the cursor does not
// tell by itself whether one or two bytes make up the last character. The cases put such pairs
// after a single byte and after another pair.
TEST_F(LanguageTest, DoubleByteCharactersAreNeverSplit)
{
    struct Case {
        int codePage;
        std::string text;
        // "가나" is four bytes, so Left goes from 4 to 2; "a가" is three, so it goes from 3 to 1.
        int leftFromEnd; // the cursor after one Left from the end
        std::string afterBackspace;
    };
    const Case cases[] = {
        { 949, "가나", 2, "가" },
        { 949, "a가", 1, "a" },
        { 949, "a\x86\x6E", 1, "a" }, // 냣: its trail byte is the letter n
        { 949, "\x86\x6E\x86\x6E", 2, "\x86\x6E" },
        { 932, "a\x83\x5C", 1, "a" }, // ソ: its trail byte is a backslash
        { 932, "\x83\x5C\x83\x5C", 2, "\x83\x5C" },
    };
    for (const Case& c : cases) {
        // The new object starts empty, so no ClearInput is needed between cases.
        UseLanguage(LanguageService(c.codePage == 949 ? 0 : 2, c.codePage));
        language->InsertText(c.text);
        Key(plat::VK_LEFT);
        EXPECT_EQ(Selection().second, c.leftFromEnd) << c.text;
        // Left has moved the cursor off the end; End brings it back so that Backspace removes the
        // last character and not the one before it.
        Key(plat::VK_END);
        Key(plat::VK_BACK);
        EXPECT_EQ(language->GetInputText(), c.afterBackspace) << c.text;
    }
}

TEST_F(LanguageTest, DeleteAndCharactersEditTheText)
{
    language->InsertText("abc");
    // The cursor stands behind the inserted text, where Delete has nothing to remove.
    Key(plat::VK_DELETE);
    EXPECT_EQ(language->GetInputText(), "abc");

    // With a selection Delete removes just that, "a"; the next Delete has none and takes the
    // character after the cursor, "b".
    language->SetSelection(0, 1);
    Key(plat::VK_DELETE);
    EXPECT_EQ(language->GetInputText(), "bc");
    Key(plat::VK_DELETE);
    EXPECT_EQ(language->GetInputText(), "c");

    // Control characters other than backspace are not text; Tab and Enter stay the fields'.
    for (std::uintptr_t code = 0; code < 0x20; ++code) {
        if (code != 8) {
            language->OnChar(code, 1);
        }
    }
    EXPECT_EQ(language->GetInputText(), "c");

    language->SetSelection(0, 1);
    // The first character replaces the selected "c" and the second goes in behind it.
    Type("xy");
    EXPECT_EQ(language->GetInputText(), "xy");
    Type("\b");
    EXPECT_EQ(language->GetInputText(), "x");
    // At position 0 Backspace has nothing before it and must leave the text alone.
    language->SetSelection(0, 0);
    Type("\b");
    EXPECT_EQ(language->GetInputText(), "x");
}

TEST_F(LanguageTest, ClipboardCopiesCutsAndPastes)
{
    // A made-up address: the test needs a pointer that is not null and can equal another one, not
    // a real window.
    const UIWindow* edit = reinterpret_cast<const UIWindow*>(0x1000);
    const UIWindow* macroAnswer = nullptr;
    SLanguageHooks hooks;
    // Both hooks capture by reference, so assigning to the variables later changes the answers
    // without setting the hooks again.
    hooks.focusWindow = [&] { return edit; };
    hooks.macroAnswerField = [&] { return macroAnswer; };
    language->SetHooks(hooks);

    language->InsertText("abcdef");
    // Bytes 1 to 4 are "bcd". In password mode the copy holds one asterisk for each of them
    // instead of the text.
    language->SetSelection(1, 4);
    language->SetPasswordMode(true);
    language->Copy();
    EXPECT_EQ(window.ClipboardText(), "***");
    language->SetPasswordMode(false);

    Hold(plat::VK_LCONTROL);
    Key('X');
    Release(plat::VK_LCONTROL);
    EXPECT_EQ(window.ClipboardText(), "bcd");
    EXPECT_EQ(language->GetInputText(), "aef");

    // The clipboard holds UTF-8 with the desktop's line ends and whatever else was copied; all
    // of it is pasted.
    ASSERT_TRUE(window.SetClipboardText("가\nb\x01\tc\r\n"));
    Hold(plat::VK_LCONTROL);
    // The cut left the cursor at 1, between "a" and "ef". The lone line feed turns into a carriage
    // return and line feed, the pair at the end stays a single pair, and 가 arrives as its two
    // bytes in code page 949.
    Key('V');
    Release(plat::VK_LCONTROL);
    EXPECT_EQ(language->GetInputText(), "a\xB0\xA1\r\nb\x01\tc\r\nef");

    // Nothing is pasted into the macro-detection answer, nor when no window has the focus.
    const std::string before = language->GetInputText();
    // The focused window is now the macro answer field itself, so this paste is refused; the
    // clipboard still holds text that would show.
    macroAnswer = edit;
    language->Paste();
    // With both pointers null the text must still stay as it is, so one comparison at the end
    // covers both refusals.
    edit = nullptr;
    macroAnswer = nullptr;
    language->Paste();
    EXPECT_EQ(language->GetInputText(), before);
}

TEST_F(LanguageTest, CompositionShowsAtTheCursorAndTheResultReplacesTheSelection)
{
    language->InsertText("ab");
    language->SetSelection(1, 1);
    // While composing, GetInputText already includes the composition at the cursor, though it is
    // not committed yet.
    Play({ InputEvent::Composing(Utf8(u8"한"), 1) });
    EXPECT_EQ(language->GetCompositionText(), "한");
    EXPECT_EQ(language->GetInputText(), "a한b");

    Play({ InputEvent::Composing(Utf8(u8"한그"), 1) });
    // The event puts the cursor after one character; the language object reports it in bytes, so
    // 2.
    EXPECT_EQ(language->GetCompositionCursor(), 2);
    EXPECT_EQ(language->GetInputText(), "a한그b");

    // The committed result takes the place of the composition, which becomes empty. The cursor
    // lands behind it: one byte for "a" plus two characters of two bytes is 5.
    Play({ InputEvent::Typed(Utf8(u8"한글")) });
    EXPECT_EQ(language->GetCompositionText(), "");
    EXPECT_EQ(language->GetInputText(), "a한글b");
    EXPECT_EQ(Selection(), std::make_pair(5, 5));

    // A composition that begins over a selection replaces it.
    language->SetSelection(0, 5);
    // The five selected bytes "a한글" disappear as soon as composing starts, before any result is
    // committed.
    Play({ InputEvent::Composing(Utf8(u8"ㄱ"), 1) });
    EXPECT_EQ(language->GetInputText(), "ㄱb");
}

TEST_F(LanguageTest, TheWindowProcedureOffersTypingToTheLanguageObject)
{
    // From here WndProc passes input to this object, so the loops below call WndProc instead of
    // Play.
    SetTextInput(language.get());
    window.Replay({ InputEvent::Typed("ab"), InputEvent::Composing(Utf8(u8"한"), 1) });
    plat::WindowMessage message;
    while (window.PeekMessage(message)) {
        WndProc(message);
    }
    EXPECT_EQ(language->GetInputText(), "ab한");
    // Commits 한, which Backspace then removes as one two-byte character; Left moves the cursor
    // from 2 to 1.
    window.Replay({ InputEvent::Typed(Utf8(u8"한")), InputEvent::Key(true, plat::VK_BACK),
        InputEvent::Key(false, plat::VK_BACK), InputEvent::Key(true, plat::VK_LEFT) });
    while (window.PeekMessage(message)) {
        WndProc(message);
    }
    // The fixture destroys the language object after the test, so the window procedure must let go
    // of the pointer first.
    SetTextInput(nullptr);
    EXPECT_EQ(language->GetInputText(), "ab");
    EXPECT_EQ(Selection(), std::make_pair(1, 1));
}

TEST_F(LanguageTest, ClearInputEndsTheCompositionAndEmptiesEverything)
{
    language->InsertText("abc");
    Play({ InputEvent::Composing(Utf8(u8"한"), 1) });
    SCandidateList list;
    list.candidatesUtf8 = { Utf8(u8"韓"), Utf8(u8"漢") };
    language->UpdateCandidates(&list);
    ASSERT_EQ(language->GetCandidateCount(), 2);

    language->ClearInput();
    EXPECT_EQ(language->GetInputText(), "");
    EXPECT_EQ(language->GetCandidateCount(), 0);
    EXPECT_EQ(Selection(), std::make_pair(0, 0));
    // The window's input method was told to drop its composition.
    plat::WindowMessage message;
    // Play emptied the queue earlier, so this message was posted after it.
    ASSERT_TRUE(window.PeekMessage(message));
    EXPECT_EQ(message.id, plat::WM_IME_ENDCOMPOSITION);
    // Ending the composition must not leave the input method switched off for the next text.
    EXPECT_TRUE(window.IsCompositionEnabled());
}

TEST_F(LanguageTest, PasswordFieldsSwitchTheCompositionOff)
{
    language->SetPasswordMode(true);
    EXPECT_FALSE(window.IsCompositionEnabled());
    // Clearing the field must not switch composition back on while password mode lasts.
    language->ClearInput();
    EXPECT_FALSE(window.IsCompositionEnabled());
    language->SetPasswordMode(false);
    EXPECT_TRUE(window.IsCompositionEnabled());
}

TEST_F(LanguageTest, InputMethodTextsAreCutOnCharacterBoundaries)
{
    std::string long949;
    for (int i = 0; i < 150; ++i) {
        // Two bytes a time, so the text grows to 300 bytes, more than any of the limits below.
        long949 += "가";
    }
    language->TakeResultString(long949);
    // 254 bytes are 127 whole characters; a 255th byte would be half of the next one.
    EXPECT_EQ(language->GetInputText(), long949.substr(0, 254));

    language->UpdateComposition(long949);
    // The composition has room for 256 bytes, 128 characters.
    EXPECT_EQ(language->GetCompositionText(), long949.substr(0, 256));
    // The leading "a" shifts the pairs to odd offsets: 1 + 127 * 2 = 255, and a 256th byte would
    // split a character, so it is left out.
    language->UpdateComposition("a" + long949);
    EXPECT_EQ(language->GetCompositionText().size(), 255u);

    SCandidateList list;
    list.candidatesUtf8 = { Utf8(u8"韓"), std::string(300, 'x') };
    // Both values are out of range: with two candidates the selection is brought down to index 1,
    // and the page size to 9.
    list.selection = 7;
    list.pageSize = 20;
    language->UpdateCandidates(&list);
    EXPECT_EQ(language->GetCandidate(0), "\xF9\xDB"); // 韓 in code page 949
    EXPECT_EQ(language->GetCandidate(1).size(), 255u);
    EXPECT_EQ(language->GetCandidate(2), "");
    EXPECT_EQ(language->GetCandidate(-1), "");
    EXPECT_EQ(language->GetCandidatePageSize(), 9);
    EXPECT_EQ(language->GetCandidateSelection(), 1);
    list.pageSize = 0;
    language->UpdateCandidates(&list);
    EXPECT_EQ(language->GetCandidatePageSize(), 9) << "an input method without a page size pages by nine";
    // A null list clears the candidates.
    language->UpdateCandidates(nullptr);
    EXPECT_EQ(language->GetCandidateCount(), 0);
}

// The reading is eight bytes: four places of two bytes, each key having its own place. An empty
// place holds zeros and keeps the later ones where they are.
TEST_F(LanguageTest, TraditionalChineseSpellsTheReadingInBig5)
{
    UseLanguage(LanguageService(4, 950));
    auto Reading = [&] { return language->GetReadingText(); };
    for (int key : { '1', 'U', '8', '3' }) {
        language->AddReadingKey(key);
    }
    // The length is given because a reading may contain zero bytes, at which a plain string
    // literal would be cut off.
    EXPECT_EQ(Reading(), std::string("\xA3\x74\xA3\xB8\xA3\xAB\xA3\xBE", 8));
    EXPECT_EQ(language->GetReadingLength(), 4);

    // Ending the composition forgets the four keys entered so far.
    language->OnEndComposition();
    language->AddReadingKey('Q');
    // '1' belongs to the same place as 'Q' and replaces it, so the length stays 1.
    language->AddReadingKey('1');
    EXPECT_EQ(language->GetReadingLength(), 1);
    EXPECT_EQ(Reading(), std::string("\xA3\x74\0\0\0\0\0\0", 8));

    language->AddReadingKey('8');
    // The number 8 is the backspace code, not the key '8'. Whatever order the keys come in, '8'
    // goes to the third place and the second stays zero.
    language->AddReadingKey(8);
    language->AddReadingKey('8');
    EXPECT_EQ(Reading(), std::string("\xA3\x74\0\0\xA3\xAB\0\0", 8));

    // A key that is no reading key counts only beside others.
    language->OnEndComposition();
    language->AddReadingKey(plat::VK_F1);
    EXPECT_EQ(language->GetReadingLength(), 0);
    // The earlier F1 now counts as well, which makes 2, until OnCompositionChanged drops it again.
    language->AddReadingKey('1');
    EXPECT_EQ(language->GetReadingLength(), 2);
    language->OnCompositionChanged();
    EXPECT_EQ(language->GetReadingLength(), 1);

    // The marker the input method appends is not part of the composition.
    language->UpdateComposition("\xA3\x74\xA1\x40");
    EXPECT_EQ(language->GetCompositionText(), "\xA3\x74");
}

TEST(LanguageCodes, CharsetsOfLanguages)
{
    // The whole id decides, not just its low byte: 0x0404 and 0x0C04 give 136, while 0x0804 and
    // 0x1004 give 134. The last three rows get charset 0.
    const std::pair<std::uint16_t, int> table[] = {
        { 0x0401, 178 },
        { 0x0402, 204 },
        { 0x0419, 204 },
        { 0x0422, 204 },
        { 0x0423, 204 },
        { 0x0404, 136 },
        { 0x0804, 134 },
        { 0x0C04, 136 },
        { 0x1004, 134 },
        { 0x0408, 161 },
        { 0x0405, 238 },
        { 0x040E, 238 },
        { 0x0415, 238 },
        { 0x0418, 238 },
        { 0x041A, 238 },
        { 0x041B, 238 },
        { 0x0424, 238 },
        { 0x042F, 238 },
        { 0x040D, 177 },
        { 0x0411, 128 },
        { 0x0412, 129 },
        { 0x041E, 222 },
        { 0x041F, 162 },
        { 0x0425, 186 },
        { 0x0426, 186 },
        { 0x0427, 186 },
        { 0x042A, 163 },
        { 0x0409, 0 },
        { 0x0407, 0 },
        { 0x0000, 0 },
    };
    for (const auto& [language, charset] : table) {
        EXPECT_EQ(CharsetFromLanguage(language), charset) << std::hex << language;
    }
}

TEST(LanguageCodes, CodePagesOfCharsets)
{
    // Charset 130 gets the same code page as charset 0, 1252.
    const std::pair<int, int> table[] = {
        { 128, 932 },
        { 129, 949 },
        { 134, 936 },
        { 136, 950 },
        { 161, 1253 },
        { 162, 1254 },
        { 163, 1258 },
        { 177, 1255 },
        { 178, 1256 },
        { 186, 1257 },
        { 204, 1251 },
        { 222, 874 },
        { 238, 1250 },
        { 0, 1252 },
        { 130, 1252 },
    };
    for (const auto& [charset, codePage] : table) {
        EXPECT_EQ(CodePageFromCharset(charset), codePage) << charset;
    }
    // Joins both tables: language 0x0419 has charset 204, and that has code page 1251.
    EXPECT_EQ(CodePageFromLanguage(0x0419), 1251);
}

// The encoding and modifier after the name are ignored, the country separates zh_TW from zh_CN,
// and a bare "de" is enough. "C" and an empty name both give 0x0409.
TEST(LanguageCodes, LocalesGiveWindowsLanguages)
{
    EXPECT_EQ(LanguageIdFromLocale("ru_RU.UTF-8"), 0x0419);
    EXPECT_EQ(LanguageIdFromLocale("zh_TW.Big5@x"), 0x0404);
    EXPECT_EQ(LanguageIdFromLocale("zh_CN"), 0x0804);
    EXPECT_EQ(LanguageIdFromLocale("pt_PT.UTF-8"), 0x0816);
    EXPECT_EQ(LanguageIdFromLocale("de"), 0x0407);
    EXPECT_EQ(LanguageIdFromLocale("C"), 0x0409);
    EXPECT_EQ(LanguageIdFromLocale(""), 0x0409);
}

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value)
        : m_name(name)
    {
        if (const char* old = std::getenv(name)) {
            // Copies the text, because the pointer from getenv may no longer be valid once setenv
            // has run.
            m_old = old;
        }
        ::setenv(name, value, 1);
    }
    ~ScopedEnv()
    {
        // A variable that did not exist before is removed again, which is not the same as setting
        // it to an empty value.
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }

private:
    // Not copied, so the name must outlive the object; a string literal does.
    const char* m_name;
    std::optional<std::string> m_old;
};

TEST(LanguageLocale, KeyboardLanguageComesFromTheSettingElseTheLocale)
{
    TempInstallRoot root;
    plat::UseRegistryFile(root.Path() / "registry.json");
    // LC_ALL takes precedence over LANG and the single categories, so the result does not depend
    // on the machine's own locale.
    ScopedEnv all("LC_ALL", "th_TH.TIS-620");
    EXPECT_EQ(LocaleLanguageId(), 0x041E);
    // The fresh registry file has no setting yet, so the locale's language is returned.
    EXPECT_EQ(KeyboardLanguageSetting(), 0x041E);

    const char* key = "Software\\Holvane\\QuenmarkOnline";
    ASSERT_TRUE(plat::Registry().CreateKey(plat::RegRoot::User, key));
    ASSERT_TRUE(plat::Registry().SetNumber32(plat::RegRoot::User, key, "KeyboardLanguage", 0x0419));
    // The stored number wins although LC_ALL still names Thai.
    EXPECT_EQ(KeyboardLanguageSetting(), 0x0419);
    // Later tests in the same process would otherwise go on using the file in this test's folder.
    plat::UseRegistryFile(plat::DefaultRegistryFile());
}

TEST_F(LanguageTest, KeyboardLanguageChoosesTheCodePageWithMultiLanguageInput)
{
    SLanguageConfig config = LanguageService(12, 1252, true);
    config.keyboardLanguage = 0x0419;
    UseLanguage(config);
    // The tag is the charset in two hex digits: 0x0419 has charset 204, which is cc.
    EXPECT_EQ(language->GetCharsetTag(false), "|cc");
    EXPECT_EQ(language->GetCodePage(), 1251);
    EXPECT_EQ(window.InputCodePage(), 1251);
    EXPECT_EQ(language->GetCharsetTag(true), "|00");

    // Changing the language on a live object also updates the window: 0x0412 has charset 129, hex
    // 81, and code page 949.
    language->SetKeyboardLanguage(0x0412);
    EXPECT_EQ(language->GetCharsetTag(false), "|81");
    EXPECT_EQ(window.InputCodePage(), 949);

    // The keyboard language is still 0x0419 here, but without multi-language input it has no
    // effect and the service's code page stays.
    config.multiLanguageInput = false;
    UseLanguage(config);
    EXPECT_EQ(language->GetCharsetTag(false), "");
    EXPECT_EQ(language->GetCodePage(), 1252);

    // The Vietnamese service always types in its own code page.
    config = LanguageService(15, 1258, true);
    // 0x0409 would otherwise lead to code page 1252.
    config.keyboardLanguage = 0x0409;
    UseLanguage(config);
    EXPECT_EQ(language->GetCodePage(), 1258);
}

TEST_F(LanguageTest, UserLanguageChoosesTheLanguageFolder)
{
    // Both Portuguese ids share a folder, and a language without a folder of its own, such as
    // 0x0412, falls back to the English one.
    const std::pair<std::uint16_t, const char*> table[] = {
        { 0x0407, "german\\" },
        { 0x0410, "italian\\" },
        { 0x0416, "portuguese\\" },
        { 0x0816, "portuguese\\" },
        { 0x041F, "turkish\\" },
        { 0x0409, "english\\" },
        { 0x0412, "english\\" },
    };
    for (const auto& [userLanguage, folder] : table) {
        SLanguageConfig config = LanguageService(12, 1252);
        config.userLanguage = userLanguage;
        UseLanguage(config);
        EXPECT_EQ(language->GetLanguageFolder(), folder);
    }
}

TEST_F(LanguageTest, LocalizedPathsAreTakenWhenTheyExist)
{
    TempInstallRoot root;
    root.WriteFile("data/german/help.txt", "x");
    int resourceAsks = 0;
    SLanguageHooks hooks;
    hooks.resourceExists = [&](std::string_view name) {
        // Counts the questions, so the test can tell that a path was not looked up at all, not
        // merely that it was not found.
        ++resourceAsks;
        return name == "german\\sprite\\a.spr";
    };

    SLanguageConfig config = LanguageService(12, 1252);
    config.userLanguage = 0x0407;
    UseLanguage(config);
    language->SetHooks(hooks);
    EXPECT_EQ(language->GetLocalizedPath("help.txt"), "german\\help.txt");
    EXPECT_EQ(language->GetLocalizedPath("other.txt"), "other.txt");
    EXPECT_EQ(language->GetLocalizedPath("sprite\\a.spr"), "german\\sprite\\a.spr");
    EXPECT_EQ(language->GetLocalizedPath("sprite\\b.spr"), "sprite\\b.spr");
    // Just the two sprite paths reached the hook; help.txt was found as a file, and other.txt did
    // not lead to a question.
    EXPECT_EQ(resourceAsks, 2);

    // The user language is still German, so the unchanged paths come from the service type alone.
    for (int service : { 0, 2, 20 }) {
        config.serviceType = service;
        UseLanguage(config);
        language->SetHooks(hooks);
        EXPECT_EQ(language->GetLocalizedPath("help.txt"), "help.txt");
        EXPECT_EQ(language->GetLocalizedPath("sprite\\a.spr"), "sprite\\a.spr");
    }
    EXPECT_EQ(resourceAsks, 2);
}

TEST(LanguageCreate, EachServiceGetsItsLanguageClass)
{
    EXPECT_NE(dynamic_cast<CLanguageTC*>(CreateLanguage(LanguageService(3, 936)).get()), nullptr);
    EXPECT_NE(dynamic_cast<CLanguageTC*>(CreateLanguage(LanguageService(4, 950)).get()), nullptr);
    EXPECT_EQ(dynamic_cast<CLanguageTC*>(CreateLanguage(LanguageService(0, 949)).get()), nullptr);
    EXPECT_EQ(ServiceCodePage(5), 874);
    EXPECT_EQ(ServiceCodePage(17), 1145);
    // A service type without a code page gives 0, not a default code page.
    EXPECT_EQ(ServiceCodePage(7), 0);
}

} // namespace
