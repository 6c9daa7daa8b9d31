/*
 * Checks how the file names of a character's layers and palettes are put together from job, sex,
 * style and item numbers. The fixture feeds the name builder from client state hooks, a small Lua
 * script and the job name table of a local client state. A callback answers whether a file exists
 * from a set shared by the tests, so a test chooses a name variant by filling that set before it
 * asks. The last test does without the fixture and goes through the global client state and its
 * hooks.
 */
#include "3dlib/uiresourcemgr.h"

#include "gamedata/gamedatahooks.h"
#include "gamedata/luabridge.h"
#include "state/clientstate.h"
#include "state/clientstatehooks.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

// The transparent comparator lets contains() take a string_view without building a string first.
std::set<std::string, std::less<>> s_uiResFiles;

bool UiResFileExists(std::string_view name)
{
    // The match is exact, so an entry needs the same folders, backslashes and prefix that the
    // builder asks for.
    return s_uiResFiles.contains(name);
}

// Headgear 5 is "_hat" (the others keep the default name), garment 7 is "wings", weapon
// class 3 is "_axe" (GetRealWeaponId maps class 30 to 3) and an item of view class 9 "_bow".
constexpr const char* kUiResScripts = "function ReqAccName(id) if id == 5 then return '_hat' end end\n"
                                      "function ReqWeaponName(t) if t == 3 then return '_axe' end end\n"
                                      "function ReqRobSprName(id) if id == 7 then return 'wings' end end\n"
                                      "function GetRealWeaponId(c) if c == 30 then return 3 end return c end\n"
                                      "function ReqWeaponNameByClassNum(c) if c == 9 then return '_bow' end end\n";

class UIResourceMgrNames : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetGameDataHooks({});
        SClientStateHooks hooks;
        // Shield 2001 is of view class 3 and item 1100 of class 9, which the script names "_bow";
        // any other item gives 0.
        hooks.itemViewClass = [](int item) { return item == 2001 ? 3 : item == 1100 ? 9 : 0; };
        SetClientStateHooks(hooks);
        // The set outlives each test, so names left by an earlier one would change which variants
        // are found here.
        s_uiResFiles.clear();
        state.m_luaBridge = std::make_unique<CLuaBridge>();
        // The bridge has to be open before the script is loaded, and the script written before
        // LoadFile looks for it. A failed ASSERT here also keeps the test body from running.
        ASSERT_TRUE(state.m_luaBridge->Open());
        root.WriteFile("Names.lua", kUiResScripts);
        ASSERT_TRUE(state.m_luaBridge->LoadFile("Names", false, true));
        state.LoadJobNameTableKr();
    }
    void TearDown() override { SetClientStateHooks({}); }

    TempInstallRoot root;
    CClientState state;
    // Declared after state because its initialiser uses state, and members are built in the order
    // of declaration.
    CUIResourceMgr names { state, &UiResFileExists };
};

