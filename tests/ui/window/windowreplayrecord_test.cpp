// The window records of a replay, byte for byte, and the edit texts written into one and put
// back from one.
#include "ui/manager/uiwindowmgr.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "ui/window/edittextrecord.h"
#include "ui/window/uiframewnd.h"
#include "ui/window/windowreplayrecord.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low `size` bytes of the value, lowest first: 2222 is 0x08AE, so with size 2 the
// bytes are AE 08.
void PutLe(Bytes& out, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i) {
        out.push_back(std::uint8_t(value >> (8 * i)));
    }
}

// The six bytes in front of a record's body. The length counts them too, so a body of 3 bytes is
// announced as 9.
Bytes Header(std::uint16_t kind, std::uint16_t length)
{
    Bytes out;
    PutLe(out, 2222, 2);
    PutLe(out, kind, 2);
    PutLe(out, length, 2);
    return out;
}

// A host whose windows all have the edit-text option (6).
class ReplayOptionHost : public UIHost {
public:
    // Option 3 is on for every window; option 6 follows the flag, which a test may flip between
    // two calls.
    bool GetWindowOption(int option, int) const override { return option == 3 || (option == 6 && editTexts); }
    bool editTexts = true;
};

struct SWrittenRecord {
    Bytes bytes;
    char mode = 0;
};

// The host and the window are members, so they are built before the manager exists and go only
// after the destructor's body has destroyed it.
class WindowReplayTest : public ::testing::Test {
protected:
    WindowReplayTest()
    {
        UIWindowMgr::CreateInstance();
        SetUIHost(&host);
        SWindowMgrHooks hooks;
        // Read through `this` at each call, so a test can change `recording` later without setting
        // the hooks again.
        hooks.isReplayRecording = [this] { return recording; };
        hooks.recordReplayEvent = [this](std::span<const std::uint8_t> bytes, char mode) {
            written.push_back({ Bytes(bytes.begin(), bytes.end()), mode });
        };
        g_WindowMgr->SetHooks(hooks);
        window.Create(200, 100);
        window.SetId(77);
    }
    ~WindowReplayTest() override
    {
        SetUIHost(nullptr);
        UIWindowMgr::DestroyInstance();
    }
    // A password character of 0 makes a plain field. The order of these calls is the order of the
    // texts in a record.
    UIEditCtrl* AddEdit(std::string_view text, int passwordChar = 0)
    {
        auto* edit = new UIEditCtrl;
        edit->Create(100, 18);
        edit->SetText(text);
        edit->SetPasswordChar(passwordChar);
        window.AddChild(edit);
        return edit;
    }

    ReplayOptionHost host;
    UIFrameWnd window;
    bool recording = true;
    std::vector<SWrittenRecord> written;
};

} // namespace

TEST_F(WindowReplayTest, RecordsAreWrittenByteForByteOnlyWhileRecording)
{
    window.RecordWindowEvent(1, -2, 3, 4);
    // Six header bytes and five values of four bytes make 26. The -2 is stored as 0xFFFFFFFE, its
    // two's complement.
    Bytes event = Header(900, 26);
    for (const std::uint32_t v : { 77u, 1u, 0xFFFFFFFEu, 3u, 4u }) {
        PutLe(event, v, 4);
    }
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].bytes, event);
    EXPECT_EQ(written[0].mode, '*');

    const Bytes block { 9, 8, 7 };
    // The result is the length of the whole record, 6 + 3. An empty block gives 0, not the 6 of a
    // bare header.
    EXPECT_EQ(window.RecordPacketBlock(1234, block), 9);
    Bytes expected = Header(1234, 9);
    expected.insert(expected.end(), block.begin(), block.end());
    EXPECT_EQ(written.back().bytes, expected);
    EXPECT_EQ(written.back().mode, ')');
    EXPECT_EQ(window.RecordPacketBlock(1234, {}), 0);

    const std::array<std::int32_t, 5> quest { 1, 2, 3, 4, 5 };
    // The first of the five values moves to the end, behind the window id and the other four: 6 +
    // 6 * 4 = 30 bytes.
    Bytes questRecord = Header(913, 30);
    for (const std::uint32_t v : { 77u, 2u, 3u, 4u, 5u, 1u }) {
        PutLe(questRecord, v, 4);
    }
    EXPECT_EQ(windowreplay::MakeQuestEvent(77, quest), questRecord);

    const Bytes title = windowreplay::MakeShopTitle(174, 5, std::string(120, 'x'));
    // Fourteen bytes precede the text, which is cut from 120 to 100 characters with no closing
    // zero, so the last x stands at 113. "ab" takes 14 and 15, and a zero follows at 16.
    ASSERT_EQ(title.size(), 114u);
    EXPECT_EQ(title[14], 'x');
    EXPECT_EQ(title[113], 'x');
    EXPECT_EQ(windowreplay::MakeShopTitle(174, 5, "ab")[16], 0);

    recording = false;
    written.clear();
    window.RecordWindowEvent(1, 2, 3, 4);
    EXPECT_EQ(window.RecordPacketBlock(1234, block), 0);
    EXPECT_TRUE(written.empty());
}

