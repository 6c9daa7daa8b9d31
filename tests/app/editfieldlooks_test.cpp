// The look of the edit fields that the windows of the program's window factory make: each
// field's fill and one-pixel edge read from its drawn pixels, its text colour and outline from
// the texts it draws, and the typed answer of the captcha window seen against its field.
#include "3dlib/dcbitmap.h"
#include "app/windowmgrsetup.h"
#include "appbase/language.h"
#include "platform/registry.h"
#include "support/faketextbackend.h"
#include "support/tempinstallroot.h"
#include "ui/lists/uicomboboxdefwnd.h"
#include "ui/lists/uicomboboxex.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/text/uieditctrl_custom.h"
#include "windows/character/uicaptcharegisterwnd.h"
#include "windows/character/uicashshopwnd.h"
#include "windows/character/uimacrodetectorwnd.h"
#include "windows/dialogs/uinpceditdialogwnd.h"
#include "windows/hud/uiseekpartylistwnd.h"
#include "windows/login/uiloginotpwnd.h"
#include "windows/login/uiloginwnd.h"
#include "windows/social/uiguildreasonwnd.h"
#include "windows/tools/uibanknewwnd.h"
#include "windows/tools/uitalkboxtrapinputwnd.h"

#include "languageservice.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Pixels of the window surfaces read as 0xRRGGBB.
std::uint32_t FieldPixel(const UIWindow& control, int x, int y) { return control.Surface()->At(x, y) & 0xFFFFFF; }

// Members are built before the constructor body and destroyed after the destructor body, so the
// install root, the fake text backend and the language all outlast the window manager that the two
// bodies create and destroy.
class EditFieldLooks : public testing::Test {
protected:
    EditFieldLooks()
    {
        // The registry is pointed at a file in the temporary root before the window manager
        // exists, so the windows work with that file and not with the user's settings.
        plat::UseRegistryFile(root.Path() / "registry.json");
        EXPECT_TRUE(CreateWindowMgr());
        g_WindowMgr->SetScreenSize(1024, 768);
        language = CreateLanguage(LanguageService(0, 949));
        g_Language = language.get();
    }
    ~EditFieldLooks() override
    {
        // g_Language only borrows the object that the language member owns. It is cleared here
        // because that object is destroyed right after this body.
        g_Language = nullptr;
        DestroyWindowMgr();
    }

    // A window id carries no type, so the cast checks that the manager built the class the test
    // names, and the id is printed if it did not. The window stays with the manager; callers do
    // not delete it.
    template <class Window> Window& Make(int windowId)
    {
        auto* window = dynamic_cast<Window*>(g_WindowMgr->MakeWindow(windowId));
        EXPECT_NE(window, nullptr) << windowId;
        return *window;
    }

    // The texts the control draws in one draw of its own.
    std::vector<STextCall> Draw(UIWindow& control)
    {
        // The log is shared by all draws, so it is emptied first. The result is a copy holding
        // this one draw's texts, and the same OnDraw leaves the pixels that FieldPixel reads
        // afterwards.
        FakeTextBackend::Log().clear();
        control.OnDraw();
        return FakeTextBackend::Log();
    }

    // Declared first, so its path is ready for the constructor body and the folder is the last
    // member to go.
    const TempInstallRoot root;
    FakeTextScope fakeText;
    std::unique_ptr<CLanguage> language;
};

