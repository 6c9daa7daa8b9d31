/*
 * Drives the bridge against real Lua states: calls by signature, error boxes, global look-ups, and
 * loading of source and precompiled chunks. The base fixture registers two C functions, opens the
 * bridge and records message boxes, so a test runs a script, calls into it and then compares
 * places, boxes and stack height. The file fixture adds a temporary install root, which must hold
 * the scripts before they are loaded. Most failure tests also make a good call or check the stack
 * afterwards, because an error must leave the state usable.
 */
#include "gamedata/luabridge.h"
#include "gamedata/luachunk.h"
#include "luatesthelpers.h"
#include "support/luachunkbuilder.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <optional>

namespace {

// The two conventions of registered functions: the main state's, which raise a Lua error
// through the checked readers, and the table scripts' row functions, which check every
// argument first and answer a flag and a text.
int CheckedEcho(lua_State* state)
{
    // luaL_checkstring does not return when the argument is neither text nor number: it raises a
    // Lua error, which the protected call around the script has to catch.
    lua_pushstring(state, luaL_checkstring(state, 1));
    return 1;
}

int RowTakesText(lua_State* state)
{
    // Index -1 is the last argument passed. lua_isstring also accepts numbers, since Lua converts
    // them to text.
    const bool taken = lua_isstring(state, -1) != 0;
    lua_pushboolean(state, taken);
    lua_pushstring(state, taken ? "good" : "1st argment is must string");
    return 2;
}

constexpr SLuaFunction kTestFunctions[] = {
    { "c_Echo", CheckedEcho },
    { "c_Row", RowTakesText },
};

// Gives each test an open bridge with the test functions registered and a sink that records boxes.
// Registration is static to CLuaBridge and outlives m_bridge, so it is set before Open and emptied
// again in TearDown; otherwise the functions would carry over into later tests.
class LuaBridgeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CLuaBridge::SetRegisteredFunctions(kTestFunctions);
        ASSERT_TRUE(m_bridge.Open());
    }
    void TearDown() override { CLuaBridge::SetRegisteredFunctions({}); }

    void Run(const char* source)
    {
        ASSERT_EQ(luaL_dostring(m_bridge.GetState(), source), 0) << source;
        // luaL_dostring leaves whatever the chunk returned on the stack. Dropping it here lets the
        // tests expect a height of 0 after their calls.
        lua_settop(m_bridge.GetState(), 0);
    }
    int Top() const { return lua_gettop(m_bridge.GetState()); }
    std::vector<RecordingMessageSink::Box> Boxes() const { return m_sink.Boxes(); }

    // The order of these members matters: m_scope refers to m_sink, and destruction runs
    // backwards, so the bridge goes first and the sink last.
    RecordingMessageSink m_sink;
    ScopedMessageSink m_scope { m_sink };
    CLuaBridge m_bridge;
};

} // namespace

