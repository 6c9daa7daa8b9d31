// Chat history boxes: stored lines and rows, the half drops, link rows and their buttons.
#include "gamedata/gamedatahooks.h"
#include "gamedata/iteminfo.h"
#include "gamedata/itemtable.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/serverlistlimits.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/itemlinktext.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uinavilinkbutton.h"
#include "ui/lists/uichathisbox3.h"
#include "ui/lists/uimemberlistbox.h"
#include "ui/manager/writelinestofile.h"
#include "ui/text/itemlink.h"
#include "ui/text/tagmgr.h"
#include "ui/text/uichathisbox.h"
#include "ui/text/uiitemtagbutton.h"
#include "uicontroltestsupport.h"
#include "uitestsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kChatKnife = 1201;
constexpr int kChatBow = 1701;
// Every character of the fake text is 6 pixels wide, which the pixel and byte counts below rely
// on.
constexpr int kChatAdvance = FakeTextBackend::kAdvance;

// Global because the packet hook that counts here is a lambda without captures.
int g_chatNameRequests = 0;

// A language-flag host for the right-aligned drawing.
class ChatBoxHost final : public UIHost {
public:
    // Registers itself for as long as it lives. In the fixture it is declared before the parent
    // window, so the windows are destroyed while the host is still there.
    ChatBoxHost() { SetUIHost(this); }
    ~ChatBoxHost() override { SetUIHost(nullptr); }
    bool IsLanguageFlagSet() const override { return languageFlag; }
    void ShowBalloonText(std::string_view text, int x, int y, std::uint32_t, bool) override
    {
        balloons.push_back({ std::string(text), x, y });
    }
    bool languageFlag = false;
    std::vector<SShownBalloon> balloons;
};

// A parent window that records the messages of its boxes, with one box ready in m_box. Two known
// items give the links readable names.
class ChatBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetDefaultItemRecords();
        GetItemTable()[kChatKnife].m_identifiedName = "Knife";
        GetItemTable()[kChatBow].m_identifiedName = "Arbalest";
        m_parent.Create(600, 400);
        m_box = Make<UIChatHisBox>(400, 140); // ten rows of 14
    }
    // Both the item tables and the hooks are global, and several tests install their own service
    // type or packet hook.
    void TearDown() override
    {
        ClearItemTables();
        SetGameDataHooks({});
    }
    // Creates a box at (0, 0) of the parent and hands it over with AddChild; the fixture never
    // deletes it.
    template <class Box> Box* Make(int width, int height)
    {
        auto* box = new Box;
        box->Create(0, 0, width, height, 0);
        m_parent.AddChild(box);
        return box;
    }
    static SItemInfo Item(int id)
    {
        SItemInfo item;
        item.SetItemId(id);
        item.m_isIdentified = 1;
        return item;
    }
    // The written body is used unchecked, so the item must have fields that fit a link.
    static std::string Link(const SItemInfo& item)
    {
        return "<ITEML>" + *WriteItemLinkBody(ItemLinkFieldsFromItem(item)) + "</ITEML>";
    }
    static std::string Link(int id) { return Link(Item(id)); }
    // Flattens the groups in their order, so buttons of older rows come first. The pointers hold
    // only until the box drops rows or lays them out again.
    std::vector<UIItemTagButton*> ItemButtons(const UIChatHisBox& box) const
    {
        std::vector<UIItemTagButton*> buttons;
        for (const auto& group : box.GetItemLinkGroups()) {
            buttons.insert(buttons.end(), group.begin(), group.end());
        }
        return buttons;
    }
    // Compares addresses only, so it may be asked about a button the box has already removed.
    bool IsChild(const UIWindow& box, const UIWindow* window) const
    {
        return std::find(box.Children().begin(), box.Children().end(), window) != box.Children().end();
    }

    FakeTextScope m_text;
    ChatBoxHost m_host;
    MsgRecorderWindow m_parent;
    UIChatHisBox* m_box = nullptr;
};

} // namespace

