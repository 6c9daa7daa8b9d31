// The login window: the saved name, the checks and order of the login, the placeholders frame
// by frame, the account kind and the sign-up page.
#include "windows/login/uiloginotpwnd.h"
#include "windows/login/uiloginwnd.h"
#include "windows/social/uirpimagewnd2.h"

#include "appbase/clientinfo.h"
#include "appbase/setupsettings.h"
#include "childwindow.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "loginflowtestsupport.h"
#include "platform/shell.h"
#include "state/clientstate.h"
#include "support/recordingprocesslauncher.h"
#include "ui/controls/uibmptextbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/lists/uicomboboxdef2wnd.h"
#include "ui/text/uieditctrl_custom.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

using LoginWndPtr = std::unique_ptr<UILoginWnd, LoginFlowWindowDeleter>;

constexpr std::uint32_t kLoginGrey = UILoginWnd::kPlaceholderColor;

class LoginWndTest : public ::testing::Test {
protected:
    // These three messages carry the password, the name and the account kind as text, which the
    // login test compares.
    LoginWndTest() { host.textMessages = { 10007, 10008, 10038 }; }

    // Call this before Open(), since the window takes the saved name and flag when it is made. A
    // failed ASSERT here leaves only this helper, not the calling test.
    static void SaveRegistry(int checkSave, std::string_view name)
    {
        plat::RegistryStore& store = plat::Registry();
        ASSERT_TRUE(store.CreateKey(plat::RegRoot::Machine, kProgramKey));
        store.SetNumber32(plat::RegRoot::Machine, kProgramKey, "CHECKSAVE", std::uint32_t(checkSave));
        store.SetValue(plat::RegRoot::Machine, kProgramKey, "ID", plat::RegType::Text, name);
    }
    static std::string SavedName()
    {
        const auto value = plat::Registry().QueryValue(plat::RegRoot::Machine, kProgramKey, "ID");
        // The marker keeps a missing value apart from one stored as an empty string, a difference
        // the save-flag test relies on.
        return value ? value->data : "<none>";
    }
    LoginWndPtr Open() { return CreateLoginFlowWindow<UILoginWnd>(301, 132); }

    // Members are destroyed in reverse order, so the registry outlives the messages and the host.
    // Windows are locals of the test bodies and are gone before all three.
    LoginFlowRegistry registry;
    LoginFlowMessageTable messages;
    LoginFlowHost host;
};

// The captions of the login window's two buttons and of the one-time-password confirm button:
// size 12 in 0x313131, in every state, with x and y the marker that centres them when drawn.
TEST_F(LoginWndTest, CaptionButtonsKeepTheirCaptionStyles)
{
    const LoginWndPtr login = Open();
    const auto otp = CreateLoginFlowWindow<UILoginOTPWnd>(280, 142);
    const UIBmpTextButton* buttons[] = { ChildWithId<UIBmpTextButton>(*login, UILoginWnd::kOpeningButton),
        ChildWithId<UIBmpTextButton>(*login, UILoginWnd::kSignUpButton),
        ChildWithId<UIBmpTextButton>(*otp, UILoginOTPWnd::kConfirmButton) };
    for (const UIBmpTextButton* captioned : buttons) {
        // The lookup result is checked before use, so a button missing under its id ends the test
        // here instead of being dereferenced.
        ASSERT_NE(captioned, nullptr);
        for (int state = 0; state <= 2; ++state) {
            const UIBmpTextButton::STextStyle* style = captioned->FindStyle(state);
            ASSERT_NE(style, nullptr) << captioned->GetId() << " " << state;
            EXPECT_EQ(style->fontSize, 12);
            EXPECT_EQ(style->color, 0x313131u);
            EXPECT_EQ(style->x, -1000);
            EXPECT_EQ(style->y, -1000);
        }
    }
}

TEST_F(LoginWndTest, ASavedNameIsShownInBlackAndTheFocusGoesToThePassword)
{
    SaveRegistry(1, "alice");
    auto window = Open();
    EXPECT_EQ(window->NameEdit()->GetText(), "alice");
    EXPECT_EQ(window->NameEdit()->GetTextColor(), 0u);
    EXPECT_EQ(window->PasswordEdit()->GetText(), "");
    // With the name already filled in, the password is the next thing to type. Without a usable
    // name the focus goes to the name edit instead.
    EXPECT_EQ(host.focus, window->PasswordEdit());
    EXPECT_TRUE(window->IsSaveName());
    EXPECT_EQ(host.madeIds, std::vector<int> { 325 });
    EXPECT_STREQ(window->GetAccountKind(), "G000");
}

