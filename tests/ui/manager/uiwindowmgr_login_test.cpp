#include "appbase/clientinfo.h"
#include "gamedata/gamedatahooks.h"
#include "support/manualclock.h"
#include "support/tempinstallroot.h"
#include "ui/manager/uiwindowmgr.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// The service type the login background's tests run under.
int g_wmLoginService = 0;

struct SLoginPicture {
    std::string name;
    SRect box;
    bool operator==(const SLoginPicture&) const = default;
};

// The login background on an 800 x 600 screen, with its pictures recorded and the grade mark's
// texture size chosen by the test (none: missing). The start-up configuration is read at the
// local time's second `pickSecond`; the window manager is made a second later.
class WmLoginTest : public ::testing::Test {
protected:
    void Start(int serviceType, int pickSecond)
    {
        SGameDataHooks gameData;
        g_wmLoginService = serviceType;
        gameData.serviceType = [] { return g_wmLoginService; };
        SetGameDataHooks(gameData);
        plat::LocalTime local;
        local.second = pickSecond;
        clock.SetLocalTime(local);
        LoadClientInfo(kDefaultClientInfoFile, true);
        local.second = pickSecond + 1;
        clock.SetLocalTime(local);
        mgr.emplace();
        mgr->SetScreenSize(800, 600);
        SWindowMgrHooks hooks;
        hooks.drawLoginPicture = [this](std::string_view name, const SRect& box) {
            drawn.push_back({ std::string(name), box });
        };
        hooks.loginPictureSize = [this](std::string_view, int& width, int& height) {
            if (!gradeSize) {
                return false;
            }
            width = gradeSize->first;
            height = gradeSize->second;
            return true;
        };
        mgr->SetHooks(hooks);
    }
    ~WmLoginTest() override
    {
        ResetClientInfo();
        SetGameDataHooks({});
    }

    void Frame(int x, int y, int left, int dx = 0, int dy = 0)
    {
        SMouseFrame mouse;
        mouse.x = x;
        mouse.y = y;
        mouse.left = left;
        mouse.dx = dx;
        mouse.dy = dy;
        drawn.clear();
        mgr->DrawLoginBackground(mouse);
    }

    TempInstallRoot root; // without a configuration file
    ManualClock clock;
    ScopedClock scopedClock { clock };
    std::optional<UIWindowMgr> mgr;
    std::vector<SLoginPicture> drawn;
    std::optional<std::pair<int, int>> gradeSize;
};

std::string Ui(const std::string& rest)
{
    return "유저인터페이스\\" + rest;
}

TEST_F(WmLoginTest, GoldenPicturesOfTheFirstVariant)
{
    Start(0, 4);
    EXPECT_EQ(mgr->LoginOffsets()[1], -25) << "the Korean service's first rating block sits higher";
    Frame(0, 0, 0);
    const std::vector<SLoginPicture> expected = {
        { Ui("T_배경1-1.bmp"), { 0, 0, 200, 200 } },
        { Ui("T_배경2-1.bmp"), { 0, 200, 200, 400 } },
        { Ui("T_배경3-1.bmp"), { 0, 400, 200, 600 } },
        { Ui("T_배경1-2.bmp"), { 200, 0, 400, 200 } },
        { Ui("T_배경2-2.bmp"), { 200, 200, 400, 400 } },
        { Ui("T_배경3-2.bmp"), { 200, 400, 400, 600 } },
        { Ui("T_배경1-3.bmp"), { 400, 0, 600, 200 } },
        { Ui("T_배경2-3.bmp"), { 400, 200, 600, 400 } },
        { Ui("T_배경3-3.bmp"), { 400, 400, 600, 600 } },
        { Ui("T_배경1-4.bmp"), { 600, 0, 800, 200 } },
        { Ui("T_배경2-4.bmp"), { 600, 200, 800, 400 } },
        { Ui("T_배경3-4.bmp"), { 600, 400, 800, 600 } },
        { Ui("T_테입1.tga"), { 0, 500, 200, 600 } },
        { Ui("T_테입2.tga"), { 200, 500, 400, 600 } },
        { Ui("T_테입3.tga"), { 400, 500, 600, 600 } },
        { Ui("T_테입4.tga"), { 600, 500, 800, 600 } },
        { Ui("T_GameGrade.tga"), { 587, 10, 790, 125 } }, // the stored 203 x 115 at W - 213
        { Ui("T_GameGradeAdult.tga"), { 620, 480, 820, 580 } },
        { Ui("T_R1.tga"), { 10, -5, 210, 195 } },
        { Ui("T_R3.tga"), { 10, 195, 210, 295 } },
        { Ui("T_R2.tga"), { 210, -5, 410, 195 } },
        { Ui("T_R4.tga"), { 210, 195, 410, 295 } },
    };
    EXPECT_EQ(drawn, expected);
}

// The tile set follows the random pick the start-up configuration took, not the time the
// window manager was made.
TEST_F(WmLoginTest, SecondTileSetOutsideTheKoreanService)
{
    Start(1, 4);
    ASSERT_EQ(GetClientInfo().randomPick, 0);
    Frame(0, 0, 0);
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn[0].name, Ui("T2_배경1-1.bmp"));
    EXPECT_EQ(mgr->LoginOffsets()[1], 0);
    Start(1, 5);
    ASSERT_EQ(GetClientInfo().randomPick, 1);
    Frame(0, 0, 0);
    EXPECT_EQ(drawn[0].name, Ui("T_배경1-1.bmp"));
}

TEST_F(WmLoginTest, GradeMarkTakesItsTextureSize)
{
    Start(0, 4);
    gradeSize = std::make_pair(100, 50);
    Frame(0, 0, 0);
    EXPECT_EQ(mgr->GetGradeMark(), (SWindowRect { 690, 10, 100, 50 }));
}

TEST_F(WmLoginTest, PickingAndDragging)
{
    Start(0, 4);
    Frame(0, 0, 0);
    // The grade mark (587..790, 10..125) lies over nothing else; the tape strip wins over it
    // where both hold.
    Frame(600, 20, 1);
    EXPECT_EQ(mgr->GetLoginDragPart(), 3);
    Frame(600, 20, 2, 5, 7);
    EXPECT_EQ(mgr->GetGradeMark().x, 592);
    EXPECT_EQ(mgr->GetGradeMark().y, 17);

    Frame(100, 100, 1);
    EXPECT_EQ(mgr->GetLoginDragPart(), 1);
    Frame(100, 100, 2, 3, 4);
    EXPECT_EQ(mgr->LoginOffsets()[0], 3);
    EXPECT_EQ(mgr->LoginOffsets()[1], -21);

    Frame(100, 550, 1);
    EXPECT_EQ(mgr->GetLoginDragPart(), 4);
    Frame(100, 550, 2, 0, 10);
    Frame(100, 550, 2, 0, -30);
    EXPECT_EQ(mgr->LoginOffsets()[4], 10) << "the tape strip never goes above its place";

    // A grade mark dragged over the tape strip: a press on both picks the tape.
    Frame(600, 20, 1);
    Frame(600, 20, 2, 0, 450);
    Frame(620, 580, 1);
    EXPECT_EQ(mgr->GetLoginDragPart(), 4);

    Frame(5, 5, 1);
    EXPECT_EQ(mgr->GetLoginDragPart(), 0);
    Frame(5, 5, 2, 9, 9);
    EXPECT_EQ(mgr->LoginOffsets()[0], 3) << "nothing selected, nothing moves";
}

} // namespace
