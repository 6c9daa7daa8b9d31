// The minimap window and its memos: scale and origin, the mark messages, a facility click's
// guide request, and the memo file read, placed, appended and rewritten.
#include "windows/hud/uiminimapwnd.h"

#include "3dlib/dcbitmap.h"
#include "childwindow.h"
#include "gamedata/towninfomgr.h"
#include "platform/codepage.h"
#include "platform/fs.h"
#include "resource/bitmapres.h"
#include "resource/res.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/bmpwriter.h"
#include "support/faketextbackend.h"
#include "support/quietgamemodeview.h"
#include "support/tempinstallroot.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiheadsprbutton.h"
#include "ui/manager/layoutvalues.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/navigationservice.h"
#include "ui/uihost.h"
#include "windows/hud/uieditctrlwnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Gives the minimap its map name and size in cells. The fields are public so that a test can
// change them before Open(), whose new window works out its scale and origin from them.
class MiniMapView final : public QuietGameModeView {
public:
    std::string GetCurrentMapName() const override { return mapName; }
    std::int32_t GetMapWidth() const override { return width; }
    std::int32_t GetMapHeight() const override { return height; }
    std::string mapName = "prontera.rsw";
    int width = 100;
    int height = 100;
};

// Records the windows asked for and answers boxes from a script.
class MiniMapHost final : public UIHost {
public:
    // Only notes the id. The null result means that the minimap must manage without the window it
    // asked for.
    UIWindow* MakeWindow(int windowId) override
    {
        made.push_back(windowId);
        return nullptr;
    }
    bool DeleteWindow(int windowId) override
    {
        deleted.push_back(windowId);
        return true;
    }
    int ShowMsgBox(std::string_view, int, std::string_view, int, int) override { return answer; }
    std::vector<int> made;
    std::vector<int> deleted;
    // 170 is yes and 171 is no, as the memo deletion test shows.
    int answer = 170;
};

// Flattens a guide request into one line, in argument order, so that a test compares a single
// string: "prontera 0 5 1 150 160 1002" is kind 0, option bits 5, flag 1, cell 150, 160 and entry
// 1002.
class GuideRecorder final : public INavigationService {
public:
    void SetMapByName(std::string_view, int, int) override { }
    void SetDestination(std::string_view mapName, int kind, int optionBits, int flag, int x, int y, int entry) override
    {
        calls.push_back(std::string(mapName) + " " + std::to_string(kind) + " " + std::to_string(optionBits) + " "
            + std::to_string(flag) + " " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(entry));
    }
    void Search(std::string_view, int, int) override { }
    std::vector<std::string> calls;
};

struct MiniMapDeleter {
    // Windows are released through UIWindow::Destroy, so the unique_ptr needs its own deleter.
    void operator()(UIWindow* window) const { UIWindow::Destroy(window); }
};

// Sets up the host, guide and town list that the minimap reaches through globals, then lets each
// test open the window. Tests set the view, record or memo file first and call Open() after, since
// a new window takes them in as it opens.
class MiniMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetUIHost(&host);
        SetNavigationService(&guide);
        CTownInfoMgr::CreateInstance();
    }
    void TearDown() override
    {
        // The window goes first, while the services it may still use are in place.
        window.reset();
        CTownInfoMgr::DestroyInstance();
        SetNavigationService(nullptr);
        SetUIHost(nullptr);
        SetGameModeView(nullptr);
    }
    // Replaces any earlier window, so references from a former call are dead afterwards. Message
    // 34 passes the address of record, which the window also writes to, so record has to outlive
    // it.
    UIMiniMapWnd& Open()
    {
        window.reset(new UIMiniMapWnd);
        window->Create(516, 559);
        window->SendMsg(nullptr, 34, reinterpret_cast<std::intptr_t>(&record), 0, 0, 0);
        return *window;
    }
    void WriteMemos(const std::string& text) const { root.WriteFile("Memo/$$prontera.txt", text); }
    std::string MemoFile() const
    {
        const auto bytes = plat::ReadWholeFile("Memo\\$$prontera.txt");
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("(none)");
    }
    std::vector<std::string> Tips() const
    {
        std::vector<std::string> tips;
        for (int i = 0; i < UIMiniMapWnd::kMaxMemos; ++i) {
            // A memo button in use has an x above 0, which is how the unused ones are left out.
            if (window->MemoButton(i)->GetX() > 0) {
                tips.push_back(window->MemoButton(i)->GetToolTip());
            }
        }
        return tips;
    }

    TempInstallRoot root;
    FakeTextScope text;
    MiniMapView view;
    MiniMapHost host;
    GuideRecorder guide;
    SPlacementRecord record { 10, 20, 516, 559, { 1, 1, 1, 0, 0, 0 } };
    std::unique_ptr<UIMiniMapWnd, MiniMapDeleter> window;
};

} // namespace