TEST_F(ChatBoxTest, StoredLinesDropTheirOldestHalfWhenFull)
{
    for (int i = 0; i < 240; ++i) {
        m_box->AddLine("line " + std::to_string(i), 1, "");
    }
    EXPECT_EQ(m_box->GetSourceLines().size(), 240u);
    EXPECT_EQ(m_box->GetItemCount(), 0); // stored, not shown
    // The 241st line finds 240 stored, so the oldest 120 go before it is added: 120 + 1 = 121.
    m_box->AddLine("line 240", 1, "");
    ASSERT_EQ(m_box->GetSourceLines().size(), 121u);
    EXPECT_EQ(m_box->GetSourceLines().front(), "line 120");
    EXPECT_EQ(m_box->GetSourceLines().back(), "line 240");
    // Dropping lays out the 120 kept lines, while the new line is only stored, as AddLine does
    // with any line. Hence 120 rows and not 121.
    EXPECT_EQ(m_box->GetItemCount(), 120); // the kept lines were laid out again
}

TEST_F(ChatBoxTest, RowsDropTheirOldestHalfAndLinkButtonsFollow)
{
    for (int row = 0; row < 240; ++row) {
        // One link on each side of the cut at row 120, so one button must go and the other must
        // move.
        if (row == 100 || row == 130) {
            m_box->AddDisplayLine("see " + Link(kChatKnife), 1, "");
        } else {
            m_box->AddDisplayLine("row " + std::to_string(row), 1, "");
        }
    }
    std::vector<UIItemTagButton*> buttons = ItemButtons(*m_box);
    ASSERT_EQ(buttons.size(), 2u);
    UIItemTagButton* dropped = buttons[0];
    UIItemTagButton* kept = buttons[1];
    EXPECT_EQ(dropped->GetRowIndex(), 100);
    EXPECT_EQ(kept->GetRowIndex(), 130);
    EXPECT_EQ(m_box->GetFirstRow(), 230); // the view follows the newest row

    // Row 241 drops rows 0 to 119. The button of row 100 goes with them and that of row 130 moves
    // to 130 - 120 = 10.
    m_box->AddDisplayLine("row 240", 1, "");
    EXPECT_EQ(m_box->GetItemCount(), 121);
    EXPECT_EQ(m_box->GetItems().front(), "row 120");
    // Colours and data are kept in lists parallel to the rows, so each has to lose the same half.
    EXPECT_EQ(m_box->GetRowColors().size(), 121u);
    EXPECT_EQ(m_box->GetRowData().size(), 121u);
    EXPECT_EQ(ItemButtons(*m_box), std::vector<UIItemTagButton*> { kept });
    EXPECT_EQ(kept->GetRowIndex(), 10);
    EXPECT_FALSE(IsChild(*m_box, dropped));
    // 121 rows with ten in view: the first one is 111.
    EXPECT_EQ(m_box->GetFirstRow(), 111);

    // Message 7 scrolls by its value, here from 111 to 106. Away from the newest row the view must
    // stay where the player left it when a row is added.
    m_box->SendMsg(nullptr, 7, -5, 0, 0, 0); // the player scrolls up
    m_box->AddDisplayLine("row 241", 1, "");
    EXPECT_EQ(m_box->GetFirstRow(), 106);
}

TEST_F(ChatBoxTest, DoubleClickReportsTheLineDataOfItsRows)
{
    // Rows of 184 pixels, 30 bytes: each line wraps into two rows.
    UIChatHisBox* box = Make<UIChatHisBox>(200, 140);
    box->AddLineEx(std::string(40, 'p'), 1, "plain-data");
    // The shown text has 20 + 1 + 7 + 1 + 20 = 49 characters and takes two rows. For a line with a
    // link only the first row carries the data, whereas a plain line gives it to each of its rows.
    box->AddDisplayLine(std::string(20, 'x') + " " + Link(kChatKnife) + " " + std::string(20, 'y'), 2, "link-data");
    ASSERT_EQ(box->GetItemCount(), 4);
    const std::vector<std::pair<int, const char*>> expected
        = { { 0, "plain-data" }, { 1, "plain-data" }, { 2, "link-data" }, { 3, nullptr } };
    for (const auto& [row, data] : expected) {
        m_parent.messages.clear();
        // Three pixels below the top of a 14-pixel row lies inside it. The single click comes
        // first, as with a real double click.
        box->OnLBtnDown(5, row * 14 + 3);
        box->OnLBtnDblClk(5, row * 14 + 3);
        if (!data) {
            EXPECT_TRUE(m_parent.messages.empty()) << row;
            continue;
        }
        ASSERT_EQ(m_parent.messages.size(), 1u) << row;
        EXPECT_EQ(m_parent.messages[0].message, 6);
        EXPECT_EQ(m_parent.messages[0].value1, 330);
        // The message carries the address of the text in an integer value, so it is cast back
        // before comparing.
        EXPECT_STREQ(reinterpret_cast<const char*>(m_parent.messages[0].value2), data);
    }
    EXPECT_EQ(box->GetRowColors(), (std::vector<std::uint32_t> { 1, 1, 2, 2 }));
}