TEST_F(LuaBridgeTest, EachLetterGoesInAndComesOut)
{
    Run("function f(n) return 'v' .. n end "
        "function g(a, b) return a + b, a - b, 'x', 5 end "
        "function h() called = 1 end "
        "function k(a, b) product = a * b end "
        "function none() end "
        "function isfalse(b) return b == false end "
        "function half(x) return x / 2 end");

    std::string text;
    EXPECT_TRUE(m_bridge.Call("f", "d>s", 7, &text));
    EXPECT_EQ(text, "v7");

    int sum = 0, difference = 0;
    std::string third, fourth;
    // g(2, 3) returns 5, -1, 'x' and the number 5. The last one is asked for with s, so it arrives
    // as the text "5".
    EXPECT_TRUE(m_bridge.Call("g", "dd>ddss", 2, 3, &sum, &difference, &third, &fourth));
    EXPECT_EQ(sum, 5) << "the first result is the deepest on the stack";
    EXPECT_EQ(difference, -1);
    EXPECT_EQ(third, "x");
    EXPECT_EQ(fourth, "5");

    EXPECT_TRUE(m_bridge.Call("h", ""));
    EXPECT_EQ(m_bridge.GetGlobalNumber("called"), 1);
    EXPECT_TRUE(m_bridge.Call("k", "dd", 6, 7));
    EXPECT_EQ(m_bridge.GetGlobalNumber("product"), 42);

    // The kind of place decides what a missing result does: an optional is emptied, while a plain
    // string keeps its earlier value. Both calls still count as successful.
    std::optional<std::string> noText = "preset";
    std::string kept = "preset";
    EXPECT_TRUE(m_bridge.Call("none", ">s", &noText));
    EXPECT_FALSE(noText.has_value()) << "a function that returns nothing gives no text";
    EXPECT_TRUE(m_bridge.Call("none", ">s", &kept));
    EXPECT_EQ(kept, "preset");
    std::optional<int> number = 4;
    EXPECT_TRUE(m_bridge.Call("none", ">d", &number));
    EXPECT_FALSE(number.has_value()) << "a function that returns nothing gives no number";
    EXPECT_TRUE(m_bridge.Call("f", "d>d", 7, &number));
    EXPECT_FALSE(number.has_value()) << "nor does a text that reads as none";
    EXPECT_TRUE(m_bridge.Call("g", "dd>d", 2, 3, &number));
    EXPECT_EQ(number, 5);

    bool isFalse = false;
    // 0x100 has a low byte of 0, so the script receives false and its comparison with false is
    // true.
    EXPECT_TRUE(m_bridge.Call("isfalse", "b>b", 0x100, &isFalse));
    EXPECT_TRUE(isFalse) << "only the low byte of a b argument counts";

    double half = 0;
    // The letter l carries a double both ways, so 5.0 / 2 keeps its fraction and comes back as
    // 2.5.
    EXPECT_TRUE(m_bridge.Call("half", "l>l", 5.0, &half));
    EXPECT_DOUBLE_EQ(half, 2.5);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Top(), 0);
}

// Casting a double outside the int range, or NaN, to int is undefined in C++, so the d letter must
// sort those values out first. Fractions are cut toward zero, 1e12 and -1e12 stop at the int
// limits, and NaN becomes 0. The l letter passes its number on as a double.
TEST_F(LuaBridgeTest, ResultsAreConvertedWithoutUndefinedCasts)
{
    Run("function r() return 2.9, -2.9, 'abc', '12', 1e12, -1e12, 0/0, 3, {} end");
    int values[7] = {};
    double number = 0;
    std::string text;
    ASSERT_TRUE(m_bridge.Call("r", ">dddddddls", &values[0], &values[1], &values[2], &values[3], &values[4], &values[5],
        &values[6], &number, &text));
    EXPECT_EQ(values[0], 2);
    EXPECT_EQ(values[1], -2);
    EXPECT_EQ(values[2], 0) << "a text that is no number";
    EXPECT_EQ(values[3], 12);
    EXPECT_EQ(values[4], INT_MAX);
    EXPECT_EQ(values[5], INT_MIN);
    EXPECT_EQ(values[6], 0) << "NaN";
    EXPECT_DOUBLE_EQ(number, 3);
    EXPECT_EQ(text, "") << "a table is no text: the place keeps its value";
}