TEST_F(MiniMapTest, ScaleAndOriginCentreTheMapAlongItsShorterSide)
{
    struct Case {
        int w, h;
        float scale, originX, originY;
    };
    // The scale is 512 over the longer side: 512 / 200 = 2.56. The shorter side then covers 100 *
    // 2.56 = 256 pixels and half of the 256 left over is the margin, so the origin moves by 128: y
    // from 531 to 403, or x from 2 to 130. An empty map gets scale 0 instead of a division by
    // zero.
    for (const Case c : { Case { 100, 100, 5.12f, 2.0f, 531.0f }, Case { 200, 100, 2.56f, 2.0f, 403.0f },
             Case { 100, 200, 2.56f, 130.0f, 531.0f }, Case { 0, 0, 0.0f, 2.0f, 531.0f } }) {
        view.width = c.w;
        view.height = c.h;
        UIMiniMapWnd& minimap = Open();
        EXPECT_FLOAT_EQ(minimap.GetScale(), c.scale) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(minimap.GetOriginX(), c.originX) << c.w << " x " << c.h;
        EXPECT_FLOAT_EQ(minimap.GetOriginY(), c.originY) << c.w << " x " << c.h;
    }
    // 50 * 0 - 6 + 2 = -4: the half size 6 is taken off and the origin 2 added.
    EXPECT_EQ(window->CellToPixelX(50, 6), -4) << "scale 0 places every mark at the origin";
}

// A placement left off the screen (a smaller screen since it was saved) is reset to the
// default place, at the screen's right, with every check box on.
TEST_F(MiniMapTest, APlacementOffTheScreenIsResetToTheDefault)
{
    // Starting at 900, a 516-pixel window would end at 1416 on a screen 1024 wide.
    record = { 900, 20, 516, 559, { 0, 0, 0, 0, 0, 0 } };
    UIMiniMapWnd& minimap = Open();
    EXPECT_EQ(std::pair(minimap.GetX(), minimap.GetY()), std::pair(1024 - 536, 190));
    // The reset is also written back to the caller's record.
    EXPECT_EQ(std::pair(record.x, record.y), std::pair(1024 - 536, 190));
    const UICheckBox* quests = ChildWithId<UICheckBox>(minimap, UIMiniMapWnd::kQuestCheckId);
    ASSERT_NE(quests, nullptr);
    EXPECT_EQ(quests->GetCheck(), 1);
}