TEST_F(ChatBoxTest, RowsRightAlignForTheLanguageFlagOfService19)
{
    SetGameDataHooks({ .serviceType = [] { return 19; } });
    m_host.languageFlag = true;
    UIChatHisBox* box = Make<UIChatHisBox>(300, 140);
    // 100 / 6 is 16 in whole numbers, and 16 characters are 96 pixels.
    const std::string row(100 / kChatAdvance, 'r'); // 96 pixels
    box->AddDisplayLine(row, 3, "");
    // The log is shared and keeps growing, so it is emptied to hold this draw alone.
    FakeTextBackend::Log().clear();
    box->OnDraw();
    // Each row is drawn twice, the shadow first and the text one pixel to its left: 186 and 185.
    ASSERT_EQ(FakeTextBackend::Log().size(), 2u);
    EXPECT_EQ(FakeTextBackend::Log()[0].x, 300 - 96 - 18); // the shadow
    EXPECT_EQ(FakeTextBackend::Log()[1].x, 300 - 96 - 19);
    EXPECT_EQ(FakeTextBackend::Log()[1].y, 3);
    // The service type alone is not enough: without the flag the row starts at the left again.
    m_host.languageFlag = false;
    FakeTextBackend::Log().clear();
    box->OnDraw();
    EXPECT_EQ(FakeTextBackend::Log()[1].x, 2);
}

TEST_F(ChatBoxTest, ResizeRebuildsOnlyForANewWidthWithTheFlag)
{
    // The line goes in twice, once to be stored and once to be shown, because a rebuild works from
    // the stored lines.
    m_box->AddLine("a " + Link(kChatKnife), 1, "d");
    m_box->AddDisplayLine("a " + Link(kChatKnife), 1, "d");
    // A mark on the button shows whether it was made again.
    ItemButtons(*m_box).at(0)->SetValue(99);
    // The width is the same, so only the height changes and the button survives with its mark.
    m_box->Resize(400, 200, true);
    EXPECT_EQ(ItemButtons(*m_box).at(0)->GetValue(), 99);
    EXPECT_EQ(m_box->GetHeight(), 200);
    // A new width without the flag keeps the rows and their buttons too.
    m_box->Resize(300, 200, false);
    EXPECT_EQ(ItemButtons(*m_box).at(0)->GetValue(), 99);
    // A new width with the flag lays the stored line out again. The new button has lost the mark,
    // and the old one must be gone from the children.
    m_box->Resize(350, 200, true);
    ASSERT_EQ(ItemButtons(*m_box).size(), 1u);
    EXPECT_EQ(ItemButtons(*m_box).at(0)->GetValue(), 0);
    EXPECT_EQ(m_box->Children().size(), 3u); // two bars and the new button
    EXPECT_EQ(m_box->GetItemCount(), 1);
}

TEST_F(ChatBoxTest, WrappedLinkNamesMoveWholeToTheNextRow)
{
    // 136 wide: rows of 120 pixels, 20 bytes; "<Knife>" would straddle the break.
    UIChatHisBox* box = Make<UIChatHisBox>(136, 140);
    // Sixteen letters and a blank fill 17 of the 20 bytes, so the 7 bytes of "<Knife>" do not fit
    // and move on together.
    box->AddDisplayLine(std::string(16, 'a') + " " + Link(kChatKnife) + " bbb", 1, "");
    ASSERT_EQ(box->GetItemCount(), 2);
    EXPECT_EQ(box->GetItems()[0], std::string(16, 'a') + " ");
    EXPECT_EQ(box->GetItems()[1], "<Knife> bbb");
    const std::vector<UIItemTagButton*> buttons = ItemButtons(*box);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetRowIndex(), 1);
    EXPECT_EQ(buttons[0]->GetXOffset(), 0);

    box->OnDraw();
    // Drawing places the button at its offset plus 1, and at the top of its row plus 2.
    EXPECT_EQ(buttons[0]->GetX(), 1);
    EXPECT_EQ(buttons[0]->GetY(), 14 + 2);
}

