// The character creation window: its record from the last attempt, turning, the hair bars and
// the checks of the confirm.
#include "windows/login/uimakecharwnd.h"

#include "appbase/clientinfo.h"
#include "appmode/loginmodeview.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "loginflowtestsupport.h"
#include "state/clientstate.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/text/uibitmapeditctrl.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using MakeCharWndPtr = std::unique_ptr<UIMakeCharWnd, LoginFlowWindowDeleter>;

// Runs a real window against a recording host that plays the login mode. While it is created the
// window asks for the last attempt with message 10016, answered from lastAttempt; on confirm it
// sends the name with 10015 and the settings with 10017, which are copied into sentSettings. A
// test can so compare what went in with what came out.
class MakeCharWndTest : public ::testing::Test {
protected:
    MakeCharWndTest()
    {
        ResetClientInfo();
        // The value of 10015 is a pointer to the name. Listed here, its text is copied and the
        // recorded value becomes 0, so that no test has to compare an address.
        host.textMessages = { 10015 };
        host.modeAnswer = [this](int message, std::intptr_t value1) -> std::intptr_t {
            if (message == 10016) {
                return reinterpret_cast<std::intptr_t>(lastAttempt.data());
            }
            if (message == 10017) {
                // The pointer is valid only while the message is handled, so the eight settings
                // are copied now and not read later through the recorded value.
                std::memcpy(sentSettings.data(), reinterpret_cast<const void*>(value1), sizeof sentSettings);
            }
            return 0;
        };
    }
    ~MakeCharWndTest() override
    {
        // The sex and the word list are process-wide and would otherwise leak into the next test.
        g_clientState.SetCharSex(0);
        g_MannerWords.Clear();
        ResetClientInfo();
    }
    MakeCharWndPtr Open()
    {
        auto window = CreateLoginFlowWindow<UIMakeCharWnd>(150, 286);
        // Drops the 10016 sent during creation, so that ModeIds lists just what the test's own
        // actions caused.
        host.modeMessages.clear();
        return window;
    }
    // Boxes are recognised by their text, which works because the message table gives each of
    // these ids a different one. Another text is skipped, so a newly expected box needs its id
    // added here.
    std::vector<int> BoxIds() const { return host.BoxMsgIds({ 20, 21, 190, 199, 531, 2812 }); }
    std::vector<int> ModeIds() const { return host.ModeMsgIds(); }

    LoginFlowMessageTable messages;
    LoginFlowHost host;
    SelectedRecordLoginView login { 0, 2 };
    // Six stats, then hair colour and hair style. 0x105 and 0x10A do not fit a byte, which shows
    // that the record keeps the low byte: 5 and 10.
    std::array<std::int32_t, 8> lastAttempt { 0x105, 6, 7, 8, 9, 0x10A, 3, 13 };
    std::array<std::int32_t, 8> sentSettings {};
};

TEST_F(MakeCharWndTest, TheRecordStartsFromTheLastAttempt)
{
    g_clientState.SetCharSex(1);
    auto window = Open();
    const SCharacterRecord& record = window->Record();
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(record.bytes[SCharacterRecord::kStats + i], std::uint8_t(lastAttempt[i])) << i;
    }
    EXPECT_EQ(window->GetHairStyle(), 14); // 13 is shown as 14 for sex 1
    EXPECT_EQ(record.Get<std::int16_t>(SCharacterRecord::kLook8), 0); // the hair colour starts at 0
    EXPECT_EQ(record.Get<std::int32_t>(SCharacterRecord::kHp), 100);
    EXPECT_EQ(record.Get<std::int16_t>(SCharacterRecord::kBaseLevel), 1);
    EXPECT_EQ(record.Get<std::uint8_t>(SCharacterRecord::kSlot), 2);
    EXPECT_EQ(record.Get<std::uint8_t>(SCharacterRecord::kSex), 1);
    EXPECT_EQ(host.focus, window->NameEdit());

    // Without an answer to 10016 the settings are zero.
    host.modeAnswer = nullptr;
    g_clientState.SetCharSex(0);
    auto plain = Open();
    EXPECT_EQ(plain->Record().bytes[SCharacterRecord::kStats], 0);
}

