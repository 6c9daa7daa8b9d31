// Rich text: the markup's pieces and tag blocks (also malformed ones), and the viewer that
// lays the pieces out in rows, scrolls them and runs their link and icon clicks.
#include "gamedata/iteminfo.h"
#include "ui/text/richtextmarkup.h"
#include "ui/text/uistring.h"
#include "ui/text/uitextviewex.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

namespace {

constexpr int kRichAdvance = FakeTextBackend::kAdvance;

// Writes a piece as its text, its glue after "g", and either "tag" or its colour. Black is left
// out, and so is the colour of a tag block, so the table below cannot notice a wrong colour there.
// A line feed piece is written as LF.
std::string DescribePieces(const std::vector<SRichTextPiece>& pieces)
{
    std::string out;
    for (const SRichTextPiece& piece : pieces) {
        out += "[" + (piece.text == "\n" ? std::string("LF") : piece.text) + " g" + std::to_string(piece.glue);
        if (piece.tagBlock) {
            out += " tag";
        } else if (piece.red || piece.green || piece.blue) {
            out += " " + std::to_string(piece.red) + "," + std::to_string(piece.green) + ","
                + std::to_string(piece.blue);
        }
        out += "]";
    }
    return out;
}

TEST(RichTextMarkup, SplitsStretchesRunsAndBlocksIntoPieces)
{
    // Glue 1 marks a piece with no blank before it, glue 0 one that follows a blank. "Potion<\end>
    // after" gives g0 and the same without the blank g1. A line feed right after a word only
    // separates, as in "one\ntwo", while one after a blank or at the start of the text becomes a
    // piece of its own.
    const struct {
        const char* text;
        const char* pieces;
    } cases[] = {
        { "Hello ^ff0000World^000000 Bye", "[Hello g1][World g0 255,0,0][Bye g0]" },
        { "<image=\"501\">Potion<\\end> after", "[<image=\"501\">Potion g1 tag][after g0]" },
        { "<image=\"501\">Potion<\\end>after", "[<image=\"501\">Potion g1 tag][after g1]" },
        { "one \n two", "[one g1][LF g0][two g0]" },
        { "one\ntwo", "[one g1][two g0]" },
        { "\n\nx", "[LF g1][LF g0][x g0]" },
        { "a\tb \r c", "[a g1][b g0][c g0]" },
        { "  ", "" },
        // Malformed: each ends with the decided result.
        { "a \r", "[a g1]" },
        { "a <link=\"x\">Go", "[a g1][<link=\"x\">Go g1 tag]" },
        { "a ^ff0000red text", "[a g1][red g0 255,0,0][text g0 255,0,0]" },
        { "x ^00ff", "[x g1]" },
        { "^", "" },
        { "<\\end><\\end>z", "[ g1 tag][ g1 tag][z g1]" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DescribePieces(ParseRichTextMarkup(c.text)), c.pieces) << c.text;
    }
}

TEST(RichTextMarkup, ReadsTheAttributesOfATagBlock)
{
    // A link sets the colour 10,10,255 by itself, and attributes apply in the order written. A
    // colour after the link therefore wins, and a colour before it is overwritten. Colour digits
    // are read in pairs and missing pairs count as 0, so "0aff" gives 10,255,0.
    const struct {
        const char* text;
        const char* display;
        const char* image;
        const char* link;
        int red, green, blue;
    } cases[] = {
        { "<image=\"501\">Potion", "Potion", "501", "", 0, 0, 0 },
        { "<link=\"Guard\" color= ff0000 >Guard", "Guard", "", "Guard", 255, 0, 0 },
        { "<color= ff0000 link=\"Guard\">Guard", "Guard", "", "Guard", 10, 10, 255 },
        { "<color=ff0000 >x", "x", "", "", 0, 0, 0 }, // no blank after the "="
        { "  <<image=\" 501 \">Potion</b>hidden", "Potion", "501", "", 0, 0, 0 },
        { "<bold= font=\"f\" size= 12 image=\"7\" odd=1>x", "x", "7", "", 0, 0, 0 },
        // After an unknown name, reading goes on right after its "=".
        { "<odd=1 image=\"7\">x", "x", "", "", 0, 0, 0 },
        { "<color= 0a>x", "x", "", "", 10, 0, 0 }, // the value runs to the end of the body
        { "<color= 0aff >x", "x", "", "", 10, 255, 0 },
        { "plain words", "plain words", "", "", 0, 0, 0 },
        // Malformed: an unclosed quote takes the rest of the body, a body without ">" shows
        // nothing, an empty name ends the list.
        { "<link=\"Guard>Go", "Go", "", "Guard", 10, 10, 255 },
        { "<size= 12", "", "", "", 0, 0, 0 },
        { "<=\"x\" image=\"9\">y", "y", "", "", 0, 0, 0 },
        { "<image=>z", "z", "", "", 0, 0, 0 },
    };
    for (const auto& c : cases) {
        const SRichTextTag tag = ParseRichTextTag(c.text);
        EXPECT_EQ(tag.displayText, c.display) << c.text;
        EXPECT_EQ(tag.image, c.image) << c.text;
        EXPECT_EQ(tag.link, c.link) << c.text;
        EXPECT_EQ(tag.red, c.red) << c.text;
        EXPECT_EQ(tag.green, c.green) << c.text;
        EXPECT_EQ(tag.blue, c.blue) << c.text;
    }
}

// The windows a piece's click opens, kept by id, and the cursor.
class RichTextHost final : public UIHost {
public:
    RichTextHost() { SetUIHost(this); }
    ~RichTextHost() override { SetUIHost(nullptr); }
    // Nothing is created: the call returns what the test has put under the id, or null. A click
    // can thus reach only windows the test has registered.
    UIWindow* MakeWindow(int id) override { return GetWindow(id); }
    UIWindow* GetWindow(int id) override
    {
        const auto found = windows.find(id);
        return found != windows.end() ? found->second : nullptr;
    }
    void SetCursorAction(int action) override { cursorActions.push_back(action); }