TEST_F(ChatBoxTest, DrawingTellsTheParentAndHidesButtonsOfUnshownRows)
{
    m_box->AddDisplayLine("first " + Link(kChatKnife), 1, "");
    // Thirteen rows in a box of ten put row 0, the one with the link, out of view.
    for (int row = 0; row < 12; ++row) {
        m_box->AddDisplayLine("row", 1, "");
    }
    const UIItemTagButton* button = ItemButtons(*m_box).at(0);
    m_parent.messages.clear();
    m_box->OnDraw(); // the view shows rows 3 to 12
    // The parent is told only while the view shows the newest row; the scrolled draw below sends
    // nothing.
    EXPECT_EQ(m_parent.messages, (std::vector<SControlMsg> { { m_box, 116, 0, 0, 0 } }));
    // A button whose row is out of view is parked outside the box, where it can be neither seen
    // nor clicked.
    EXPECT_EQ(button->GetX(), -100);
    EXPECT_EQ(button->GetY(), -100);
    m_box->SendMsg(nullptr, 7, -3, 0, 0, 0);
    m_box->Move(-1, 0);
    m_parent.messages.clear();
    m_box->OnDraw();
    EXPECT_TRUE(m_parent.messages.empty());
    // "first " is 6 characters, so 6 * 6 + 1 = 37. The position is relative to the box, so moving
    // the box does not change it.
    EXPECT_EQ(button->GetX(), 6 * kChatAdvance + 1);
    EXPECT_EQ(button->GetY(), 2);
}

TEST_F(ChatBoxTest, ItemLinkRowBuilder)
{
    std::string source = "no links here";
    // A row without links comes back as it is and consumes nothing of the source.
    EXPECT_EQ(m_box->BuildItemLinkRow("no links", source), "no links");
    EXPECT_EQ(source, "no links here");

    // Two links with an undecodable one between them, all in one row.
    source = "a " + Link(kChatKnife) + " b <ITEML>zz</ITEML> c " + Link(kChatBow) + " end";
    const std::string row = m_box->ConvertItemLinksToText(source);
    ASSERT_EQ(row, "a <Knife> b <ITEML>zz</ITEML> c <Arbalest> end");
    EXPECT_EQ(m_box->BuildItemLinkRow(row, source), row);
    // The builder takes from the source what the row shows, so that the next call continues with
    // the rest of a wrapped line. Here one row shows everything.
    EXPECT_EQ(source, "");
    ASSERT_EQ(m_box->GetItemLinkGroups().size(), 1u);
    const std::vector<UIItemTagButton*>& group = m_box->GetItemLinkGroups().back();
    ASSERT_EQ(group.size(), 2u);
    EXPECT_EQ(group[0]->GetCaption(), "<Knife>");
    // The offset counts the characters shown before the name, here "a ", and not those of the
    // tagged source.
    EXPECT_EQ(group[0]->GetXOffset(), 2 * kChatAdvance);
    EXPECT_EQ(group[0]->GetToolTip(), "Knife");
    EXPECT_EQ(group[0]->GetWidth(), 7 * kChatAdvance + 1);
    EXPECT_EQ(group[0]->GetId(), 447);
    EXPECT_EQ(group[1]->GetCaption(), "<Arbalest>");
    // The body that could not be decoded stays visible as text, so it counts towards the offset of
    // the second button.
    EXPECT_EQ(group[1]->GetXOffset(), int(row.find("<Arbalest>")) * kChatAdvance);
    EXPECT_EQ(group[1]->GetItem().GetItemId(), kChatBow);
}