// Covers a function that does not exist and one that raises. Each failed call must clear the stack
// and show one box with the function's name as caption, and the call to ok afterwards proves that
// the state still works.
TEST_F(LuaBridgeTest, ScriptErrorsAreShownAndSurvived)
{
    Run("function boom() error('boom') end function ok() return 1 end");
    int result = -5;
    EXPECT_FALSE(m_bridge.Call("missing", ">d", &result));
    EXPECT_EQ(result, -5) << "a failed call leaves the places alone";
    EXPECT_EQ(Top(), 0);
    EXPECT_FALSE(m_bridge.Call("boom", ""));
    EXPECT_TRUE(m_bridge.Call("ok", ">d", &result));
    EXPECT_EQ(result, 1);

    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, "missing");
    EXPECT_EQ(boxes[0].text, "attempt to call a nil value\n");
    EXPECT_EQ(boxes[1].caption, "boom");
    // Only the end is compared because Lua puts the chunk name and line in front of a message
    // raised with error.
    EXPECT_TRUE(boxes[1].text.ends_with("boom\n")) << boxes[1].text;
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaBridgeTest, FunctionsAreToldApartAndMutedBoxesAreCounted)
{
    Run("function boom() error('boom') end notAFunction = 3");
    EXPECT_TRUE(m_bridge.IsFunction("boom"));
    // A registered C function counts as a function just like one defined in a script.
    EXPECT_TRUE(m_bridge.IsFunction("c_Echo"));
    EXPECT_FALSE(m_bridge.IsFunction("notAFunction"));
    EXPECT_FALSE(m_bridge.IsFunction("missing"));
    {
        CLuaErrorBoxMute outer;
        EXPECT_FALSE(m_bridge.Call("boom", ""));
        {
            CLuaErrorBoxMute inner;
            EXPECT_FALSE(m_bridge.Call("missing", ""));
            EXPECT_EQ(inner.MutedBoxes(), 1);
        }
        // Mutes nest: the failure inside the inner scope counts for both, so inner has 1 and outer
        // has 1 + 1 = 2.
        EXPECT_EQ(outer.MutedBoxes(), 2);
    }
    EXPECT_TRUE(Boxes().empty());
    // boom has already failed under the mute, yet it is boxed now: a muted failure does not use up
    // the one box a failing function gets.
    EXPECT_FALSE(m_bridge.Call("boom", ""));
    EXPECT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaBridgeTest, SignatureLettersAreCheckedAgainstTheValues)
{
    Run("function f(a) calls = (calls or 0) + 1 return a, 9 end");
    int second = 0;
    // The x takes no value on either side. 4 therefore goes to the d, f returns 4 and 9, the
    // result x passes over the 4, and second receives 9. Each x still reports a box, which makes
    // two for this call.
    EXPECT_TRUE(m_bridge.Call("f", "xd>xd", 4, &second)) << "an unknown letter is skipped";
    EXPECT_EQ(second, 9) << "an unknown result letter keeps its slot";

    std::string text;
    // The refusals, in order: a text for d, a string place for a d result, an int where l wants a
    // double, a second d without a value, and a value without a letter. The check goes by the C++
    // type passed, so the int 1 is not widened for l.
    EXPECT_FALSE(m_bridge.Call("f", "d>s", "not a number", &text));
    EXPECT_FALSE(m_bridge.Call("f", "d>d", 1, &text));
    EXPECT_FALSE(m_bridge.Call("f", "l", 1));
    EXPECT_FALSE(m_bridge.Call("f", "dd", 1));
    EXPECT_FALSE(m_bridge.Call("f", "d", 1, 2));
    EXPECT_EQ(m_bridge.GetGlobalNumber("calls"), 1) << "a refused call runs nothing";

    std::vector<std::string> texts;
    for (const auto& box : Boxes()) {
        EXPECT_EQ(box.caption, "f");
        texts.push_back(box.text);
    }
    // The same caption comes up seven times, so signature errors are not held to one box per
    // function as script failures are.
    EXPECT_EQ(texts,
        (std::vector<std::string> { "invalid option (x)", "invalid option (x)", "invalid option (d)",
            "invalid option (d)", "invalid option (l)", "invalid option (d)",
            "more values than the signature names" }));
}

// Shows both conventions at work. CheckedEcho raises on a table, so the whole call fails with a
// box, while RowTakesText returns false and a text, so the call succeeds and the script's caller
// has to look at the flag.
TEST_F(LuaBridgeTest, RegisteredFunctionsReportWrongArguments)
{
    Run("function strict() return c_Echo({}) end function row() return c_Row({}) end "
        "function echo() return c_Echo('hi') end");
    std::string text;
    EXPECT_TRUE(m_bridge.Call("echo", ">s", &text));
    EXPECT_EQ(text, "hi");

    bool taken = true;
    std::string message;
    EXPECT_TRUE(m_bridge.Call("row", ">bs", &taken, &message));
    EXPECT_FALSE(taken);
    EXPECT_EQ(message, "1st argment is must string");

    EXPECT_FALSE(m_bridge.Call("strict", ">s", &text));
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].text.find("bad argument #1 to 'c_Echo' (string expected, got table)"), std::string::npos)
        << boxes[0].text;
    EXPECT_TRUE(m_bridge.Call("echo", ">s", &text)) << "the state stays usable";
}