TEST_F(MakeCharWndTest, RotatingWrapsAndTheBarsClampTheirIndices)
{
    auto window = Open();
    // Message 6 is a button press. A right turn from direction 0 wraps to 7, and the left turn
    // wraps from 7 back to 0.
    window->SendMsg(nullptr, 6, UIMakeCharWnd::kRotateRight, 0, 0, 0);
    EXPECT_EQ(window->GetDirection(), 7);
    window->SendMsg(nullptr, 6, UIMakeCharWnd::kRotateLeft, 0, 0, 0);
    EXPECT_EQ(window->GetDirection(), 0);

    const int start = window->GetHairStyleIndex();
    EXPECT_EQ(window->SendMsg(window->HairStyleBar(), 12, 0, 0, 0, 0), 1);
    // The answer is the distance really moved. After one step the index is start + 1, so a jump of
    // 100 is cut to maximum - start - 1 and ends at the maximum, 22.
    EXPECT_EQ(window->SendMsg(window->HairStyleBar(), 8, 100, 0, 0, 0), UIMakeCharWnd::kMaxHairStyleIndex - start - 1);
    EXPECT_EQ(window->GetHairStyleIndex(), 22);
    EXPECT_EQ(window->HairStyleBar()->GetPos(), 22);
    EXPECT_EQ(window->SendMsg(window->HairColorBar(), 11, 0, 0, 0, 0), 0);
    EXPECT_EQ(window->SendMsg(window->HairColorBar(), 8, 50, 0, 0, 0), 8);
    EXPECT_EQ(window->GetHairColorIndex(), 8);
    EXPECT_EQ(window->Record().Get<std::int16_t>(SCharacterRecord::kLook8), 8);
    EXPECT_EQ(window->SendMsg(nullptr, 12, 0, 0, 0, 0), 0); // from no bar: nothing
}

TEST_F(MakeCharWndTest, ConfirmChecksTheNameInOrder)
{
    g_MannerWords.Add("bad");
    struct Case {
        std::string name;
        int serviceType;
        std::vector<int> boxes;
        std::vector<int> sent;
        bool emptied;
    };
    const std::vector<int> told = { 10015, 10017 };
    const std::vector<int> created = { 10005, 10015, 10017 };
    // The checks go on after a refusal: a leading space and a listed word in one name give two
    // boxes. "[gm" is refused at positions 0 to 2 in either letter case and accepted at 3.
    const std::vector<Case> cases = {
        { "<ITEML>abcd", 0, { 2812 }, {}, true },
        { "abc", 0, { 21 }, told, false },
        { " badname", 0, { 20, 199 }, told, false },
        { "caf\xE9name", 1, { 190 }, told, false },
        { std::string(24, 'n'), 0, { 531 }, {}, true },
        // Reserved names are refused silently: no box, nothing created, but the login mode
        // still learns the name and the settings, as for every other refusal after the first.
        { "[GMname", 0, {}, told, false },
        { "a[gmname", 0, {}, told, false },
        { "ab[gmname", 0, {}, told, false },
        { "myHolvane", 0, {}, told, false },
        { "HOLVANE1", 0, {}, told, false },
        { "abc[gm", 0, {}, created, false },
        { "caf\xE9name", 0, {}, created, false },
    };
    for (const Case& c : cases) {
        ResetClientInfo();
        const_cast<SClientInfo&>(GetClientInfo()).serviceType = c.serviceType;
        // The host lives through the whole loop and Open empties only its mode messages, so boxes
        // and posted windows of the previous case must go here.
        host.boxes.clear();
        host.posted.clear();
        auto window = Open();
        window->NameEdit()->SetText(c.name);
        window->SendMsg(nullptr, 0, 0, 0, 0, 0);
        EXPECT_EQ(BoxIds(), c.boxes) << c.name;
        EXPECT_EQ(ModeIds(), c.sent) << c.name;
        EXPECT_EQ(window->NameEdit()->GetText().empty(), c.emptied) << c.name;
        EXPECT_EQ(host.posted.size(), c.sent == created ? 1u : 0u) << c.name;
    }
}

TEST_F(MakeCharWndTest, AnAcceptedNameGoesIntoTheSelectedRecord)
{
    auto window = Open();
    window->SendMsg(window->HairColorBar(), 12, 0, 0, 0, 0);
    // The longest accepted name: 24 characters are refused above, and 23 with the closing zero
    // fill 24 bytes.
    window->NameEdit()->SetText(std::string(23, 'p'));
    window->SendMsg(nullptr, 6, UIMakeCharWnd::kOkButton, 0, 0, 0);
    EXPECT_EQ(login.selected.GetName(), std::string(23, 'p'));
    EXPECT_EQ(login.selected.bytes[SCharacterRecord::kName + 23], 0);
    EXPECT_EQ(login.selected.bytes, window->Record().bytes);
    // An ASSERT, because the next check indexes the second message.
    ASSERT_EQ(ModeIds(), (std::vector<int> { 10005, 10015, 10017 }));
    EXPECT_EQ(host.modeMessages[1].text, std::string(23, 'p'));
    EXPECT_EQ(sentSettings[0], 5); // the low byte of the last attempt's first stat
    EXPECT_EQ(sentSettings[6], 1); // hair colour
    EXPECT_EQ(sentSettings[7], window->GetHairStyle());
}

TEST_F(MakeCharWndTest, CancelLeavesWithMessage0)
{
    auto window = Open();
    window->SendMsg(nullptr, 6, UIMakeCharWnd::kCancelButton, 0, 0, 0);
    EXPECT_EQ(host.posted, std::vector<UIWindow*> { window.get() });
    EXPECT_EQ(host.modeMessages, (std::vector<SLoginFlowModeMsg> { { 0, 10004, "" } }));
}

} // namespace