// The login window's own area is bare: its picture is window 325, which it makes and gives the
// login background.
TEST_F(LoginWndTest, TheBackgroundWindowIsGivenTheLoginPicture)
{
    // Declared before the window so that it outlives it: the host hands out this raw pointer when
    // window 325 is asked for.
    UIRPImageWnd2 background;
    host.madeById[UIRPImageWnd2::kWindowId] = &background;
    auto window = Open();
    EXPECT_TRUE(background.HasImage());
    EXPECT_EQ(background.GetImageName(), "유저인터페이스\\login_interface\\bg_login.tga");
    EXPECT_EQ(background.GetRepeatCount(), 5);
}

TEST_F(LoginWndTest, NoUsableSavedNameShowsTheGreyPlaceholderAndFocusesTheName)
{
    // "ID" is also the placeholder's own text, so a saved name of "ID" is treated like an empty
    // one.
    for (const char* saved : { "ID", "" }) {
        SaveRegistry(1, saved);
        auto window = Open();
        EXPECT_TRUE(window->IsNamePlaceholder()) << saved;
        EXPECT_EQ(host.focus, window->NameEdit()) << saved;
        // The placeholder text belongs to an edit without focus, and it is OnProcess that writes
        // it. The focus is therefore taken away first and one frame is run.
        host.SetFocusEdit(nullptr);
        window->OnProcess();
        EXPECT_EQ(window->NameEdit()->GetText(), "ID") << saved;
        EXPECT_EQ(window->NameEdit()->GetTextColor(), kLoginGrey) << saved;
    }
}

TEST_F(LoginWndTest, TheFlagDecidesWhetherTheNameIsKeptAndLongNamesAreCutAt50)
{
    // Sixty characters are ten over the limit, so both the edit and the stored value must end up
    // with 50.
    SaveRegistry(1, std::string(60, 'n'));
    {
        auto window = Open();
        EXPECT_EQ(window->NameEdit()->GetText(), std::string(50, 'n'));
        window->StoreInfo();
        EXPECT_EQ(SavedName(), std::string(50, 'n'));
        // The flag was saved as 1, so this click on the check box turns name saving off.
        window->SendMsg(window->SaveNameCheck(), 6, UILoginWnd::kSaveNameCheck, 0, 0, 0);
    }
    EXPECT_EQ(SavedName(), "");
    EXPECT_EQ(plat::Registry().QueryNumber32(plat::RegRoot::Machine, kProgramKey, "CHECKSAVE"), 0u);
    EXPECT_EQ(plat::Registry().QueryNumber32(plat::RegRoot::Machine, kProgramKey, "BITWISE"), 1u);
}

