// The input-method windows: the candidate page, its layouts by language type and arrows, and
// the composition box's width.
#include "3dlib/dcbitmap.h"
#include "ui/manager/uicandidatewnd.h"
#include "ui/manager/uicompositionwnd.h"
#include "uitestsupport.h"
#include "wmtestwindow.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Hands windows to UIWindow::Destroy instead of delete, so a window held by an ImeWindowPtr is
// still given up when a failed ASSERT leaves the test early.
struct ImeWindowDeleter {
    void operator()(UIWindow* window) const { UIWindow::Destroy(window); }
};
template <class T> using ImeWindowPtr = std::unique_ptr<T, ImeWindowDeleter>;

// The text carries the list index, so a test can tell from a drawn or stored string which entry
// landed where: the second page of a long list starts with "c9". A count of 0 gives an empty list.
std::vector<std::string> ImeCandidates(int count)
{
    std::vector<std::string> out;
    for (int i = 0; i < count; ++i) {
        out.push_back("c" + std::to_string(i));
    }
    return out;
}

// Takes a window through one full cycle: create, hand over the page, draw. Language type 2 starts
// from a tall shape and the others from a 34 high bar, but the tests expect the size that the
// page's texts lead to. Both tests that call this hold a FakeTextScope, since their checks rest on
// the fake backend's widths and log.
ImeWindowPtr<UICandidateWnd> ImeCandidateWindow(int languageType, int total, int selected)
{
    ImeWindowPtr<UICandidateWnd> window(new UICandidateWnd(languageType));
    window->Create(languageType == 2 ? 120 : 292, languageType == 2 ? 212 : 34);
    const SCandidatePage page = SCandidatePage::FromList(ImeCandidates(total), selected);
    // The message carries the page's address as an integer, and the page lives only until this
    // function returns. The tests therefore look at what the window has become and never reach for
    // this page again.
    window->SendMsg(nullptr, UICandidateWnd::kSetCandidatesMsg, reinterpret_cast<std::intptr_t>(&page), 0, 0, 0);
    window->ClearDC(0xFF000000);
    // Emptied right before the draw, so the log holds the calls of this one OnDraw and the tests
    // can check its exact length.
    FakeTextBackend::Log().clear();
    window->OnDraw();
    return window;
}

// Masks off the top byte, so that two pixels compare by colour alone.
std::uint32_t ImePixel(const UIWindow& window, int x, int y)
{
    return window.Surface()->At(x, y) & 0xFFFFFFu;
}

// Pages hold nine entries. For 20 entries with 10 selected, the page is 10 / 9 = 1, the selection
// within it 10 % 9 = 1, the last page 19 / 9 = 2, and the first text "c9". With 19 selected only
// c18 and c19 remain, hence a count of 2. Exactly nine entries still make one page, so lastPage
// stays 0.
TEST(ImeCandidatePage, PagingValues)
{
    struct Case {
        int total, selected;
        int selection, page, lastPage, count;
        const char* first;
    };
    const Case cases[] = {
        { 5, 0, 0, 0, 0, 5, "c0" },
        { 20, 10, 1, 1, 2, 9, "c9" },
        { 20, 19, 1, 2, 2, 2, "c18" },
        { 9, 8, 8, 0, 0, 9, "c0" },
        { 3, 7, 0, 0, 0, 3, "c0" }, // a selection outside the list
        { 0, 0, 0, 0, 0, 0, "" },
    };
    for (const Case& c : cases) {
        const SCandidatePage page = SCandidatePage::FromList(ImeCandidates(c.total), c.selected);
        EXPECT_EQ(page.selection, c.selection) << c.total << "/" << c.selected;
        EXPECT_EQ(page.page, c.page) << c.total << "/" << c.selected;
        EXPECT_EQ(page.lastPage, c.lastPage) << c.total << "/" << c.selected;
        EXPECT_EQ(page.count, c.count) << c.total << "/" << c.selected;
        EXPECT_EQ(page.texts[0], c.first) << c.total << "/" << c.selected;
    }
    // An overlong candidate is cut to the limit, not dropped.
    const SCandidatePage longText = SCandidatePage::FromList({ std::string(400, 'x') }, 0);
    EXPECT_EQ(longText.texts[0].size(), SCandidatePage::kMaxTextBytes);
}

TEST(ImeCandidateWindow, LayoutsByLanguageType)
{
    const FakeTextScope texts;
    // Column layout: sized to the widest line, a page counter, no arrows.
    auto column = ImeCandidateWindow(2, 20, 10);
    // Page 1 holds c9 to c17, and each line is prefixed with its place on the page. "9 c17" has
    // five characters where "1 c9" has four, so the width follows five advances plus the fixed
    // margins.
    EXPECT_EQ(column->GetWidth(), 5 * FakeTextBackend::kAdvance + 8 + 22) << "the widest line, \"9 c17\"";
    EXPECT_EQ(column->GetHeight(), 9 * 20 + 14);
    std::vector<STextCall> log = FakeTextBackend::Log();
    // Nine candidate lines and the page counter.
    ASSERT_EQ(log.size(), 10u);
    EXPECT_EQ(log[0].text, "1 c9");
    EXPECT_EQ(log[8].y, 12 + 8 * 20);
    EXPECT_EQ(log[9].text, "2 / 3");
    // The counter takes the row below the ninth line: 12 + 9 * 20 = 192. Its x is found by going
    // back from 110 by its own five characters, so its right end stays put when the text gets
    // longer.
    EXPECT_EQ(log[9].y, 192);
    EXPECT_EQ(log[9].x, 110 - 5 * FakeTextBackend::kAdvance);
    column = ImeCandidateWindow(2, 5, 0);
    EXPECT_EQ(FakeTextBackend::Log().back().text, "1 / 1");

    // Row layout: the selected line red for language types 3 and 4 only.
    for (int languageType : { 0, 3 }) {
        auto row = ImeCandidateWindow(languageType, 5, 1);
        // Each cell is as wide as its four characters, such as "1 c0", plus 8. The second cell
        // thus begins one cell after the first one's x of 14, and no page counter follows the five
        // texts.
        EXPECT_EQ(row->GetWidth(), 5 * (4 * FakeTextBackend::kAdvance + 8) + 22) << languageType;
        EXPECT_EQ(row->GetHeight(), 34);
        log = FakeTextBackend::Log();
        ASSERT_EQ(log.size(), 5u);
        EXPECT_EQ(log[1].x, 14 + 4 * FakeTextBackend::kAdvance + 8);
        EXPECT_EQ(log[1].color & 0xFFFFFFu, languageType == 3 ? 0x0000FFu : 0u) << languageType;
        EXPECT_EQ(log[0].color & 0xFFFFFFu, 0u);
    }

    auto other = ImeCandidateWindow(1, 5, 0);
    EXPECT_TRUE(FakeTextBackend::Log().empty()) << "only the box";
}