    std::map<int, UIWindow*> windows;
    std::vector<int> cursorActions;
};

// A window that keeps the messages it gets; the item of message 24 and the text of 62 copied.
class RichTextTargetWindow : public UIWindow {
public:
    std::intptr_t SendMsg(
        UIWindow*, int message, std::intptr_t value1, std::intptr_t value2, std::intptr_t, std::intptr_t value4) override
    {
        // Each message number is kept, but only 24 and 62 have their first value read as a
        // pointer, to an item and to a C string. The contents are copied at once, so the checks do
        // not depend on the sender's data after the call.
        messages.push_back(message);
        if (message == 24) {
            itemIds.push_back(reinterpret_cast<const SItemInfo*>(value1)->m_itemId);
            fourthValues.push_back(value4);
        } else if (message == 62) {
            texts.push_back(reinterpret_cast<const char*>(value1));
            secondValues.push_back(value2);
        }
        return 0;
    }
    std::vector<int> messages;
    std::vector<std::string> itemIds;
    std::vector<std::intptr_t> fourthValues;
    std::vector<std::string> texts;
    std::vector<std::intptr_t> secondValues;
};

class RichTextViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_parent.Create(400, 300);
        m_viewer = new UITextViewEX;
        m_viewer->Create(20, 30, 200, 63, 0); // three rows of 21
        m_parent.AddChild(m_viewer);
    }
    void Show(const std::string& text)
    {
        // The text travels as an address inside an integer, so the string must stay alive during
        // the call. The draw that follows brings positions and visibility up to date before the
        // checks read them.
        m_viewer->SendMsg(nullptr, UITextViewEX::kAppendMsg, reinterpret_cast<std::intptr_t>(text.c_str()), 0, 0, 0);
        m_viewer->OnDraw();
    }
    std::vector<std::vector<std::string>> RowTexts() const
    {
        std::vector<std::vector<std::string>> rows;
        for (const auto& row : m_viewer->GetRows()) {
            rows.emplace_back();
            for (const UIString* piece : row) {
                rows.back().push_back(piece->GetDisplayText());
            }
        }
        return rows;
    }
    // at() throws for an index past the end instead of reading outside the list. The reference
    // must not be kept across another Show, which replaces the pieces.
    UIString& Piece(std::size_t n) const { return *m_viewer->GetPieces().at(n); }

    const FakeTextScope m_text;
    RichTextHost m_host;
    UIWindow m_parent;
    UITextViewEX* m_viewer = nullptr;
};

