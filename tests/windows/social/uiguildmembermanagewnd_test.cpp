// The guild member page: sorting, scrolling, selection, position changes with their OK delay,
// and the member menu with its actions.
#include "guildfixture.h"

#include "3dlib/actres.h"
#include "3dlib/renderprim.h"
#include "3dlib/sprres.h"
#include "resource/resmgr.h"
#include "state/clientstatehooks.h"
#include "support/actwriter.h"
#include "support/headlessrenderer.h"
#include "support/scopedtimezone.h"
#include "support/sprwriter.h"
#include "ui/controls/uibitmapbutton.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

using GuildMemberPage = GuildFixture;

// Drives the guild member page over a global member list, with the helper here reading back the
// order the page shows. Mouse positions pick headers and rows: the rows start at y 66 and are 44
// pixels high, and a right click selects on press and opens the menu on release. Position changes
// gather in the page until OK sends them and moves them to the global guild information. Menu
// entries are chosen by their place in the menu, and what they do is read from mode messages, chat
// lines and boxes. Hooks, clock and party state are shared, so tests that change them for a case
// set them deliberately.
std::vector<std::string> Names(const UIGuildMemberManageWnd& page)
{
    std::vector<std::string> names;
    for (const SGuildMemberInfo& member : page.GetMembers()) {
        names.push_back(member.name);
    }
    return names;
}

TEST_F(GuildMemberPage, SortsByCodePointAndKeepsTheOrderAmongOnlineMembers)
{
    // The second syllable is encoded before the third name's neighbour in CP949 although its code
    // point is higher, so sorting by bytes would put it ahead of the fourth name and fail the
    // first check.
    AddMember(1002, "나", 0, 10);
    AddMember(1003, "갂", 1, 30);
    AddMember(1004, "B", 0, 20);
    AddMember(1005, "가", 1, 40);
    auto& page = OpenPage<UIGuildMemberManageWnd>();
    page.OnLBtnDown(10, 50);
    EXPECT_EQ(Names(page), (std::vector<std::string> { "B", "가", "갂", "나" })) << "code points, not CP949 bytes";
    page.OnLBtnDown(10, 50);
    EXPECT_EQ(Names(page), (std::vector<std::string> { "나", "갂", "가", "B" })) << "the same header reverses";
    // x 230 lies in column 3, which holds the last number given above: 10, 20, 30, 40 in ascending
    // order.
    page.OnLBtnDown(230, 50);
    EXPECT_EQ(page.GetSortColumn(), 3);
    EXPECT_EQ(Names(page), (std::vector<std::string> { "나", "B", "갂", "가" })) << "another header ascends";
    // Online members move to the front, but the order from column 3 stays within both groups: 30
    // before 40, then 10 before 20.
    page.SendMsg(nullptr, 6, UIGuildMemberManageWnd::kOnlineFirstButtonId, 1, 0, 0);
    page.OnDraw();
    EXPECT_EQ(Names(page), (std::vector<std::string> { "갂", "가", "나", "B" }));
}

TEST_F(GuildMemberPage, HeaderSpansFollowTheColumnWidths)
{
    // The cases sit on both sides of the borders: column 0 runs from 6 to 104 and column 1 starts
    // at 105. Outside 6 to 381 there is no column, which is -1.
    const std::pair<int, int> cases[] = { { 5, -1 }, { 6, 0 }, { 104, 0 }, { 105, 1 }, { 170, 1 }, { 171, 2 },
        { 224, 2 }, { 225, 3 }, { 265, 4 }, { 305, 5 }, { 381, 5 }, { 382, -1 } };
    for (const auto& [x, column] : cases) {
        EXPECT_EQ(UIGuildMemberManageWnd::ColumnAt(x), column) << x;
    }
}

TEST_F(GuildMemberPage, ScrollsFromTheSixthMemberAndSelectsByRow)
{
    // Five members fill the page without scrolling.
    for (int i = 0; i < 5; ++i) {
        AddMember(1002 + i, "m" + std::to_string(i));
    }
    auto& page = OpenPage<UIGuildMemberManageWnd>();
    EXPECT_EQ(page.GetSelected(), 10) << "the page starts with index 10 chosen";
    EXPECT_FALSE(page.IsScrollActive());
    // y 159 is 93 below the first row's top, and 93 / 44 gives row 2.
    page.OnLBtnDown(20, 66 + 44 * 2 + 5);
    EXPECT_EQ(page.GetSelected(), 2);
    // Five rows end at 66 + 5 * 44 = 286, so y 300 is below the last one and clears the selection.
    page.OnLBtnDown(20, 300);
    EXPECT_EQ(page.GetSelected(), -1);

    AddMember(1010, "m5");
    // The page learns of the sixth member only through the refresh.
    page.SendMsg(nullptr, UIGuildWnd::kRefreshMsg, 0, 0, 0, 0);
    EXPECT_TRUE(page.IsScrollActive());
    EXPECT_EQ(page.SendMsg(nullptr, 10, 0, 0, 0, 0), 1) << "one row to scroll";
    // The click is on the top row, but the list is scrolled by one, so the first row stands for
    // member 1, not 0.
    page.OnLBtnDown(20, 70);
    EXPECT_EQ(page.GetSelected(), 1) << "the first row shown is member 1";
}

