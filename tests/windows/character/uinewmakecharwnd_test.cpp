// The character creation screen: its preview record, race, sex, hair style and colour, turning,
// and the checks of the name before the creation request.
#include "windows/character/uinewmakecharwnd.h"

#include "appbase/clientinfo.h"
#include "appmode/loginmodeview.h"
#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "loginflowtestsupport.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "ui/controls/uibmpradiobtn.h"
#include "ui/controls/uihairbitmap.h"
#include "ui/controls/uihairstylebutton.h"
#include "ui/text/uidescriptrace.h"
#include "ui/text/uieditctrl2.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using NewMakeCharWndPtr = std::unique_ptr<UINewMakeCharWnd, LoginFlowWindowDeleter>;

// The returned text carries the arguments, so a test can read back from a layer's act name what
// the window asked for: job 0, sex 1 and head 14 give "head_0_1_14". A null head prints as -1.
std::string NewMakeCharHeadPath(int, int job, int sex, int* head)
{
    return "head_" + std::to_string(job) + "_" + std::to_string(sex) + "_" + std::to_string(head ? *head : -1);
}

// Head and palette number go into the text and the two middle arguments are ignored, so head 5
// with colour 3 gives "palette_5_3".
std::string NewMakeCharHeadPalette(int head, int, int, int palette)
{
    return "palette_" + std::to_string(head) + "_" + std::to_string(palette);
}

// Hooks, login state, manner words and client info are globals shared by the tests, so the
// constructor sets its own values and the destructor puts them back. What depends on them, such as
// the account's sex, has to be set before Open().
class NewMakeCharWndTest : public ::testing::Test {
protected:
    NewMakeCharWndTest()
    {
        ResetClientInfo();
        g_clientState.m_login = {};
        g_clientState.m_isDoramMakeable = 1;
        SClientStateHooks hooks = savedHooks;
        hooks.headPath = &NewMakeCharHeadPath;
        hooks.headPalettePath = &NewMakeCharHeadPalette;
        SetClientStateHooks(hooks);
        host.textMessages = { 10015 };
        // The window fetches its defaults with 10016, answered by the address of eight 32-bit
        // numbers. With 10017 it hands over an address of its own, and the 32 bytes there are
        // copied during the call because the tests compare them after SendMsg has returned.
        host.modeAnswer = [this](int message, std::intptr_t value1) -> std::intptr_t {
            if (message == 10016) {
                return reinterpret_cast<std::intptr_t>(defaults.data());
            }
            if (message == 10017) {
                std::memcpy(sentSettings.data(), reinterpret_cast<const void*>(value1), sizeof sentSettings);
            }
            return 0;
        };
    }
    ~NewMakeCharWndTest() override
    {
        SetClientStateHooks(savedHooks);
        g_clientState.m_login = {};
        g_clientState.m_isDoramMakeable = 1;
        g_MannerWords.Clear();
        ResetClientInfo();
    }
    // The lists are cleared after the window is made, so the tests see just what their own actions
    // send. The caller owns the window; the host keeps a plain pointer to it.
    NewMakeCharWndPtr Open()
    {
        auto window = CreateLoginFlowWindow<UINewMakeCharWnd>(794, 422);
        host.listed = window.get();
        host.modeMessages.clear();
        host.boxes.clear();
        host.posted.clear();
        return window;
    }
    // Message 6 reports a button. The sender tells buttons that share an id apart, and the colour
    // buttons also pass their group as the value.
    void Press(UINewMakeCharWnd& window, UIWindow* sender, int id, std::intptr_t value = 0)
    {
        window.SendMsg(sender, 6, id, value, 0, 0);
    }
    std::vector<int> BoxIds() const { return host.BoxMsgIds({ 20, 21, 190, 199, 531, 2812 }); }
    std::vector<int> ModeIds() const { return host.ModeMsgIds(); }
    int HairStyle(const UINewMakeCharWnd& window) const
    {
        return window.Preview().Get<std::int16_t>(SCharacterRecord::kLook1);
    }

    // This initialiser runs before the constructor's body, so it holds the hooks as they were
    // before the test replaced them.
    SClientStateHooks savedHooks = ClientStateHooks();
    LoginFlowMessageTable messages;
    LoginFlowHost host;
    // The 6 is the slot the preview record is expected to carry.
    SelectedRecordLoginView login { 7, 6 };
    // Six stats, then hair colour and hair style. The numbers all differ, so two swapped fields
    // would show up in a comparison.
    std::array<std::int32_t, 8> defaults { 9, 8, 7, 6, 5, 4, 3, 13 };
    std::array<std::int32_t, 8> sentSettings {};
};