TEST_F(ChatBoxTest, UnknownCraftersAreAskedForOnce)
{
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    g_chatNameRequests = 0;
    SetGameDataHooks({ .sendPacket = [](std::span<const std::uint8_t>) { ++g_chatNameRequests; } });
    SItemInfo crafted = Item(kChatKnife);
    // The third card holds the low 16 bits of the id and the fourth the high ones: 0x8001 and
    // 0x0002 make 0x80010002. The halves must be joined unsigned, or the top bit would spoil the
    // id.
    crafted.m_cards = { 254, 0, 0x0002, 0x8001 }; // named by its crafter, whose id has its top bit set
    m_box->AddLine("made " + Link(crafted), 1, "");
    // AddLine only stores the line; the layout creates the button and with it the question for the
    // name.
    m_box->Relayout();
    const std::vector<UIItemTagButton*> buttons = ItemButtons(*m_box);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(buttons[0]->GetCrafterId(), 0x80010002u);
    // Six rounds of building and processing, and still one packet: an id already asked for must
    // not be asked again by a new button.
    for (int frame = 0; frame < 6; ++frame) {
        g_PlayerNameDictionary->ProcessRequests();
        m_box->Relayout(); // every re-layout builds the button again
    }
    EXPECT_EQ(g_chatNameRequests, 1);
    CPlayerNameDictionary::DestroyInstance();

    // The name's arrival reaches the chat window once.
    static std::vector<std::string> s_heard;
    s_heard.clear();
    // The saved hooks are put back at the end, since other tests share them.
    const SClientStateHooks saved = ClientStateHooks();
    SClientStateHooks hooks = saved;
    hooks.hasChatWnd = [] { return true; };
    hooks.sendChatWndTextMsg = [](int message, std::string_view text) {
        s_heard.push_back(std::to_string(message) + " " + std::string(text));
    };
    SetClientStateHooks(hooks);
    // The waiting id is kept in the client state, so it is still there after the dictionary is
    // destroyed.
    EXPECT_TRUE(g_clientState.IsPendingName(0x80010002u));
    g_clientState.ResolvePendingName(0x80010002u, "Smith");
    // The first answer ended the waiting, so the second finds nothing to report.
    g_clientState.ResolvePendingName(0x80010002u, "Smith");
    SetClientStateHooks(saved);
    EXPECT_EQ(s_heard, std::vector<std::string> { "154 Smith" });
}

// Other players' links may name any crafter, and an id the server never answers waits for good:
// past the bound the waiting ids start over, each list with one log line, and the crafters of
// the newest lines still wait and are asked for.
TEST_F(ChatBoxTest, CraftersWaitingForTheirNamesStayWithinTheBound)
{
    ASSERT_TRUE(CPlayerNameDictionary::CreateInstance());
    static std::vector<std::uint32_t> s_asked;
    s_asked.clear();
    SetGameDataHooks({ .sendPacket = [](std::span<const std::uint8_t> packet) {
        // The id stands in bytes 2 to 5 of the packet, lowest byte first.
        s_asked.push_back(std::uint32_t(packet[2] | packet[3] << 8 | packet[4] << 16 | packet[5] << 24));
    } });
    // Ten ids past the bound, enough to make the lists start over exactly once.
    constexpr std::uint32_t kLast = kMaxPendingNameIds + 10;
    testing::internal::CaptureStderr();
    // Lines of 16 links each, as a hostile line can hold them.
    for (std::uint32_t crafter = 1; crafter <= kLast;) {
        std::string line = "made";
        for (int link = 0; link < 16 && crafter <= kLast; ++link) {
            line += " " + CraftedItemLink(kChatKnife, crafter++);
        }
        m_box->AddDisplayLine(line, 1, "");
    }
    const std::string log = testing::internal::GetCapturedStderr();
    // One line break for each of the two lists, the client state's and the dictionary's. A line
    // per refused id would flood the log.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
    EXPECT_FALSE(g_clientState.IsPendingName(1));
    EXPECT_TRUE(g_clientState.IsPendingName(kLast));
    g_PlayerNameDictionary->ProcessRequests();
    // The restart dropped the ids up to the bound, so the first one asked for is the one right
    // after it. One round sends one request.
    EXPECT_EQ(s_asked, std::vector<std::uint32_t> { kMaxPendingNameIds + 1 });
    CPlayerNameDictionary::DestroyInstance();

    const SClientStateHooks saved = ClientStateHooks();
    SClientStateHooks hooks = saved;
    hooks.hasChatWnd = [] { return true; };
    SetClientStateHooks(hooks);
    // The ten ids still waiting are answered, so that the global client state does not carry them
    // into later tests.
    for (std::uint32_t crafter = kMaxPendingNameIds + 1; crafter <= kLast; ++crafter) {
        g_clientState.ResolvePendingName(crafter, "Smith");
    }
    SetClientStateHooks(saved);
}

