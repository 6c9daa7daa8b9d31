// The screen's blocks of a replay: the recorded windows with their state records, the UI
// option value and the marker, written and read back, and malformed blocks read cleanly.
#include "wmtestwindow.h"

#include <gtest/gtest.h>

namespace {

// A window whose state record is fixed bytes.
class ReplayStateWindow : public WmTestWindow {
public:
    using WmTestWindow::WmTestWindow;
    std::vector<std::uint8_t> GetReplayData() override { return { 'a', 'b', 'c' }; }
};

// The factory lambda captures nothing, so it reaches the running test's log through this pointer.
// The fixture sets it before any window is made and clears it when the test ends.
std::vector<std::string>* g_replayTestLog = nullptr;

class WmReplayBlockTest : public WmFixture {
protected:
    WmReplayBlockTest()
    {
        g_replayTestLog = &log;
        mgr.RegisterWindowClass(16, { [](int) -> UIWindow* { return new ReplayStateWindow(*g_replayTestLog, "say"); } });
        Register({ 1 });
    }
    ~WmReplayBlockTest() override { g_replayTestLog = nullptr; }
    // Builds one entry: the tag in two bytes and the length in four, both low byte first, then the
    // payload. A length below zero, the default included, writes the payload's real size. A larger
    // one is written as given, so a test can claim 1000 bytes where two follow.
    static std::vector<std::uint8_t> Entry(std::uint16_t tag, std::vector<std::uint8_t> payload = {}, int length = -1)
    {
        const auto n = std::uint32_t(length < 0 ? int(payload.size()) : length);
        std::vector<std::uint8_t> out { std::uint8_t(tag), std::uint8_t(tag >> 8), std::uint8_t(n), std::uint8_t(n >> 8),
            std::uint8_t(n >> 16), std::uint8_t(n >> 24) };
        out.insert(out.end(), payload.begin(), payload.end());
        return out;
    }
    static std::vector<std::uint8_t> Join(std::initializer_list<std::vector<std::uint8_t>> parts)
    {
        std::vector<std::uint8_t> out;
        for (const auto& part : parts) {
            out.insert(out.end(), part.begin(), part.end());
        }
        return out;
    }
};

TEST_F(WmReplayBlockTest, OnlyRecordedWindowsAreWrittenAndReadingRestoresThemInPlace)
{
    ASSERT_NE(mgr.MakeWindow(1), nullptr);
    ASSERT_NE(mgr.MakeWindow(16), nullptr);
    std::vector<std::uint8_t> block;
    mgr.WriteWindowBlock(block);
    // Tag 0x4E20 is 20000, the start, and 0x4E21 is 20001, the end. Between them 0x4E94 is 20116,
    // which is 20100 plus window id 16, with length 3.
    const std::vector<std::uint8_t> expected = { 0x20, 0x4E, 0, 0, 0, 0, 0x94, 0x4E, 3, 0, 0, 0, 'a', 'b', 'c', 0x21,
        0x4E, 0, 0, 0, 0 };
    EXPECT_EQ(block, expected) << "the chat window is never recorded";

    const std::size_t windows = mgr.Windows().size();
    EXPECT_EQ(mgr.ReadWindowBlock(block), int(block.size()));
    EXPECT_EQ(mgr.Windows().size(), windows) << "no second window";
    EXPECT_EQ(Entries("say:SendMsg(123,").size(), 1u);

    std::vector<std::uint8_t> marker;
    mgr.WriteMarkerBlock(marker);
    EXPECT_EQ(marker, Join({ Entry(26000), Entry(26001) }));
    // The marker is two empty entries of 6 bytes, so reading stops at 12 and leaves the entry that
    // follows untouched.
    EXPECT_EQ(mgr.ReadMarkerBlock(Join({ marker, Entry(1) })), 12);
}

TEST_F(WmReplayBlockTest, TheOptionValueComesOnlyFromFourBytes)
{
    mgr.SetReplayUiOption(0x01020304);
    std::vector<std::uint8_t> block;
    mgr.WriteOptionBlock(block);
    // The value is stored low byte first: 0x01020304 becomes 4, 3, 2, 1.
    EXPECT_EQ(block, Join({ Entry(25000), Entry(25010, { 4, 3, 2, 1 }), Entry(25001) }));
    mgr.SetReplayUiOption(7);
    EXPECT_EQ(mgr.ReadOptionBlock(block), int(block.size()));
    EXPECT_EQ(mgr.GetReplayUiOption(), 0x01020304);

    // Another tag, five bytes and three bytes: the block is still consumed to its end, but the
    // option keeps its earlier value.
    for (const auto& other : { Join({ Entry(25000), Entry(25011, { 1, 0, 0, 0 }), Entry(25001) }),
             Join({ Entry(25000), Entry(25010, { 9, 9, 9, 9, 9 }), Entry(25001) }),
             Join({ Entry(25000), Entry(25010, { 9, 9, 9 }), Entry(25001) }) }) {
        EXPECT_EQ(mgr.ReadOptionBlock(other), int(other.size()));
        EXPECT_EQ(mgr.GetReplayUiOption(), 0x01020304);
    }
}

TEST_F(WmReplayBlockTest, MalformedBlocksAreReadCleanly)
{
    struct Case {
        const char* what;
        std::vector<std::uint8_t> block;
        // Bytes reported as consumed, or -1 when the block does not begin with a whole start entry
        // of its own kind.
        int used;
    };
    const auto begin = Entry(20000);
    // An empty entry takes 6 bytes. Without an end entry the reader stops after 6 + 7 = 13. A cut
    // header is swallowed with the rest, 6 + 3 = 9. A length past the end also uses up what is
    // left, 6 + 8 + 6 = 20. An unknown id is stepped over by its length, 6 + 7 + 6 + 6 = 25.
    const Case cases[] = {
        { "empty", {}, -1 },
        { "another first tag", Entry(25000), -1 },
        { "a header cut short", { 0x20, 0x4E, 0, 0 }, -1 },
        { "no end entry", Join({ begin, Entry(20116, { 1 }) }), 13 },
        { "a header that straddles the end", Join({ begin, { 0x94, 0x4E, 0 } }), 9 },
        { "a negative length", Join({ begin, Entry(20116, { 1, 2 }, -6), Entry(20001) }), 20 },
        { "a length past the end", Join({ begin, Entry(20116, { 1, 2 }, 1000), Entry(20001) }), 20 },
        { "an id the recorder never writes", Join({ begin, Entry(20101, { 1 }), Entry(20449), Entry(20001) }), 25 },
    };
    // The cases share one manager, so the window checks after the loop cover all of them together.
    for (const Case& c : cases) {
        EXPECT_EQ(mgr.ReadWindowBlock(c.block), c.used) << c.what;
    }
    EXPECT_EQ(mgr.GetWindow(1), nullptr) << "the chat window is not made from a replay";
    EXPECT_EQ(mgr.Windows().size(), 1u) << "only the whole entry of window 16 made a window";
    mgr.SetReplayUiOption(5);
    EXPECT_EQ(mgr.ReadOptionBlock(Join({ Entry(25000), Entry(25010, { 1 }, -2) })), 13);
    EXPECT_EQ(mgr.GetReplayUiOption(), 5);
    EXPECT_EQ(mgr.ReadMarkerBlock(Entry(20000)), -1);
}

} // namespace