TEST_F(LuaBridgeTest, TableFunctions)
{
    Run("T = { twice = function(x) return x * 2 end } notatable = 3");
    int twice = 0;
    EXPECT_TRUE(m_bridge.CallTableFunc("T", "twice", "d>d", 21, &twice));
    EXPECT_EQ(twice, 42);
    EXPECT_FALSE(m_bridge.CallTableFunc("notatable", "twice", "d>d", 1, &twice));
    EXPECT_FALSE(m_bridge.CallTableFunc("nothing", "twice", "d>d", 1, &twice));
    EXPECT_EQ(twice, 42);
    // Both failures carry the caption twice and each gets its box, so the limit of one box does
    // not go by the function's name alone.
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].caption, "twice");
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaBridgeTest, GlobalLookUpsLeaveTheStackAlone)
{
    // __index is consulted just for keys the table lacks, so the stored entries read normally and
    // only 'absent' runs into the error.
    Run("n = 12.7 s = '12' t = { [1] = 5, key = 'text', num = 7, [2] = 'two' } "
        "setmetatable(t, { __index = function() error('no such key') end })");
    EXPECT_EQ(m_bridge.GetGlobalNumber("n"), 12);
    EXPECT_EQ(m_bridge.GetGlobalNumber("s"), 12);
    // -1 stands for no number, whether the global is missing or holds a table. A script value of
    // -1 looks the same to the caller.
    EXPECT_EQ(m_bridge.GetGlobalNumber("t"), -1);
    EXPECT_EQ(m_bridge.GetGlobalNumber("missing"), -1);
    EXPECT_EQ(m_bridge.GetGlobalString("s"), "12");
    EXPECT_EQ(m_bridge.GetGlobalString("n"), "12.7");
    EXPECT_EQ(m_bridge.GetGlobalString("t"), "");
    EXPECT_TRUE(m_bridge.IsTable("t"));
    EXPECT_FALSE(m_bridge.IsTable("n"));
    EXPECT_EQ(m_bridge.GetTableNumber("t", 1), 5);
    EXPECT_EQ(m_bridge.GetTableNumber("t", "num"), 7);
    EXPECT_EQ(m_bridge.GetTableNumber("t", "key"), -1);
    EXPECT_EQ(m_bridge.GetTableNumber("t", "absent"), -1) << "an erroring metamethod reads as absent";
    EXPECT_EQ(m_bridge.GetTableNumber("n", 1), -1);
    EXPECT_EQ(m_bridge.GetTableString("t", "key"), "text");
    EXPECT_EQ(m_bridge.GetTableString("t", 2), "two");
    EXPECT_EQ(m_bridge.GetTableString("t", 1), "5");
    EXPECT_EQ(Top(), 0);
    EXPECT_TRUE(Boxes().empty());

    lua_getglobal(m_bridge.GetState(), "t");
    // With t at index 1, this looks up t[1], which is 5 and so no table. The 5 is left above t,
    // giving a height of 2, and the caller has to remove both.
    EXPECT_FALSE(m_bridge.IsTableEntryTable(1));
    EXPECT_EQ(Top(), 2) << "the value found stays on top for the caller";
    m_bridge.ResetStack();
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaBridgeTest, WithoutAStateEverythingAnswersNothing)
{
    m_bridge.Close();
    // Closing twice in a row must be harmless.
    m_bridge.Close();
    int result = 3;
    int reference = 0;
    EXPECT_FALSE(m_bridge.Call("f", ">d", &result));
    EXPECT_EQ(result, 3);
    // Without a state the number look-ups answer 0, unlike the -1 an open state gives for a
    // missing name. Nothing is boxed either.
    EXPECT_EQ(m_bridge.GetGlobalNumber("n"), 0);
    EXPECT_EQ(m_bridge.GetTableNumber("t", 1), 0);
    EXPECT_EQ(m_bridge.GetGlobalString("s"), "");
    EXPECT_FALSE(m_bridge.IsTable("t"));
    EXPECT_FALSE(m_bridge.IsTableEntryTable(1));
    EXPECT_EQ(m_bridge.NewThread(&reference), nullptr);
    EXPECT_FALSE(m_bridge.LoadFile("x", true, false));
    EXPECT_TRUE(Boxes().empty());
}