TEST_F(GuildMemberPage, DrawsTheShareTheLastLoginAndAFullContributionInRed)
{
    // The login time is drawn as local time; with the zone fixed, the expected text is the same on
    // any machine.
    const ScopedTimeZone utc("UTC");
    AddMember(1002, "Ann");
    g_GuildInfo.m_members.back().contribution = 42.4f;
    g_GuildInfo.m_members.back().tributedExp = INT_MAX;
    // One day in seconds, so the date is the day after 1 January 1970.
    g_GuildInfo.m_members.back().lastLogin = 86400;
    auto& page = OpenPage<UIGuildMemberManageWnd>();
    FakeTextBackend::Log().clear();
    page.OnDraw();
    // Gives the first drawn call with exactly this text, or null when there is none. The pointer
    // leads into the log and is good only until the log is cleared.
    const auto drawn = [](const std::string& wanted) -> const STextCall* {
        for (const STextCall& call : FakeTextBackend::Log()) {
            if (call.text == wanted) {
                return &call;
            }
        }
        return nullptr;
    };
    EXPECT_NE(drawn(" 42%"), nullptr);
    EXPECT_NE(drawn("last 1970-01-02 00:00"), nullptr);
    ASSERT_NE(drawn(std::to_string(INT_MAX)), nullptr);
    // Red sits in the lowest byte of this colour, so 0x0000FF is red; the ordinary number below is
    // black.
    EXPECT_EQ(drawn(std::to_string(INT_MAX))->color & 0xFFFFFF, 0x0000FFu);
    EXPECT_EQ(drawn("50")->color & 0xFFFFFF, 0u);
}

// A head file's first clip names no picture; the head is its second clip. Its picture stands
// centred in the row's first 44 pixels, 3 below the row's top, wherever the clip puts it
// against its anchor (a head sits above its chin).
TEST_F(GuildMemberPage, AnOnlineMembersHeadIsTheHeadFilesPictureClip)
{
    SHeadlessRenderer renderer = MakeHeadlessRenderer(640, 480);
    ASSERT_NE(renderer.renderer, nullptr);
    // The page loads the head by file name, so the resource manager has to know both endings
    // before the page draws.
    InstanceCResMgr().RegisterType("act", "sprite\\", PrototypeOf<CActRes>());
    InstanceCResMgr().RegisterType("spr", "sprite\\", PrototypeOf<CSprRes>());
    // Kept so that the hooks can be put back at the end; they are global and the path hook would
    // reach later tests.
    const SClientStateHooks saved = ClientStateHooks();
    SClientStateHooks hooks = saved;
    hooks.headPath = [](int kind, int, int, int*) { return std::string(kind == 0 ? "guildhead.act" : "guildhead.spr"); };
    SetClientStateHooks(hooks);
    ActWriter::SClip shadow;
    // A clip without a picture in first place: a page that simply took the first clip would draw
    // no head.
    shadow.imageIndex = -1;
    ActWriter::SMotion motion;
    ActWriter::SClip picture;
    picture.x = 6;
    // Puts the picture 20 pixels above its anchor. The expected place takes no account of this,
    // which shows that the page centres the picture itself.
    picture.y = -20;
    picture.width = 8;
    picture.height = 8;
    motion.clips = { shadow, picture };
    ActWriter act(0x205);
    act.AddAction({ motion });
    SprWriter spr(0x201);
    spr.AddPaletteImage(8, 8, std::vector<std::uint8_t>(64, 1));
    for (const auto& [name, bytes] : { std::pair { "data/sprite/guildhead.act", act.Build() },
             std::pair { "data/sprite/guildhead.spr", spr.Build() } }) {
        root.WriteFile(name, std::string(bytes.begin(), bytes.end()));
    }
    AddMember(1002, "Ann");
    auto& page = OpenPage<UIGuildMemberManageWnd>();
    page.OnDraw();
    const std::vector<SQuadPrim*>& quads = page.GetRootWindow()->QueuedSprites();
    // One quad for the one picture; the empty clip must add none.
    ASSERT_EQ(quads.size(), 1u);
    // The 8 pixel picture leaves 18 on either side of 44, and with the 6 in front its left edge is
    // at 24. Its top is at 67 + 3 = 70.
    int left = (44 - 8) / 2 + 6;
    int top = 67 + 3;
    // Turns the page's coordinates into screen coordinates, which the queued quads use.
    page.GetGlobalCoor(left, top);
    EXPECT_FLOAT_EQ(quads[0]->quad[0].x, float(left) + 0.5f);
    EXPECT_FLOAT_EQ(quads[0]->quad[0].y, float(top) + 0.5f);
    SetClientStateHooks(saved);
    // The loaded resources are released while the renderer still exists, and only then is it
    // closed.
    InstanceCResMgr().UnloadAll();
    CloseHeadlessRenderer(renderer.renderer);
}

