// Item display names: the parts and their colours, and the one- and two-line drawers, with
// the fixed-advance text job (6 pixels a byte).
#include "3dlib/textdc.h"
#include "support/itemtablescope.h"
#include "ui/uicolours.h"
#include "ui/window/uiframewnd.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Scope = ItemTableScope;

// Swaps the red and blue bytes and keeps green, so 0x4040E0 becomes 0xE04040. Shifts bind tighter
// than &, so the first term shifts before it masks.
constexpr std::uint32_t Gdi(std::uint32_t rgb)
{
    return (rgb >> 16 & 0xFF) | (rgb & 0xFF00) | (rgb & 0xFF) << 16;
}

// Installs itself as the UI host for its lifetime and notes each window for which a redraw is
// requested. The list keeps order and duplicates, so a test can count the requests.
class NameHost final : public UIHost {
public:
    NameHost() { SetUIHost(this); }
    ~NameHost() override { SetUIHost(nullptr); }
    void RequestRedraw(UIWindow* window) override { remembered.push_back(window); }
    std::vector<UIWindow*> remembered;
};

// Passed as a function to SetTextLanguageSource; it differs from the default language in the
// multi-language flag alone.
STextLanguage MultiLanguage()
{
    STextLanguage language;
    language.multiLanguageInput = true;
    return language;
}

// Members are built in declaration order, so the item tables, the host and the fake text backend
// exist before the frame does. The destructor body runs before the members go, so the frame is
// destroyed while all three are still there.
class ItemNameTest : public ::testing::Test {
protected:
    ItemNameTest()
    {
        m_frame->Create(560, 377);
        // Whatever the window's creation may have logged is dropped, so the log starts with the
        // test's own drawing.
        FakeTextBackend::Log().clear();
    }
    // release() gives up the pointer first, so the window ends through UIWindow::Destroy and the
    // unique_ptr has nothing left to delete.
    ~ItemNameTest() override { UIWindow::Destroy(m_frame.release()); }

    // Splits the name back into its parts by index. Empty parts are kept as "", because they count
    // towards the part numbers the cases use.
    static std::vector<std::string> Parts(const SItemNameParts& parts)
    {
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < parts.ends.size(); ++i) {
            texts.emplace_back(parts.Part(i));
        }
        return texts;
    }
    // The texts drawn (shadows left out: they come first, one pixel right and down).
    static std::vector<STextCall> Drawn()
    {
        std::vector<STextCall> drawn;
        const auto& log = FakeTextBackend::Log();
        // Each text is logged as a pair, shadow then text, so the texts are the odd entries.
        // Drawing that logs a text without a shadow would shift this pairing.
        for (std::size_t i = 1; i < log.size(); i += 2) {
            drawn.push_back(log[i]);
        }
        return drawn;
    }

    Scope data;
    NameHost host;
    FakeTextScope text;
    std::unique_ptr<UIFrameWnd> m_frame = std::make_unique<UIFrameWnd>();
};

} // namespace