// Lua collects threads like other values, so a thread known only to C++ could be freed under its
// user. NewThread stores it in the registry and hands back the reference; the test forces a full
// collection and then fetches the same pointer through that reference.
TEST_F(LuaBridgeTest, NewThreadIsAnchoredInTheRegistry)
{
    int reference = LUA_NOREF;
    lua_State* thread = m_bridge.NewThread(&reference);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(reference, LUA_NOREF);
    lua_gc(m_bridge.GetState(), LUA_GCCOLLECT, 0);
    lua_rawgeti(m_bridge.GetState(), LUA_REGISTRYINDEX, reference);
    EXPECT_EQ(lua_tothread(m_bridge.GetState(), -1), thread);
    m_bridge.ResetStack();
}

class LuaBridgeFileTest : public LuaBridgeTest {
protected:
    void Write(const char* relative, std::string_view bytes) { m_root.WriteFile(relative, bytes); }
    // Chunks contain zero bytes, so the length travels with the data instead of being found from a
    // terminator.
    void Write(const char* relative, const std::vector<std::uint8_t>& bytes)
    {
        m_root.WriteFile(relative, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }

    TempInstallRoot m_root;
};

// LoadFile takes a name without extension. In the script folder a .lub is preferred to a .lua of
// the same name; with the last flag set, the name is looked up directly under data, which is why
// plain gives 1 and not 2.
TEST_F(LuaBridgeFileTest, CompiledFilesWinOverSources)
{
    Write("data/LuaFiles514/both.lua", "which = 'source'");
    Write("data/LuaFiles514/both.lub", CompileHostChunk("which = 'compiled'"));
    Write("data/LuaFiles514/only.lua", "only = 1");
    Write("data/plain.lua", "plain = 1");
    Write("data/LuaFiles514/plain.lua", "plain = 2");

    EXPECT_TRUE(m_bridge.LoadFile("both", true, false));
    EXPECT_EQ(m_bridge.GetGlobalString("which"), "compiled");
    EXPECT_TRUE(m_bridge.LoadFile("only", true, false));
    EXPECT_EQ(m_bridge.GetGlobalNumber("only"), 1);
    EXPECT_TRUE(m_bridge.LoadFile("plain", true, true)) << "no script folder for local files";
    EXPECT_EQ(m_bridge.GetGlobalNumber("plain"), 1);
    // A file that is not there only returns false; no box is shown, so callers can probe for
    // optional scripts.
    EXPECT_FALSE(m_bridge.LoadFile("absent", true, false));
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(Top(), 0);
}

TEST_F(LuaBridgeFileTest, ThirtyTwoBitChunksAreTranslated)
{
    Write("data/LuaFiles514/hand.lub", LuaChunkBuilder::Build32(LuaChunkBuilder::SetGlobalCode(), { "hi", "x" }));
    // This chunk is compiled here, rewritten to the narrow width and must be translated back on
    // loading. It covers a table, mixed constants and a function that uses a local of the
    // enclosing chunk: f(4) is 3 entries + 4 = 7.
    const auto translated = TranslateLuaChunk(CompileHostChunk("local t = { 'a', 1.5, true } "
                                                               "function f(n) local k = n return #t + k end"),
        4);
    ASSERT_TRUE(translated);
    Write("data/LuaFiles514/dumped.lub", *translated);

    EXPECT_TRUE(m_bridge.LoadFile("hand", true, false));
    EXPECT_EQ(m_bridge.GetGlobalString("x"), "hi");
    EXPECT_TRUE(m_bridge.LoadFile("dumped", true, false));
    int result = 0;
    EXPECT_TRUE(m_bridge.Call("f", "d>d", 4, &result));
    EXPECT_EQ(result, 7);
    EXPECT_TRUE(Boxes().empty());
}

// A chunk of this machine's own width whose constant count, near 2^26, lies in under a
// hundred bytes: Lua's own loader would allocate for the count before it reads.
std::vector<std::uint8_t> HugeConstantCountChunk()
{
    auto wide = *TranslateLuaChunk(LuaChunkBuilder::Build32(LuaChunkBuilder::SetGlobalCode(), { "hi", "x" }), 8);
    // Header 12, source length 8, lines and one-byte fields 12, code count and three instructions.
    constexpr std::size_t kConstantCount = 12 + 8 + 12 + 4 + 3 * 4;
    const std::uint32_t hugeCount = 0x03FFFFF0;
    std::memcpy(wide.data() + kConstantCount, &hugeCount, 4);
    // After the count ends at byte 52, 36 bytes remain, far too few for the 67108848 constants
    // claimed, as each needs at least a byte for its type.
    wide.resize(88);
    return wide;
}

// A chunk of this machine's own width goes through the same checks.
TEST_F(LuaBridgeFileTest, HostWidthChunksAreCheckedToo)
{
    Write("data/LuaFiles514/wide.lub", HugeConstantCountChunk());

    EXPECT_FALSE(m_bridge.LoadFile("wide", true, false));
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "wide");
    EXPECT_EQ(boxes[0].text, "malformed precompiled chunk\n");
    EXPECT_EQ(Top(), 0);
}