TEST_F(NewMakeCharWndTest, PreviewStartsFromTheCreationDefaults)
{
    g_clientState.m_login.accountSex = 1;
    auto window = Open();
    const SCharacterRecord& preview = window->Preview();
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(preview.bytes[SCharacterRecord::kStats + i], defaults[i]) << i;
    }
    // The correction depends on the sex: the default 13 becomes 14 for sex 1, while the second
    // window below, opened for sex 0, keeps 13.
    EXPECT_EQ(HairStyle(*window), 14) << "style 13 is shown as 14 for sex 1";
    EXPECT_EQ(preview.Get<std::uint8_t>(SCharacterRecord::kSlot), 6);
    EXPECT_EQ(preview.Get<std::uint8_t>(SCharacterRecord::kSex), 1);
    EXPECT_EQ(preview.Get<std::int32_t>(SCharacterRecord::kMaxHp), 100);
    EXPECT_EQ(preview.Get<std::int16_t>(SCharacterRecord::kBaseLevel), 1);
    EXPECT_EQ(host.focus, window->NameEdit());
    EXPECT_TRUE(window->HairStyleButton(0)->IsSelected());
    EXPECT_EQ(window->Layer(1).actName, "head_0_1_14");

    g_clientState.m_login.accountSex = 0;
    auto female = Open();
    EXPECT_EQ(HairStyle(*female), 13);
}

TEST_F(NewMakeCharWndTest, RaceSexStyleColourAndTurning)
{
    g_clientState.m_login.accountSex = 1;
    auto window = Open();
    // Style buttons count from 0 and styles from 1, so button 4 gives style 5. Choosing it also
    // takes the selection off button 0.
    Press(*window, window->HairStyleButton(4), UINewMakeCharWnd::kHairStyleButton);
    EXPECT_EQ(HairStyle(*window), 5);
    EXPECT_TRUE(window->HairStyleButton(4)->IsSelected());
    EXPECT_FALSE(window->HairStyleButton(0)->IsSelected());

    Press(*window, window->SexButton(0), UINewMakeCharWnd::kSexButton);
    EXPECT_EQ(window->GetSex(), 0);
    EXPECT_EQ(HairStyle(*window), 5) << "a sex change keeps the style";
    // The style buttons' pictures follow the sex, even though the chosen style stays the same.
    EXPECT_NE(window->HairStyleButton(0)->GetPictureName().find("girl01"), std::string::npos);

    Press(*window, window->ColorButton(3), UINewMakeCharWnd::kColorButton, UINewMakeCharWnd::kColorGroup);
    EXPECT_EQ(window->Preview().Get<std::int16_t>(SCharacterRecord::kLook8), 3);
    EXPECT_EQ(window->Layer(1).paletteName, "palette_5_3");

    // A race change swaps the job and sets the style back to 1 but keeps the sex, hence the head
    // name with job 4218, sex 0 and style 1.
    Press(*window, window->RaceButton(1), UINewMakeCharWnd::kRaceButton);
    EXPECT_EQ(window->GetRace(), 1);
    EXPECT_EQ(window->Preview().Get<std::int16_t>(SCharacterRecord::kJob), UINewMakeCharWnd::kDoramJob);
    EXPECT_EQ(HairStyle(*window), 1);
    EXPECT_EQ(window->Layer(1).actName, "head_4218_0_1");
    for (int i = 0; i < UINewMakeCharWnd::kHairStyles; ++i) {
        EXPECT_EQ(bool(window->HairStyleButton(i)->GetPicture()->IsShown()), i < 6) << i;
    }
    // Six styles are shown for this race, so index 10 is out of its range and style 1 stays.
    Press(*window, window->HairStyleButton(10), UINewMakeCharWnd::kHairStyleButton);
    EXPECT_EQ(HairStyle(*window), 1) << "a style beyond the race's does nothing";
    Press(*window, window->HairStyleButton(2), UINewMakeCharWnd::kHairStyleButton);
    EXPECT_EQ(HairStyle(*window), 3);

    Press(*window, window->RaceButton(0), UINewMakeCharWnd::kRaceButton);
    EXPECT_EQ(window->Preview().Get<std::int16_t>(SCharacterRecord::kJob), 0);
    // Style 8 is chosen first so that the reset can be seen: the race is already 0 when its button
    // is pressed again.
    Press(*window, window->HairStyleButton(7), UINewMakeCharWnd::kHairStyleButton);
    Press(*window, window->RaceButton(0), UINewMakeCharWnd::kRaceButton);
    EXPECT_EQ(HairStyle(*window), 1) << "the human button again resets the style";

    // The action wraps around within 0 to 7: right from 0 gives 7 and then 6, and two turns left
    // lead through 7 back to 0.
    for (int want : { 7, 6 }) {
        Press(*window, nullptr, UINewMakeCharWnd::kTurnRight);
        EXPECT_EQ(window->GetAction(), want);
    }
    Press(*window, nullptr, UINewMakeCharWnd::kTurnLeft);
    Press(*window, nullptr, UINewMakeCharWnd::kTurnLeft);
    EXPECT_EQ(window->GetAction(), 0);

    g_clientState.m_isDoramMakeable = 0;
    auto closed = Open();
    Press(*closed, closed->RaceButton(1), UINewMakeCharWnd::kRaceButton);
    EXPECT_EQ(closed->GetRace(), 0) << "a closed race ignores the press";
    EXPECT_EQ(closed->Preview().Get<std::int16_t>(SCharacterRecord::kJob), 0);
}

