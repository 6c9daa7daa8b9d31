// The rename box of the character selection: the checks of a new name, in order, and the
// request once the player confirms it.
#include "windows/hud/uichangenamewnd.h"

#include "appbase/clientinfo.h"
#include "gamedata/mannerwords.h"
#include "loginflowtestsupport.h"
#include "state/characterrecord.h"
#include "state/clientstate.h"
#include "ui/text/uibitmapeditctrl.h"
#include "windows/charnamerules.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using ChangeNameWndPtr = std::unique_ptr<UIChangeNameWnd, LoginFlowWindowDeleter>;

// Fixture that gathers the packets the window sends and holds the record being renamed; since the
// client info, banned words and pending rename are global, both constructor and destructor reset
// what they touch.
class ChangeNameWndTest : public ::testing::Test {
protected:
    ChangeNameWndTest()
    {
        ResetClientInfo();
        g_MannerWords.Add("badword");
        // The hook captures `this`, so the destructor has to remove it before the fixture goes;
        // otherwise a later packet would write into a dead `sent`.
        SetWindowPacketSender([this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        // Four different bytes make the byte order visible: the request carries this id as 04 03
        // 02 01.
        record.Set<std::uint32_t>(SCharacterRecord::kCharacterId, 0x01020304);
        record.SetName("OldName");
    }
    ~ChangeNameWndTest() override
    {
        SetWindowPacketSender(nullptr);
        g_MannerWords.Clear();
        ResetClientInfo();
        g_clientState.m_login.renameCharId = 0;
        g_clientState.m_login.renameNewName.clear();
    }
    ChangeNameWndPtr Open()
    {
        auto window = CreateLoginFlowWindow<UIChangeNameWnd>(184, 105);
        host.listed = window.get();
        // Message 34 hands over the record's address as an integer; the edit box then starts with
        // the record's name.
        window->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
        return window;
    }
    // The refusals' message ids, and 1213 for the yes/no question of a name that passed.
    std::vector<int> BoxIds() const
    {
        std::vector<int> ids = host.BoxMsgIds({ 20, 21, 199, 531, 2018, 2812, 3334 });
        // The question's text contains the typed name, so it is recognised by its box kind
        // instead. Its 1213 goes last, after the refusals, and a name refused without a box gives
        // an empty list.
        if (!host.boxes.empty() && host.boxes.back().kind == kMsgBoxKindYesNo) {
            ids.push_back(1213);
        }
        return ids;
    }

    LoginFlowMessageTable messages { { { 1213, "rename to '%s'?" } } };
    LoginFlowHost host;
    SCharacterRecord record;
    std::vector<std::vector<std::uint8_t>> sent;
};

TEST_F(ChangeNameWndTest, MessageSharesTheRecordsNameAndTheEditHasTheFocus)
{
    auto window = Open();
    EXPECT_EQ(window->Edit()->GetText(), "OldName");
    EXPECT_EQ(host.focus, window->Edit());
    window->SendMsg(nullptr, 6, UIChangeNameWnd::kCancelButton, 0, 0, 0);
    EXPECT_EQ(host.posted, std::vector<UIWindow*> { window.get() });
    EXPECT_TRUE(sent.empty());
}

TEST_F(ChangeNameWndTest, EachRuleRefusesWithItsMessageInOrder)
{
    // Twelve two-byte characters make 24 bytes, one more than the 23 that pass; cutting to 22
    // bytes leaves eleven whole characters.
    std::string korean;
    for (int i = 0; i < 12; ++i) {
        korean += "\xB0\xA1";
    }
    struct SCase {
        std::string name;
        int serviceType;
        std::vector<int> boxes;
        bool cleared;
    };
    const std::vector<int> asked = { 1213 };
    // A refusal does not always end the checks: " badword" gets both 20 and 199. `cleared` tells
    // whether the edit is emptied, and an empty `boxes` marks a reserved name dropped without a
    // message. "[gm" is refused after two bytes ("xy[GMabc") but passes after three ("xyz[gm").
    // The literals split after "\xA1" keep the hex escape from swallowing the letters a to d.
    const SCase cases[] = {
        { "abc", 0, { 21 }, false },
        { std::string(23, 'a'), 0, asked, false },
        { korean, 0, { 531 }, true },
        { korean.substr(0, 22), 0, asked, false },
        { "ab\ncdef", 0, { 3334 }, true },
        { "<ITEML>abcd", 0, { 2812 }, true },
        { "<NAVIL>abcd", 0, { 2812 }, true },
        { "abcd</NAVIL>", 0, { 2812 }, true },
        { "\xB0\xA1" "abcd", 1, { 2018 }, true },
        { "\xB0\xA1" "abcd", 0, asked, false },
        { " badword", 0, { 20, 199 }, false },
        { "badword", 0, { 20 }, false },
        { "abcd ", 0, { 199 }, false },
        { "[gMabcd", 0, {}, false },
        { "xy[GMabc", 0, {}, false },
        { "myHOLVANE", 0, {}, false },
        { "xyz[gm", 0, asked, false },
        // Upper-case trail bytes of double-byte characters stay as they are.
        { "\x81[\x81G\x81M", 0, asked, false },
        { "\x81HOLVANE", 0, asked, false },
    };
    for (const SCase& c : cases) {
        const_cast<SClientInfo&>(GetClientInfo()).serviceType = c.serviceType;
        // The host serves all the cases, so old boxes must go first. `posted` is left to pile up,
        // which makes its check cover the earlier cases too.
        host.boxes.clear();
        auto window = Open();
        window->Edit()->SetText(c.name);
        // Message 0 names no button yet runs the name checks. No answer is queued, so even a name
        // that reaches the question sends nothing.
        window->SendMsg(nullptr, 0, 0, 0, 0, 0);
        EXPECT_EQ(BoxIds(), c.boxes) << c.name;
        EXPECT_EQ(window->Edit()->GetText(), c.cleared ? "" : c.name) << c.name;
        EXPECT_TRUE(host.posted.empty()) << c.name << ": only yes closes the box";
    }
    EXPECT_TRUE(sent.empty());
}

TEST_F(ChangeNameWndTest, YesSendsTheRequestKeepsThePendingRenameAndCloses)
{
    auto window = Open();
    window->Edit()->SetText("NewName");
    // The answer is queued first because the question is asked and answered inside the SendMsg
    // call below.
    host.answers = { kMsgBoxAnswerYes };
    window->SendMsg(nullptr, 6, UIChangeNameWnd::kOkButton, 0, 0, 0);
    ASSERT_EQ(host.boxes.size(), 1U);
    EXPECT_EQ(host.boxes[0].text, "rename to 'NewName'?");
    EXPECT_EQ(host.boxes[0].kind, kMsgBoxKindYesNo);
    // Two leading bytes, the four-byte id with its low byte first, then the name padded with zeros
    // to 24 bytes: 30 bytes in all.
    const std::vector<std::uint8_t> golden = { 0xFC, 0x08, 0x04, 0x03, 0x02, 0x01, 'N', 'e', 'w', 'N', 'a', 'm', 'e', 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ(sent, std::vector<std::vector<std::uint8_t>> { golden });
    EXPECT_EQ(g_clientState.m_login.renameCharId, 0x01020304U);
    EXPECT_EQ(g_clientState.m_login.renameNewName, "NewName");
    EXPECT_EQ(host.posted, std::vector<UIWindow*> { window.get() });
}

TEST(ChangeNameWnd, NameWidthCountsDoubleByteCharactersAsTwo)
{
    // The limit itself is excluded: 23 fits in 24 but 24 does not, and one double-byte character
    // plus a letter is 3, which fits in 4.
    EXPECT_TRUE(UIChangeNameWnd::IsNameWidthWithin(std::string(23, 'a'), 24));
    EXPECT_FALSE(UIChangeNameWnd::IsNameWidthWithin(std::string(24, 'a'), 24));
    EXPECT_TRUE(UIChangeNameWnd::IsNameWidthWithin("\xB0\xA1" "a", 4));
    EXPECT_FALSE(UIChangeNameWnd::IsNameWidthWithin("\xB0\xA1\xB0\xA1", 4));
}

TEST(CharNameRules, ReservedNamesLowerOnlySingleByteLetters)
{
    EXPECT_TRUE(IsReservedCharName("ab[GMx"));
    EXPECT_TRUE(IsReservedCharName("\xB0\xA1[gm"));
    // Each 0x81 takes the letter after it as its trail byte. The literal is split before "ANE"
    // because A would otherwise be read as part of the hex escape.
    EXPECT_FALSE(IsReservedCharName("\x81H\x81O\x81L\x81V\x81" "ANE"));
    EXPECT_FALSE(IsReservedCharName("abc[gm"));
    // The trail byte 'H' of a double-byte character is not lowered into "holvane".
    EXPECT_TRUE(IsReservedCharName("xHOLVANE"));
    EXPECT_FALSE(IsReservedCharName("\x81HOLVANE"));
}

} // namespace