TEST_F(EditFieldLooks, FieldsAreFilledAndEdgedAsTheirWindowsSetThem)
{
    const struct {
        const char* what;
        int windowId;
        // Lambdas without captures convert to this pointer, so one row type can hold a getter for
        // every window class. The return type must match exactly, which is why a getter returning
        // a derived control, such as PointsBox, spells out "-> UIEditCtrl*".
        UIEditCtrl* (*field)(UIWindow&);
        std::uint32_t fill;
        std::uint32_t edge; // the fill again where the field has no border
    } rows[] = {
        // The frame colour is the field's fill.
        { "talk-box trap input", UITalkboxTrapInputWnd::kWindowId,
            [](UIWindow& w) { return dynamic_cast<UITalkboxTrapInputWnd&>(w).Input(); }, 0xF2F2F2, 0xF2F2F2 },
        { "NPC number answer", UINpcEditDialogWnd::kWindowId,
            [](UIWindow& w) { return dynamic_cast<UINpcEditDialogWnd&>(w).GetEdit(); }, 0xE8E8E8, 0xE8E8E8 },
        { "one-time password", UILoginOTPWnd::kWindowId,
            [](UIWindow& w) { return dynamic_cast<UILoginOTPWnd&>(w).NumberEdit(); }, 0xF3F3F3, 0xF3F3F3 },
        // No border where the window asks for none.
        { "guild leave reason", UIGuildLeaveReasonDescWnd::kWindowId,
            [](UIWindow& w) { return dynamic_cast<UIGuildLeaveReasonDescWnd&>(w).ReasonEdit(); }, 0xE8E8E8,
            0xE8E8E8 },
        // The background colour is the border's, unseen without the bordered style.
        { "captcha answer", UICaptchaRegisterWnd::kWindowId,
            [](UIWindow& w) { return dynamic_cast<UICaptchaRegisterWnd&>(w).GetAnswer(); }, 0xFFFFFF, 0xFFFFFF },
        { "macro detector answer", UIMacroDetectorWnd::kWindowId,
            [](UIWindow& w) { return dynamic_cast<UIMacroDetectorWnd&>(w).GetAnswerEdit(); }, 0xFFFFFF, 0xFFFFFF },
        { "bank amount", UIBank_NewWnd::kWindowId,
            [](UIWindow& w) { return dynamic_cast<UIBank_NewWnd&>(w).Input(); }, 0xF7F7F7, 0xF7F7F7 },
        // The bordered style: fill inside a one-pixel border.
        { "party booking level", UISeekPartyListWnd::kWindowId,
            [](UIWindow& w) { return dynamic_cast<UISeekPartyListWnd&>(w).LevelEdit(); }, 0xE8E8E8, 0x646464 },
        { "cash shop points", UICashShopWnd::kWindowId,
            [](UIWindow& w) -> UIEditCtrl* { return dynamic_cast<UICashShopWnd&>(w).PointsBox(); }, 0xCED6EB,
            0xCED6EB },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        UIWindow* window = g_WindowMgr->MakeWindow(row.windowId);
        ASSERT_NE(window, nullptr);
        UIEditCtrl* field = row.field(*window);
        ASSERT_NE(field, nullptr);
        // The surface is sampled only after this draw; the returned texts are not needed here.
        Draw(*field);
        // Three pixels from the right lies inside a one-pixel border. In a field 100 wide the fill
        // is read at x = 97 and the edge at x = 99.
        const int right = field->GetWidth() - 3;
        const int middle = field->GetHeight() / 2;
        EXPECT_EQ(FieldPixel(*field, right, middle), row.fill);
        // The corner and the middle of the right side are both read. In a row without a border
        // both must equal the fill, so an unwanted border fails the row.
        EXPECT_EQ(FieldPixel(*field, 0, 0), row.edge);
        EXPECT_EQ(FieldPixel(*field, field->GetWidth() - 1, middle), row.edge);
        // Each row closes its window before the next is made. If an ASSERT leaves the loop early,
        // the fixture's destructor still destroys the manager.
        g_WindowMgr->DeleteWindow(row.windowId);
    }
}

// The outline is judged by counting: a text drawn again around itself would add more entries with
// the same string, so exactly one match means a plain draw.
TEST_F(EditFieldLooks, GreyHintsAreDrawnOnceWithoutAnOutline)
{
    const struct {
        const char* what;
        int windowId;
        UIEditCtrl* (*field)(UIWindow&);
        std::uint32_t color;
    } rows[] = {
        { "login password placeholder", UILoginWnd::kWindowId,
            [](UIWindow& w) -> UIEditCtrl* { return dynamic_cast<UILoginWnd&>(w).PasswordEdit(); }, 0x9C9C9C },
        { "cash shop search hint", UICashShopWnd::kWindowId,
            [](UIWindow& w) { return dynamic_cast<UICashShopWnd&>(w).SearchBox(); }, 0xB1B1B1 },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        UIWindow* window = g_WindowMgr->MakeWindow(row.windowId);
        ASSERT_NE(window, nullptr);
        window->OnProcess();
        UIEditCtrl* field = row.field(*window);
        ASSERT_NE(field, nullptr);
        // This is the unfocused look, so the row would prove nothing if the field held the focus.
        ASSERT_NE(field, g_WindowMgr->GetFocusEdit());
        const std::string hint = field->GetText();
        // An empty hint would match any empty text in the log.
        ASSERT_FALSE(hint.empty());
        std::vector<std::uint32_t> colors;
        for (const STextCall& call : Draw(*field)) {
            if (call.text == hint) {
                colors.push_back(call.color);
            }
        }
        // Comparing with a one-element list checks the number of draws and the colour together: no
        // draw, two draws or another colour all fail.
        EXPECT_EQ(colors, std::vector<std::uint32_t> { row.color });
        g_WindowMgr->DeleteWindow(row.windowId);
    }
}