TEST_F(MiniMapTest, MarkMessagesTakeOnlyValidListsAndIndexes)
{
    UIMiniMapWnd& minimap = Open();
    EXPECT_EQ(minimap.GetX(), 10) << "message 34 places the window";
    // Message 467 sets the length of a list. List 3 is past the last one and a length of -1 is
    // refused, so list 1 stays empty.
    minimap.SendMsg(nullptr, 467, 0, 2, 0, 0);
    minimap.SendMsg(nullptr, 467, 3, 5, 0, 0);
    minimap.SendMsg(nullptr, 467, 1, -1, 0, 0);
    EXPECT_EQ(minimap.Points()[0].size(), 2u);
    EXPECT_EQ(minimap.Points()[1].size(), 0u);
    // Message 466 takes list, index and cell. With two points in list 0, index 2 is one too far,
    // so only point 1 changes and point 0 keeps its starting place of -100, -100.
    minimap.SendMsg(nullptr, 466, 0, 1, 10, 20);
    minimap.SendMsg(nullptr, 466, 0, 2, 10, 20);
    minimap.SendMsg(nullptr, 466, 3, 0, 10, 20);
    minimap.SendMsg(nullptr, 466, 0, -1, 10, 20);
    EXPECT_EQ(minimap.Points()[0][0], (UIMiniMapWnd::SPoint { -100, -100 }));
    // For cell 10, 20, x is 51.2 - 6 + 2 = 47.2, cut to 47, and y is 531 - 108.4 = 422.6, cut to
    // 422. Cell rows count upwards from the bottom, hence the subtraction.
    EXPECT_EQ(minimap.Points()[0][1], (UIMiniMapWnd::SPoint { int(10 * 5.12f - 6 + 2), int(531 - (20 * 5.12f + 6)) }));

    minimap.SendMsg(nullptr, 468, 1, 2, 10, 10);
    // Button ids follow the order of arrival from 2001, not the first value: this marker, sent
    // with 3, becomes 2002, and pressing 2002 guides to its cell 20, 20.
    minimap.SendMsg(nullptr, 468, 3, 0, 20, 20);
    ASSERT_EQ(minimap.QuestMarkers().size(), 2u);
    EXPECT_EQ(minimap.QuestMarkers().begin()->first, 2001);
    EXPECT_EQ(minimap.QuestMarkers().rbegin()->second->GetBitmapName(UIBitmapButton::kNormal), "")
        << "a missing marker picture";
    minimap.SendMsg(nullptr, 6, 2002, 0, 0, 0);
    EXPECT_EQ(guide.calls, (std::vector<std::string> { "prontera 0 5 1 20 20 1002" }));
    minimap.SendMsg(nullptr, 469, 0, 0, 0, 0);
    EXPECT_TRUE(minimap.QuestMarkers().empty());
}

TEST_F(MiniMapTest, AFacilityClickGuidesToItsCellAndWarpsBecomePoints)
{
    g_TownInfoMgr->AddTownInfo("prontera", "Tool shop", 150, 160, 1);
    // Kind 8 goes into point list 2 and gets no button, so only the shop counts as a facility
    // icon.
    g_TownInfoMgr->AddTownInfo("prontera", "Warp", 10, 10, 8);
    UIMiniMapWnd& minimap = Open();
    ASSERT_EQ(minimap.FacilityIcons().size(), 1u);
    EXPECT_EQ(minimap.Points()[2].size(), 1u);
    minimap.SendMsg(nullptr, 6, 1000, 0, 0, 0);
    // No icon has the id 1005, so the press adds no guide request.
    minimap.SendMsg(nullptr, 6, 1005, 0, 0, 0);
    EXPECT_EQ(guide.calls, (std::vector<std::string> { "prontera 0 5 1 150 160 1002" }));
}