TEST_F(NewMakeCharWndTest, NameChecksInOrder)
{
    g_MannerWords.Add("bad");
    struct SCase {
        std::string name;
        int serviceType;
        std::vector<int> boxes;
        std::vector<int> sent;
        bool emptied;
    };
    // A name refused with 190, 20 or 199 has already been sent along with the settings. An
    // accepted one sends 10005 before these two.
    const std::vector<int> told = { 10015, 10017 };
    const std::vector<int> created = { 10005, 10015, 10017 };
    // "badname " gets two boxes, so the manner word does not stop the check of the trailing blank.
    // "[gm" at the first or second letter is refused without a box or message, in either case of
    // letters, yet at the fourth letter it passes. The typed text stays in the edit in each row.
    const std::vector<SCase> cases = {
        { "abc", 0, { 21 }, {}, false },
        { "<ITEML>x", 0, { 2812 }, {}, false },
        { "\xB0\xA1\xB0\xA1name", 1, { 190 }, told, false },
        { "badname ", 0, { 20, 199 }, told, false },
        { std::string(24, 'n'), 0, {}, created, false }, // the edit keeps 23 letters
        { "[GM]Tester", 0, {}, {}, false },
        { "x[gmTest", 0, {}, {}, false },
        { "Holvane7", 0, {}, {}, false },
        { "abc[gm", 0, {}, created, false },
        { std::string(23, 'v'), 0, {}, created, false },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        ResetClientInfo();
        // The service type differs between rows and GetClientInfo() returns a const reference,
        // hence the cast. It is set before the window opens.
        const_cast<SClientInfo&>(GetClientInfo()).serviceType = c.serviceType;
        auto window = Open();
        window->NameEdit()->SetText(c.name);
        // Message 0 without a sender submits the name, as pressing OK would.
        window->SendMsg(nullptr, 0, 0, 0, 0, 0);
        EXPECT_EQ(BoxIds(), c.boxes);
        EXPECT_EQ(ModeIds(), c.sent);
        EXPECT_EQ(window->NameEdit()->GetText().empty(), c.emptied);
        // The window is posted once when the creation request goes out. After a refusal it stays,
        // so that the name can be changed.
        EXPECT_EQ(host.posted.size(), c.sent == created ? 1u : 0u);
    }
}

TEST_F(NewMakeCharWndTest, AnAcceptedNameHandsTheCharacterOver)
{
    auto window = Open();
    Press(*window, window->ColorButton(2), UINewMakeCharWnd::kColorButton, UINewMakeCharWnd::kColorGroup);
    window->NameEdit()->SetText("Maker");
    window->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(login.selected.GetName(), "Maker");
    // "Maker" takes bytes 0 to 4 of the name field, so the zero that ends it is byte 5.
    EXPECT_EQ(login.selected.bytes[SCharacterRecord::kName + 5], 0);
    EXPECT_EQ(login.selected.bytes, window->Preview().bytes);
    ASSERT_EQ(ModeIds(), (std::vector<int> { 10005, 10015, 10017 }));
    EXPECT_EQ(host.modeMessages[1].text, "Maker");
    // The seventh number is the colour just pressed, 2 in place of the default 3. The stats go
    // back as they came, and the last number is the style as shown in the preview, after its
    // correction for the sex.
    EXPECT_EQ(sentSettings, (std::array<std::int32_t, 8> { 9, 8, 7, 6, 5, 4, 2, HairStyle(*window) }));

    // The edit keeps 23 bytes: of twelve two-byte characters eleven stay, and the blank that
    // fills the cut character's place ends the name, which is refused for it.
    login.selected = {};
    auto wide = Open();
    std::string name;
    // Twelve characters make 24 bytes, one more than fits, so the cut falls in the middle of the
    // last one.
    for (int i = 0; i < 12; ++i) {
        name += "\xB0\xA1";
    }
    wide->NameEdit()->SetText(name);
    EXPECT_EQ(wide->NameEdit()->GetText(), name.substr(0, 22) + " ");
    wide->SendMsg(nullptr, 0, 0, 0, 0, 0);
    EXPECT_EQ(BoxIds(), std::vector<int> { 199 });
    // The selected record was emptied above, so the empty name shows that a refused name is not
    // handed over.
    EXPECT_EQ(login.selected.GetName(), "");
}

TEST_F(NewMakeCharWndTest, CloseGoesBackToTheSelection)
{
    auto window = Open();
    Press(*window, nullptr, UINewMakeCharWnd::kCloseButton);
    // Closing posts the window itself and tells the mode 10004, with no other message.
    EXPECT_EQ(host.posted, std::vector<UIWindow*> { window.get() });
    EXPECT_EQ(host.modeMessages, (std::vector<SLoginFlowModeMsg> { { 0, 10004, "" } }));
}

} // namespace
