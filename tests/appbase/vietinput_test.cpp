/*
 * Feeds keystrokes to the Vietnamese input manager and compares the text an edit field would end
 * up with against byte strings in code page 1258. VietTyping hands the manager a callback, so what
 * the manager emits during Type lands in Receive, which edits m_text. The two key tables build a
 * new VietTyping per row, so no composition carries over from one row to the next. The last test
 * reads the index-to-character table directly.
 */
#include "appbase/vietchartable.h"
#include "appbase/vietinputmgr.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A target that inserts what it is sent the way an edit field would: a letter, then its tone
// mark; 8 takes one byte back.
class VietTyping {
public:
    explicit VietTyping(int kind)
    {
        // The callback holds this, so a VietTyping has to stay where it was built; a copy or move
        // would leave the callback writing into the old object.
        m_manager.Init([this](std::uint16_t character) { Receive(character); }, true, kind);
    }

    std::string Type(std::string_view keys)
    {
        for (const char key : keys) {
            m_manager.OnChar(static_cast<std::uint8_t>(key));
        }
        return m_text;
    }

    CVietInputMgr& Manager() { return m_manager; }

private:
    void Receive(std::uint16_t character)
    {
        // Taking back a letter with a separate tone mark needs two 8s, one per byte. On empty text
        // an 8 is ignored.
        if (character == 8) {
            if (!m_text.empty()) {
                m_text.pop_back();
            }
            return;
        }
        // The low byte goes first: 0xEC61 appends 0x61, the letter a, and then 0xEC.
        m_text.push_back(static_cast<char>(character & 0xFF));
        if (character > 0xFF) {
            m_text.push_back(static_cast<char>(character >> 8));
        }
    }

    CVietInputMgr m_manager;
    std::string m_text;
};

struct Case {
    const char* keys;
    std::string text; // code page 1258
};

TEST(VietInput, TelexKeySequences)
{
    // In "ass" the second s cancels the tone and stays as a letter. In "awa" the later modifier
    // replaces the earlier one.
    const Case cases[] = {
        { "aa", "\xE2" },
        { "aas", "\xE2\xEC" },
        { "ass", "as" },
        { "aw", "\xE3" },
        { "uw", "\xFD" },
        { "oow", "\xF5" },
        { "dd", "\xF0" },
        { "ii", "ii" },
        { "awa", "\xE2" },
        { "asf", "a\xCC" },
        { "asw", "\xE3\xEC" },
        { "AA", "\xC2" },
        { "ddj", "\xF0j" },
        { "ab", "ab" },
        { "ewe", "ewe" },
        { "bao", "bao" },
        { "vieet", "vi\xEAt" },
    };
    for (const Case& c : cases) {
        VietTyping typing(CVietComposer::kTelex);
        EXPECT_EQ(typing.Type(c.keys), c.text) << c.keys;
    }
}

TEST(VietInput, VniKeySequences)
{
    const Case cases[] = {
        { "a61", "\xE2\xEC" },
        { "o67", "\xF5" },
        { "u7", "\xFD" },
        { "e8", "e8" },
        { "d9", "\xF0" },
        { "a12", "a\xCC" },
        { "A6", "\xC2" },
        { "a66", "a6" },
        { "a8", "\xE3" },
        { "d1", "d1" },
        { "o7 ", "\xF5 " },
    };
    for (const Case& c : cases) {
        VietTyping typing(CVietComposer::kVni);
        EXPECT_EQ(typing.Type(c.keys), c.text) << c.keys;
    }
}

TEST(VietInput, ControlAltSwitchesComposingOff)
{
    VietTyping typing(CVietComposer::kTelex);
    CVietInputMgr& manager = typing.Manager();
    // 17 and 18 are the virtual-key codes of Control and Alt.
    manager.OnKeyDown(17);
    manager.OnKeyDown(18);
    manager.OnKeyUp(18);
    manager.OnKeyUp(17);
    EXPECT_FALSE(manager.IsEnabled());
    EXPECT_EQ(typing.Type("aa"), "aa");
}

TEST(VietInput, LongCompositionsKeepTheirLastSteps)
{
    // More steps than the history holds; the cancelled modifier still restores the letter
    // shown before it.
    VietTyping typing(CVietComposer::kVni);
    // The literal is split because \xCC3 would be read as one hex escape.
    EXPECT_EQ(typing.Type("a1212121212121233"),
        "a\xCC"
        "3");
}

TEST(VietCharacterTable, LettersAndTonesInCodePage1258)
{
    EXPECT_EQ(VietCharacter(5, false), 0x61);
    EXPECT_EQ(VietCharacter(0, false), 0xEC61);
    EXPECT_EQ(VietCharacter(11, true), 0xC2);
    EXPECT_EQ(VietCharacter(70, false), 0x79 | 0xF2 << 8);
    EXPECT_EQ(VietCharacter(72, true), 0x44);
    EXPECT_EQ(VietCharacter(73, true), 0xD0);
    EXPECT_EQ(VietCharacter(74, false), 0);
    EXPECT_EQ(VietCharacter(-1, false), 0);
    EXPECT_EQ(VietBaseIndex('Y'), 71);
    EXPECT_EQ(VietBaseIndex('b'), -1);
}

} // namespace