TEST(ImeCandidateWindow, ArrowsShowWhetherThereIsAnotherPage)
{
    const FakeTextScope texts;
    // The two arrow colours are drawn by the same DrawBox and read back from a surface, so the
    // comparison doesn't depend on how the bitmap stores a colour.
    ImeWindowPtr<UIFrameWnd> reference(new UIFrameWnd);
    reference->Create(2, 1);
    reference->DrawBox(0, 0, 1, 1, UICandidateWnd::kArrowGrey);
    reference->DrawBox(1, 0, 1, 1, UICandidateWnd::kArrowLit);
    const std::uint32_t grey = ImePixel(*reference, 0, 0);
    const std::uint32_t lit = ImePixel(*reference, 1, 0);
    // If both colours read back the same, the cases below would pass whichever arrow was lit.
    ASSERT_NE(grey, lit);

    struct Case {
        int total, selected;
        bool leftLit, rightLit;
    };
    // With nine to a page, 5 entries fit on one page and light neither arrow. Of 20 entries,
    // selection 10 is on the middle page, 19 on the last and 2 on the first.
    for (const Case& c : { Case { 5, 0, false, false }, Case { 20, 10, true, true }, Case { 20, 19, true, false },
             Case { 20, 2, false, true } }) {
        auto window = ImeCandidateWindow(4, c.total, c.selected);
        const int width = window->GetWidth();
        EXPECT_EQ(ImePixel(*window, 12, 18), c.leftLit ? lit : grey) << c.total << "/" << c.selected;
        // The row's width depends on its texts, so the right arrow is sampled from the window's
        // actual right edge.
        EXPECT_EQ(ImePixel(*window, width - 12, 18), c.rightLit ? lit : grey) << c.total << "/" << c.selected;
    }
}

TEST(ImeCompositionWindow, WidthRoundsUpToTheStep)
{
    const FakeTextScope texts;
    ImeWindowPtr<UICompositionWnd> window(new UICompositionWnd);
    window->Create(34, 34);
    struct Case {
        int bytes;
        int width;
    };
    // The order makes the window shrink as well as grow: 84, 34, 56, 84, 34. A width that only
    // ever grew would fail at the second case. The last case must stay the one-byte text, because
    // the null check below expects "k" to be kept.
    for (const Case& c : { Case { 7, 84 }, Case { 0, 34 }, Case { 6, 56 }, Case { 8, 84 }, Case { 1, 34 } }) {
        const std::string text(std::size_t(c.bytes), 'k');
        window->SendMsg(nullptr, UICompositionWnd::kSetTextMsg, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
        EXPECT_EQ(window->GetWidth(), c.width) << c.bytes;
        EXPECT_EQ(window->GetHeight(), 34);
    }
    EXPECT_EQ(window->SendMsg(nullptr, UICompositionWnd::kSetTextMsg, 0, 0, 0, 0), 0);
    EXPECT_EQ(window->GetText(), "k") << "a null text is ignored";
    FakeTextBackend::Log().clear();
    window->OnDraw();
    ASSERT_EQ(FakeTextBackend::Log().size(), 1u);
    EXPECT_EQ(FakeTextBackend::Log()[0].x, 10);
}

using ImeManagerTest = WmFixture;

TEST_F(ImeManagerTest, CandidateLinesReachTheCandidateWindow)
{
    // The manager makes window 51 from this entry, here in the column layout of type 2.
    mgr.RegisterWindowClass(51, { [](int) -> UIWindow* { return new UICandidateWnd(2); } });
    const SCandidatePage page = SCandidatePage::FromList(ImeCandidates(5), 3);
    // No window 51 is made beforehand: message 9 has to open it and pass the page on. The height
    // of 5 * 20 + 14 = 114 shows that the window also laid itself out for the five lines.
    mgr.SendMsg(9, {}, 0, reinterpret_cast<std::intptr_t>(&page), 0);
    const auto* window = dynamic_cast<const UICandidateWnd*>(mgr.GetWindow(51));
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Page().count, 5);
    EXPECT_EQ(window->Page().selection, 3);
    EXPECT_EQ(window->GetHeight(), 5 * 20 + 14);
    // Message 10 ends the input, after which the manager no longer finds the window.
    mgr.SendMsg(10, {}, 0, 0, 0);
    EXPECT_EQ(mgr.GetWindow(51), nullptr);
}

} // namespace