TEST_F(GuildMemberPage, PositionChangesCollectAndOkWaitsFourHundredMilliseconds)
{
    g_GuildInfo.m_isMaster = 1;
    g_GuildInfo.m_positionNames = { { 0, "Master" }, { 1, "One" }, { 2, "Two" } };
    AddMember(1002, "Ann");
    AddMember(1003, "Ben");
    // Ben holds position 0, the master's, so the page must refuse to change him later.
    g_GuildInfo.m_members.back().positionId = 0;
    auto& page = OpenPage<UIGuildMemberManageWnd>();
    ASSERT_NE(page.PositionButton(0), nullptr);

    page.SendMsg(page.PositionButton(0), 6, UIGuildMemberManageWnd::kPositionButtonId, 0, 0, 0);
    InfoWndRecorder* dropDown = Recorders()[26];
    ASSERT_NE(dropDown, nullptr);
    EXPECT_EQ(dropDown->GetWidth(), 150);
    // Three positions at 16 pixels a row.
    EXPECT_EQ(dropDown->GetHeight(), 48);
    EXPECT_EQ(page.GetSelected(), 0);

    page.SendMsg(nullptr, UIGuildMemberManageWnd::kPositionChosenMsg, 0, 0, 0, 0);
    EXPECT_TRUE(page.GetPending().empty()) << "nobody becomes master";
    // Two choices for the same member leave one pending change, as the later replaces the earlier.
    page.SendMsg(nullptr, UIGuildMemberManageWnd::kPositionChosenMsg, 2, 0, 0, 0);
    page.SendMsg(nullptr, UIGuildMemberManageWnd::kPositionChosenMsg, 1 + 1, 0, 0, 0);
    ASSERT_EQ(page.GetPending().size(), 1u);
    EXPECT_EQ(page.GetMembers()[0].positionTitle, "Two");
    // y 115 is in the second row and selects Ben.
    page.OnLBtnDown(20, 66 + 44 + 5);
    page.SendMsg(nullptr, UIGuildMemberManageWnd::kPositionChosenMsg, 1, 0, 0, 0);
    EXPECT_EQ(page.GetPending().size(), 1u) << "the master's position is kept";

    // The clock stands 256 ms before its 32-bit wrap, so 400 ms later it reads 144. A plain
    // comparison with an end time would go wrong here; the difference between the two readings
    // does not.
    clock.SetMs(0xFFFFFF00u);
    page.SendMsg(nullptr, 6, UIGuildWnd::kOkButtonId, 0, 0, 0);
    EXPECT_EQ(ModeMsgs(103).size(), 1u);
    ASSERT_EQ(g_GuildInfo.m_pendingMemberPositions.size(), 1u);
    // The change that was sent now waits in the global guild information, and the page's own list
    // is empty.
    EXPECT_EQ(g_GuildInfo.m_pendingMemberPositions.at(1002).positionId, 2);
    EXPECT_TRUE(page.GetPending().empty());
    EXPECT_TRUE(page.OkButton()->IsDisabled());
    // Exactly 400 ms is still too early; the button comes back only once more than that has
    // passed.
    clock.AdvanceMs(400);
    page.OnProcess();
    EXPECT_TRUE(page.OkButton()->IsDisabled());
    clock.AdvanceMs(1);
    page.OnProcess();
    EXPECT_FALSE(page.OkButton()->IsDisabled()) << "across the clock's wrap";
}