// The scripts' own loaders take the same road: a malformed precompiled chunk fails as a load
// error, from a text or a file, and good chunks of either width still run.
TEST_F(LuaBridgeFileTest, ScriptLoadersPassEveryChunkThroughTheCheckedReader)
{
    const std::vector<std::uint8_t> bad = HugeConstantCountChunk();
    const std::vector<std::uint8_t> narrow = LuaChunkBuilder::Build32(LuaChunkBuilder::SetGlobalCode(), { "hi", "x" });
    Write("data/bad.lub", bad);
    Write("data/narrow.lub", narrow);
    Write("data/wide.lub", CompileHostChunk("x = 'wide'"));
    Write("data/text.lua", "return 'text', 2");
    lua_State* state = m_bridge.GetState();
    // Both chunks become script globals as byte strings. The explicit length keeps the zero bytes
    // inside them.
    for (const auto& [name, bytes] : { std::pair { "bad", &bad }, std::pair { "narrow", &narrow } }) {
        lua_pushlstring(state, reinterpret_cast<const char*>(bytes->data()), bytes->size());
        lua_setglobal(state, name);
    }
    // once yields its text on the first call and nil on the next, which is how load learns that
    // the input has ended. The good chunks set x in turn to 'hi', 'wide' and 'hi' again, so each
    // reading proves that the loader just before it ran. The 0 given to error leaves out the
    // position, so r6 can be compared exactly.
    Run(R"(
        local function once(text)
            local given = false
            return function() if given then return nil end given = true return text end
        end
        local function message(ok, text) return tostring(ok) .. ' ' .. tostring(text) end
        r1 = message(loadstring(bad))
        r2 = message(load(once(bad)))
        r3 = message(loadfile('data\\bad.lub'))
        r4 = message(pcall(dofile, 'data\\bad.lub'))
        r5 = message(pcall(dofile, 'data\\absent.lua'))
        r6 = message(load(function() error('reader broke', 0) end))
        loadstring(narrow)()
        r7 = x
        dofile('data\\wide.lub')
        r8 = x
        load(once(narrow), 'pieces')()
        r9 = x
        r10 = table.concat({ dofile('data\\text.lua') }, ' ')
        r11 = tostring(loadfile('data\\narrow.lub') ~= nil)
    )");
    // In the raw string above, Lua itself turns the doubled backslash into one; in these literals
    // the C++ compiler does, so both sides hold the same path. The files were written with forward
    // slashes and are still found.
    const std::pair<const char*, const char*> expected[] = {
        { "r1", "nil malformed precompiled chunk" },
        { "r2", "nil malformed precompiled chunk" },
        { "r3", "nil data\\bad.lub: malformed precompiled chunk" },
        { "r4", "false data\\bad.lub: malformed precompiled chunk" },
        { "r5", "false cannot open data\\absent.lua" },
        { "r6", "nil reader broke" },
        { "r7", "hi" },
        { "r8", "wide" },
        { "r9", "hi" },
        { "r10", "text 2" },
        { "r11", "true" },
    };
    for (const auto& [global, text] : expected) {
        EXPECT_EQ(m_bridge.GetGlobalString(global), text) << global;
    }
    EXPECT_TRUE(Boxes().empty());
}