TEST_F(ItemNameTest, PartsFollowTheFullNameWithTheirHighlight)
{
    const int forged = 255;
    // Two values packed in one number: 3 in the low byte and 10 in the next. The expected parts
    // show both: 3 gives "m451", and 10 gives the leading "m460", which is empty in the case where
    // the slot holds a plain 3.
    const int fireVery = 3 | (10 << 8);
    const std::array<int, 4> smith { forged, fireVery, Scope::kCrafterLow, Scope::kCrafterHigh };
    struct Case {
        const char* what;
        int service;
        SItemInfo item;
        bool gap;
        bool slotCount;
        std::vector<std::string> parts;
        int highlight; // part index, -1 for none
        std::uint32_t highlightRgb;
    };
    // The service decides the order of the parts, so the crafter moves from index 1 under service
    // 0 to index 3 under 12 and 14, and the highlight has to move along. The gap flag adds an
    // empty part after the crafter and leaves the crafter's index alone. An unknown crafter is
    // shown as "m581", highlighted in another colour on a forged item but not on a named one.
    const Case cases[] = {
        { "unidentified", 1, Scope::Item(Scope::kSword, 5, { Scope::kCard, 0, 0, 0 }, 7, false), false, true,
            { "Blade" }, -1, 0 },
        { "refined, a card twice, four slots", 1, Scope::Item(Scope::kBow, 4, { Scope::kCard, Scope::kCard, 0, 0 }, 7),
            false, true, { "+7 ", "m446 P ", "Bow", "", " [4]" }, -1, 0 },
        { "slot count left out without the flag", 1, Scope::Item(Scope::kSword, 5, { 0, 0, 0, 0 }), false, false,
            { "Sword" }, -1, 0 },
        { "forged, service 0", 0, Scope::Item(Scope::kSword, 4, smith), false, true,
            { "m460", "Smith", "m451", "Sword" }, 1, 0x4040E0 },
        { "forged, gap part", 0, Scope::Item(Scope::kSword, 4, smith), true, true,
            { "m460", "Smith", "", "m451", "Sword" }, 1, 0x4040E0 },
        { "forged, service 12", 12, Scope::Item(Scope::kSword, 4, smith), false, true,
            { "Sword", "m451", "m460", "Smith" }, 3, 0x4040E0 },
        { "forged, service 14", 14, Scope::Item(Scope::kSword, 4, smith), false, true,
            { "m460", "Sword", "m451", "Smith" }, 3, 0x4040E0 },
        { "forged by an unknown crafter", 1, Scope::Item(Scope::kSword, 4, { forged, 3, 9, 0 }), false, true,
            { "", "m581", "m451", "Sword" }, 1, 0xE04040 },
        { "named by an unknown crafter: no highlight", 1, Scope::Item(Scope::kSword, 6, { 254, 0, 9, 0 }), false,
            true, { "m581", "m450", "Sword" }, -1, 0 },
        { "named by a known crafter", 1,
            Scope::Item(Scope::kSword, 6, { 254, 0, Scope::kCrafterLow, Scope::kCrafterHigh }, 3), false, true,
            { "+3 ", "Smith", "m450", "Sword" }, 1, 0x4040E0 },
        { "pet egg", 1, Scope::Item(Scope::kEgg, 4, { 0, 0, 0, 1 }), false, true, { "m756", "Egg" }, -1, 0 },
    };
    for (const Case& c : cases) {
        Scope::s_service = c.service;
        const SItemNameParts parts = m_frame->MakeItemNameParts(c.item, c.gap, c.slotCount);
        EXPECT_EQ(Parts(parts), c.parts) << c.what;
        // Without the slot count the joined text is shorter than the item's full name, so the two
        // are compared just when the count was asked for.
        if (c.slotCount) {
            EXPECT_EQ(parts.text, c.item.GetFullName()) << c.what;
        }
        if (c.highlight < 0) {
            EXPECT_EQ(parts.highlightStart, SItemNameParts::kNoHighlight) << c.what;
        } else {
            // The highlight is stored as an offset into the text, while the case names a part
            // number, so PartStart converts one to the other.
            EXPECT_EQ(parts.highlightStart, parts.PartStart(std::size_t(c.highlight))) << c.what;
            EXPECT_EQ(parts.highlightColor, Gdi(c.highlightRgb)) << c.what;
        }
    }
    // Each unknown crafter above, and only those, asked for the window to be redrawn later.
    EXPECT_EQ(host.remembered, (std::vector<UIWindow*> { m_frame.get(), m_frame.get() }));
}

