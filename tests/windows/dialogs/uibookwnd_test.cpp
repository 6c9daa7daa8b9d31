// The book window: pages and the colour header, bookmarks under one key level per name, and
// reading aloud one line per step across the clock's wrap.
#include "windows/dialogs/uibookwnd.h"

#include "appbase/setupsettings.h"
#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "infowindowtestsupport.h"
#include "platform/registry.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "support/faketextbackend.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uitransballoontext.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uitextviewer.h"
#include "ui/uicolours.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

constexpr int kBookId = 501;

// Every line ends in a newline, the last one too, yet 20 lines give a book of 20 lines: the
// trailing newline adds no empty one.
std::string NumberedLines(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "line" + std::to_string(i) + "\n";
    }
    return text;
}

// Gives each test a temporary install root that holds both the book files and the registry file,
// so a bookmark stored by one test isn't found by the next. A test writes a book, opens it by
// message as the game would, and reads the result from the window, the registry or the recording
// host.
class BookWndTest : public ::testing::Test {
protected:
    BookWndTest()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        plat::UseRegistryFile(root.Path() / "registry.json");
        LoadMsgStringTable();
        GetItemTable()[kBookId].m_identifiedName = "Old Book";
        GetItemTable()[kBookId + 1].m_identifiedName = "Other Book";
        // The backslash is there for the bookmark test: left in the key path, it would split the
        // world name into two key levels.
        g_clientState.m_worldName = "Sv\\One";
        g_clientState.SetCharName("Me");
    }
    ~BookWndTest() override
    {
        GetItemTable().erase(kBookId);
        GetItemTable().erase(kBookId + 1);
        g_clientState.m_worldName.clear();
        g_clientState.SetCharName("");
        // The destructor body runs before the members go, so the registry has left the file in
        // `root` by the time `root` is destroyed.
        plat::UseRegistryFile(plat::DefaultRegistryFile());
    }
    void WriteBook(const std::string& text, int id = kBookId)
    {
        root.WriteFile("data/book/" + std::to_string(id) + ".txt", text);
    }
    // Page 0 asks for the stored bookmark, and mode 0 reads the book aloud instead of showing its
    // pages.
    std::unique_ptr<UIBookWnd, InfoWndDeleter> Open(int page, int mode = UIBookWnd::kPageMode, int id = kBookId)
    {
        auto book = CreateInfoWindow<UIBookWnd>(600, 420);
        Reopen(*book, page, mode, id);
        return book;
    }
    static void Reopen(UIBookWnd& book, int page, int mode = UIBookWnd::kPageMode, int id = kBookId)
    {
        // The id travels as a pointer to its text, so the string has to live until SendMsg
        // returns.
        const std::string idText = std::to_string(id);
        book.SendMsg(nullptr, UIBookWnd::kOpenBookMsg, reinterpret_cast<std::intptr_t>(idText.c_str()), mode, page, 0);
    }
    static void Press(UIBookWnd& book, int id) { book.SendMsg(nullptr, kButtonMsg, id, 0, 0, 0); }
    static std::optional<std::uint32_t> StoredPage(const std::string& key, const std::string& name)
    {
        return plat::Registry().QueryNumber32(plat::RegRoot::Machine, key, name);
    }

    TempInstallRoot root;
    InfoWndHost host;
    FakeTextScope text;
};