TEST_F(ChatBoxTest, NavigationLinkRowBuilder)
{
    const std::string line = "go <NAVIL>harbor2s2s</NAVIL> now";
    std::string rest = line;
    // A row in front makes the link's row index 1, so an index that was just left at 0 would show.
    m_box->AddDisplayLine("row before", 1, "");
    const std::string row = CTagMgr::ConvertNaviLinkToText(line);
    ASSERT_EQ(row, "go <harbor 152,152> now");
    EXPECT_EQ(m_box->BuildNaviLinkRow(row, rest), row);
    EXPECT_EQ(rest, "");
    ASSERT_EQ(m_box->GetNaviLinkGroups().size(), 1u);
    const UINaviLinkButton* button = m_box->GetNaviLinkGroups().front().at(0);
    EXPECT_EQ(button->GetCaption(), "<harbor 152,152>");
    // The tool tip is empty because the caption shows the whole name.
    EXPECT_EQ(button->GetToolTip(), "");
    // "go " is 3 characters, or 18 pixels, less the box's horizontal offset.
    EXPECT_EQ(button->GetXOffset(), 3 * kChatAdvance - m_box->GetHorizontalOffset());
    EXPECT_EQ(button->GetRowIndex(), 1);
    // The button keeps the link with its tags, as the caption alone could not be parsed back.
    EXPECT_EQ(button->GetPayload(), "<NAVIL>harbor2s2s</NAVIL>");
    EXPECT_EQ(button->GetId(), 421);

    // A wrapped line: the second, plain row is consumed from the rest.
    rest = line + " and then more";
    EXPECT_EQ(m_box->BuildNaviLinkRow("go <harbor 152,152> now and", rest), "go <harbor 152,152> now and");
    // This row has no link of its own but still has to be taken from the rest, otherwise a later
    // row would be matched against old text.
    EXPECT_EQ(m_box->BuildNaviLinkRow(" then more", rest), " then more");
    EXPECT_EQ(rest, "");
    // A row that does not occur in the rest must leave it alone.
    rest = "untouched";
    EXPECT_EQ(m_box->BuildNaviLinkRow("elsewhere", rest), "elsewhere");
    EXPECT_EQ(rest, "untouched");
}

TEST_F(ChatBoxTest, NavigationLinesWithTwoLinksOrCutCaptionsLeaveNoTagFragments)
{
    struct SCase {
        std::string line;
        int width;
        std::size_t buttons;
    };
    // At 160 pixels a row has 144 for text, 24 characters, so "<harbor 152,152>" and "<town
    // 10,11>" cannot share one. Both buttons must survive the wrap. The 40-letter name is cut to
    // fit the wide box and gets no button in the narrow one.
    const SCase cases[] = {
        { "a <NAVIL>harbor2s2s</NAVIL> b <NAVIL>town0a0b</NAVIL> c", 400, 2 },
        { "a <NAVIL>harbor2s2s</NAVIL> b <NAVIL>town0a0b</NAVIL> c", 160, 2 }, // wrapped
        { "x <NAVIL>" + std::string(40, 'm') + "0a0b</NAVIL> y", 400, 1 }, // a cut caption
        { "x <NAVIL>" + std::string(40, 'm') + "0a0b</NAVIL> y", 160, 0 },
        { "<NAVIL>t0a0b</NAVIL><NAVIL>u0a0b</NAVIL>", 160, 2 },
    };
    for (const SCase& c : cases) {
        UIChatHisBox* box = Make<UIChatHisBox>(c.width, 140);
        box->AddDisplayLine(c.line, 1, "");
        // A builder that added a row without its data would shift the data of all later rows.
        EXPECT_EQ(box->GetRowData().size(), std::size_t(box->GetItemCount())) << c.line;
        std::size_t buttons = 0;
        for (const auto& group : box->GetNaviLinkGroups()) {
            buttons += group.size();
        }
        EXPECT_EQ(buttons, c.buttons) << c.line << " " << c.width;
        // Whatever became of the link, its tags must not reach the player.
        for (const std::string& row : box->GetItems()) {
            EXPECT_EQ(row.find("NAVIL"), std::string::npos) << c.line << " -> " << row;
        }
    }
    UIChatHisBox* box = Make<UIChatHisBox>(400, 140);
    box->AddDisplayLine("x <NAVIL>" + std::string(40, 'm') + "0a0b</NAVIL> y", 1, "");
    ASSERT_EQ(box->GetNaviLinkGroups().size(), 1u);
    const UINaviLinkButton* cut = box->GetNaviLinkGroups().front().at(0);
    // "0a" and "0b" are 10 and 11.
    EXPECT_EQ(cut->GetToolTip(), std::string(40, 'm') + " 10,11"); // a cut caption shows the whole
    EXPECT_EQ(box->GetItems()[0], "x " + cut->GetCaption() + " y");

    // Unclosed links stay text.
    for (const char* line : { "broken <NAVIL>", "<NAVIL>t0a0b</NAVIL><NAVIL>", "</NAVIL>" }) {
        UIChatHisBox* plain = Make<UIChatHisBox>(160, 140);
        plain->AddDisplayLine(line, 1, "");
        EXPECT_EQ(plain->GetRowData().size(), std::size_t(plain->GetItemCount())) << line;
    }
}

