/*
 * Checks the functions the main Lua state offers to scripts: which rows are registered and in what
 * order, what each function answers, and what it passes on to the client. Scripts run through
 * MainLuaScope, results are read back as Lua globals, and effects are caught by hooks and a
 * recording message sink. Rows, hooks and the emotion random source outlive a single call, so the
 * tests put them back when done.
 */
#include "gamedata/msgstringtable.h"
#include "support/mainluascope.h"
#include "platform/fs.h"
#include "scopedhooks.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Stands in for a row's function; only its address matters, since the test checks the type of the
// registered globals without calling them.
int TestRow(lua_State*)
{
    return 0;
}

struct SSentModeMsg {
    int message;
    std::intptr_t value;
};
// Hooks are plain functions without a context argument, so what they see is kept here and cleared
// in SetUp.
std::vector<SSentModeMsg> s_modeMsgs;

void RecordModeMsg(int message, std::intptr_t v1, std::intptr_t, std::intptr_t, std::intptr_t)
{
    s_modeMsgs.push_back({ message, v1 });
}

class MainLuaGlobals : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_modeMsgs.clear();
        ASSERT_TRUE(m_lua.IsOpen());
    }
    // Runs after a failed assertion too, so a fixed random source does not reach the next test.
    void TearDown() override { SetEmotionRandom(nullptr); }

    // Evaluates the expression by assigning it to a global and reading that back; a script error
    // is reported with the expression's text.
    double Number(const std::string& expression)
    {
        EXPECT_EQ(m_lua.Run("result = " + expression), "") << expression;
        return m_lua.Bridge().GetGlobalNumber("result");
    }

    RecordingMessageSink m_sink;
    // Declared between the sink and the Lua state: the sink exists before it is installed, and the
    // state closes before the sink is withdrawn.
    ScopedMessageSink m_sinkScope { m_sink };
    MainLuaScope m_lua;
};

} // namespace

TEST(MainLuaRows, KeepTheirOrderWhateverFillsThem)
{
    const std::vector<std::string> own = { "TraceValue", "c_GetMsgString", "c_ReqEmotion", "RGB",
        "c_ChangeDirectoryOfDatas", "add_ingredient", "add_ingredient_tavine_upgrade_box", "add_cashshop_banner" };
    auto names = [] {
        std::vector<std::string> listed;
        for (const SLuaFunction& row : MainLuaFunctions()) {
            listed.emplace_back(row.name);
        }
        return listed;
    };
    EXPECT_EQ(names(), own);

    // Filled in an order unlike the listing's, so the list below shows that a row's place is fixed
    // beforehand and not set by when it was filled.
    ASSERT_TRUE(SetMainLuaFunction("AddEntryQueue", &TestRow));
    ASSERT_TRUE(SetMainLuaFunction("SetEmitterInfo", &TestRow));
    ASSERT_TRUE(SetMainLuaFunction("SetSubChatWndList", &TestRow));
    EXPECT_FALSE(SetMainLuaFunction("NoSuchRow", &TestRow));
    EXPECT_EQ(names(),
        (std::vector<std::string> { "TraceValue", "c_GetMsgString", "SetSubChatWndList", "c_ReqEmotion", "RGB",
            "c_ChangeDirectoryOfDatas", "SetEmitterInfo", "AddEntryQueue", "add_ingredient",
            "add_ingredient_tavine_upgrade_box", "add_cashshop_banner" }));
    {
        // The scope closes this Lua state before the rows it registered are emptied.
        MainLuaScope lua;
        EXPECT_EQ(lua.Run("assert(type(SetEmitterInfo) == 'function' and type(AddEntryQueue) == 'function')"), "");
        EXPECT_EQ(lua.Run("assert(SetMagicFloorInfo == nil)"), "") << "an empty row is not registered";
    }
    for (const char* name : { "AddEntryQueue", "SetEmitterInfo", "SetSubChatWndList" }) {
        // A null function empties the row again, and the list must return to what it was at the
        // start.
        SetMainLuaFunction(name, nullptr);
    }
    EXPECT_EQ(names(), own);
}

TEST_F(MainLuaGlobals, TraceValueShowsItsTextAndGivesItBack)
{
    EXPECT_EQ(m_lua.Run("echo = TraceValue('x')"), "");
    EXPECT_EQ(m_lua.Bridge().GetGlobalString("echo"), "x");
    const auto boxes = m_sink.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Lua error");
    EXPECT_EQ(boxes[0].text, "x");
    EXPECT_EQ(boxes[0].style.buttons, plat::MessageButtons::Ok);
}