TEST_F(BookWndTest, PagesHoldNineteenLinesAndThePageButtonsStopAtTheEnds)
{
    // At 19 lines a page, 20 lines make two pages, the second holding only "line19".
    WriteBook(NumberedLines(20));
    auto book = Open(1);
    EXPECT_EQ(book->Lines().size(), 20u);
    EXPECT_EQ(book->PageCount(), 2);
    EXPECT_EQ(book->BookName(), "Old Book");
    EXPECT_EQ(book->Viewer()->GetItems().size(), 19u);

    Press(*book, UIBookWnd::kPrevButton);
    EXPECT_EQ(book->CurrentPage(), 1);
    book->SendMsg(nullptr, UIBookWnd::kNextPageMsg, 0, 0, 0, 0);
    EXPECT_EQ(book->CurrentPage(), 2);
    ASSERT_EQ(book->Viewer()->GetItems().size(), 1u);
    EXPECT_EQ(book->Viewer()->GetItems()[0], "line19");
    Press(*book, UIBookWnd::kNextButton);
    EXPECT_EQ(book->CurrentPage(), 2);

    // Drops what opening and paging may have logged, so the caption has to come from this draw.
    FakeTextBackend::Log().clear();
    book->OnDraw();
    bool captioned = false;
    for (const STextCall& call : FakeTextBackend::Log()) {
        // The caption starts 72 left of the window's middle, at x 228. Other texts may be drawn as
        // well, so one matching call is enough.
        captioned |= call.text == "Old Book ( 2 / 2 )" && call.x == 600 / 2 - 72 && call.y == 2;
    }
    EXPECT_TRUE(captioned);
}

TEST_F(BookWndTest, OnlyAHeaderOfSixHexDigitsColoursThePage)
{
    const struct {
        const char* header;
        bool isHeader;
    } cases[] = { { "%1a2B3c", true }, { "%zz2B3c", false }, { "%1a2B3", false }, { "1a2B3c", false } };
    for (const auto& c : cases) {
        WriteBook(std::string(c.header) + "\n" + NumberedLines(3));
        auto book = Open(1);
        SCOPED_TRACE(c.header);
        if (c.isHeader) {
            EXPECT_EQ(book->PageColor(), RgbColour(0x1A, 0x2B, 0x3C));
            // A valid header is taken off the text and leaves 3 lines; a refused one stays as an
            // ordinary line, which makes 4.
            EXPECT_EQ(book->Lines().size(), 3u);
            EXPECT_EQ(book->Lines().front(), "line0");
        } else {
            EXPECT_NE(book->PageColor(), RgbColour(0x1A, 0x2B, 0x3C));
            EXPECT_EQ(book->Lines().size(), 4u);
        }
    }
}

TEST_F(BookWndTest, ReopeningTheOpenBookOnlyStartsReadingInTheOtherMode)
{
    WriteBook(NumberedLines(40));
    auto book = Open(2);
    EXPECT_EQ(book->CurrentPage(), 2);
    // Asks for page 1 of the book that is already open at page 2. The page is ignored, so a reader
    // isn't thrown back.
    Reopen(*book, 1);
    EXPECT_EQ(book->CurrentPage(), 2);
    EXPECT_FALSE(book->IsReadingAloud());
    Reopen(*book, 1, 0);
    EXPECT_TRUE(book->IsReadingAloud());
    EXPECT_FALSE(book->IsShown());
    Press(*book, UIBookWnd::kNextButton);
    EXPECT_EQ(book->CurrentPage(), 2) << "page buttons do nothing while reading aloud";
}

TEST_F(BookWndTest, CloseStoresThePageUnderOneKeyLevelPerName)
{
    // 60 lines make four pages, 19 + 19 + 19 + 3, so page 3 is a valid bookmark and 5 is the first
    // page too many.
    WriteBook(NumberedLines(60));
    const std::string key = std::string(kProgramKey) + "\\BookMark\\Sv_One\\Me";
    EXPECT_EQ(UIBookWnd::BookmarkKey(), key);
    {
        // The block ends the book's life before the stored page is read back.
        auto book = Open(3);
        Press(*book, 184);
        EXPECT_EQ(host.deletedIds, std::vector<int> { UIBookWnd::kWindowId });
    }
    EXPECT_EQ(StoredPage(key, "Old Book"), 3u);
    // This parent key would exist if the backslash in the world name had gone into the path
    // unchanged.
    EXPECT_FALSE(plat::Registry().KeyExists(plat::RegRoot::Machine, std::string(kProgramKey) + "\\BookMark\\Sv"));
    EXPECT_EQ(Open(0)->CurrentPage(), 3);

    // A page the book does not have, or none, opens page 1.
    for (const std::uint32_t stored : { 0u, 0xFFFFFFFCu, 5u, 99u }) {
        // 0xFFFFFFFC is -4 when taken as a signed number, so a check against the upper end alone
        // would let it through.
        plat::Registry().SetNumber32(plat::RegRoot::Machine, key, "Old Book", stored);
        EXPECT_EQ(Open(0)->CurrentPage(), 1) << stored;
    }
    WriteBook(NumberedLines(60), kBookId + 1);
    EXPECT_EQ(Open(0, UIBookWnd::kPageMode, kBookId + 1)->CurrentPage(), 1) << "no value yet";
}