TEST_F(ChatBoxTest, CarryOpenMarkupMovesACutLinkWhole)
{
    // The first row ends inside an open tag, so everything from that tag on moves to the front of
    // the next row.
    std::vector<std::string> rows = { "text <ITEML>0000", "01jn</ITEML> more" };
    CarryOpenMarkupToNextRow(rows);
    EXPECT_EQ(rows, (std::vector<std::string> { "text ", "<ITEML>000001jn</ITEML> more" }));
    std::vector<std::string> single = { "ends <ITEML>00" };
    // The last row has no next one to move to and stays as it is.
    CarryOpenMarkupToNextRow(single);
    EXPECT_EQ(single, std::vector<std::string> { "ends <ITEML>00" });
    // The same holds for a shown name: a '<' without its '>' moves on too.
    rows = { "a <Kni", "fe> b" };
    CarryOpenMarkupToNextRow(rows);
    EXPECT_EQ(rows, (std::vector<std::string> { "a ", "<Knife> b" }));
}

TEST_F(ChatBoxTest, PlainLinesOfTheThirdBoxKeepRowDataAligned)
{
    UIChatHisBox3* box = Make<UIChatHisBox3>(200, 70);
    // Sixty letters at 30 characters a row need more than one row, and each of them starts with
    // the prefix.
    box->AddPrefixedLines(std::string(60, 'q'), 4, "> ");
    box->AddPlainDisplayLine("k " + Link(kChatKnife), 5);
    EXPECT_EQ(box->GetRowData().size(), std::size_t(box->GetItemCount()));
    EXPECT_EQ(box->GetRowColors().size(), std::size_t(box->GetItemCount()));
    for (int row = 0; row < box->GetItemCount(); ++row) {
        // These lines come without data, but every row still has an empty entry, which keeps the
        // lists aligned.
        EXPECT_EQ(box->GetLineData(row), nullptr);
    }
    ASSERT_GE(box->GetItemCount(), 3);
    EXPECT_EQ(box->GetItems()[0].substr(0, 2), "> ");
    EXPECT_EQ(box->GetItems()[1].substr(0, 2), "> ");

    // With automatic scrolling off, ten more rows must not move the view.
    box->SetAutoScroll(0);
    const int first = box->GetFirstRow();
    for (int i = 0; i < 10; ++i) {
        box->AddPlainDisplayLine("more", 5);
    }
    EXPECT_EQ(box->GetFirstRow(), first);
}

TEST_F(ChatBoxTest, MemberListRightReleaseAndLongNames)
{
    UIMemberListBox* list = Make<UIMemberListBox>(60, 70);
    list->Move(10, 20);
    list->AddDisplayLine("short", 1, "");
    list->AddDisplayLine("a very long member name", 1, "");
    // "short" is 30 pixels wide and fits the 60-pixel list, so hovering over it shows no balloon.
    list->OnMouseHover(5, 3);
    EXPECT_TRUE(m_host.balloons.empty());
    list->OnMouseHover(5, 14 + 3);
    ASSERT_EQ(m_host.balloons.size(), 1u);
    // The balloon stands 4 pixels left of the list at x 10, level with the top of row 1: 20 + 14.
    EXPECT_EQ(m_host.balloons[0], (SShownBalloon { "a very long member name", 10 - 4, 20 + 14 }));
    list->OnRBtnUp(5, 5);
    EXPECT_EQ(m_parent.messages.back(), (SControlMsg { nullptr, 49, 0, 0, 0 }));
}

