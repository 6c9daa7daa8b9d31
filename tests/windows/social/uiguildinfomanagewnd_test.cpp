// The guild information page: facts, master buttons, the emblem choice and upload, the
// relation menu and the guild bases.
#include "guildfixture.h"

#include "state/clientstatehooks.h"
#include "resource/gifres.h"
#include "support/bmpwriter.h"
#include "support/gifwriter.h"
#include "support/manualclock.h"
#include "support/mainluascope.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/text/uitextviewer.h"
#include "windows/contentshooks.h"
#include "windows/social/uilistboxagit.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

// Stands in for the upload service and then exercises the guild information page against it. The
// page reads the global guild information, sends its requests as mode messages and reaches the
// upload service through a global pointer, so the tests set the globals, press or click, and
// compare what was recorded. Emblem files are written under the temporary root, which lets the
// page's own folder search find them. The base tests add a Lua state that supplies names and
// prices, and go from a list row through its menu to the confirming box.
class RecordingEmblemUpload final : public IEmblemUpload {
public:
    bool RequestUpload(int guildId, const std::string& relativePath) override
    {
        calls.push_back({ guildId, relativePath });
        return answer;
    }
    std::vector<std::pair<int, std::string>> calls;
    // What the service reports back. With false the call is still recorded, which tells a busy
    // service from one never asked.
    bool answer = true;
};

// Installs the recorder for the test's lifetime. The destructor body runs before the members are
// destroyed, so the global pointer is cleared while the recorder still exists.
class GuildInfoPage : public GuildFixture {
protected:
    GuildInfoPage() { SetEmblemUpload(&upload); }
    ~GuildInfoPage() override { SetEmblemUpload(nullptr); }

    // A bitmap of the size padded with zeros to `bytes`, written under emblem\.
    void WriteEmblem(const std::string& name, int size, std::size_t bytes)
    {
        const std::vector<std::uint8_t> bitmap = WriteBmp24(size, size, std::vector<std::uint32_t>(std::size_t(size * size)));
        std::string file(bitmap.begin(), bitmap.end());
        // Pads but never cuts: a 24 x 24 bitmap has 24 * 24 * 3 = 1728 bytes of pixels alone, so
        // asking for 100 bytes leaves the file whole and valid.
        file.resize(std::max(bytes, file.size()), '\0');
        root.WriteFile("emblem/" + name, file);
    }
    // Chooses the first file offered.
    void ChooseFirstEmblem(UIGuildInfoManageWnd& page)
    {
        // Boxes from an earlier choice are dropped, so a caller can compare the list with this
        // choice's boxes alone.
        boxes.clear();
        // The button has to come first, as it gathers the files; the chosen message then carries
        // index 0 into that list.
        page.SendMsg(nullptr, 6, UIGuildInfoManageWnd::kEmblemButtonId, 0, 0, 0);
        page.SendMsg(nullptr, UIGuildInfoManageWnd::kEmblemChosenMsg, 0, 0, 0, 0);
    }

    RecordingEmblemUpload upload;
};

TEST_F(GuildInfoPage, AsksForRelationsBasicsAndMembersWithTheirFlags)
{
    g_GuildInfo.m_masterName.clear();
    OpenPage<UIGuildInfoManageWnd>();
    std::vector<std::intptr_t> kinds;
    for (const SSocialModeMsg& sent : ModeMsgs(107)) {
        kinds.push_back(sent.value1);
    }
    // Kind 0 is asked twice, yet its flag is just 1. The flags set are those at 0, 1 and 4, the
    // same numbers as the kinds sent.
    EXPECT_EQ(kinds, (std::vector<std::intptr_t> { 0, 4, 0, 1 }));
    EXPECT_EQ(g_GuildInfo.m_requestFlags, (std::array<int, 5> { 1, 1, 0, 0, 1 }));
}

TEST_F(GuildInfoPage, MasterButtonsAppearAfterARefreshOnceMaster)
{
    auto& page = OpenPage<UIGuildInfoManageWnd>();
    // A negative x keeps a button out of the page; that is how the page hides it from members who
    // are not master.
    EXPECT_LT(page.EmblemButton()->GetX(), 0);
    EXPECT_LT(page.DisbandButton()->GetX(), 0);
    g_GuildInfo.m_isMaster = 1;
    // Becoming master only changes the global. The page places its buttons when the refresh
    // message arrives.
    page.SendMsg(nullptr, UIGuildWnd::kRefreshMsg, 0, 0, 0, 0);
    EXPECT_EQ(page.EmblemButton()->GetX(), 400 - page.EmblemButton()->GetWidth() - 8);
    EXPECT_EQ(page.EmblemButton()->GetY(), 69);
    EXPECT_GE(page.DisbandButton()->GetX(), 0);
}