TEST_F(BookWndTest, ABookNameIsCutAtNinetyNineBytes)
{
    GetItemTable()[kBookId].m_identifiedName = std::string(120, 'n');
    WriteBook(NumberedLines(2));
    EXPECT_EQ(Open(1)->BookName().size(), UIBookWnd::kMaxNameBytes);
}

TEST_F(BookWndTest, AMissingBookFileLeavesTheWindowAsItWas)
{
    auto book = Open(1);
    EXPECT_EQ(book->PageCount(), 0);
    EXPECT_TRUE(book->Viewer()->GetItems().empty());
}

TEST_F(BookWndTest, ReadingAloudShowsOneLineAStepAcrossTheClockWrap)
{
    // The clock wraps to 0 after 4096 ms. Three lines at about 4000 ms each carry the reading
    // across that point.
    ManualClock clock(0xFFFFF000u);
    ScopedClock scoped(clock);
    // The empty line and the line with just a space are passed over, and the colour code is cut
    // from the last line before it is read.
    WriteBook("first\n\nsecond\n \n^ff0000third");
    auto book = Open(1, 0);
    ASSERT_TRUE(book->IsReadingAloud());
    const auto frame = [&] {
        clock.AdvanceMs(16);
        book->OnProcess();
    };

    frame();
    ASSERT_EQ(host.ChatLines().size(), 1u);
    EXPECT_EQ(host.ChatLines()[0].text, "first");
    // The chat colour is in COLORREF order, blue in the high byte, so RGB 0xFFE4E1 is passed as
    // 0xE1E4FF.
    EXPECT_EQ(host.ChatLines()[0].value, std::intptr_t(ColorRefFromRgb(0xFFE4E1)));
    auto* balloon = dynamic_cast<UITransBalloonText*>(book->ReadingBalloon());
    ASSERT_NE(balloon, nullptr);
    EXPECT_EQ(balloon->GetLine(0), "first");
    // 192 + 320 is 512, the middle of the 1024 wide screen; half the balloon's width is taken off
    // to centre it.
    EXPECT_EQ(balloon->GetX(), (1024 - 640) / 2 + 320 - balloon->GetWidth() / 2);
    EXPECT_EQ(balloon->GetY(), 81);

    // 4000 ms is not yet more than a step.
    clock.AdvanceMs(4000 - 16);
    book->OnProcess();
    EXPECT_EQ(host.ChatLines().size(), 1u);
    std::vector<std::string> read;
    // The bound of 2000 frames, 32 seconds on the manual clock, makes a reading that doesn't end
    // fail the test instead of hanging it.
    for (int i = 0; i < 2000 && book->ReadingBalloon(); ++i) {
        frame();
    }
    for (const SInfoWndCall& line : host.ChatLines()) {
        read.push_back(line.text);
    }
    EXPECT_EQ(read, (std::vector<std::string> { "first", "second", "third" }));
    EXPECT_EQ(host.deletedIds, std::vector<int> { UIBookWnd::kWindowId });
    EXPECT_EQ(book->ReadingBalloon(), nullptr);
    EXPECT_EQ(host.postDeleted.size(), 1u);
}

} // namespace