TEST_F(ChatBoxTest, HostileLinesKeepRowsDataAndButtonsTogether)
{
    // Lines of other players: link tags cut, doubled and unbalanced, colour codes, lone lead
    // bytes and line breaks, shown in boxes from too narrow to wide.
    const std::vector<std::string> pieces = { "<ITEML>", "</ITEML>", "<NAVIL>", "</NAVIL>", Link(kChatKnife),
        Link(kChatBow), "<NAVIL>harbor2s2s</NAVIL>", "<", ">", "^ff0000", "ab ", "\xB0\xA1", "\xB0", "0a0b", "\n",
        "<I", "zz</ITEML>" };
    std::uint32_t seed = 12345;
    // A fixed seed makes every run build the same lines, so a failure can be repeated. The lowest
    // bits of such a generator repeat after a few steps, so they are shifted out. The result is
    // below bound, which must not be 0.
    const auto next = [&seed](std::uint32_t bound) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % bound;
    };
    UIChatHisBox* boxes[] = { Make<UIChatHisBox>(40, 70), Make<UIChatHisBox>(136, 70), m_box,
        Make<UIChatHisBox3>(120, 70) };
    UIChatHisBox* scratch = Make<UIChatHisBox>(100, 70);
    // 400 rounds store far more than 240 lines in each box, so the half drop runs on these lines
    // as well.
    for (int line = 0; line < 400; ++line) {
        std::string text;
        for (std::uint32_t count = 1 + next(12); count > 0; --count) {
            text += pieces[next(std::uint32_t(pieces.size()))];
        }
        for (UIChatHisBox* box : boxes) {
            // Three ways in: stored only, stored with data, and plain. After each round all lists
            // of the box must have the same length.
            box->AddLine(text, 1, "d");
            box->AddLineEx(text, 1, "d");
            box->AddPlainDisplayLine(text, 2);
            const std::size_t rows = std::size_t(box->GetItemCount());
            ASSERT_EQ(box->GetRowColors().size(), rows) << text;
            ASSERT_EQ(box->GetRowData().size(), rows) << text;
            for (const UIItemTagButton* button : ItemButtons(*box)) {
                // A button left over from a dropped row would point past the end.
                ASSERT_LT(std::size_t(button->GetRowIndex()), rows) << text;
            }
        }
        // The builders alone, with rows that are no pieces of the line.
        std::string rest = text;
        // The + 1 lets the cut fall at the very end of the text and keeps the bound above 0.
        scratch->BuildNaviLinkRow(text.substr(0, next(std::uint32_t(text.size()) + 1)), rest);
        std::string source = text;
        scratch->BuildItemLinkRow(text.substr(next(std::uint32_t(text.size()) + 1)), source);
        // The builders may only consume the source, never add to it.
        ASSERT_LE(source.size(), text.size());
    }
    for (UIChatHisBox* box : boxes) {
        // A width that differs by 7, with the flag set, forces a rebuild from all stored lines
        // before the last draw.
        box->Resize(box->GetWidth() + 7, 70, true);
        box->OnDraw();
    }
}

TEST(ChatLogFile, WritesOneLinePerStringOrAnswersZero)
{
    const TempInstallRoot root;
    root.MakeFolder("Chat");
    // The path has a backslash and a small 'c', yet it must find the folder "Chat".
    EXPECT_EQ(WriteLinesToFile({ "first", "second" }, "chat\\Chat_me.txt"), 1);
    // Opened as binary, so the line ends are compared exactly as written.
    std::ifstream file(root.Path() / "Chat" / "Chat_me.txt", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), "first\nsecond\n");
    // The folder does not exist, so the file cannot be opened and the answer is 0.
    EXPECT_EQ(WriteLinesToFile({ "x" }, "missing\\Chat_me.txt"), 0);
}