TEST_F(LoginWndTest, LoginChecksTheNameFirstThenHandsOverInOrder)
{
    struct Case {
        std::string name;
        std::string password;
        std::string box; // empty: accepted
    };
    // The limits are 4 bytes for the name and 6 for the password. In the third case both are too
    // short, yet only the name's box 3029 is expected, which pins the order of the checks.
    const Case cases[] = {
        { "abc", "secret", FormatMsg(3029, 4) },
        { "abcd", "12345", FormatMsg(3030, 6) },
        { "abc", "12345", FormatMsg(3029, 4) },
        { "abcd", "s3cr3t", "" },
    };
    for (const Case& c : cases) {
        SaveRegistry(1, "");
        // Each case gets its own host, so boxes and messages from an earlier case cannot count
        // towards this one. The fixture's host is not read in this test.
        LoginFlowHost caseHost;
        caseHost.textMessages = { 10007, 10008, 10038 };
        auto window = Open();
        // The frames between the steps matter. OnProcess notices typed text and ends the
        // placeholder state, and it clears the password placeholder once that edit has the focus.
        // Without the last frame the password would still count as a placeholder, and so as empty.
        window->NameEdit()->SetText(c.name); // typed while the name edit has the focus
        window->OnProcess();
        caseHost.SetFocusEdit(window->PasswordEdit());
        window->OnProcess();
        window->PasswordEdit()->SetText(c.password);
        window->OnProcess();
        window->SendMsg(nullptr, 0, 0, 0, 0, 0); // Enter presses the login button
        if (!c.box.empty()) {
            EXPECT_EQ(caseHost.boxes, (std::vector<SLoginFlowBox> { { c.box, 0 } })) << c.name << "/" << c.password;
            EXPECT_TRUE(caseHost.modeMessages.empty());
            continue;
        }
        EXPECT_TRUE(caseHost.boxes.empty());
        // The order is part of the check: 10037 comes first, then password, name and account kind.
        // "G000" is the kind a new window starts with.
        const std::vector<SLoginFlowModeMsg> expected = {
            { 10037, 38, "" },
            { 10007, 0, "s3cr3t" },
            { 10008, 0, "abcd" },
            { 10038, 0, "G000" },
        };
        EXPECT_EQ(caseHost.modeMessages, expected);
        EXPECT_EQ(g_clientState.m_accountName, "abcd");
        EXPECT_EQ(caseHost.deletedIds, std::vector<int> { 3 });
        EXPECT_EQ(SavedName(), "abcd");
        EXPECT_EQ(window->PasswordEdit()->GetText(), "");
        // The password never reaches the registry file.
        std::ifstream file(registry.File(), std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // Finding the name first proves that the file was written and read. Otherwise an empty or
        // unopened file would pass the password check below.
        EXPECT_NE(bytes.find("abcd"), std::string::npos);
        EXPECT_EQ(bytes.find("s3cr3t"), std::string::npos);
    }
}

TEST_F(LoginWndTest, ThePasswordPlaceholderFollowsTheFocusAndIsNeverSent)
{
    auto window = Open();
    UIEditCtrl_Custom* password = window->PasswordEdit();
    EXPECT_EQ(host.focus, window->NameEdit());
    window->OnProcess();
    EXPECT_EQ(password->GetText(), "PASSWORD");

    host.SetFocusEdit(password);
    window->OnProcess();
    EXPECT_EQ(password->GetText(), "");
    EXPECT_EQ(password->GetPasswordChar(), 0);
    // Entering the field clears the text but not the placeholder state. That ends only when a
    // frame finds typed text, and the mask character is set in the same frame.
    EXPECT_TRUE(window->IsPasswordPlaceholder());
    password->SetText("pw");
    window->OnProcess();
    EXPECT_EQ(password->GetPasswordChar(), '*');
    EXPECT_FALSE(window->IsPasswordPlaceholder());

    // Leaving the field empty brings the placeholder back, and the mask has to go with it so that
    // the word is readable.
    password->SetText("");
    host.SetFocusEdit(window->NameEdit());
    window->OnProcess();
    EXPECT_EQ(password->GetText(), "PASSWORD");
    EXPECT_EQ(password->GetPasswordChar(), 0);
    EXPECT_EQ(password->GetTextColor(), kLoginGrey);
    EXPECT_TRUE(window->IsPasswordPlaceholder());

    // "PASSWORD" is 8 bytes, but a placeholder counts as empty.
    window->NameEdit()->SetText("player");
    window->OnProcess();
    EXPECT_FALSE(window->IsNamePlaceholder());
    window->SendMsg(nullptr, 6, UILoginWnd::kLoginButton, 0, 0, 0);
    EXPECT_EQ(host.boxes, (std::vector<SLoginFlowBox> { { FormatMsg(3030, 6), 0 } }));
    EXPECT_TRUE(host.modeMessages.empty());
}

// The password edit starts masked: with a saved flag of 0 the edits keep what the window
// made, so the placeholder shows as stars until the field is entered.
TEST_F(LoginWndTest, ThePasswordPlaceholderStartsMaskedWhenNoNameIsKept)
{
    // A name is stored, but the flag of 0 means it is not used, so the focus goes to the name
    // edit.
    SaveRegistry(0, "alice");
    auto window = Open();
    UIEditCtrl_Custom* password = window->PasswordEdit();
    EXPECT_EQ(host.focus, window->NameEdit());
    window->OnProcess();
    EXPECT_EQ(password->GetText(), "PASSWORD");
    EXPECT_EQ(password->GetPasswordChar(), '*');
    EXPECT_TRUE(window->IsPasswordPlaceholder());

    host.SetFocusEdit(password);
    // Entering the field drops the stars along with the text, so the mask goes from '*' to 0 until
    // something is typed.
    window->OnProcess();
    EXPECT_EQ(password->GetText(), "");
    EXPECT_EQ(password->GetPasswordChar(), 0);
}

TEST_F(LoginWndTest, TheAccountKindComesOnlyFromItsBox)
{
    auto window = Open();
    window->SendMsg(window->AccountKindBox(), 39, 1, 0, 0, 0);
    EXPECT_STREQ(window->GetAccountKind(), "G007");
    // The same message without the box as sender must be ignored. Index 0 is sent while "G007" is
    // set, so a wrongly accepted message would show as "G000".
    window->SendMsg(nullptr, 39, 0, 0, 0, 0);
    EXPECT_STREQ(window->GetAccountKind(), "G007");
    window->SendMsg(window->AccountKindBox(), 39, 0, 0, 0, 0);
    EXPECT_STREQ(window->GetAccountKind(), "G000");

    // Only indexes 0 and 1 have a kind. Any other choice is reported and then ends the login the
    // same way as a confirmed exit: mode message 2 and the window posted.
    window->SendMsg(window->AccountKindBox(), 39, 2, 0, 0, 0);
    EXPECT_EQ(host.boxes, (std::vector<SLoginFlowBox> { { "unknown account class found!", 0 } }));
    EXPECT_EQ(host.modeMessages, (std::vector<SLoginFlowModeMsg> { { 2, 0, "" } }));
    EXPECT_EQ(host.posted, std::vector<UIWindow*> { window.get() });
}

TEST_F(LoginWndTest, ExitAsksAndQuitsOnYesOnly)
{
    auto window = Open();
    host.answers = { 171 };
    window->SendMsg(nullptr, 6, UILoginWnd::kExitButton, 0, 0, 0);
    EXPECT_TRUE(host.modeMessages.empty());
    host.answers = { 170 };
    window->SendMsg(nullptr, 6, UILoginWnd::kExitButton, 0, 0, 0);
    EXPECT_EQ(host.boxes.size(), 2u);
    // The 2 marks a box that asks a question; the plain notices in these tests are recorded with
    // 0.
    EXPECT_EQ(host.boxes[1], (SLoginFlowBox { GetMsgString(17), 2 }));
    EXPECT_EQ(host.modeMessages, (std::vector<SLoginFlowModeMsg> { { 2, 0, "" } }));
    EXPECT_EQ(host.posted, std::vector<UIWindow*> { window.get() });
}

TEST_F(LoginWndTest, SignUpOpensExactlyOneWebPageOrStays)
{
    struct Case {
        int channelCop;
        int answer; // 0: no box asked
        std::string page;
        bool opened;
    };
    // With channelCop 1 the page opens at once; with 0 a question comes first, and 171 stays while
    // 170 opens it. The last row needs no question, but its file: address is refused.
    const Case cases[] = {
        { 1, 0, "https://signup.example/", true },
        { 0, 171, "https://signup.example/", false },
        { 0, 170, "https://signup.example/", true },
        { 1, 0, "file:///etc/passwd", false },
    };
    for (const Case& c : cases) {
        // The client info is global, so the page of the previous round is dropped before this one
        // is set.
        ResetClientInfo();
        const_cast<SClientInfo&>(GetClientInfo()).registrationPage = c.page;
        g_clientState.m_channelCopId = c.channelCop;
        // Declared before the scope object that installs it, so it is still alive when that object
        // is destroyed.
        RecordingProcessLauncher launcher;
        ScopedProcessLauncher scoped(launcher);
        plat::SetBrowserAvailable(true);
        LoginFlowHost caseHost;
        if (c.answer != 0) {
            caseHost.answers = { c.answer };
        }
        auto window = Open();
        window->SendMsg(nullptr, 6, UILoginWnd::kSignUpButton, 0, 0, 0);
        const auto starts = launcher.Starts();
        // An ASSERT, because starts[0] is read next and must exist.
        ASSERT_EQ(starts.size(), c.opened ? 1u : 0u) << c.channelCop << c.page;
        if (c.opened) {
            // The page is passed as one separate argument, not joined into a command line.
            EXPECT_EQ(starts[0].argv, (std::vector<std::string> { "xdg-open", c.page }));
        }
        // The whole || expression is the condition of the ?:, so one box is expected either for
        // the question or for the refused page, and none when the page opens directly.
        EXPECT_EQ(caseHost.boxes.size(), c.answer != 0 || c.page.starts_with("file") ? 1u : 0u);
        plat::SetBrowserAvailable(false);
    }
    // Both globals outlive the test and the fixture does not reset them, so they are put back for
    // the tests that run later.
    g_clientState.m_channelCopId = 0;
    ResetClientInfo();
}

} // namespace