TEST_F(ItemNameTest, OneLineColoursAndWidth)
{
    struct Case {
        const char* what;
        SItemInfo item;
        std::vector<std::string> texts;
        std::vector<std::uint32_t> colors;
        std::vector<std::uint32_t> shadows;
    };
    // Damage changes the shadow alone: the text keeps the 0 passed by the caller, while the shadow
    // turns light red.
    SItemInfo damaged = Scope::Item(Scope::kSword, 5, { 0, 0, 0, 0 });
    damaged.m_isDamaged = 1;
    // Parts are coloured one by one. With a highlighted crafter, just "Smith" takes the highlight
    // colour and a greyer shadow; the other parts keep the caller's colour over a white shadow. An
    // enchant card instead colours the whole name.
    const Case cases[] = {
        { "damaged: caller's colour, light red shadow", damaged, { "Sword", " [2]" }, { 0, 0 },
            { Gdi(0xFA5050), Gdi(0xFA5050) } },
        { "one enchant card: the lighter green is drawn darker",
            Scope::Item(Scope::kSword, 5, { 0, 0, Scope::kCard, 0 }), { "P ", "Sword", " [2]" },
            { Gdi(0x669900), Gdi(0x669900), Gdi(0x669900) }, { Gdi(0xFFFFFF), Gdi(0xFFFFFF), Gdi(0xFFFFFF) } },
        { "crafter highlighted", Scope::Item(Scope::kSword, 4, { 255, 0, Scope::kCrafterLow, Scope::kCrafterHigh }),
            { "Smith", "m450", "Sword" }, { Gdi(0x4040E0), 0, 0 }, { Gdi(0xE0E0E0), Gdi(0xFFFFFF), Gdi(0xFFFFFF) } },
    };
    for (const Case& c : cases) {
        FakeTextBackend::Log().clear();
        const int width = m_frame->DrawItemName(90, 10, c.item, 0, true);
        const auto& log = FakeTextBackend::Log();
        // Stops the test on a wrong count, since the loop below reads two log entries for each
        // expected part.
        ASSERT_EQ(log.size(), c.texts.size() * 2) << c.what;
        int x = 90;
        for (std::size_t i = 0; i < c.texts.size(); ++i) {
            EXPECT_EQ(log[2 * i].color, c.shadows[i]) << c.what << " " << i;
            EXPECT_EQ(log[2 * i].x, x + 1) << c.what;
            EXPECT_EQ(log[2 * i + 1].text, c.texts[i]) << c.what;
            EXPECT_EQ(log[2 * i + 1].color, c.colors[i]) << c.what << " " << i;
            EXPECT_EQ(log[2 * i + 1].x, x) << c.what;
            // Each part starts where the one before it ended. For "P ", "Sword" and " [2]" the
            // steps are 12, 30 and 24, so the parts start at 90, 102 and 132 and the returned
            // width is 66, not the end position 156.
            x += int(c.texts[i].size()) * FakeTextBackend::kAdvance;
        }
        EXPECT_EQ(width, x - 90) << c.what;
    }
}