TEST_F(MainLuaGlobals, SmallFunctions)
{
    // Red is the low byte, then green, then blue: 255 + 128 * 256 = 33023, and 1 + 65536 = 65537
    // for the truncated 1.9.
    EXPECT_EQ(Number("RGB(255, 128, 0)"), 33023);
    EXPECT_EQ(Number("RGB(256, 0, 0)"), 0);
    EXPECT_EQ(Number("RGB(1.9, 0, 1)"), 65537);
    EXPECT_EQ(Number("RGB(1e20, -1e20, 0/0)"), 255) << "clamped, then the low byte";

    EXPECT_EQ(m_lua.Run("a = c_GetMsgString(-5) b = c_GetMsgString(5000)"), "");
    EXPECT_EQ(m_lua.Bridge().GetGlobalString("a"), "");
    EXPECT_EQ(m_lua.Bridge().GetGlobalString("b"), "NO MSG : 5000");

    EXPECT_EQ(m_lua.Run("c_ReqEmotion(3)"), "") << "no mode: nothing is sent";
    const ScopedGameDataHooks hooks([] {
        SGameDataHooks set;
        set.sendModeMsg = &RecordModeMsg;
        return set;
    }());
    // With the source fixed at 11 the varied emotions become exact: 58 turns into 63 and 81 into
    // 85, while 2.7 is merely cut to 2.
    SetEmotionRandom([] { return 11; });
    EXPECT_EQ(Number("c_ReqEmotion(58)"), 63);
    EXPECT_EQ(Number("c_ReqEmotion(81)"), 85);
    EXPECT_EQ(Number("c_ReqEmotion(2.7)"), 2);
    EXPECT_EQ(Number("c_ReqEmotion(-1)"), -1);
    // Four calls but three messages: the negative emotion is handed back without being sent.
    ASSERT_EQ(s_modeMsgs.size(), 3u);
    EXPECT_EQ(s_modeMsgs[0].message, 31);
    EXPECT_EQ(s_modeMsgs[0].value, 63);
    EXPECT_EQ(s_modeMsgs[1].value, 85);
    EXPECT_EQ(s_modeMsgs[2].value, 2);
    SetEmotionRandom(nullptr);
    // The default source is back, so only the range can be checked, here 58 to 63.
    const int varied = static_cast<int>(Number("c_ReqEmotion(58)"));
    EXPECT_GE(varied, 58);
    EXPECT_LE(varied, 63);
}

TEST_F(MainLuaGlobals, WindowFunctionsDoNothingWithoutTheirWindows)
{
    EXPECT_EQ(m_lua.Run("add_ingredient(1, 2) add_ingredient_tavine_upgrade_box(3) add_cashshop_banner('a', 'b')"), "");

    // Static because the hooks are lambdas without captures, which can reach it only that way.
    static std::vector<std::string> s_calls;
    s_calls.clear();
    SGameDataHooks set;
    set.addTavineIngredient = [](int a, int b) { s_calls.push_back(std::to_string(a) + "," + std::to_string(b)); };
    set.addTavineUpgradeIngredient = [](int a) { s_calls.push_back(std::to_string(a)); };
    set.addCashShopBanner
        = [](std::string_view a, std::string_view b) { s_calls.push_back(std::string(a) + "|" + std::string(b)); };
    const ScopedGameDataHooks hooks(set);
    // The doubled backslash leaves the escape to Lua, which puts a zero byte in the text; the
    // expected string is therefore built with its length, 5.
    EXPECT_EQ(m_lua.Run("add_ingredient(1.5, -2) add_ingredient_tavine_upgrade_box(3) add_cashshop_banner('a', 'b\\0c')"),
        "");
    EXPECT_EQ(s_calls, (std::vector<std::string> { "1,-2", "3", std::string("a|b\0c", 5) }));
    EXPECT_NE(m_lua.Run("add_cashshop_banner('a')").find("bad argument #2 to 'add_cashshop_banner'"), std::string::npos);
}

TEST_F(MainLuaGlobals, MovesDataFilesOnlyInsideTheRoot)
{
    TempInstallRoot root;
    root.WriteFile("old/a.txt", "moved");
    root.WriteFile("old/b.txt", "source");
    root.WriteFile("new/b.txt", "target");
    std::filesystem::create_symlink(root.Path() / "old/a.txt", root.Path() / "old/link.txt");
    // A sibling whose name begins with the root's own name, so comparing paths as mere string
    // prefixes would take it for a place inside the root.
    const std::filesystem::path outside = root.Path().parent_path() / (root.Path().filename().string() + "-outside");
    std::filesystem::remove_all(outside);

    // Four backslashes here are two in the script and one in the Lua string. Neither target folder
    // exists yet, so the move has to create both.
    EXPECT_EQ(m_lua.Run("c_ChangeDirectoryOfDatas('a.txt', 'old', 'new\\\\deep\\\\er')"), "");
    EXPECT_EQ(plat::ReadWholeFile("new\\deep\\er\\a.txt").value_or(std::vector<std::uint8_t> {}).size(), 5u);
    EXPECT_FALSE(plat::IsRegularFile("old\\a.txt"));

    EXPECT_EQ(m_lua.Run("c_ChangeDirectoryOfDatas('b.txt', 'old', 'new')"), "");
    EXPECT_TRUE(plat::IsRegularFile("old\\b.txt")) << "an existing target leaves both";
    EXPECT_EQ(plat::ReadWholeFile("new\\b.txt")->size(), 6u);

    EXPECT_EQ(m_lua.Run("c_ChangeDirectoryOfDatas('missing.txt', 'old', 'new2')"), "");
    EXPECT_FALSE(plat::IsFolder("new2")) << "a missing source makes nothing";

    EXPECT_EQ(m_lua.Run("c_ChangeDirectoryOfDatas('link.txt', 'old', 'new')"), "");
    EXPECT_FALSE(plat::IsRegularFile("new\\link.txt")) << "links are not moved";

    const std::string climb = "..\\\\" + root.Path().filename().string() + "-outside";
    EXPECT_EQ(m_lua.Run("c_ChangeDirectoryOfDatas('b.txt', 'old', '" + climb + "')"), "");
    EXPECT_EQ(m_lua.Run("c_ChangeDirectoryOfDatas('b.txt', 'old', '..\\\\..\\\\x')"), "");
    EXPECT_FALSE(std::filesystem::exists(outside));
    EXPECT_TRUE(plat::IsRegularFile("old\\b.txt"));
    EXPECT_TRUE(m_sink.Boxes().empty());
}