using RichRows = std::vector<std::vector<std::string>>;

TEST_F(RichTextViewerTest, RowsTakeWhatFitsTheWidth)
{
    const std::string a(10, 'a'), b(10, 'b'), c(10, 'c'); // 60 pixels each
    Show(a + " " + b + " " + c);
    // The first two words and their gap take 125 pixels. With the third it would be 190, still
    // under 200, but the 15 pixels kept free at the right raise that to 205, so it moves to the
    // next row.
    EXPECT_EQ(RowTexts(), (RichRows { { a, b }, { c } }));

    const std::string wide(31, 'w'); // 186 + 5 + 15 passes 200
    Show(wide + " x");
    // The word does not fit even on an empty row, so it opens a new one and leaves the first row
    // empty. It is not split.
    EXPECT_EQ(RowTexts(), (RichRows { {}, { wide }, { "x" } }));

    Show("one \n two");
    // The line feed is the first piece of the row it opens. It is hidden and takes no room, so
    // "two" starts at x 0. The first row stands at y 7 and each further row 21 lower.
    ASSERT_EQ(RowTexts(), (RichRows { { "one" }, { "\n", "two" } }));
    EXPECT_EQ(Piece(2).GetX(), 0);
    EXPECT_EQ(Piece(2).GetY(), 7 + 21);
    EXPECT_FALSE(Piece(1).IsShown());
}

TEST_F(RichTextViewerTest, PiecesStandFivePixelsApartAndGluedOnesTouch)
{
    Show("Hello ^ff0000World^000000 Bye");
    ASSERT_EQ(m_viewer->GetPieces().size(), 3u);
    EXPECT_EQ(Piece(0).GetX(), 0);
    // Five characters of 6 pixels and the gap of 5 put the second word at 35; the third follows at
    // 70.
    EXPECT_EQ(Piece(1).GetX(), 5 * kRichAdvance + 5);
    // The markup's ff0000 becomes 0x0000FF, as the text colour holds red in its lowest byte. In
    // the same order the link colour 10,10,255 reads 0xFF0A0A below.
    EXPECT_EQ(Piece(1).GetTextColor(), 0x0000FFu);
    EXPECT_EQ(Piece(2).GetX(), 10 * kRichAdvance + 10);
    EXPECT_TRUE(Piece(2).IsShown());

    Show("<link=\"Guard\">Guard<\\end>s");
    // No blank stands between the block and the "s", so the gap of 5 is left out and the piece
    // starts right at 30.
    EXPECT_EQ(Piece(1).GetX(), 5 * kRichAdvance);
    EXPECT_EQ(Piece(0).GetTextColor(), 0xFF0A0Au);
}

TEST_F(RichTextViewerTest, AnIconPieceIsRaisedShowsItsItemAndTakesTheActionCursor)
{
    RichTextTargetWindow itemWindow;
    m_host.windows[12] = &itemWindow;
    Show("first \n <image=\"501\">Potion<\\end>");
    // Index 2, because the line feed counts as piece 1.
    UIString& icon = Piece(2);
    // The icon adds 24 pixels to the six characters of the name. The piece is 24 high and stands 7
    // above the usual position of the second row, at 21 instead of 28.
    EXPECT_EQ(icon.GetWidth(), 6 * kRichAdvance + 24);
    EXPECT_EQ(icon.GetHeight(), 24);
    EXPECT_EQ(icon.GetY(), 28 - 7);

    icon.OnLBtnUp(1, 1);
    EXPECT_EQ(itemWindow.itemIds, (std::vector<std::string> { "501" }));
    EXPECT_EQ(itemWindow.fourthValues, (std::vector<std::intptr_t> { 0 })) << "compared with the worn item";
    icon.OnMouseUpOutside(1, 1);
    // A plain piece neither changes the cursor here nor sends a message when clicked below, so
    // both counts stay at one.
    Piece(0).OnMouseUpOutside(1, 1);
    EXPECT_EQ(m_host.cursorActions, (std::vector<int> { 2 }));
    Piece(0).OnLBtnUp(1, 1);
    EXPECT_EQ(itemWindow.messages.size(), 1u);
}