// require searches package.path inside the install root and loads what it finds on the same
// road: a lying or a cut chunk is an error loading that module, a good chunk of either width and
// a text module load, and a module that is nowhere lists the names it tried.
TEST_F(LuaBridgeFileTest, RequirePassesEveryChunkThroughTheCheckedReader)
{
    auto cut = LuaChunkBuilder::Build32(LuaChunkBuilder::SetGlobalCode(), { "hi", "x" });
    // Dropping the last five bytes ends the chunk in the middle of its data, while everything
    // before stays well formed.
    cut.erase(cut.end() - 5, cut.end());
    Write("mods/lying.lub", HugeConstantCountChunk());
    Write("mods/cut.lub", cut);
    Write("mods/narrow.lub", LuaChunkBuilder::Build32(LuaChunkBuilder::SetGlobalCode(), { "hi", "x" }));
    Write("mods/text.lua", "return 'text'");
    // require turns the dot in a module name into a slash and puts the result in place of each
    // question mark, trying .lub before .lua. The final find is a plain search, since the dots and
    // the question mark would otherwise act as a pattern. r5 joins the failed pcall and the
    // successful search into 'falsetrue'.
    Run(R"(
        package.path = './?.lub;./?.lua'
        local function message(ok, text) return tostring(ok) .. ' ' .. tostring(text) end
        r1 = message(pcall(require, 'mods.lying'))
        r2 = message(pcall(require, 'mods.cut'))
        require('mods.narrow')
        r3 = x
        r4 = require('mods.text')
        local ok, absent = pcall(require, 'mods.absent')
        r5 = tostring(ok) .. tostring(absent:find("no file './mods/absent.lub'\n\tno file './mods/absent.lua'", 1, true) ~= nil)
    )");
    const std::pair<const char*, const char*> expected[] = {
        { "r1",
            "false error loading module 'mods.lying' from file './mods/lying.lub':\n\t"
            "./mods/lying.lub: malformed precompiled chunk" },
        { "r2",
            "false error loading module 'mods.cut' from file './mods/cut.lub':\n\t"
            "./mods/cut.lub: malformed precompiled chunk" },
        { "r3", "hi" },
        { "r4", "text" },
        { "r5", "falsetrue" },
    };
    for (const auto& [global, text] : expected) {
        EXPECT_EQ(m_bridge.GetGlobalString(global), text) << global;
    }
    EXPECT_TRUE(Boxes().empty());
}