// The facility box shows and hides this window's icons only: the corner minimap's facility
// marks keep the switch of the zoom window, which also shows and hides its clickable marks.
TEST_F(MiniMapTest, TheFacilityBoxLeavesTheCornerMinimapsSwitch)
{
    UIWindowMgr::CreateInstance();
    // Set again after the manager is made, so that the recording host is the one in use whatever
    // the manager installs.
    SetUIHost(&host);
    g_TownInfoMgr->AddTownInfo("prontera", "Tool shop", 150, 160, 1);
    UIMiniMapWnd& minimap = Open();
    auto* box = ChildWithId<UICheckBox>(minimap, UIMiniMapWnd::kFacilityCheckId);
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(minimap.FacilityIcons().size(), 1u);
    const UIBitmapButton* icon = minimap.FacilityIcons().begin()->second;
    // Both values are tried because a box that wrote its own state to the switch would go
    // unnoticed when the two happened to agree.
    for (const std::uint8_t corner : { 0, 1 }) {
        g_WindowMgr->LayoutValues().minimapShowTownInfo = corner;
        box->SetCheck(0);
        EXPECT_FALSE(icon->IsShown());
        EXPECT_EQ(g_WindowMgr->LayoutValues().minimapShowTownInfo, corner);
        box->SetCheck(1);
        EXPECT_TRUE(icon->IsShown());
        EXPECT_EQ(g_WindowMgr->LayoutValues().minimapShowTownInfo, corner);
    }
    // Not left to TearDown, which runs only after the manager is gone.
    window.reset();
    UIWindowMgr::DestroyInstance();
}

TEST_F(MiniMapTest, MemosAreReadTwentyAtMostWithTheirTokensMerged)
{
    std::string lines;
    for (int i = 1; i <= 25; ++i) {
        lines += std::to_string(i * 10) + "\t" + std::to_string(i * 10) + "\tm" + std::to_string(i) + "\r\n";
    }
    WriteMemos(lines);
    EXPECT_EQ(Open().GetMemoCount(), 20);

    // Tokens are split at blanks, tabs and commas, and each text token is joined with a blank
    // before it, up to three. In the third memo 50 is x, the 60 from the next line is y, and
    // "token" is the text.
    WriteMemos("7\t9\tred,blue\r\n30 40 aaaaaaaaaa bbbbbbbbbb cccccccccc dddddddddd eeeeeeeeee\r\n"
               "50\r\n60 token\r\n0\t5\tstop\r\n70\t70\thidden\r\n");
    UIMiniMapWnd& minimap = Open();
    EXPECT_EQ(Tips(), (std::vector<std::string> { " red blue", " aaaaaaaaaa bbbbbbbbbb cccccccccc", " token" }))
        << "a one-token line carries its token on; a line at x 0 ends the reading";
    // The button stands at the number in the file, so memo places are window pixels and not map
    // cells.
    EXPECT_EQ(minimap.MemoButton(2)->GetX(), 50);
}

TEST_F(MiniMapTest, PlacingAMemoAppendsItAndDeletingRewritesTheRest)
{
    UIMiniMapWnd& minimap = Open();
    minimap.OnLBtnDown(100, 100);
    EXPECT_TRUE(host.made.empty()) << "no memo button pressed";
    minimap.SendMsg(nullptr, 6, UIMiniMapWnd::kMemoButtonId, 0, 0, 0);
    // The picture starts at 2, 19, so x 1 and y 18 are each one pixel outside it.
    minimap.OnLBtnDown(1, 100);
    minimap.OnLBtnDown(100, 18);
    EXPECT_TRUE(minimap.IsPlacingMemo()) << "outside the picture the flag stays";
    // The stored place is the click less 6: y is 100 - 6 = 94, and x would be 4 - 6 = -2 but is
    // raised to 1.
    minimap.OnLBtnDown(4, 100);
    EXPECT_FALSE(minimap.IsPlacingMemo());
    EXPECT_EQ(host.made, (std::vector<int> { 274 }));
    EXPECT_EQ(record.more[UIMiniMapWnd::kLayoutMemoX], 1) << "never 0, which would end the reading";
    EXPECT_EQ(record.more[UIMiniMapWnd::kLayoutMemoY], 94);

    // The carriage return, line feed and tab each turn into one blank, hence two between "two" and
    // "lines". Left in, a line end would break the memo over two lines of the file.
    EXPECT_EQ(UIMiniMapWnd::MemoLine(5, 6, "two\r\nlines\there"), "5\t6\ttwo  lines here\r\n");

    WriteMemos("10\t10\ta\r\n20\t20\tb\r\n30\t30\tc\r\n40\t40\td\r\n50\t50\te\r\n");
    // This replaces the window that minimap refers to, so the rest goes through window.
    Open();
    host.answer = 171;
    window->SendMsg(nullptr, 6, UIMiniMapWnd::kFirstMemoId + 2, 0, 0, 0);
    EXPECT_EQ(Tips().size(), 5u) << "answered no";
    host.answer = 170;
    window->SendMsg(nullptr, 6, UIMiniMapWnd::kFirstMemoId + 2, 0, 0, 0);
    // The texts come back with the leading blank they were given on reading.
    EXPECT_EQ(MemoFile(), "10\t10\t a\r\n20\t20\t b\r\n40\t40\t d\r\n50\t50\t e\r\n");
    EXPECT_EQ(window->GetMemoCount(), 4);
}

