// The party setting forms and the invitation window: forms by height, name checks, what OK
// sends, the leader rule, the saved place and the settings refresh.
#include "windows/dialogs/uipartysettingwnd.h"

#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/text/uieditctrl.h"
#include "ui/uicolours.h"

#include <gtest/gtest.h>

namespace {

// Runs the party windows against a recording host and the global client state. A test sets that
// state first, because the forms read it when they are made, then presses controls by message and
// compares what the host recorded.
class PartySettingTest : public ::testing::Test {
protected:
    PartySettingTest()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        LoadMsgStringTable();
        // For these two messages the host records the text passed with them, which lets the tests
        // compare "Team" and "Bob"; 168 and 259 carry numbers and are recorded with an empty text.
        host.textModeMessages = { 59, 283 };
        // The recorded calls do not show value 2, so it is collected apart. In both messages it
        // follows the pickup choice.
        host.onModeMsg = [this](int message, std::intptr_t, std::intptr_t value2) {
            if (message == 168 || message == 259) {
                values.push_back(value2);
            }
        };
        // Ids 53 and 207 make the same class; the height given to Create, not the id, picks the
        // form.
        host.factories[53] = [] { return new UIPartySettingWnd; };
        host.factories[207] = [] { return new UIPartySettingWnd; };
        host.factories[208] = [] { return new UIPartyInvitationToWnd; };
    }
    ~PartySettingTest() override
    {
        // The client state outlives each test, so a party, leader flag or settings left here would
        // change how the next test's forms open.
        g_clientState.ClearPartyList();
        g_clientState.m_isPartyLeader = 0;
        g_clientState.m_partySettings = {};
    }

    // The window made by id at its form's height, as the window manager makes it.
    template <class Window = UIPartySettingWnd> Window& Make(int id, int height)
    {
        // The cast is unchecked: Window must be the class that the factory for this id makes, so
        // 208 has to be asked for as UIPartyInvitationToWnd.
        auto& window = static_cast<Window&>(*host.MakeWindow(id));
        window.Create(id == 208 ? 150 : 130, height);
        // Drops whatever was sent while the window was being made, so a test sees only what its
        // own presses send.
        host.modeMessages.clear();
        return window;
    }
    // The member goes into the global party list and stays there until the fixture's destructor
    // clears it. Call it before Make when the form is to open for an existing party.
    static void AddMember()
    {
        SMemberInfo member;
        member.m_valid = 1;
        member.m_aid = 9;
        member.m_name = "Ann";
        g_clientState.AddPartyMember(member);
    }
    // Message 6 reports a pressed control by its id. The radio buttons share id 198, so for them
    // the sender is what tells the window which one was pressed.
    static void Press(UIWindow& window, int id, UIWindow* sender = nullptr)
    {
        window.SendMsg(sender, 6, id, 0, 0, 0);
    }

    InfoWndHost host;
    std::vector<std::intptr_t> values; // value 2 of messages 168 and 259
};

TEST_F(PartySettingTest, FormsByHeight)
{
    EXPECT_EQ(UIPartySettingWnd::FormOf(245), UIPartySettingWnd::EForm::Settings);
    EXPECT_EQ(UIPartySettingWnd::FormOf(220), UIPartySettingWnd::EForm::Creation);
    EXPECT_EQ(UIPartySettingWnd::FormOf(180), UIPartySettingWnd::EForm::Options);

    // The three settings are experience, pickup and distribution, in that order. An experience
    // value of 2 has no button of its own and is shown as choice 0.
    g_clientState.m_partySettings = { 2, 1, 0 };
    auto& settings = Make(53, 245);
    EXPECT_EQ(settings.Radio(UIPartySettingWnd::kExperience, 0)->GetState(), 1) << "shared value 2 shows choice 0";
    EXPECT_EQ(settings.Radio(UIPartySettingWnd::kPickup, 1)->GetState(), 1);
    EXPECT_EQ(settings.Radio(UIPartySettingWnd::kPickup, 1)->GetY(), 70 + 57);
    EXPECT_EQ(settings.NameEdit(), nullptr);
    host.DeleteWindow(53);

    auto& creation = Make(207, 220);
    ASSERT_NE(creation.NameEdit(), nullptr);
    // The creation form takes the focus for its name edit at once, and it has no experience
    // choice, so asking for that radio gives null.
    EXPECT_EQ(host.focus, creation.NameEdit());
    EXPECT_EQ(creation.Radio(UIPartySettingWnd::kExperience, 0), nullptr);
    EXPECT_EQ(creation.Radio(UIPartySettingWnd::kDistribution, 0)->GetY(), 50 + 102);
}

TEST_F(PartySettingTest, CreationChecksTheNameThenSendsItAndTheOptions)
{
    struct SCase {
        const char* name;
        int line;
    };
    // Each refused name gets its own chat line: a leading "#", an item tag inside the name, and an
    // empty name. A fresh window per case keeps one case's text from reaching the next.
    for (const SCase c : { SCase { "#a", 2839 }, SCase { "x<ITEML>", 2812 }, SCase { "", 2073 } }) {
        auto& window = Make(207, 220);
        window.NameEdit()->SetText(c.name);
        host.managerMessages.clear();
        Press(window, 167);
        EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, GetMsgString(c.line), kRed } })) << c.name;
        EXPECT_TRUE(host.modeMessages.empty());
        EXPECT_NE(host.GetWindow(207), nullptr) << "the window stays";
        host.DeleteWindow(207);
    }
    g_clientState.m_partySettings = { 0, 1, 1 };
    auto& window = Make(207, 220);
    window.NameEdit()->SetText("Team");
    Press(window, 167);
    // The comparison also fixes the order: the name in 283 goes out before the options in 168.
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 283, "Team", 0 }, { 168, "", 0 } }));
    EXPECT_EQ(values, std::vector<std::intptr_t> { 1 });
    EXPECT_EQ(host.GetWindow(207), nullptr);
}