TEST_F(UIResourceMgrNames, BuildsTheLayerNames)
{
    struct Case {
        std::string built;
        const char* expected;
    };
    // For the body, headgear, garment and weapon builders the first argument picks the extension,
    // 0 for .act and 1 for .spr. A costume number shows up twice: 2 adds the folder costume_2 and
    // the suffix _2, while 0 adds neither. Weapon class 30 becomes 3 and so "_axe"; with class 0,
    // item 1100 supplies view class 9 and so "_bow".
    const Case cases[] = {
        { names.GetBodyName(1, 4008, 1, 0), "인간족\\몸통\\남\\로드나이트_남.spr" },
        { names.GetBodyName(0, 4008, 0, 2), "인간족\\몸통\\여\\costume_2\\로드나이트_여_2.act" },
        { names.GetBodyName(1, 4218, 1, 0), "도람족\\몸통\\남\\summoner_남.spr" },
        { names.GetBodyNameByKey(1, 4218, 22, 1, 0), "도람족\\몸통\\남\\결혼_남.spr" },
        { names.GetAccessoryName(1, 0, 1, 3, 185), "악세사리\\남\\남_Drumvale7.spr" },
        { names.GetAccessoryName(1, 0, 1, 3, 5), "악세사리\\남\\남_hat.spr" },
        { names.GetAccessoryName(0, 0, 0, 3, 12), "악세사리\\여\\여_병아리모자.act" },
        // A Doram headgear without its own sheet falls back to the human folder.
        { names.GetAccessoryName(1, 4218, 1, 3, 12), "악세사리\\남\\남_병아리모자.spr" },
        { names.GetAccessoryNameFromString(1, 0, "_hat"), "sprite\\악세사리\\여\\여_hat.spr" },
        { names.GetRobeName(0, 4008, 1, 7, false), "sprite\\로브\\wings\\남\\로드나이트_남.act" },
        { names.GetRobeName(1, 4008, 1, 7, false), "sprite\\로브\\wings\\남\\로드나이트_남.spr" },
        { names.GetWeaponName(1, 268, 1, 30, -1), "도람족\\summoner\\summoner_남_axe.spr" },
        { names.GetWeaponName(0, 58, 0, 0, 1100), "인간족\\기사\\기사_여_bow.act" },
        { names.GetWeaponGlowName(1, 58, 1, 3, -1, 0), "인간족\\기사\\기사_남_axe_검광.spr" },
        { names.GetWeaponGlowName(1, 58, 1, 3, -1, 1), "인간족\\기사\\기사_남_axe_발광.spr" },
        { names.GetBodyPaletteName(4010, 1, 1, 0), "몸\\하이위저드_남_0.pal" },
        { names.GetBodyPaletteName(4003, 1, 1, 0), "몸\\마법사_남_1.pal" },
        { names.GetBodyPaletteName(4185, 1, 0, 0), "몸\\마법사_남_1.pal" },
        { names.GetBodyPaletteName(4003, 0, 1, 3), "몸\\costume_3\\마법사_여_1_3.pal" },
        { names.GetBodyPaletteName(4218, 1, 4, 0), "도람족\\body\\묘족_남_4.pal" },
        { names.GetBodyPaletteName(4218, 1, 4, 2), "도람족\\body\\costume_2\\묘족_남_4_2.pal" },
        { names.GetHeadPaletteName(0, 3, 1, 2), "머리\\머리5_남_2.pal" },
        { names.GetHeadPaletteName(0, 4218, 0, 2), "도람족\\머리\\머리10_여_2.pal" },
        { names.GetImfName(4008, 1), "기사_남.imf" },
        { CUIResourceMgr::GetRaceFolder(4221), "도람족" },
        { CUIResourceMgr::GetRaceFolder(4216), "인간족" },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.built, c.expected);
    }
}

TEST_F(UIResourceMgrNames, HeadStylesAreCorrectedAndWrittenBack)
{
    struct Case {
        int job;
        int sex;
        int style;
        const char* expected;
        int styleAfter;
    };
    // The style is not always the number in the file name: style 3 draws sheet 7 and stays 3.
    // Style 40 for job 0 is replaced by 13, and style 0 for job 4218 by 10, and the caller's
    // variable receives the new value.
    const Case cases[] = {
        { 0, 1, 40, "인간족\\머리통\\남\\13_남.spr", 13 },
        { 4218, 1, 0, "도람족\\머리통\\남\\10_남.spr", 10 },
        // A monster job draws the job-0 head; any sex but 0 is male.
        { 500, 7, 3, "인간족\\머리통\\남\\7_남.spr", 3 },
        { 4001, 0, 3, "인간족\\머리통\\여\\7_여.spr", 3 },
    };
    for (const Case& c : cases) {
        // A copy, since the cases are const and GetHeadName writes through the pointer.
        int style = c.style;
        EXPECT_EQ(names.GetHeadName(1, c.job, c.sex, &style), c.expected) << c.job;
        EXPECT_EQ(style, c.styleAfter) << c.job;
    }
}

