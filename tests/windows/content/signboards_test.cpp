// Sign boards: the list from the scripts, attaching a map's boards to its world, the colour
// texts, and the boards' steps and drawing.
#include "windows/content/3dcoorendering.h"
#include "windows/content/bmpobjwnd.h"
#include "windows/content/icon.h"
#include "windows/content/signboardmgr.h"
#include "windows/content/signboardwnd.h"

#include "3dlib/actres.h"
#include "3dlib/sprres.h"
#include "interfacepictures.h"
#include "state/displaysettings.h"
#include "support/actwriter.h"
#include "support/fakeactorhost.h"
#include "support/mainluascope.h"
#include "support/manualclock.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/uiwindowmgr.h"
#include "world/gameobject.h"
#include "world/world.h"
#include "world/worldobjectfactory.h"

#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

// Entry 1 is the defaults record; the rest are the boards. `SignBoardList` is what
// GetTableSizeForC counts.
constexpr const char* kListScript = R"(
SignBoardList = {}
function GetTableSizeForC(name) return #_G[name] end
function GetSignBoardListTable(i)
  local e = SignBoardList[i]
  if e == nil then return nil end
  return e[1], e[2], e[3], e[4], e[5], e[6], e[7], e[8]
end
)";

// Cells are 10 world units apart; the ground height is x + z.
class FakeSignBoardMap final : public ISignBoardMap {
public:
    std::string_view WorldName() const override { return worldName; }
    // Cell 3, 4 lies at x 30 and z 40, where the ground is 70, so each coordinate of a board's
    // position can be told from the others.
    void CellToWorld(std::int32_t cellX, std::int32_t cellY, float& x, float& z) const override
    {
        x = float(cellX * 10);
        z = float(cellY * 10);
    }
    float GroundHeight(float x, float z) const override { return x + z; }
    // The world owns the object; the list keeps a plain pointer for the tests to look at.
    void AddObject(std::unique_ptr<CGameObject> object) override { added.push_back(world.AddObject(std::move(object))); }
    // The objects added since the world was last emptied.
    std::vector<CGameObject*> Objects() const
    {
        // Once the world is emptied the kept pointers are dangling, so an empty world yields an
        // empty list whatever was added before.
        return world.ObjectCount() == 0 ? std::vector<CGameObject*>() : added;
    }
    // Both are emptied together; otherwise objects added later would be listed behind pointers to
    // deleted ones.
    void Clear()
    {
        world.ClearObjects();
        added.clear();
    }

    std::string worldName = "prontera.rsw";
    CWorld world;
    std::vector<CGameObject*> added;
};

// Each test runs with a real window manager as the UI host, a Lua state holding the list functions
// and a fresh sign board manager. A test sets the list through LoadList, attaches it to the fake
// map, then looks at the map's objects and at the manager's windows.
class SignBoardTest : public ::testing::Test {
protected:
    // The order matters: the window manager exists before it becomes the host, and the script's
    // functions are defined before the board manager is created.
    SignBoardTest()
    {
        g_screenWidth = 1024;
        g_screenHeight = 768;
        UIWindowMgr::CreateInstance();
        SetUIHost(g_WindowMgr);
        g_WindowMgr->SetScreenSize(1024, 768);
        EXPECT_TRUE(lua.IsOpen());
        EXPECT_EQ(lua.Run(kListScript), "");
        CSignBoardMgr::CreateInstance();
    }
    // The board manager goes before the window manager, and the host pointer is cleared last.
    ~SignBoardTest() override
    {
        CSignBoardMgr::DestroyInstance();
        UIWindowMgr::DestroyInstance();
        SetUIHost(nullptr);
    }

    // Sets the script's list, the defaults record first, then loads it.
    void LoadList(const std::string& entries)
    {
        // The assignment replaces the whole Lua table, so nothing of an earlier list is left. If
        // the script fails, the assertion leaves only this helper, and the test goes on with the
        // old list.
        ASSERT_EQ(lua.Run("SignBoardList = { " + entries + " }"), "");
        g_SignBoardMgr->LoadList();
    }

    // Picks windows by their dynamic type and keeps the order of the manager's list.
    template <class Window> std::vector<Window*> WindowsOf() const
    {
        std::vector<Window*> found;
        for (UIWindow* window : g_WindowMgr->Windows()) {
            if (auto* typed = dynamic_cast<Window*>(window)) {
                found.push_back(typed);
            }
        }
        return found;
    }