TEST_F(ItemNameTest, TwoLineDrawing)
{
    // Joins successive calls with the same y into one row, so the cases don't depend on how many
    // pieces a line is drawn in. The ellipsis has its own y and so becomes a row of its own.
    const auto lines = [](const std::vector<STextCall>& drawn) {
        std::vector<std::pair<int, std::string>> rows;
        for (const STextCall& call : drawn) {
            if (rows.empty() || rows.back().first != call.y) {
                rows.emplace_back(call.y, "");
            }
            rows.back().second += call.text;
        }
        return rows;
    };
    const auto partsOf = [](std::string_view text) {
        SItemNameParts parts;
        parts.Append(text);
        return parts;
    };
    struct Case {
        const char* what;
        std::string text;
        int width;
        std::vector<std::pair<int, std::string>> rows;
    };
    // The line height is 12, so a two-line name starts at 50 - 6 = 44 and goes on at 44 + 13 = 57.
    // The character that passes the width stays on the first line: at 30 pixels "ABCDE" is exactly
    // full and F still joins it. The double-byte case works alike: three characters take 36 of 40
    // pixels and the fourth, ending at 48, stays. Its trail byte 0x41 is also the letter A, so a
    // split made byte by byte could cut the pair.
    const Case cases[] = {
        { "fits on one line at y", "ABCD", 30, { { 50, "ABCD" } } },
        { "breaks half a line up, the second line a line and a pixel down", "ABCDEFGHIJ", 30,
            { { 44, "ABCDEF" }, { 57, "GHIJ" } } },
        { "the second line ends in an ellipsis", "ABCDEFGHIJKLMNOP", 30,
            { { 44, "ABCDEF" }, { 57, "GH" }, { 56, "..." } } },
        { "double-byte characters with trail bytes below 0x80 stay whole",
            "\xB0\xA1\x81\x41\xB0\xA1\x81\x41\xB0\xA1\x81\x41", 40,
            { { 44, "\xB0\xA1\x81\x41\xB0\xA1\x81\x41" }, { 57, "\xB0\xA1\x81\x41" } } },
    };
    for (const Case& c : cases) {
        FakeTextBackend::Log().clear();
        // The return value is the x passed in, whether the name took one line or two.
        EXPECT_EQ(m_frame->DrawItemNamePartsWrapped(7, 50, c.width, partsOf(c.text), 0, 12), 7);
        const auto drawn = Drawn();
        EXPECT_EQ(lines(drawn), c.rows) << c.what;
    }
    // The ellipsis stands after the used width plus the byte count of the character it replaces.
    FakeTextBackend::Log().clear();
    m_frame->DrawItemNamePartsWrapped(7, 50, 30, partsOf("ABCDEFGHIJKLMNOP"), 0, 12);
    // 7 is the starting x, 12 the width of "GH", and 1 the single byte of the "I" that the
    // ellipsis replaces.
    EXPECT_EQ(Drawn().back().x, 7 + 12 + 1);
}

TEST_F(ItemNameTest, TwoLineDrawingSkipsFontCodesAndKeepsPartColours)
{
    // The language source is global, so it is set back to null right after the drawing, before any
    // check runs.
    SetTextLanguageSource(&MultiLanguage);
    SItemNameParts parts;
    parts.Append("AB|1fCDEFG");
    // The offset counts the bytes of the font code too: "AB|1fCDEFG" is 10 bytes long, though just
    // 7 of them are drawn.
    parts.highlightStart = parts.text.size();
    parts.highlightColor = 0x112233;
    parts.Append("HI|a");
    m_frame->DrawItemNamePartsWrapped(0, 20, 30, parts, 0x445566, 12);
    SetTextLanguageSource(nullptr);
    std::string drawnText;
    for (const STextCall& call : Drawn()) {
        drawnText += call.text;
        // The first seven drawn characters belong to the first part. The length is taken after the
        // append, so a piece that ends at 7 still has the base colour and a later one has the
        // highlight.
        EXPECT_EQ(call.color, drawnText.size() > 7 ? 0x112233u : 0x445566u) << drawnText;
    }
    // The whole code is skipped; the cut one at the end is plain text.
    EXPECT_EQ(drawnText, "ABCDEFGHI|a");
}

// The item has two slots, but neither variant draws " [2]". The count variant puts its own text
// after the name, in the caller's colour like the name itself.
TEST_F(ItemNameTest, CountVariantAndShortenedVariant)
{
    SItemInfo item = Scope::Item(Scope::kSword, 5, { 0, 0, 0, 0 });
    item.m_count = 3;
    m_frame->DrawItemNameWithCount(0, 10, 400, item, 0x0000FF, 12);
    std::string drawnText;
    for (const STextCall& call : Drawn()) {
        drawnText += call.text;
        EXPECT_EQ(call.color, 0x0000FFu);
    }
    EXPECT_EQ(drawnText, "Swordm696");

    FakeTextBackend::Log().clear();
    // "Sword" needs 30 pixels and has 20. The cut part "S..." is 4 bytes, so the returned width is
    // 24, which is more than the limit passed in.
    EXPECT_EQ(m_frame->DrawItemNameShortened(0, 10, 20, item, 0, true), 24);
    const auto drawn = Drawn();
    ASSERT_EQ(drawn.size(), 1u) << "nothing follows the cut part";
    EXPECT_EQ(drawn[0].text, "S...");
}