TEST_F(UIResourceMgrNames, FilesThatExistChooseTheNameVariant)
{
    s_uiResFiles
        = { "악세사리\\남_doram\\남_병아리모자.spr", "sprite\\로브\\wings\\wings.spr", "방패\\기사\\기사_남_쉴드.spr" };
    // The same call gives the plain 남 folder in BuildsTheLayerNames, where the set is empty; the
    // 남_doram entry is what changes the answer.
    EXPECT_EQ(names.GetAccessoryName(1, 4218, 1, 3, 12), "악세사리\\남_doram\\남_병아리모자.spr");
    // A shared garment sheet replaces the sprite but never the action name.
    EXPECT_EQ(names.GetRobeName(1, 4008, 1, 7, false), "sprite\\로브\\wings\\wings.spr");
    EXPECT_EQ(names.GetRobeName(0, 4008, 1, 7, false), "sprite\\로브\\wings\\남\\로드나이트_남.act");
    // Shield 2001 has no sheet of its own and falls back to its kind; a kind without a
    // sheet, or one the job may not show, gives nothing.
    EXPECT_EQ(names.GetShieldName(1, 4008, 1, 2001), "방패\\기사\\기사_남_쉴드.spr");
    // The set holds the male sheet only, so the female name finds neither the shield's own sheet
    // nor that of its kind.
    EXPECT_EQ(names.GetShieldName(1, 4008, 0, 2001), "");
    EXPECT_EQ(names.GetShieldName(1, 4, 1, 2001), "");
    s_uiResFiles.insert("방패\\기사\\기사_남_2001_방패.spr");
    // With both sheets present, the one carrying the item number wins over the one for the kind.
    EXPECT_EQ(names.GetShieldName(1, 4008, 1, 2001), "방패\\기사\\기사_남_2001_방패.spr");
}

TEST_F(UIResourceMgrNames, IndexesOutsideTheirTablesGiveEmptyNames)
{
    // A style that works for job 0, so that the -1 alone spoils the GetHeadName call that uses it.
    int style = 3;
    // Besides numbers below or beyond a table, the list has a null style pointer and ids the
    // script does not name, such as garment 8, where ReqRobSprName answers for 7 only.
    const std::string built[] = {
        names.GetBodyName(1, -5, 1, 0),
        names.GetBodyName(1, 4008, 2, 0),
        names.GetBodyName(2, 4008, 1, 0),
        names.GetBodyName(1, 40000, 1, 0),
        names.GetBodyNameByKey(1, 0, -1, 1, 0),
        names.GetHeadName(1, 0, 1, nullptr),
        names.GetHeadName(-1, 0, 1, &style),
        names.GetAccessoryName(1, 0, 1, 3, 0),
        names.GetAccessoryName(1, 0, 1, 3, 2000),
        names.GetAccessoryName(1, 0, 1, 33, 185),
        names.GetAccessoryName(1, 0, -1, 3, 12),
        names.GetRobeName(1, 4008, 1, 0, false),
        names.GetRobeName(1, 4008, 1, 8, false),
        names.GetShieldName(1, -4000, 1, 2001),
        names.GetWeaponName(1, 58, 1, 105, -1),
        names.GetWeaponName(1, -1, 1, 3, -1),
        names.GetWeaponGlowName(1, 58, 1, 3, -1, 2),
        names.GetBodyPaletteName(4008, 5, 1, 0),
        names.GetHeadPaletteName(40, 1, 1, 0),
        names.GetImfName(-1, 1),
    };
    for (std::size_t i = 0; i < std::size(built); ++i) {
        // The index is printed because an empty name would not tell which call failed.
        EXPECT_EQ(built[i], "") << i;
    }
}

TEST(UIResourceMgrInstance, StateGettersReachTheRegisteredInstance)
{
    // The global instance reads the global client state, whose tables tests leave empty:
    // the hair style correction shows which builder answered.
    SClientStateHooks hooks;
    // This only fills the local struct; the client state sees the builders once
    // SetClientStateHooks has been called with it.
    CUIResourceMgr::RegisterStateBuilders(hooks);
    SetClientStateHooks(hooks);
    int style = 0;
    // The hooks are set but there is no instance yet, so the getter gives an empty name and leaves
    // the style at 0.
    EXPECT_EQ(g_clientState.GetHeadSprName(4218, 1, &style), "");
    EXPECT_EQ(style, 0);
    ASSERT_TRUE(CUIResourceMgr::CreateInstance());
    // A second call while an instance exists reports false.
    EXPECT_FALSE(CUIResourceMgr::CreateInstance());
    EXPECT_TRUE(g_clientState.GetHeadSprName(4218, 1, &style).starts_with("도람족\\머리통\\"));
    // The change from 0 to 10 is the correction for job 4218, made by the instance through the
    // getter's pointer.
    EXPECT_EQ(style, 10);
    CUIResourceMgr::DestroyInstance();
    EXPECT_EQ(g_UIResourceMgr, nullptr);
    // Clears the global hooks so that later tests in the process do not inherit these builders.
    SetClientStateHooks({});
}

} // namespace
