// The patch notice: its three files, pages split at '^' lines, scrolling and the OK rule.
#include "windows/login/uinoticewnd.h"

#include "loginflowtestsupport.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uiscrollbar.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using NoticeWndPtr = std::unique_ptr<UINoticeWnd, LoginFlowWindowDeleter>;

// "L0\nL1\n..." with each line ending in LF; the lines in `breaks` are "^".
std::string NoticeLines(int count, std::initializer_list<int> breaks = {})
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        // A break uses up its number, so the line after a break at 5 is still "L6" and a text
        // tells its line index. NoticeLines(3, { 1 }) gives L0, ^ and L2.
        const bool isBreak = std::find(breaks.begin(), breaks.end(), i) != breaks.end();
        text += isBreak ? std::string("^") : "L" + std::to_string(i);
        text += "\r\n";
    }
    return text;
}

// Each test has its own install root, which outlives the windows opened in it. The notice, the old
// copy and the read byte therefore carry over from one Open to the next, as they would between two
// runs of the program.
class NoticeWndTest : public ::testing::Test {
protected:
    NoticeWndPtr Open()
    {
        // Cleared before the window is made, not after: a window with nothing new to show posts
        // its own deletion while it is created, and Closed looks for exactly that.
        host.posted.clear();
        host.deletedIds.clear();
        return CreateLoginFlowWindow<UINoticeWnd>(600, 400);
    }
    std::string ReadFile(const char* name) const
    {
        // Binary mode keeps "\r\n" and the byte 0xFF as they are on disk. A missing file reads as
        // an empty string.
        std::ifstream file(root.Path() / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }
    int ReadByte() const
    {
        const std::string bytes = ReadFile(UINoticeWnd::kReadFile);
        // The cast to an unsigned byte makes 0xFF come out as 255; as a signed char it could be
        // mistaken for the -1 that stands for a file of the wrong size.
        return bytes.size() == 1 ? int(std::uint8_t(bytes[0])) : -1;
    }
    bool Closed(const NoticeWndPtr& window) const { return host.posted == std::vector<UIWindow*> { window.get() }; }
    std::vector<std::string> Shown(const NoticeWndPtr& window) const
    {
        std::vector<std::string> shown;
        for (int k = 0; k < UINoticeWnd::kSlots; ++k) {
            shown.push_back(window->Slot(k)->GetFullText());
        }
        return shown;
    }

    TempInstallRoot root;
    LoginFlowHost host;
};

TEST_F(NoticeWndTest, AFirstRunMakesTheThreeFilesAndAMissingNoticeCloses)
{
    auto window = Open();
    EXPECT_TRUE(Closed(window));
    EXPECT_EQ(ReadFile(UINoticeWnd::kNoticeFile), "공지사항파일없음");
    EXPECT_EQ(ReadFile(UINoticeWnd::kCheckFile), "공지사항파일없음"); // rewritten with the notice
    EXPECT_EQ(ReadByte(), 0);
}

TEST_F(NoticeWndTest, AChangedNoticeStartsAgainAndAnUnchangedReadOneCloses)
{
    root.WriteFile(UINoticeWnd::kNoticeFile, NoticeLines(30));
    root.WriteFile(UINoticeWnd::kCheckFile, NoticeLines(30));
    // 0xFF marks the notice as read. Together with an old copy equal to the notice it lets the
    // window close at once.
    root.WriteFile(UINoticeWnd::kReadFile, std::string(1, '\xFF'));
    EXPECT_TRUE(Closed(Open()));

    // Growing beyond the old copy's length is no change; a changed byte is.
    root.WriteFile(UINoticeWnd::kNoticeFile, NoticeLines(40));
    // The 40 lines begin with the same bytes as the 30 of the old copy, and only that length is
    // compared. The copy is still brought up to date.
    EXPECT_TRUE(Closed(Open()));
    EXPECT_EQ(ReadFile(UINoticeWnd::kCheckFile), NoticeLines(40));
    // Only the first byte differs and the length stays the same, so it is the content that counts
    // as changed.
    root.WriteFile(UINoticeWnd::kNoticeFile, "X" + NoticeLines(40).substr(1));
    auto changed = Open();
    EXPECT_FALSE(Closed(changed));
    EXPECT_EQ(ReadByte(), 0);

    // An empty old copy always counts as changed.
    root.WriteFile(UINoticeWnd::kCheckFile, "");
    // Set to read again, since the change above left 0 and a 0 would keep the window open whatever
    // the old copy held.
    root.WriteFile(UINoticeWnd::kReadFile, std::string(1, '\xFF'));
    EXPECT_FALSE(Closed(Open()));
    EXPECT_EQ(ReadByte(), 0);
}

TEST_F(NoticeWndTest, OnePageScrollsToItsEndAndTheWheelMovesSixLines)
{
    root.WriteFile(UINoticeWnd::kNoticeFile, NoticeLines(40));
    auto window = Open();
    EXPECT_EQ(Shown(window)[0], "L0");
    window->OnWheel(-120);
    EXPECT_EQ(window->GetFirstVisibleLine(), 6);
    window->OnWheel(120);
    EXPECT_EQ(window->GetFirstVisibleLine(), 0);
    // The answer is the distance really moved. With 40 lines and 19 slots the first visible line
    // can be 21 at most, so a scroll of 100 is cut to 21 and L21 to L39 fill the slots.
    EXPECT_EQ(window->SendMsg(nullptr, 7, 100, 0, 0, 0), 21);
    EXPECT_EQ(window->SendMsg(nullptr, 10, 0, 0, 0, 0), 0);
    EXPECT_EQ(Shown(window).front(), "L21");
    EXPECT_EQ(Shown(window).back(), "L39");
    EXPECT_EQ(window->ScrollBar()->GetRange(), 40 - 19);
    // No break: next and back stay on the only page.
    window->SendMsg(nullptr, 6, UINoticeWnd::kNextButton, 0, 0, 0);
    window->SendMsg(nullptr, 6, UINoticeWnd::kBackButton, 0, 0, 0);
    EXPECT_EQ(window->GetCurrentPage(), 0);
    EXPECT_EQ(window->GetFirstVisibleLine(), 21);
}

TEST_F(NoticeWndTest, PagesSplitAtBreakLinesThatAreNeverShown)
{
    root.WriteFile(UINoticeWnd::kNoticeFile, NoticeLines(30, { 5, 12 }));
    auto window = Open();
    const std::vector<std::string> first = Shown(window);
    EXPECT_EQ(std::count(first.begin(), first.end(), "^"), 0);
    window->SendMsg(nullptr, 6, UINoticeWnd::kNextButton, 0, 0, 0);
    EXPECT_EQ(window->GetCurrentPage(), 1);
    EXPECT_EQ(Shown(window)[0], "L6");
    window->SendMsg(nullptr, 6, UINoticeWnd::kNextButton, 0, 0, 0);
    // One press more than there are pages to go to: the last page stays. The third press of back
    // below checks the same at the first page.
    window->SendMsg(nullptr, 6, UINoticeWnd::kNextButton, 0, 0, 0);
    EXPECT_EQ(window->GetCurrentPage(), 2);
    EXPECT_EQ(Shown(window)[0], "L13");
    for (const std::string& line : Shown(window)) {
        EXPECT_NE(line, "^");
    }
    window->SendMsg(nullptr, 6, UINoticeWnd::kBackButton, 0, 0, 0);
    window->SendMsg(nullptr, 6, UINoticeWnd::kBackButton, 0, 0, 0);
    window->SendMsg(nullptr, 6, UINoticeWnd::kBackButton, 0, 0, 0);
    EXPECT_EQ(window->GetCurrentPage(), 0);
    EXPECT_EQ(Shown(window)[0], "L0");
}

TEST_F(NoticeWndTest, SeveralCaretsOnOneLineMakeOneBreak)
{
    // Counting each caret would add a page whose first line lies after its last and that
    // shows the next page's lines again.
    std::string notice = NoticeLines(5) + "^^^\r\n" + NoticeLines(30).substr(NoticeLines(6).size());
    root.WriteFile(UINoticeWnd::kNoticeFile, notice);
    auto window = Open();
    EXPECT_EQ(window->Notice()->GetBreakCount(), 1);
    window->SendMsg(nullptr, 6, UINoticeWnd::kNextButton, 0, 0, 0);
    EXPECT_EQ(Shown(window)[0], "L6");
    window->SendMsg(nullptr, 6, UINoticeWnd::kNextButton, 0, 0, 0);
    EXPECT_EQ(window->GetCurrentPage(), 1);
}

TEST_F(NoticeWndTest, MoreThanNineBreaksKeepTenPages)
{
    root.WriteFile(UINoticeWnd::kNoticeFile, NoticeLines(60, { 3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 33, 36 }));
    auto window = Open();
    EXPECT_EQ(window->Notice()->GetBreakCount(), 9);
    for (int i = 0; i < 12; ++i) {
        window->SendMsg(nullptr, 6, UINoticeWnd::kNextButton, 0, 0, 0);
    }
    EXPECT_EQ(window->GetCurrentPage(), 9);
    EXPECT_EQ(Shown(window)[0], "L28");
    for (const std::string& line : Shown(window)) {
        EXPECT_NE(line, "^");
    }
}

TEST_F(NoticeWndTest, OkKeepsThePlaceOrMarksTheNoticeRead)
{
    root.WriteFile(UINoticeWnd::kNoticeFile, NoticeLines(60));
    {
        auto window = Open();
        window->SendMsg(nullptr, 0, 0, 0, 0, 0);
        // OK deletes the window by its id, whereas a window that closes itself is posted.
        EXPECT_EQ(host.deletedIds, std::vector<int> { 93 });
    }
    EXPECT_EQ(ReadByte(), 19);
    {
        auto window = Open();
        EXPECT_FALSE(Closed(window));
        EXPECT_EQ(Shown(window)[0], "L19");
        // The scroll is cut at the end of the notice. With the last line on show, OK stores 0xFF
        // instead of a place.
        window->SendMsg(nullptr, 7, 1000, 0, 0, 0);
        window->SendMsg(nullptr, 6, UINoticeWnd::kOkButton, 0, 0, 0);
    }
    EXPECT_EQ(ReadByte(), 0xFF);
    EXPECT_TRUE(Closed(Open()));

    // A place beyond what one byte keeps is stored as 254, never as "read".
    root.WriteFile(UINoticeWnd::kNoticeFile, NoticeLines(600));
    auto window = Open();
    // Even from the top, 240 + 19 makes 259, which is more than a byte holds, while the end of the
    // 600 lines is still far off.
    window->SendMsg(nullptr, 7, 240, 0, 0, 0);
    window->SendMsg(nullptr, 6, UINoticeWnd::kOkButton, 0, 0, 0);
    EXPECT_EQ(ReadByte(), 254);
}

} // namespace
