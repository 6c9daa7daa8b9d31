/*
 * Exercises the shared loader of table scripts with a tiny manager, SProbe, in place of a real
 * one. Load writes a script into a temporary install root and hands LoadTableScript the path, the
 * caption, the row functions and the probe. The script's calls then reach AddPair and AddNumber,
 * which check their arguments, store rows in the probe and push back a flag and a text. The tests
 * compare the stored rows and the recorded boxes, for source scripts as well as compiled chunks.
 */
#include "gamedata/luachunk.h"
#include "gamedata/tablescript.h"
#include "luatesthelpers.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

// A tiny table manager: rows of (id, text) and rows of single numbers.
struct SProbe {
    // Filled by the row functions only, in the order of the script's calls.
    std::vector<std::pair<int, std::string>> pairs;
    std::vector<int> numbers;
};

// Checks the text before the number, so a call with both wrong or both missing reports the 2nd
// argument.
int AddPair(lua_State* state)
{
    // The 2 selects the last two arguments of the call. AddPair(99, 5, 't') reads 5 and 't', and
    // AddPair('t') finds its text in place 2 and nothing in place 1.
    const SRowArgs args(state, 2);
    if (!args.IsString(2)) {
        return PushRowResult(state, false, "2nd argment is must string");
    }
    if (!args.IsNumber(1)) {
        return PushRowResult(state, false, "1st argment is must number");
    }
    // Owner gives back the object whose address was passed to LoadTableScript. It is cast to the
    // type named here, so the row functions must be loaded with an SProbe. The text is copied
    // because Lua owns the original.
    args.Owner<SProbe>().pairs.emplace_back(args.Int(1), std::string(args.Text(2)));
    return PushRowResult(state, true, kRowGood);
}

int AddNumber(lua_State* state)
{
    const SRowArgs args(state, 1);
    if (!args.IsNumber(1)) {
        return PushRowResult(state, false, "1st argment is must number");
    }
    args.Owner<SProbe>().numbers.push_back(args.Int(1));
    return PushRowResult(state, true, kRowGood);
}

// The names under which the scripts call the two functions.
constexpr SLuaFunction kProbeRows[] = { { "AddPair", &AddPair }, { "AddNumber", &AddNumber } };

class TableScript : public ::testing::Test {
protected:
    // Reuses one path, so a later call replaces the script of an earlier one. The probe is not
    // cleared.
    bool Load(std::string_view source, ETableScriptMessage form = ETableScriptMessage::ErrorFound)
    {
        root.WriteFile("System/probe.lub", source);
        return Load(STableScript { "System/probe.lub", "ProbeMgr", kProbeRows, form });
    }
    bool Load(const STableScript& script) { return LoadTableScript(script, &probe); }

    TempInstallRoot root;
    RecordingMessageSink sink;
    ScopedMessageSink scopedSink { sink };
    SProbe probe;
};

// To load, main must exist, return true and add a second value that can be read as text.
TEST_F(TableScript, MainsVerdictDecidesTheLoad)
{
    struct Case {
        const char* source;
        ETableScriptMessage form;
        bool loaded;
        const char* box; // a part of the box's text; null for no box
    };
    // The number 5 is good enough as second value, but leaving it out fails the load even after
    // true. The form only changes the words before a false main's text: "error found :row 3" or
    // "error : row 3". An error raised with a table has no text of its own, so the box says "not a
    // string".
    const Case cases[] = {
        { "function main() return true, 'ok' end", ETableScriptMessage::ErrorFound, true, nullptr },
        { "function main() return true, 5 end", ETableScriptMessage::ErrorFound, true, nullptr },
        { "function main() return true end", ETableScriptMessage::ErrorFound, false,
            "second return value is not string..." },
        { "x = 1", ETableScriptMessage::ErrorFound, false, "attempt to call a nil value" },
        { "function main() return false, 'row 3' end", ETableScriptMessage::ErrorFound, false,
            "error found :row 3" },
        { "function main() return false, 'row 3' end", ETableScriptMessage::ErrorColon, false, "error : row 3" },
        { "function main() return false, 7 end", ETableScriptMessage::ErrorFound, false, "error found :7" },
        { "function main( return end", ETableScriptMessage::ErrorFound, false, "System/probe.lub:1:" },
        { "function main() error({}) end", ETableScriptMessage::ErrorFound, false, "not a string" },
    };
    for (const Case& c : cases) {
        RecordingMessageSink caseSink;
        ScopedMessageSink scoped(caseSink);
        EXPECT_EQ(Load(c.source, c.form), c.loaded) << c.source;
        const auto boxes = caseSink.Boxes();
        if (!c.box) {
            EXPECT_TRUE(boxes.empty()) << c.source;
            continue;
        }
        // Fatal, as boxes[0] is read next.
        ASSERT_EQ(boxes.size(), 1u) << c.source;
        EXPECT_NE(boxes[0].text.find(c.box), std::string::npos) << c.source << " -> " << boxes[0].text;
        EXPECT_EQ(boxes[0].caption, "ProbeMgr");
        EXPECT_EQ(boxes[0].style.buttons, plat::MessageButtons::Ok);
    }
}

TEST_F(TableScript, MissingFileBoxNamesIt)
{
    EXPECT_FALSE(Load(STableScript { "System/absent.lub", "ProbeMgr", kProbeRows }));
    ASSERT_EQ(sink.Boxes().size(), 1u);
    EXPECT_EQ(sink.Boxes()[0].text, "cannot open System/absent.lub");
}