    // The fields are map name, cell x, cell y, height, kind, image, caption and colour text. The
    // last three stand in for a board's nil fields.
    static constexpr const char* kDefaults = R"({ "", 0, 0, 0, 1, "default.bmp", "default caption", "1,2,3" })";

    InterfacePictures pictures;
    MainLuaScope lua;
    ManualClock clock { 1000 };
    ScopedClock scopedClock { clock };
    FakeSignBoardMap map;
};

TEST_F(SignBoardTest, ListTakesTheDefaultsRecordsTextsKindsAndHeights)
{
    // The first record never becomes a board, so a list with nothing else is as empty as one
    // without any record.
    LoadList(kDefaults);
    EXPECT_TRUE(g_SignBoardMgr->Boards().empty());
    LoadList("");
    EXPECT_TRUE(g_SignBoardMgr->Boards().empty());

    // The unknown kind 7 becomes a picture, whose nil texts stay empty instead of taking the
    // defaults. For the other kinds nil takes the default, while an empty string is a value of its
    // own and is kept.
    LoadList(std::string(kDefaults) + R"(,
        { "a", 4, 5, 3, 7, "pic.bmp", nil, nil },
        { "b", 1, 2, 10, 3, nil, nil, nil },
        { "c", 1, 2, 0, 3, "", "", "" },
        { "d", 1, 2, -2147483648, 2, nil, nil, nil })");
    const std::vector<SSignBoardInfo>& boards = g_SignBoardMgr->Boards();
    ASSERT_EQ(boards.size(), 4u);
    EXPECT_EQ(boards[0].kind, SSignBoardInfo::kPicture);
    EXPECT_EQ(boards[0].height, 0);
    EXPECT_EQ(boards[0].caption, "");
    EXPECT_EQ(boards[0].colorText, "");
    EXPECT_EQ(boards[1].kind, SSignBoardInfo::kText);
    // The script's height is lowered by 3: 10 becomes 7, and 3 becomes 0.
    EXPECT_EQ(boards[1].height, 7);
    EXPECT_EQ(boards[1].caption, "default caption");
    EXPECT_EQ(boards[1].colorText, "1,2,3");
    EXPECT_EQ(boards[1].imageName, "default.bmp");
    EXPECT_EQ(boards[2].caption, "");
    EXPECT_EQ(boards[2].colorText, "");
    EXPECT_EQ(boards[2].imageName, "");
    EXPECT_EQ(boards[3].kind, SSignBoardInfo::kSprite);
    EXPECT_EQ(boards[3].imageName, "default.bmp");
    // Lowering the smallest integer by 3 would overflow, so the height stops at INT_MIN.
    EXPECT_EQ(boards[3].height, INT_MIN);
}

TEST_F(SignBoardTest, ImageNamesGetTheInterfaceFolderUnlessTheyHoldIt)
{
    EXPECT_EQ(CSignBoardMgr::ImagePath("sign\\a.bmp"), "유저인터페이스\\sign\\a.bmp");
    // The folder counts wherever it stands in the name, not just at the start.
    EXPECT_EQ(CSignBoardMgr::ImagePath("x\\유저인터페이스\\a.bmp"), "x\\유저인터페이스\\a.bmp");
}