TEST_F(WindowReplayTest, EditTextsAreRecordedWithPasswordsLeftOut)
{
    AddEdit("ab");
    AddEdit("");
    // Header 6, window id 4, count 4, then a length of 4 before each text: 6 + 4 + 4 + (4 + 2) +
    // (4 + 0) = 24. An empty field still takes its length.
    EXPECT_EQ(window.RecordEditTexts(), 24);
    Bytes expected = Header(902, 24);
    PutLe(expected, 77, 4);
    PutLe(expected, 2, 4);
    PutLe(expected, 2, 4);
    expected.push_back('a');
    expected.push_back('b');
    PutLe(expected, 0, 4);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].bytes, expected);
    EXPECT_EQ(written[0].mode, ')');

    // A password field is written as unchanged (length 0).
    AddEdit("secret", '*');
    EXPECT_EQ(window.RecordEditTexts(), 28);
    const Bytes& withPassword = written.back().bytes;
    EXPECT_EQ(std::string(withPassword.begin(), withPassword.end()).find("secret"), std::string::npos);

    // A record past 4096 bytes is not written at all.
    AddEdit(std::string(255, 'x'));
    // Seventeen full fields add 17 * (4 + 255) = 4403 bytes to the 28 from before, which is 4431.
    for (int i = 0; i < 16; ++i) {
        AddEdit(std::string(255, 'y'));
    }
    written.clear();
    EXPECT_EQ(window.RecordEditTexts(), 0);
    EXPECT_TRUE(written.empty());

    host.editTexts = false;
    EXPECT_EQ(window.RecordEditTexts(), 0);
    UIFrameWnd bare;
    host.editTexts = true;
    // A window without edits still gives a record: header, id and a count of 0.
    EXPECT_EQ(bare.RecordEditTexts(), 14);
}

TEST_F(WindowReplayTest, RestoringEditTextsStopsCleanlyOnBadRecords)
{
    UIEditCtrl* first = AddEdit("one");
    UIEditCtrl* second = AddEdit("two");
    second->SetMaxLength(4);
    // The data starts at the count, without header or id. Count and lengths are written as given,
    // whatever text follows, so a case can make them lie.
    const auto body = [](std::int32_t count, std::vector<std::pair<std::int32_t, std::string>> entries) {
        Bytes out;
        PutLe(out, std::uint32_t(count), 4);
        for (const auto& [length, text] : entries) {
            PutLe(out, std::uint32_t(length), 4);
            out.insert(out.end(), text.begin(), text.end());
        }
        return out;
    };
    struct Case {
        const char* name;
        Bytes data;
        int consumed;
        std::string first, second;
    };
    // Consumed bytes cover the count and each entry read whole: "both" is 4 + (4 + 2) + (4 + 3) =
    // 17. A cut text still consumes its recorded length, 6 for "LONGER". An entry that fails adds
    // nothing, not even its length field, and the entries before it stay applied. A count of zero
    // or less consumes nothing at all.
    const Case cases[] = {
        { "both", body(2, { { 2, "AB" }, { 3, "CDE" } }), 17, "AB", "CDE" },
        { "zero length keeps", body(2, { { 0, "" }, { 2, "XY" } }), 14, "one", "XY" },
        { "cut to the maximum", body(2, { { 1, "A" }, { 6, "LONGER" } }), 19, "A", "LONG" },
        { "count zero", body(0, { { 2, "AB" } }), 0, "one", "two" },
        { "negative count", body(-3, { { 2, "AB" } }), 0, "one", "two" },
        { "lying count", body(100, { { 2, "AB" } }), 10, "AB", "two" },
        { "negative length", body(2, { { -1, "AB" } }), 4, "one", "two" },
        { "length past the data", body(2, { { 2, "AB" }, { 300, "CD" } }), 10, "AB", "two" },
        { "truncated count", Bytes { 2, 0 }, 0, "one", "two" },
        { "truncated length", Bytes { 1, 0, 0, 0, 2, 0 }, 4, "one", "two" },
    };
    for (const Case& c : cases) {
        // Restoring changes the fields in place, so each case starts from the same texts.
        first->SetText("one");
        second->SetText("two");
        EXPECT_EQ(window.RestoreEditTexts(c.data), c.consumed) << c.name;
        EXPECT_EQ(first->GetText(), c.first) << c.name;
        EXPECT_EQ(second->GetText(), c.second) << c.name;
    }
    // The reader alone: at most as many texts as asked for.
    const Bytes three = body(3, { { 1, "a" }, { 1, "b" }, { 1, "c" } });
    EXPECT_EQ(ParseEditTextRecord(three, 2).texts.size(), 2u);
    // The count and two entries of 5 bytes make 14; the third entry is left unread.
    EXPECT_EQ(ParseEditTextRecord(three, 2).consumedBytes, 14u);
}