// The closing false in the script description switches off the check of main's results. Without
// it, this main would fail the load.
TEST_F(TableScript, MapInformationStyleIgnoresMainsResults)
{
    root.WriteFile("System/probe.lub", "function main() return false end");
    EXPECT_TRUE(Load(STableScript { "System/probe.lub", "ProbeMgr", kProbeRows, ETableScriptMessage::ErrorFound,
        false }));
    EXPECT_TRUE(sink.Boxes().empty());
}

// Nothing is rolled back: the pairs come from the script's body, the 4 from main just before it
// raises. A failed load therefore does not mean an empty manager.
TEST_F(TableScript, RowsBeforeAFailureStay)
{
    EXPECT_FALSE(Load("AddPair(1, 'a') AddPair(2, 'b') function main() AddNumber(4) error('late') end"));
    EXPECT_EQ(probe.pairs, (std::vector<std::pair<int, std::string>> { { 1, "a" }, { 2, "b" } }));
    EXPECT_EQ(probe.numbers, std::vector<int> { 4 });
}

TEST_F(TableScript, RowFunctionsAnswerTheirArgumentsMessage)
{
    struct Case {
        const char* call;
        const char* box; // null when the row is taken
    };
    // One missing argument leaves a gap at the front, not at the end, because places are counted
    // from the last one.
    const Case cases[] = {
        { "AddPair('x', 't')", "error found :1st argment is must number" },
        { "AddPair(1, {})", "error found :2nd argment is must string" },
        { "AddPair('t')", "error found :1st argment is must number" }, // one argument short
        { "AddPair()", "error found :2nd argment is must string" },
        { "AddPair(1, 't')", nullptr },
        { "AddPair('12', 34)", nullptr }, // a numeric text is a number, a number a text
    };
    for (const Case& c : cases) {
        RecordingMessageSink caseSink;
        ScopedMessageSink scoped(caseSink);
        // Rows stay in the probe between loads, so it is emptied to make the counts below belong
        // to this call.
        probe = {};
        const std::string source = std::string("function main() return ") + c.call + " end";
        // The row's flag becomes main's verdict, so a case without a box is one that must load.
        EXPECT_EQ(Load(source), c.box == nullptr) << c.call;
        if (c.box) {
            ASSERT_EQ(caseSink.Boxes().size(), 1u);
            EXPECT_EQ(caseSink.Boxes()[0].text, c.box);
            EXPECT_TRUE(probe.pairs.empty()) << c.call;
        } else {
            EXPECT_EQ(probe.pairs.size(), 1u) << c.call;
        }
    }
}

// Numbers lose their fraction towards zero, so -3.9 gives -3. Values beyond int stop at its
// limits, and 0/0, which is not a number, gives 0. A plain C++ cast would be undefined for these
// last two kinds.
TEST_F(TableScript, RowFunctionsTakeTheLastArgumentsAndConvertNumbersSafely)
{
    ASSERT_TRUE(Load("function main() AddPair(99, 5, 't') "
                     "AddNumber(3.9) AddNumber(-3.9) AddNumber(1e12) AddNumber(-1e12) AddNumber(0/0) "
                     "return AddNumber(7) end"));
    EXPECT_EQ(probe.pairs, (std::vector<std::pair<int, std::string>> { { 5, "t" } }));
    EXPECT_EQ(probe.numbers, (std::vector<int> { 3, -3, INT_MAX, INT_MIN, 0, 7 }));
}

TEST_F(TableScript, CompiledChunkOfA32BitCompilerLoads)
{
    // A compiled Lua chunk depends on the size_t width of its compiler, so a host chunk is
    // rewritten to a width of 4 to get one from a 32-bit compiler.
    const auto host = CompileHostChunk("AddNumber(11) function main() return true, 'good' end");
    const auto chunk32 = TranslateLuaChunk(host, 4);
    ASSERT_TRUE(chunk32);
    // Built from a pair of iterators, because the chunk contains zero bytes that would end a C
    // string.
    root.WriteFile("System/x.lub", std::string(chunk32->begin(), chunk32->end()));
    // Written as System/x.lub and opened with a backslash and other letter case: both spellings
    // reach the same file.
    EXPECT_TRUE(Load(STableScript { "system\\X.lub", "ProbeMgr", kProbeRows }));
    EXPECT_EQ(probe.numbers, std::vector<int> { 11 });

    // Cut chunks of either width are refused by the checked reader, not by Lua's loader.
    for (const std::vector<std::uint8_t>* chunk : { &*chunk32, &host }) {
        // Half a chunk keeps its header but loses data that the header's reader expects to follow.
        std::vector<std::uint8_t> cut(chunk->begin(), chunk->begin() + std::ptrdiff_t(chunk->size() / 2));
        root.WriteFile("System/x.lub", std::string(cut.begin(), cut.end()));
        EXPECT_FALSE(Load(STableScript { "system\\X.lub", "ProbeMgr", kProbeRows }));
    }
    // Only the two cut chunks show a box; the complete one loaded silently.
    ASSERT_EQ(sink.Boxes().size(), 2u);
    for (const auto& box : sink.Boxes()) {
        EXPECT_NE(box.text.find("malformed"), std::string::npos) << box.text;
    }
}

} // namespace