// The page with the emblem picture in the test's hands, counting its redraws.
class CountingInfoPage final : public UIGuildInfoManageWnd {
public:
    // Counts and then passes the call on, so the page still behaves as it would without the
    // counter.
    void Invalidate() override
    {
        ++invalidations;
        UIGuildInfoManageWnd::Invalidate();
    }
    CGifRes* picture = nullptr;
    int invalidations = 0;

protected:
    // The page asks for its picture here, so the test can supply one without an emblem file or a
    // guild emblem being loaded.
    CGifRes* EmblemBitmap() override { return picture; }
};

TEST_F(GuildInfoPage, AnEmblemRedrawsThePageOnlyWhenItsPictureMovesToTheNextFrame)
{
    ManualClock clock(1000);
    const ScopedClock scoped(clock);
    // The pixels are palette indices, not colours: 0 is black and 1 is white in the table below.
    const std::vector<std::uint8_t> black(24 * 24, 0);
    const std::vector<std::uint8_t> white(24 * 24, 1);
    const std::vector<std::uint32_t> colours { 0x000000, 0xFFFFFF };
    const struct {
        const char* what;
        std::vector<std::uint8_t> gif;
        int redraws;
    } cases[] = {
        { "still", GifWriter(24, 24).GlobalTable(colours).Image(0, 0, 24, 24, black).Build(), 0 },
        // 100 ms a frame, looked at every 60 ms: one switch in three frames.
        { "two frames", GifWriter(24, 24).GlobalTable(colours).GraphicControl(10).Image(0, 0, 24, 24, black)
                            .GraphicControl(10).Image(0, 0, 24, 24, white).Build(), 1 },
    };
    for (const auto& c : cases) {
        // The picture is declared before the page, so the page, which holds a pointer to it, is
        // destroyed first.
        CGifRes picture;
        ASSERT_TRUE(picture.LoadFromBuffer("emblem.gif", c.gif, false)) << c.what;
        CountingInfoPage page;
        page.picture = &picture;
        page.Create(UIGuildWnd::kPageWidth, UIGuildWnd::kPageHeight);
        // Creating the page may redraw it, and those redraws are not what is counted.
        page.invalidations = 0;
        // The looks fall at 60, 120 and 180 ms. The first frame ends at 100, so the switch is seen
        // at 120, and the next would come no sooner than 200. The picture is advanced before the
        // page looks at it, or the page would see the old frame.
        for (int frame = 0; frame < 3; ++frame) {
            clock.AdvanceMs(60);
            picture.OnUpdate();
            page.OnProcess();
        }
        EXPECT_EQ(page.invalidations, c.redraws) << c.what;
    }
}

TEST_F(GuildInfoPage, TheEmblemChoiceChecksFileSizeAndService)
{
    g_GuildInfo.m_isMaster = 1;
    auto& page = OpenPage<UIGuildInfoManageWnd>();
    ChooseFirstEmblem(page);
    EXPECT_EQ(boxes, (std::vector<std::string> { "m3037" })) << "no files";

    struct Case {
        const char* what;
        int size;
        std::size_t bytes;
        bool hookSet;
        bool answer;
        std::vector<std::string> boxes;
        std::size_t uploads;
    };
    // The limits lie on both sides of the cases: 51200 bytes pass and 51201 do not, and 32 x 32
    // fails even at a small size. The last number counts calls to the service: a busy one is asked
    // once and refuses, a missing one cannot be asked, and both give m3586.
    const Case cases[] = {
        { "a fitting emblem", 24, 51200, true, true, {}, 1 },
        { "one byte too many", 24, 51201, true, true, { "m3587" }, 0 },
        { "32 x 32", 32, 1000, true, true, { "m3587" }, 0 },
        { "the service is busy", 24, 100, true, false, { "m3586" }, 1 },
        { "no service", 24, 100, false, true, { "m3586" }, 0 },
    };
    for (const Case& c : cases) {
        // The folder is emptied so that a.bmp is the only file and index 0 surely names it.
        std::filesystem::remove_all(root.Path() / "emblem");
        WriteEmblem("a.bmp", c.size, c.bytes);
        upload.calls.clear();
        upload.answer = c.answer;
        SetEmblemUpload(c.hookSet ? &upload : nullptr);
        ChooseFirstEmblem(page);
        EXPECT_EQ(boxes, c.boxes) << c.what;
        // Stops the test on a wrong count, because calls[0] is read next.
        ASSERT_EQ(upload.calls.size(), c.uploads) << c.what;
        if (c.uploads != 0) {
            EXPECT_EQ(upload.calls[0], (std::pair<int, std::string> { 77, "emblem\\a.bmp" })) << c.what;
        }
    }
}