TEST_F(EditFieldLooks, TheLoginNameTurnsBlackWithoutAnOutlineWhenFocused)
{
    auto& login = Make<UILoginWnd>(UILoginWnd::kWindowId);
    // The login window gives its name field the focus without a click, and the text inserted next
    // depends on that.
    ASSERT_EQ(g_WindowMgr->GetFocusEdit(), login.NameEdit());
    language->InsertText("player");
    login.OnProcess();
    std::vector<std::uint32_t> colors;
    for (const STextCall& call : Draw(*login.NameEdit())) {
        // Matching the end of the text allows for something drawn in front of the name in the same
        // call.
        if (call.text.ends_with("player")) {
            colors.push_back(call.color);
        }
    }
    // The braces make a list with the single element 0, which is black, not an empty list.
    EXPECT_EQ(colors, std::vector<std::uint32_t> { 0 });
}

TEST_F(EditFieldLooks, TheCaptchaAnswerIsTypedBlackOnWhite)
{
    auto& captcha = Make<UICaptchaRegisterWnd>(UICaptchaRegisterWnd::kWindowId);
    UIEditCtrl* answer = captcha.GetAnswer();
    ASSERT_NE(answer, nullptr);
    // The click gives the field the focus. OnChar names no target, so without it the characters
    // would not be known to reach this field.
    answer->OnLBtnDown(2, 2);
    ASSERT_EQ(g_WindowMgr->GetFocusEdit(), answer);
    // The answer goes in one character at a time, as key presses do, where the login test inserts
    // a whole string.
    for (const char typed : std::string("7Xq2")) {
        language->OnChar(std::uintptr_t(typed), 0);
    }
    const std::vector<STextCall> drawn = Draw(*answer);
    EXPECT_EQ(answer->GetText(), "7Xq2");
    std::vector<STextCall> answerTexts;
    for (const STextCall& call : drawn) {
        if (call.text.ends_with("7Xq2")) {
            answerTexts.push_back(call);
        }
    }
    // This must stop the test on failure, since the next line reads element 0.
    ASSERT_EQ(answerTexts.size(), 1u) << "drawn once, without an outline";
    EXPECT_EQ(answerTexts[0].color, 0u);
    EXPECT_EQ(FieldPixel(*answer, answer->GetWidth() - 3, answer->GetHeight() / 2), 0xFFFFFFu);
}

TEST_F(EditFieldLooks, TheCashShopPointsStandAtTheRightEdge)
{
    auto& shop = Make<UICashShopWnd>(UICashShopWnd::kWindowId);
    UIEditCtrl_Custom* points = shop.PointsBox();
    ASSERT_NE(points, nullptr);
    const std::string shown = points->GetText();
    ASSERT_FALSE(shown.empty());
    bool found = false;
    for (const STextCall& call : Draw(*points)) {
        if (call.text == shown) {
            found = true;
            // The fake font gives each character the same advance, so the width is a plain
            // product. A text 20 wide in a field 100 wide must start at 100 - 3 - 20 = 77.
            const int width = int(shown.size()) * FakeTextBackend::kAdvance;
            EXPECT_EQ(call.x, points->GetWidth() - 3 - width) << "ends at the width less the margin";
        }
    }
    // Without this flag a field that drew nothing would pass, because the position is checked only
    // inside the loop.
    EXPECT_TRUE(found);
}

TEST_F(EditFieldLooks, TheCaptchaFileBoxDropsItsWholeListInAGreyFrame)
{
    auto& captcha = Make<UICaptchaRegisterWnd>(UICaptchaRegisterWnd::kWindowId);
    UIComboBoxDefWnd* files = captcha.GetFileBox();
    ASSERT_NE(files, nullptr);
    ASSERT_NE(files->GetList(), nullptr);
    EXPECT_EQ(files->GetList()->GetHeight(), 80);
    files->OnDraw();
    // The pixel at (0, 0) belongs to the frame and the one diagonally inside it to the fill, so
    // the frame is one pixel thick at this corner.
    EXPECT_EQ(FieldPixel(*files, 0, 0), 0x646464u);
    EXPECT_EQ(FieldPixel(*files, 1, 1), 0xE8E8E8u);
    // Taken before the message, because opening changes the box's own height: a box 20 high with
    // its list of 80 becomes 100.
    const int closedHeight = files->GetHeight();
    files->SendMsg(files, UIComboBoxDefWnd::kOpenCloseMsg, UIComboBoxDefWnd::kButtonId, 0, 0, 0);
    EXPECT_EQ(files->GetHeight(), closedHeight + files->GetList()->GetHeight());
}

} // namespace