TEST_F(PartySettingTest, SettingsSendOnlyChangesAndOnlyTheLeaderChooses)
{
    AddMember();
    g_clientState.m_isPartyLeader = 1;
    g_clientState.m_partySettings = { 0, 0, 0 };
    auto& window = Make(53, 245);
    // OK with the stored choices untouched sends nothing.
    Press(window, 167);
    EXPECT_TRUE(host.modeMessages.empty()) << "nothing changed";

    auto& again = Make(53, 245);
    // Choosing the second button must also release the first, so both states are checked.
    Press(again, 198, again.Radio(UIPartySettingWnd::kDistribution, 1));
    EXPECT_EQ(again.Radio(UIPartySettingWnd::kDistribution, 1)->GetState(), 1);
    EXPECT_EQ(again.Radio(UIPartySettingWnd::kDistribution, 0)->GetState(), 0);
    Press(again, 167);
    // The distribution choice now differs from the stored 0, so 259 goes out. Its value 2 is 0
    // because the pickup choice was not touched.
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 259, "", 0 } }));
    EXPECT_EQ(values, std::vector<std::intptr_t> { 0 });

    g_clientState.m_isPartyLeader = 0;
    auto& member = Make(53, 245);
    EXPECT_FALSE(member.Radio(UIPartySettingWnd::kPickup, 0)->IsEnabled());
    // A message reaches the window even though the radio is disabled, so this shows that the
    // window itself refuses the change: the choice stays 0 and a chat line explains why.
    Press(member, 198, member.Radio(UIPartySettingWnd::kPickup, 1));
    EXPECT_EQ(member.GetChoice(UIPartySettingWnd::kPickup), 0);
    EXPECT_EQ(host.ChatLines().back(), (SInfoWndCall { 0, GetMsgString(294), ColorRefFromRgb(0x64FFFF) }));
    Press(member, 167);
    EXPECT_TRUE(host.modeMessages.empty());
}

TEST_F(PartySettingTest, OptionsFormAndTheRefresh)
{
    g_clientState.m_partySettings = { 0, 1, 0 };
    auto& options = Make(53, 180);
    // Unlike the settings form, the options form sends its choices on OK even when none was
    // changed: 168 goes out with the stored pickup value 1.
    Press(options, 167);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 168, "", 0 } }));
    EXPECT_EQ(values, std::vector<std::intptr_t> { 1 });
    EXPECT_EQ(host.GetWindow(53), nullptr);

    auto& refreshed = Make(53, 180);
    // Message 60 tells the window that the settings changed. The options form closes on it, so the
    // reference must not be used after this line.
    refreshed.SendMsg(nullptr, 60, 0, 0, 0, 0);
    EXPECT_EQ(host.GetWindow(53), nullptr) << "the options form goes on a settings change";

    AddMember();
    auto& settings = Make(53, 245);
    // The settings change after the form was built with { 0, 1, 0 }, so the radios can match below
    // only if message 60 reads them again.
    g_clientState.m_partySettings = { 1, 0, 1 };
    settings.SendMsg(nullptr, 60, 0, 0, 0, 0);
    EXPECT_EQ(settings.Radio(UIPartySettingWnd::kExperience, 1)->GetState(), 1);
    EXPECT_EQ(settings.Radio(UIPartySettingWnd::kDistribution, 1)->GetState(), 1);
}

TEST_F(PartySettingTest, TheSavedPlaceNeverPassesSoTheWindowOpensAtItsDefault)
{
    // A record with a place of 10, 10 and the form's own size, passed by address in message 34.
    // Neither coordinate is taken: the window still stands at 280, 246.
    SPlacementRecord record { 10, 10, 130, 245 };
    auto& window = Make(53, 245);
    window.SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
    EXPECT_EQ(window.GetX(), 280);
    EXPECT_EQ(window.GetY(), 246);
    EXPECT_EQ(window.GetWidth(), 130);
}

TEST_F(PartySettingTest, InvitationSendsANameAndStays)
{
    auto& window = Make<UIPartyInvitationToWnd>(208, 100);
    // Message 0 is the Enter key; here it neither sends the invitation nor reports a missing name.
    window.SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty()) << "Enter does nothing";
    Press(window, 167);
    EXPECT_EQ(host.ChatLines(), (std::vector<SInfoWndCall> { { 0, GetMsgString(2072), kRed } }));
    window.InviteEdit()->SetText("Bob");
    // A sent invitation leaves the window open for another name; control 168 is what closes it.
    Press(window, 167);
    EXPECT_EQ(host.modeMessages, (std::vector<SInfoWndCall> { { 59, "Bob", 0 } }));
    EXPECT_NE(host.GetWindow(208), nullptr);
    Press(window, 168);
    EXPECT_EQ(host.GetWindow(208), nullptr);
}

} // namespace