TEST_F(MiniMapTest, AServerMapNameStaysInsideTheMemoFolder)
{
    view.mapName = "..\\..\\x.rsw";
    const std::string name = UIMiniMapWnd::MemoFileName();
    EXPECT_EQ(name.rfind(plat::InstallRootName() + "\\Memo\\", 0), 0u) << name;
    // The search starts behind the install root, whose own name is not under test.
    EXPECT_EQ(name.find("..", plat::InstallRootName().size()), std::string::npos) << name;
}

TEST_F(MiniMapTest, ThePictureIsDarkenedOverGreyAndAMissingOneLeavesTheGrey)
{
    UIMiniMapWnd& bare = Open();
    bare.OnDraw();
    EXPECT_EQ(bare.Surface()->At(100, 100) & 0xFFFFFF, 0xAAAAAAu) << "no picture: grey, undarkened";

    // Registered only now, so the first window above had no picture to find.
    InstanceCResMgr().RegisterType("bmp", "texture\\", PrototypeOf<CBitmapRes>());
    std::vector<std::uint32_t> pixels(512 * 512, 0x80A0C0);
    pixels[0] = 0xFF00FF; // the colour key shows the grey below, darkened with the rest
    const std::vector<std::uint8_t> bytes = WriteBmp24(512, 512, pixels);
    root.WriteFile(plat::ToUtf8("data/texture/유저인터페이스/map/prontera.bmp", 949), std::string(bytes.begin(), bytes.end()));
    UIMiniMapWnd& minimap = Open();
    minimap.OnDraw();
    // Darkening takes 0x32 off each channel: 80 A0 C0 becomes 4E 6E 8E, and the grey AA becomes
    // 78. Pixel 2, 19 is the picture's first, the one in the key colour.
    EXPECT_EQ(minimap.Surface()->At(100, 100) & 0xFFFFFF, 0x4E6E8Eu);
    EXPECT_EQ(minimap.Surface()->At(2, 19) & 0xFFFFFF, 0x787878u);
}

TEST_F(MiniMapTest, TheHeadButtonWearsTheOwnHairColourOnlyWhenOneIsDyed)
{
    const SClientStateHooks saved = ClientStateHooks();
    SClientStateHooks hooks = saved;
    hooks.headPalettePath = [](int head, int, int, int palette) {
        return "hair_" + std::to_string(head) + "_" + std::to_string(palette) + ".pal";
    };
    SetClientStateHooks(hooks);
    g_clientState.m_head = 7;
    // Palette 0 means undyed and leaves the name empty although the hook would build one; palette
    // 3 on head 7 gives hair_7_3.pal.
    for (const auto& [palette, expected] : { std::pair { 0, "" }, std::pair { 3, "hair_7_3.pal" } }) {
        g_clientState.m_headPalette = palette;
        const UIHeadsprButton* head = ChildWithId<UIHeadsprButton>(Open(), UIMiniMapWnd::kHeadButtonId);
        ASSERT_NE(head, nullptr);
        EXPECT_EQ(head->GetPalName(), expected) << palette;
    }
    g_clientState.m_headPalette = 0;
    g_clientState.m_head = 0;
    // The hooks and head fields are global, so they are put back for later tests.
    SetClientStateHooks(saved);
}