TEST_F(GuildMemberPage, TheDropDownHeightAndMissingPositionNames)
{
    g_GuildInfo.m_isMaster = 1;
    // Id 4 is missing and id 5 is there: five names, but not the ids 0 to 4.
    g_GuildInfo.m_positionNames = { { 0, "A" }, { 1, "B" }, { 2, "C" }, { 3, "D" }, { 5, "F" } };
    AddMember(1002, "Ann");
    auto& page = OpenPage<UIGuildMemberManageWnd>();
    page.SendMsg(page.PositionButton(0), 6, UIGuildMemberManageWnd::kPositionButtonId, 0, 0, 0);
    InfoWndRecorder* dropDown = Recorders()[26];
    EXPECT_EQ(dropDown->GetHeight(), 80);
    std::vector<std::string> rows;
    for (const InfoWndRecorder::SMessage& sent : dropDown->messages) {
        if (sent.message == 31) {
            rows.push_back(sent.text);
        }
    }
    // There are as many rows as names, numbered from 0, so id 4 gives an empty row and the name
    // under id 5 is not shown. Five rows of 16 make the height of 80.
    EXPECT_EQ(rows, (std::vector<std::string> { "A", "B", "C", "D", "" }));
    EXPECT_FALSE(g_GuildInfo.m_positionNames.contains(4)) << "reading a missing id inserts nothing";
}

// One right click on a row: whose row it is, the player's rights, the other member's state, and
// the menu commands expected in order.
struct SMenuCase {
    const char* what;
    bool ownRow;
    bool master;
    bool expelRight;
    bool online;
    bool partyLeader;
    bool inParty;
    bool targetIsMaster;
    std::vector<int> entries;
    bool ownAccount = false; // the other row is another character of the own account
};

TEST_F(GuildMemberPage, TheMemberMenuOffersWhatTheRowAndRightsAllow)
{
    // Read down the column, 20 needs another member who is online, 5 also a party leader and a
    // member not yet in the party, and 59 the master. 16 comes with the master's or the expel
    // right but is left out for the guild's master, and 58 stands on another member's row, never
    // on the player's own.
    const SMenuCase cases[] = {
        { "own row", true, false, false, true, false, false, false, { 17 } },
        { "own row of the master", true, true, false, true, false, false, false, {} },
        { "master on an offline member", false, true, false, false, false, false, false, { 16, 59, 58 } },
        { "expel right, online", false, false, true, true, false, false, false, { 16, 20, 58 } },
        { "expel right on the master", false, false, true, false, false, false, true, { 58 } },
        { "party leader, online stranger", false, false, false, true, true, false, false, { 5, 20, 58 } },
        { "party leader, member in party", false, false, false, true, true, true, false, { 20, 58 } },
        { "own account's other character", false, false, false, false, false, false, false, { 58 }, true },
    };
    for (const SMenuCase& c : cases) {
        // The page of the previous case is closed and the lists are emptied, so no selection, menu
        // or right carries over.
        g_WindowMgr->DeleteWindow(UIGuildWnd::kGuildWindowId);
        g_GuildInfo.m_members.clear();
        g_clientState.ClearPartyList();
        // The player is added first and has row 0; Ann has row 1, which the click below relies on.
        AddMember(kOwnCharId, "Me");
        AddMember(1002, "Ann", c.online ? 1 : 0);
        if (c.ownAccount) {
            g_GuildInfo.m_members.back().accountId = kOwnAid;
        }
        g_GuildInfo.m_isMaster = c.master ? 1 : 0;
        g_GuildInfo.m_expelRight = c.expelRight ? 1 : 0;
        // 5000 belongs to neither member, so in the cases without a master on show nobody in the
        // list is taken for one.
        g_GuildInfo.m_masterCharId = c.master ? kOwnCharId : (c.targetIsMaster ? 1002 : 5000);
        g_clientState.m_isPartyLeader = c.partyLeader ? 1 : 0;
        if (c.inParty) {
            AddPartyMember(Member(2, "Ann"));
        }
        auto& page = OpenPage<UIGuildMemberManageWnd>();
        page.OnRBtnDown(20, 66 + (c.ownRow ? 5 : 44 + 5));
        // The release opens the menu for the row chosen by the press. Its own y lies in row 0, yet
        // the second row stays chosen.
        page.OnRBtnUp(20, 70);
        std::vector<int> entries;
        for (const SMenuItem& item : page.GetMenuItems()) {
            entries.push_back(item.command);
        }
        EXPECT_EQ(entries, c.entries) << c.what;
        if (c.partyLeader && !c.inParty) {
            EXPECT_EQ(page.GetMenuItems()[0].text, "invite Ann");
        }
    }
    g_clientState.m_isPartyLeader = 0;
}

