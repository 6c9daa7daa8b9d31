// The desktop's input method, reached through a scripted input context, as the player sees it:
// its messages through the window pump, the window procedure and the language object to the
// candidate, composition and keystroke windows of the program's own window manager.
#include "app/windowmgrsetup.h"
#include "app/wndproc.h"
#include "appbase/language.h"
#include "platform/codepage.h"
#include "platform/headlesswindow.h"
#include "platform/imesource.h"
#include "platform/virtualkey.h"
#include "support/fakeimecontext.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"
#include "support/utf8text.h"
#include "ui/manager/uicandidatewnd.h"
#include "ui/manager/uicompositionwnd.h"
#include "ui/manager/uiwindowmgr.h"

#include "languageservice.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using plat::ImeKey;
using plat::InputEvent;

namespace {

// Twelve readings of "han", two pages of the candidate window.
std::vector<std::string> HanCandidates()
{
    std::vector<std::string> out;
    for (const char8_t* text :
        { u8"韓", u8"漢", u8"寒", u8"限", u8"恨", u8"汗", u8"閑", u8"旱", u8"悍", u8"翰", u8"瀚", u8"邯" }) {
        out.push_back(Utf8(text));
    }
    return out;
}

class ImeWindowsTest : public testing::Test {
protected:
    ImeWindowsTest()
        : scopedClock(clock)
        , window(plat::WindowOptions {})
    {
        EXPECT_TRUE(CreateWindowMgr());
        UseLanguage(LanguageService(0, 949));
        auto owned = std::make_unique<FakeImeContext>();
        context = owned.get();
        source = std::make_unique<plat::ImeSource>(
            std::move(owned), [this](const InputEvent& event) { window.Inject(event); });
        source->SetFocus(true);
        SetMainWindow(&window);
    }
    ~ImeWindowsTest() override
    {
        SetMainWindow(nullptr);
        SetTextInput(nullptr);
        g_Language = nullptr;
        DestroyWindowMgr();
    }

    void UseLanguage(const SLanguageConfig& config)
    {
        language = CreateLanguage(config);
        language->AttachWindow(&window);
        g_Language = language.get();
        SetTextInput(language.get());
    }

    // One frame of input: the source reads the input method, the pump the messages.
    void Frame()
    {
        source->Step();
        PumpMainWindow();
    }
    // A key the input method takes.
    void TakenKey(int virtualKey, std::uint32_t keysym)
    {
        source->SubmitKey(InputEvent::Key(true, virtualKey), "", ImeKey { keysym, 0, 0 });
        context->Answer(true);
    }

    const UICandidateWnd* Candidates() const
    {
        return dynamic_cast<const UICandidateWnd*>(g_WindowMgr->GetWindow(UICandidateWnd::kWindowId));
    }