TEST_F(SignBoardTest, AttachMakesTheBoardsOfTheMapOnce)
{
    // The first name differs from the map's in case alone and must still match. In the last one
    // Lua, not C++, reads the escapes, since the string is raw: they are the bytes 0x8A and 0x41.
    LoadList(std::string(kDefaults) + R"(,
        { "PronTera", 1, 2, 3, 1, "pic.bmp", nil, nil },
        { "prontera", 3, 4, 10, 3, "icon.bmp", "Shop", "#00FF80" },
        { "prontera", 5, 6, 3, 2, "sign.spr", nil, nil },
        { "geffen", 1, 1, 3, 1, "pic.bmp", nil, nil },
        { "\138\65", 1, 1, 3, 1, "pic.bmp", nil, nil })");
    // The picture's size of 40 by 30 is what the bitmap window must take over below.
    pictures.Write("pic.bmp", 40, 30);

    g_SignBoardMgr->AttachToWorld(nullptr);
    EXPECT_TRUE(g_WindowMgr->Windows().empty());

    // With the extension doubled, the name must still come down to prontera.
    map.worldName = "prontera.rsw.rsw";
    g_SignBoardMgr->AttachToWorld(&map);
    const std::vector<CGameObject*> objects = map.Objects();
    ASSERT_EQ(objects.size(), 3u);
    const auto* picture = dynamic_cast<C3DCooRendering*>(objects[0]);
    const auto* text = dynamic_cast<C3DCooRendering*>(objects[1]);
    ASSERT_TRUE(picture && text);
    EXPECT_NE(dynamic_cast<CIcon*>(objects[2]), nullptr);
    // The height is subtracted from the ground, so a raised board has a smaller y. The text board
    // stands at 30, 40 on ground 70; its script height 10 counts as 7, which gives 63.
    EXPECT_EQ(objects[0]->Position(), (std::array<float, 3> { 10, 30, 20 }));
    EXPECT_EQ(objects[1]->Position(), (std::array<float, 3> { 30, 63, 40 }));
    EXPECT_EQ(objects[2]->Position(), (std::array<float, 3> { 50, 110, 60 }));

    auto* bitmapWnd = dynamic_cast<CBmpObjWnd*>(picture->BoardWindow());
    ASSERT_NE(bitmapWnd, nullptr);
    EXPECT_EQ(bitmapWnd->BitmapName(), "유저인터페이스\\pic.bmp");
    EXPECT_EQ(bitmapWnd->GetWidth(), 40);
    EXPECT_EQ(bitmapWnd->GetHeight(), 30);
    auto* board = dynamic_cast<CSignBoardWnd*>(text->BoardWindow());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->IconName(), "유저인터페이스\\icon.bmp");
    EXPECT_EQ(board->GetWidth(), C3DCooRendering::kTextWidth);
    EXPECT_EQ(board->GetHeight(), C3DCooRendering::kTextHeight);
    EXPECT_EQ(board->Caption()->GetFullText(), "Shop");
    // The colour value holds blue in its high byte and red in its low one: red 0, green 255 and
    // blue 128 give 0x80FF00.
    EXPECT_EQ(board->Caption()->GetTextColor(), 0x80FF00u);
    // Both are first in the window list, under every other window.
    EXPECT_EQ(g_WindowMgr->Windows().size(), 2u);
    // The text board was made after the picture and stands before it, so each new board goes to
    // the very front.
    EXPECT_EQ(g_WindowMgr->Windows().front(), board);

    // A trail byte that is a capital letter is not folded: the CP949 name matches only itself.
    FakeSignBoardMap korean;
    korean.worldName = "\x8A\x61.rsw";
    // Folding byte by byte would turn the list's 0x41 into 0x61 and wrongly match this name.
    g_SignBoardMgr->AttachToWorld(&korean);
    EXPECT_TRUE(korean.Objects().empty());
    korean.worldName = "\x8A\x41.rsw";
    g_SignBoardMgr->AttachToWorld(&korean);
    EXPECT_EQ(korean.Objects().size(), 1u);

    // The next set-up of the same map empties both lists first: no board is doubled.
    map.Clear();
    g_WindowMgr->RemoveAllWindows();
    g_SignBoardMgr->AttachToWorld(&map);
    EXPECT_EQ(map.Objects().size(), 3u);
    EXPECT_EQ(WindowsOf<CBmpObjWnd>().size(), 1u);
    EXPECT_EQ(WindowsOf<CSignBoardWnd>().size(), 1u);
}

TEST_F(SignBoardTest, ColourTextsGiveRedGreenAndBlue)
{
    // One number without a comma gives black, and a missing blue is 0. A part with a hash sets all
    // three channels, even after plain numbers; surplus digits and a fourth number are ignored.
    // Spaces are skipped, a letter counts as 0, and a number too large for an int stops at
    // INT_MAX.
    const std::pair<const char*, std::array<int, 3>> cases[] = {
        { "255,0,0", { 255, 0, 0 } },
        { "#00FF80", { 0, 255, 128 } },
        { "12", { 0, 0, 0 } },
        { "10,20", { 10, 20, 0 } },
        { "1,2,#0000FF", { 0, 0, 255 } },
        { "", { 0, 0, 0 } },
        { "1,2,3,4", { 1, 2, 3 } },
        { "#FFFFFFFFFFFFFFFFFF", { 255, 255, 255 } },
        { " 7, x,99999999999", { 7, 0, INT_MAX } },
    };
    for (const auto& [text, rgb] : cases) {
        EXPECT_EQ(CSignBoardWnd::ParseColorText(text), rgb) << text;
    }
    // The empty text replaces the creation colour with black.
    CSignBoardWnd board;
    board.Create(C3DCooRendering::kTextWidth, C3DCooRendering::kTextHeight);
    EXPECT_EQ(board.Caption()->GetTextColor(), 0xFFBD9Eu);
    board.SetTexts("x", "");
    EXPECT_EQ(board.Caption()->GetTextColor(), 0u);
}