TEST_F(GuildInfoPage, TheDropDownOffersOnlySafeEmblemNames)
{
    g_GuildInfo.m_isMaster = 1;
    auto& page = OpenPage<UIGuildInfoManageWnd>();
    // Written out of order and with one upper-case ending. The list below shows bitmaps before
    // GIFs, names in order within them, and the ending matched whatever its case.
    for (const char* name : { "b.gif", "a.bmp", "c.BMP" }) {
        WriteEmblem(name, 24, 100);
    }
    // One name holds a backslash and the other a control character; neither may appear in the
    // list.
    for (const char* name : { "x\\y.bmp", "z\x01.bmp" }) {
        std::ofstream(root.Path() / "emblem" / name) << "x";
    }
    page.SendMsg(nullptr, 6, UIGuildInfoManageWnd::kEmblemButtonId, 0, 0, 0);
    EXPECT_EQ(page.GetEmblemFiles(), (std::vector<std::string> { "a.bmp", "c.BMP", "b.gif" }));
    // Id 26 is the drop-down. Three files at 16 pixels a row make its height 48.
    EXPECT_EQ(Recorders()[26]->GetWidth(), 160);
    EXPECT_EQ(Recorders()[26]->GetHeight(), 48);
    // Nine more files make twelve. All are kept in the list, but the drop-down stops at 160
    // pixels, ten rows of 16, not 192.
    for (int i = 0; i < 9; ++i) {
        WriteEmblem("more" + std::to_string(i) + ".bmp", 24, 100);
    }
    page.SendMsg(nullptr, 6, UIGuildInfoManageWnd::kEmblemButtonId, 0, 0, 0);
    EXPECT_EQ(page.GetEmblemFiles().size(), 12u);
    EXPECT_EQ(Recorders()[26]->GetHeight(), 160);
}

TEST_F(GuildInfoPage, TheRelationMenuEndsTheChosenRelation)
{
    // Allies get ids 500 to 504 with type 0, the foe id 900 with type 1. The type decides which of
    // the two lists a relation is shown in.
    for (int i = 0; i < 5; ++i) {
        g_GuildInfo.m_relations.push_back({ 500 + i, 0, "ally" + std::to_string(i) });
    }
    g_GuildInfo.m_relations.push_back({ 900, 1, "foe" });
    auto& page = OpenPage<UIGuildInfoManageWnd>();
    page.OnRBtnUp(250, 175);
    EXPECT_EQ(page.GetSelectedAlly(), 1);
    EXPECT_TRUE(page.GetMenuItems().empty()) << "a member gets no menu";

    // The same click now brings a menu, since only the master may end a relation.
    g_GuildInfo.m_isMaster = 1;
    page.OnRBtnUp(250, 205);
    EXPECT_EQ(page.GetSelectedAlly(), 1) << "below the three rows nothing is chosen";
    page.OnRBtnUp(250, 175);
    ASSERT_EQ(page.GetMenuItems().size(), 1u);
    EXPECT_EQ(page.GetMenuItems()[0].command, UIGuildInfoManageWnd::kEndRelationEntry);
    // Choice 0 is the menu's only entry. It acts on the relation clicked last: ally 1, id 501, and
    // after the next click the foe, id 900. The second value sent is the relation's type.
    page.SendMsg(nullptr, UIGuildInfoManageWnd::kMenuChoiceMsg, 0, 0, 0, 0);
    page.OnRBtnUp(250, 235);
    EXPECT_EQ(page.GetSelectedHostile(), 0);
    page.SendMsg(nullptr, UIGuildInfoManageWnd::kMenuChoiceMsg, 0, 0, 0, 0);
    const std::vector<SSocialModeMsg> ends = ModeMsgs(127);
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0].value1, 501);
    EXPECT_EQ(ends[0].value2, 0);
    EXPECT_EQ(ends[1].value1, 900);
    EXPECT_EQ(ends[1].value2, 1);
}

TEST_F(GuildInfoPage, DisbandingWarnsAndThenOpensTheDialogWhateverWasPressed)
{
    // The dialog is looked up by id, so a recorder is registered for it before the button is
    // pressed.
    g_WindowMgr->RegisterWindowClass(215, { &MakeRecorderOf<215> });
    g_GuildInfo.m_isMaster = 1;
    auto& page = OpenPage<UIGuildInfoManageWnd>();
    page.SendMsg(nullptr, 6, UIGuildInfoManageWnd::kDisbandButtonId, 0, 0, 0);
    EXPECT_EQ(boxes, (std::vector<std::string> { "m2564" }));
    EXPECT_NE(g_WindowMgr->GetWindow(215), nullptr);
}

// Adds a Lua state whose functions name the bases and price a move, 100 now or 200 later. Base 11
// gets an empty name on purpose: it has no row, so row numbers and positions in the id list drift
// apart.
class GuildBases : public GuildInfoPage {
protected:
    GuildBases()
    {
        EXPECT_EQ(lua.Run("function get_agit_name(id) if id == 11 then return '' end return 'base' .. id end\n"
                          "function get_agit_costmoney(id, later) if later then return 200 end return 100 end"),
            "");
        for (const int id : { 11, 12, 13, 300 }) {
            g_GuildInfo.AddAgitId(id);
        }
    }
    // As a member it exists before the constructor body runs, which needs it to define the
    // functions.
    MainLuaScope lua;
};