TEST_F(GuildMemberPage, ActionsOnANamelessOrUnknownMemberAreRefused)
{
    AddMember(1002, "x<NAMELESS>");
    AddMember(1003, "Ann");
    // Leaves member 1002 with a name that only marks a missing one, and member 1003 with no entry
    // at all. Both must be refused.
    g_PlayerNameDictionary->Clear();
    g_PlayerNameDictionary->AddName(1002, "x<NAMELESS>");
    auto& page = OpenPage<UIGuildMemberManageWnd>();
    for (const int row : { 0, 1 }) {
        page.OnRBtnDown(20, 66 + 44 * row + 5);
        page.OnRBtnUp(20, 70);
        EXPECT_EQ(page.GetSelected(), row);
        // The menu is offered all the same; the refusal comes only when an entry is chosen, as one
        // chat line for either member.
        EXPECT_FALSE(page.GetMenuItems().empty());
        page.SendMsg(nullptr, UIGuildMemberManageWnd::kMenuChoiceMsg, 0, 0, 0, 0);
    }
    EXPECT_EQ(ChatLines(), (std::vector<std::string> { "m3041", "m3041" }));
    EXPECT_TRUE(ModeMsgs(266).empty());
}

TEST_F(GuildMemberPage, ReleasingAPositionNeedsYesAndActsOnTheMemberFoundAgain)
{
    g_GuildInfo.m_isMaster = 1;
    g_GuildInfo.m_masterCharId = kOwnCharId;
    AddMember(1002, "Ann");
    AddMember(1003, "Ben");
    // Neither of these two answers is yes, so the box closes and no change is sent or kept.
    for (const int answer : { 171, 168 }) {
        g_WindowMgr->DeleteWindow(UIGuildWnd::kGuildWindowId);
        auto& page = OpenPage<UIGuildMemberManageWnd>();
        page.OnRBtnDown(20, 66 + 5);
        page.OnRBtnUp(20, 70);
        answers = { answer };
        page.SendMsg(nullptr, UIGuildMemberManageWnd::kMenuChoiceMsg, 1, 0, 0, 0);
        EXPECT_TRUE(ModeMsgs(103).empty()) << answer;
        EXPECT_TRUE(g_GuildInfo.m_pendingMemberPositions.empty()) << answer;
    }
    EXPECT_EQ(boxes, (std::vector<std::string> { "release Ann/Ann", "release Ann/Ann" }));

    // The page from the loop's last round is still open and is used again.
    auto& page = *dynamic_cast<UIGuildMemberManageWnd*>(g_WindowMgr->GetWindow(61));
    page.OnRBtnDown(20, 66 + 5);
    page.OnRBtnUp(20, 70);
    // The hook runs while the page waits for the box's answer, so the refresh reaches the page in
    // the middle of its own action.
    SetWindowMsgBoxHook([&page](const SWindowMsgBox&) {
        // The member list arrives anew, in another order, while the box is open.
        std::swap(g_GuildInfo.m_members.front(), g_GuildInfo.m_members.back());
        page.SendMsg(nullptr, UIGuildWnd::kRefreshMsg, 0, 0, 0, 0);
        return kMsgBoxAnswerYes;
    });
    page.SendMsg(nullptr, UIGuildMemberManageWnd::kMenuChoiceMsg, 1, 0, 0, 0);
    EXPECT_EQ(ModeMsgs(103).size(), 1u);
    ASSERT_EQ(g_GuildInfo.m_pendingMemberPositions.size(), 1u);
    const SGuildPositionChange& change = g_GuildInfo.m_pendingMemberPositions.begin()->second;
    // Row 0 now belongs to Ben, yet the change names Ann: the page must find the member again by
    // id after the box, not trust the row or a reference taken before it.
    EXPECT_EQ(change.charId, 1002);
    EXPECT_EQ(change.accountId, 2);
    EXPECT_EQ(change.positionId, 0);
}

TEST_F(GuildMemberPage, ExpellingHandsTheReasonWindowACopyOfTheMember)
{
    g_GuildInfo.m_isMaster = 1;
    g_GuildInfo.m_masterCharId = kOwnCharId;
    AddMember(1002, "Ann");
    auto& page = OpenPage<UIGuildMemberManageWnd>();
    page.OnRBtnDown(20, 66 + 5);
    page.OnRBtnUp(20, 70);
    // Choice 0 is the expel entry, which opens the reason window instead of sending anything
    // itself.
    page.SendMsg(nullptr, UIGuildMemberManageWnd::kMenuChoiceMsg, 0, 0, 0, 0);
    // The target carries guild id 77, account id 2 and character id 1002, enough to name the
    // member after the list has changed.
    EXPECT_EQ(BanTargets(), (std::vector<SGuildMemberRef> { { 77, 2, 1002 } }));
}

} // namespace