// A player whose last drawing scale the test sets.
class ScaledPlayer final : public CRenderObject {
public:
    bool OnProcess() override { return true; }
};

TEST_F(SignBoardTest, BoardsCentreTheirWindowsAboveTheirPoint)
{
    C3DCooRendering holder(SSignBoardInfo::kText);
    holder.CreateBoardWindow();
    UIWindow* window = holder.BoardWindow();
    ASSERT_NE(window, nullptr);
    holder.SetOffset(500.7f, 400.2f);

    // No player: scale 1, and the lift is (768 x 81) / 480 = 129 pixels.
    EXPECT_TRUE(holder.OnProcess());
    // The offset's fraction is cut off, and half the board's width of 162 is taken away: 500 - 81
    // = 419.
    EXPECT_EQ(window->GetX(), 500 - 162 / 2);
    EXPECT_EQ(window->GetY(), 400 - 36 / 2 - 129);

    FakeActorHost host;
    host.world = &map.world;
    SetActorHost(&host);
    // The factory is installed just for the creation of the player and then reset, so that no
    // later test gets a ScaledPlayer.
    SWorldObjectFactory factory;
    factory.createPlayer = [] { return std::make_unique<ScaledPlayer>(); };
    SetWorldObjectFactory(factory);
    map.world.CreatePlayer();
    SetWorldObjectFactory({});
    ASSERT_NE(map.world.Player(), nullptr);
    static_cast<ScaledPlayer*>(map.world.Player())->m_screenScale = 0.5f;
    holder.OnProcess();
    // 400 - 18 - 64.5, truncated toward zero.
    EXPECT_EQ(window->GetY(), 317);
    // The host is a local of this test, so its pointer must not stay behind.
    SetActorHost(nullptr);

    // The window manager deletes the window first: the board moves nothing and goes on.
    g_WindowMgr->RemoveAllWindows();
    EXPECT_EQ(holder.BoardWindow(), nullptr);
    EXPECT_TRUE(holder.OnProcess());
    // A kind that is neither picture nor text gets no window, and its serial stays 0.
    C3DCooRendering other(7);
    other.CreateBoardWindow();
    EXPECT_EQ(other.WindowSerial(), 0u);
}

TEST_F(SignBoardTest, IconFramesRunFromCreationAcrossTheClockWrap)
{
    InstanceCResMgr().RegisterType("act", "sprite\\", PrototypeOf<CActRes>());
    InstanceCResMgr().RegisterType("spr", "sprite\\", PrototypeOf<CSprRes>());
    ActWriter act(0x205);
    act.AddAction(std::vector<ActWriter::SMotion>(5));
    // Each motion lasts two ticks. The action has five of them, so the frame count has to wrap
    // around as well.
    act.SetDelay(0, 2.0f);
    pictures.root.WriteFile("data/sprite/sign.act", act.BuildString());

    // The icon is created 256 ms before the wrap, and its time runs from here.
    clock.SetMs(0xFFFFFF00u);
    CIcon icon;
    // The name is cut at its first dot before the new extension is put on: sign.spr.old leads to
    // sign.act.
    icon.SetSpriteName("sign.spr.old");
    ASSERT_NE(icon.GetActRes(), nullptr);
    EXPECT_EQ(std::string(icon.GetActName()), "sign.act");
    // 400 ms later, across the wrap: 16.67 ticks of 24 ms, frame 8 at delay 2, motion 3 of 5.
    clock.SetMs(0xFFFFFF00u + 0x100u + 144u);
    EXPECT_TRUE(icon.OnProcess());
    EXPECT_EQ(icon.m_curMotion, (0x100 + 144) / 24 / 2 % 5);

    CIcon missing;
    missing.SetSpriteName("nothing");
    EXPECT_EQ(missing.GetSprRes(), nullptr);
    clock.AdvanceMs(100000);
    // An icon without files goes on being processed, but its motion stays at 0 however much time
    // passes.
    EXPECT_TRUE(missing.OnProcess());
    EXPECT_EQ(missing.m_curMotion, 0);
}

} // namespace