TEST_F(GuildBases, RowsKeepTheirBaseIdsAfterAnUnnamedBase)
{
    auto& page = OpenPage<UIGuildInfoManageWnd>();
    UIListBoxAgit& list = *page.AgitList();
    EXPECT_EQ(list.GetItems(), (std::vector<std::string> { "base12", "base13", "base300" }));
    // Rows are 13 pixels high, so y 31 is in row 2, \"base300\". Position 2 of the id list would
    // be 13, the wrong base, because 11 has no row.
    list.OnRBtnDown(10, 13 * 2 + 5);
    ASSERT_TRUE(page.AgitMenu()->IsShown());
    EXPECT_EQ(page.AgitMenu()->GetX(), list.GetX() + 92);
    EXPECT_EQ(page.AgitMenu()->GetY(), list.GetY() + 28);
    EXPECT_EQ(page.AgitMenu()->GetBaseId(), 300);
    page.AgitMenu()->SendMsg(nullptr, UIListBoxAgitMenu::kChooseMsg, 1, 0, 0, 0);
    EXPECT_EQ(ModeMsgs(314).back().value1, 300) << "the row's own base";
    // y 65 would be row 5, and the list has three, so the open menu is hidden again.
    list.OnRBtnDown(10, 13 * 5);
    EXPECT_FALSE(page.AgitMenu()->IsShown()) << "no row there";
}

TEST_F(GuildBases, TheMenuHighlightsTheHoveredItem)
{
    auto& page = OpenPage<UIGuildInfoManageWnd>();
    UIListBoxAgitMenu& menu = *page.AgitMenu();
    // y 20 falls on the second item, index 1; leaving the menu sets the selection to -1, meaning
    // none.
    menu.OnMouseHover(10, 20);
    EXPECT_EQ(menu.GetSelected(), 1);
    menu.OnMouseLeave(10, 20);
    EXPECT_EQ(menu.GetSelected(), -1);
}

TEST_F(GuildBases, MovingAsksInACentredBoxAndOnlyOkSends)
{
    auto& page = OpenPage<UIGuildInfoManageWnd>();
    page.AgitList()->OnRBtnDown(10, 5);
    UIListBoxAgitMenu& menu = *page.AgitMenu();

    SClientStateHooks hooks = ClientStateHooks();
    // With the world flag set, choosing to move is refused with a chat line. The single move
    // message at the end of the test shows that nothing was sent here.
    hooks.worldFlag = [](int) { return true; };
    SetClientStateHooks(hooks);
    menu.SendMsg(nullptr, UIListBoxAgitMenu::kChooseMsg, 0, 0, 0, 0);
    EXPECT_EQ(ChatLines(), (std::vector<std::string> { "m3633" }));
    // The flag hook is removed so that the next choices get as far as the box.
    hooks.worldFlag = nullptr;
    SetClientStateHooks(hooks);

    // Cancel goes first, so a message it sent by mistake would make two in the count below.
    for (const int button : { UIAgitMessageBox::kCancelButtonId, UIAgitMessageBox::kOkButtonId }) {
        menu.SendMsg(nullptr, UIListBoxAgitMenu::kChooseMsg, 0, 0, 0, 0);
        UIAgitMessageBox* box = nullptr;
        // The box is found by its type among all windows, as the menu does not hand it out.
        for (UIWindow* window : g_WindowMgr->Windows()) {
            if (auto* found = dynamic_cast<UIAgitMessageBox*>(window)) {
                box = found;
            }
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->Viewer()->GetItems().front(), "move to base12 for 100 or 200");
        EXPECT_EQ(box->GetWidth(), 310);
        EXPECT_EQ(box->GetHeight(), 130);
        // Centred on a 1024 x 768 screen: half of the box's 310 and 130 pixels is taken from the
        // middle, giving 357 and 319.
        EXPECT_EQ(box->GetX(), 1024 / 2 - 155);
        EXPECT_EQ(box->GetY(), 768 / 2 - 65);
        EXPECT_EQ(box->GetBaseId(), 12);
        // Both buttons return the same value, so the result does not tell them apart; only the
        // message sent does.
        EXPECT_EQ(box->SendMsg(nullptr, 6, button, 0, 0, 0), 171);
    }
    const std::vector<SSocialModeMsg> moves = ModeMsgs(313);
    ASSERT_EQ(moves.size(), 1u) << "cancel sends nothing";
    EXPECT_EQ(moves[0].value1, 12);
}

} // namespace