    TempInstallRoot root;
    ManualClock clock { 1000 };
    ScopedClock scopedClock;
    plat::HeadlessWindow window;
    std::unique_ptr<CLanguage> language;
    FakeImeContext* context = nullptr;
    std::unique_ptr<plat::ImeSource> source;
};

TEST_F(ImeWindowsTest, TheCandidateWindowPagesMovesAndClosesWithTheInputMethodsList)
{
    const std::vector<std::string> list = HanCandidates();
    // A key the input method leaves is typed as it is (and so the window manager takes keys as
    // text, which it decides at each key it sees).
    source->SubmitKey(InputEvent::Key(true, 'X'), "x", ImeKey { 'x', 0, 0 });
    context->Answer(false);
    Frame();
    TakenKey('H', 'h');
    context->Preedit("han", 3);
    context->Candidates(list, 0, 5);
    Frame();
    const UICandidateWnd* shown = Candidates();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(language->GetCandidatePageSize(), 5) << "the language object keeps the input method's page size";
    struct Expected {
        int selection, page, lastPage, count;
    };
    auto expectPage = [&](const Expected& want, const char* what) {
        const SCandidatePage& page = Candidates()->Page();
        EXPECT_EQ(page.selection, want.selection) << what;
        EXPECT_EQ(page.page, want.page) << what;
        EXPECT_EQ(page.lastPage, want.lastPage) << what;
        EXPECT_EQ(page.count, want.count) << what;
        // Every candidate of the page in the game's code page.
        const int start = want.page * SCandidatePage::kPageSize;
        for (int i = 0; i < SCandidatePage::kPageSize; ++i) {
            const std::string expected
                = i < want.count ? plat::FromUtf8(list[static_cast<std::size_t>(start + i)], 949) : std::string();
            EXPECT_EQ(page.texts[static_cast<std::size_t>(i)], expected) << what << ", candidate " << i;
        }
    };
    expectPage({ 0, 0, 1, 9 }, "the first page");
    EXPECT_EQ(Candidates()->Page().texts[0], "\xF9\xDB"); // 韓 in code page 949

    // The selection moves within the page, then the input method pages down.
    context->Candidates(list, 1, 12);
    Frame();
    EXPECT_EQ(language->GetCandidatePageSize(), 9) << "a page holds at most nine";
    EXPECT_EQ(Candidates(), shown) << "replaced in place";
    expectPage({ 1, 0, 1, 9 }, "the second candidate selected");
    context->Candidates(list, 9, 9);
    Frame();
    expectPage({ 0, 1, 1, 3 }, "the second page");

    // The choice: the input method finishes it, then hides its list and its pre-edit.
    TakenKey('2', '2');
    context->Commit(list[10]);
    Frame();
    EXPECT_EQ(language->GetInputText(), "x" + plat::FromUtf8(list[10], 949));
    EXPECT_EQ(language->GetCompositionText(), "");
    context->Candidates({}, 0, 0);
    context->Preedit("", 0);
    Frame();
    EXPECT_EQ(Candidates(), nullptr) << "an empty list deletes window 51";
}

TEST_F(ImeWindowsTest, TheCompositionWindowShowsWhatNoEditControlShows)
{
    TakenKey('H', 'h');
    context->Preedit(Utf8(u8"한"), 1);
    Frame();
    const auto* composition
        = dynamic_cast<const UICompositionWnd*>(g_WindowMgr->GetWindow(UICompositionWnd::kWindowId));
    ASSERT_NE(composition, nullptr);
    EXPECT_EQ(composition->GetText(), "\xC7\xD1");
    context->Preedit("", 0);
    Frame();
    EXPECT_EQ(g_WindowMgr->GetWindow(UICompositionWnd::kWindowId), nullptr);
}

TEST_F(ImeWindowsTest, TheKeystrokeWindowShowsTheReadingOfTraditionalChinese)
{
    UseLanguage(LanguageService(4, 950));
    TakenKey('5', '5');
    context->Auxiliary(Utf8(u8"ㄓㄨ"));
    Frame();
    ASSERT_NE(g_WindowMgr->GetWindow(85), nullptr);
    // In class order: the initial ㄓ, the medial ㄨ, then two empty slots.
    EXPECT_EQ(language->GetReadingText(), std::string("\xA3\xA4\xA3\xB9\0\0\0\0", 8));
    context->Auxiliary("");
    Frame();
    EXPECT_EQ(g_WindowMgr->GetWindow(85), nullptr);
}

TEST_F(ImeWindowsTest, AnInputMethodWithoutAReadingOfItsOwnHasItSpelledFromTheKeysItTook)
{
    UseLanguage(LanguageService(4, 950));
    for (const auto& [key, keysym] : { std::pair { '1', '1' }, { 'U', 'u' }, { '8', '8' }, { '3', '3' } }) {
        TakenKey(key, keysym);
        Frame();
    }
    ASSERT_NE(g_WindowMgr->GetWindow(85), nullptr);
    // Initial, medial, final and tone, in class order.
    EXPECT_EQ(language->GetReadingText(), "\xA3\x74\xA3\xB8\xA3\xAB\xA3\xBE");

    TakenKey(plat::VK_BACK, 0xFF08);
    Frame();
    EXPECT_EQ(language->GetReadingText(), std::string("\xA3\x74\xA3\xB8\xA3\xAB\0\0", 8))
        << "backspace takes the tone back";
    EXPECT_EQ(language->GetInputText(), "") << "a taken key types nothing itself";
}

TEST_F(ImeWindowsTest, ALostDaemonClosesTheWindowsAndKeysTypePlainText)
{
    TakenKey('H', 'h');
    context->Preedit("h", 1);
    context->Candidates(HanCandidates(), 0, 9);
    Frame();
    ASSERT_NE(Candidates(), nullptr);

    source->SubmitKey(InputEvent::Key(true, 'A'), "a", ImeKey { 'a', 0, 0 });
    context->Lose();
    Frame();
    EXPECT_EQ(Candidates(), nullptr);
    EXPECT_EQ(language->GetCompositionText(), "");
    EXPECT_EQ(language->GetInputText(), "a") << "the key that waited is typed";

    source->SubmitKey(InputEvent::Key(true, 'B'), "b", ImeKey { 'b', 0, 0 });
    Frame();
    EXPECT_EQ(language->GetInputText(), "ab");
}

} // namespace