// Goes through four ways to fail once a file is found: an error while running, a syntax error, a
// cut chunk and a precompiled local file. Unlike an absent file, each shows a box, captioned with
// the name given to LoadFile rather than the path on disk.
TEST_F(LuaBridgeFileTest, BadChunksAreShownWithTheCallersName)
{
    Write("data/LuaFiles514/fails.lua", "error('bad chunk')");
    Write("data/LuaFiles514/syntax.lua", "x = = 1");
    auto malformed = LuaChunkBuilder::Build32(LuaChunkBuilder::SetGlobalCode(), { "hi", "x" });
    malformed.erase(malformed.end() - 5, malformed.end());
    Write("data/LuaFiles514/cut.lub", malformed);
    Write("data/SaveData/local.lub", CompileHostChunk("x = 1"));

    EXPECT_FALSE(m_bridge.LoadFile("fails", true, false));
    EXPECT_FALSE(m_bridge.LoadFile("syntax", true, false));
    EXPECT_FALSE(m_bridge.LoadFile("cut", true, false));
    EXPECT_FALSE(m_bridge.LoadFile("SaveData\\local", true, true)) << "local files are never precompiled";
    const auto boxes = Boxes();
    ASSERT_EQ(boxes.size(), 4u);
    EXPECT_EQ(boxes[0].caption, "fails");
    EXPECT_TRUE(boxes[0].text.ends_with("bad chunk\n")) << boxes[0].text;
    EXPECT_EQ(boxes[1].caption, "syntax");
    EXPECT_EQ(boxes[2].text, "malformed precompiled chunk\n");
    EXPECT_EQ(boxes[3].caption, "SaveData\\local");
    EXPECT_EQ(Top(), 0);
    // x is still missing, so neither the cut chunk nor the local one ran any of its code.
    EXPECT_EQ(m_bridge.GetGlobalNumber("x"), -1);
}

TEST_F(LuaBridgeTest, AFunctionThatKeepsFailingIsBoxedOnce)
{
    Run("function broken() error('broken') end T = { broken = function() error('t') end }");
    // Six failures give two boxes. T.broken is captioned with the function name alone, so both
    // read "broken", but the global and the table's function are tracked separately.
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_FALSE(m_bridge.Call("broken", ""));
        EXPECT_FALSE(m_bridge.CallTableFunc("T", "broken", ""));
    }
    EXPECT_FALSE(m_bridge.Call("missing", ""));
    std::vector<std::string> captions;
    for (const auto& box : Boxes()) {
        captions.push_back(box.caption);
    }
    EXPECT_EQ(captions, (std::vector<std::string> { "broken", "broken", "missing" }));
    CLuaBridge other;
    ASSERT_TRUE(other.Open());
    // The new state has no broken at all, so the call fails there too and adds the fourth box,
    // although m_bridge has already shown one for that name.
    EXPECT_FALSE(other.Call("broken", ""));
    EXPECT_EQ(Boxes().size(), 4u) << "each bridge boxes its own first failure";
}

TEST_F(LuaBridgeTest, DuringPlayAFailingFunctionIsLoggedAndShownOnceWithoutABox)
{
    // Being static, the list can be reached from a lambda without captures. It also outlives the
    // test, hence the clear.
    static std::vector<std::string> s_lines;
    s_lines.clear();
    // While a line handler is set, failures go to it and to stderr instead of a box.
    SetLuaErrorLine([](const std::string& line) { s_lines.push_back(line); });
    Run("function broken() error('broken') end");
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 100; ++frame) {
        EXPECT_FALSE(m_bridge.Call("broken", ""));
    }
    EXPECT_FALSE(m_bridge.Call("missing", ""));
    const std::string log = testing::internal::GetCapturedStderr();
    // The handler is global to the bridges, so it has to be taken back or later tests would get
    // lines where they expect boxes.
    SetLuaErrorLine(nullptr);

    EXPECT_TRUE(Boxes().empty());
    // 101 failed calls leave two lines, one for each function.
    ASSERT_EQ(s_lines.size(), 2u);
    // rfind with position 0 can match only at the start, so this checks that the line begins with
    // the function's name.
    EXPECT_EQ(s_lines[0].rfind("broken: ", 0), 0u) << s_lines[0];
    EXPECT_EQ(s_lines[1].rfind("missing: ", 0), 0u) << s_lines[1];
    EXPECT_EQ(log, s_lines[0] + "\n" + s_lines[1] + "\n");
    const std::vector<std::string> shown = ShownLuaErrorLines();
    for (const std::string& line : s_lines) {
        // Each line must be kept exactly once, even though broken failed a hundred times.
        EXPECT_EQ(std::ranges::count(shown, line), 1) << "not kept for the checks after play: " << line;
    }
}