TEST_F(RichTextViewerTest, ALinkOpensTheMonsterWindowBesideTheQuestWindowWhenThereIsOne)
{
    RichTextTargetWindow monsterWindow;
    monsterWindow.Move(7, 8);
    m_host.windows[201] = &monsterWindow;
    Show("see <link=\"Guard\">Guard<\\end>");
    UIString& link = Piece(1);
    link.OnLBtnUp(1, 1);
    EXPECT_EQ(monsterWindow.texts, (std::vector<std::string> { "Guard" }));
    EXPECT_EQ(monsterWindow.secondValues, (std::vector<std::intptr_t> { 1 }));
    EXPECT_EQ(monsterWindow.GetX(), 7); // no quest window: not moved
    EXPECT_EQ(monsterWindow.GetY(), 8);

    UIWindow questWindow;
    questWindow.Move(300, 200);
    m_host.windows[321] = &questWindow;
    link.OnLBtnUp(1, 1);
    // The place adds up the quest window, the viewer inside its parent, the link inside the viewer
    // and a fixed offset. With the link at 18 + 5 = 23 and 7, that is 443 and 177.
    EXPECT_EQ(monsterWindow.GetX(), 300 + 20 + link.GetX() + 100);
    EXPECT_EQ(monsterWindow.GetY(), 200 + 30 + link.GetY() - 60);
}

TEST_F(RichTextViewerTest, ScrollingHidesRowsAboveAndMovesTheRestUp)
{
    Show("a \n b \n c \n d");
    // Each line feed opens a row, so there are four, one more than the three that fit into 63
    // pixels. This makes the text scrollable.
    ASSERT_EQ(m_viewer->GetRows().size(), 4u);
    EXPECT_TRUE(m_viewer->IsScrollable());
    // The last piece of the row is taken because its first is the hidden line feed.
    UIString& b = *m_viewer->GetRows()[1].back();
    EXPECT_EQ(b.GetY(), 28);

    // Scrolling by one row hides "a" and lifts "b" by 21, from 28 to 7. The pieces are moved by
    // the draw, so it has to run before the checks.
    EXPECT_EQ(m_viewer->SendMsg(nullptr, 7, 1, 0, 0, 0), 1);
    m_viewer->OnDraw();
    EXPECT_FALSE(Piece(0).IsShown());
    EXPECT_EQ(b.GetY(), 7);
    // The last row may reach the top only as far as the rows allow.
    EXPECT_EQ(m_viewer->SendMsg(nullptr, 10, 0, 0, 0, 0), 0);
    // Four rows less the three visible ones allow a first row of at most 1, where the view already
    // is, so message 10 changes nothing and returns 0.
    EXPECT_EQ(m_viewer->GetFirstRow(), 1);
    m_viewer->SendMsg(nullptr, 18, 0, 0, 0, 0);
    EXPECT_EQ(m_viewer->GetFirstRow(), 0);
}

TEST_F(RichTextViewerTest, ANewTextReplacesEveryPieceAndResetDropsThemAll)
{
    // The viewer has children of its own before any text, so the later counts are compared with
    // this number instead of with zero.
    const std::size_t bars = m_viewer->Children().size();
    Show("one two three");
    Show("four");
    ASSERT_EQ(m_viewer->GetPieces().size(), 1u);
    EXPECT_EQ(Piece(0).GetDisplayText(), "four");
    // The pieces are children of the viewer as well, so replacing three by one must also remove
    // the old ones from the child list, or they would pile up there with each new text.
    EXPECT_EQ(m_viewer->Children().size(), bars + 1);
    EXPECT_EQ(RowTexts(), (RichRows { { "four" } }));

    m_viewer->ResetContent();
    EXPECT_TRUE(m_viewer->GetPieces().empty());
    EXPECT_EQ(m_viewer->Children().size(), bars);
}

} // namespace
