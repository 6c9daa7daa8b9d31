// Model action files: the command table, the tokenizer's boxes and the refused ids.
#include "resource/rmares.h"

#include "nlib/sourcecharset.h"
#include "resource/resmgr.h"
#include "resource/tokenizer.h"
#include "support/errorboxrecorder.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

namespace {

const std::string kSyntaxError = "Syntax Error in Rma";
const std::string kDuplicate = "중복되는 액션이 있음";
const std::string kTokenizerError = "Error in CTokenizer :: operator []";

} // namespace

// An id past the end makes the table grow to id + 1 entries, so id 3 gives a count of 4 and fills
// 0 to 2 with undefined actions. Those answer 4 as first value and -1 as second and third.
TEST(RmaRes, ActionGrowsTheTableWithUndefinedActions)
{
    ErrorBoxRecorder boxes;
    CRmaRes rma;
    rma.Parse("#action 3 8 1 2\n");
    EXPECT_EQ(rma.GetActionCount(), 4);
    for (int id = 0; id < 3; ++id) {
        EXPECT_FALSE(rma.IsActionDefined(id));
        EXPECT_EQ(rma.GetSecondValue(id), -1);
        EXPECT_EQ(rma.GetThirdValue(id), -1);
        EXPECT_EQ(rma.GetFirstValue(id), 4);
    }
    EXPECT_TRUE(rma.IsActionDefined(3));
    EXPECT_EQ(rma.GetFirstValue(3), 8);
    EXPECT_EQ(rma.GetSecondValue(3), 1);
    EXPECT_EQ(rma.GetThirdValue(3), 2);
    EXPECT_EQ(rma.GetFirstExtraValue(3), -1);
    EXPECT_EQ(rma.GetModelName(3), ""); // no "#rsxname" before it
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(RmaRes, ExtraValuesModelNamesAndDisplayValues)
{
    ErrorBoxRecorder boxes;
    CRmaRes rma;
    // After the id come three values, and further words on the line are extra values: 7 and 9 for
    // action 0, with the trailing comment cut off. An action takes the model name of the nearest
    // "#rsxname" above it, so the order of these lines matters.
    rma.Parse("// a comment line\r\n"
              "#rsxname first.rsx\r\n"
              "#action 0 1 2 3 7 9 // trailing comment\r\n"
              "#rsxname second.rsx\r\n"
              "\r\n"
              "#action 1 1 2 3\r\n"
              "#shadowzoom 0.5\r\n"
              "#interiorzoom 2.25\r\n"
              "#interioroffsetx -12\r\n"
              "#interioroffsety 34\r\n"
              "#interiorframes 5 9\r\n");
    EXPECT_EQ(rma.GetFirstExtraValue(0), 7);
    EXPECT_TRUE(rma.HasExtraValue(0, 9));
    // 3 is the third value of action 0, not an extra one, and the extra value lookup must not find
    // it.
    EXPECT_FALSE(rma.HasExtraValue(0, 3));
    EXPECT_EQ(rma.GetModelName(0), "first.rsx");
    EXPECT_EQ(rma.GetModelName(1), "second.rsx");
    EXPECT_EQ(rma.GetShadowZoom(), 0.5f);
    EXPECT_EQ(rma.GetInteriorZoom(), 2.25f);
    EXPECT_EQ(rma.GetInteriorOffsetX(), -12);
    EXPECT_EQ(rma.GetInteriorOffsetY(), 34);
    EXPECT_EQ(rma.GetInteriorFrameStart(), 5);
    EXPECT_EQ(rma.GetInteriorFrameEnd(), 9);
    EXPECT_TRUE(boxes.Boxes().empty());

    // Reset empties the table but keeps the display values.
    rma.Reset();
    EXPECT_EQ(rma.GetActionCount(), 0);
    EXPECT_EQ(rma.GetModelName(0), "");
    EXPECT_EQ(rma.GetShadowZoom(), 0.5f);
}

TEST(RmaRes, BadLinesShowTheirBoxes)
{
    ErrorBoxRecorder boxes;
    CRmaRes rma;
    // The unknown command "#shadow" gives the first box and the second "#action 2" gives the
    // duplicate box. The ids -1, 4096 and 99999999999 then give one syntax error each, the last
    // being too large for a 32-bit integer. The expected list follows the order of the lines.
    rma.Parse("#shadow 0.5\n"
              "#action 2 1 1 1\n"
              "#action 2 6 5 4 3\n"
              "#action -1 1 1 1\n"
              "#action 4096 1 1 1\n"
              "#action 99999999999 1 1 1\n");
    const std::vector<std::string> expected { kSyntaxError, kDuplicate, kSyntaxError, kSyntaxError, kSyntaxError };
    EXPECT_EQ(boxes.Take(), expected);
    // The later definition wins; refused ids leave the table alone.
    EXPECT_EQ(rma.GetFirstValue(2), 6);
    EXPECT_EQ(rma.GetFirstExtraValue(2), 3);
    // The highest accepted id is 2, hence 3 entries; a refused 4096 that still grew the table
    // would show here.
    EXPECT_EQ(rma.GetActionCount(), 3);

    // 4095 is the highest id accepted. The check for no boxes below relies on Take having emptied
    // the recorder after the first text.
    rma.Parse("#action 4095 1 1 1\n");
    EXPECT_TRUE(rma.IsActionDefined(4095));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(RmaRes, TooFewTokensShowTheLineAndReadAsZero)
{
    ErrorBoxRecorder boxes;
    CRmaRes rma;
    // The words are numbered from 0 with the command itself as word 0, so "5" is word 2 and the
    // second and third values would be words 3 and 4. That makes two reads outside the line and
    // eight boxes in all.
    rma.Parse("#action 1 5\n");
    // Tokens 3 and 4 are missing: each shows the error, then the line a word at a time.
    const std::vector<std::string> line { kTokenizerError, "#action", "1", "5" };
    std::vector<std::string> expected = line;
    expected.insert(expected.end(), line.begin(), line.end());
    EXPECT_EQ(boxes.Take(), expected);
    EXPECT_EQ(rma.GetFirstValue(1), 5);
    // A missing word reads as 0, not as the -1 of an undefined action, because the line still
    // defines action 1.
    EXPECT_EQ(rma.GetSecondValue(1), 0);
    EXPECT_EQ(rma.GetThirdValue(1), 0);
}

TEST(RmaRes, OutsideIdsAnswerAsUndefined)
{
    CRmaRes rma;
    rma.Parse("#action 0 1 2 3 4\n");
    // The table holds id 0 alone, so these are one below it, the first past its end and one far
    // outside. Asking for extra value 4, which action 0 does have, shows that nothing of a
    // neighbouring entry leaks into the answer.
    for (const int id : { -1, 1, 1000000 }) {
        EXPECT_FALSE(rma.IsActionDefined(id));
        EXPECT_EQ(rma.GetFirstValue(id), 4);
        EXPECT_EQ(rma.GetSecondValue(id), -1);
        EXPECT_EQ(rma.GetFirstExtraValue(id), -1);
        EXPECT_FALSE(rma.HasExtraValue(id, 4));
        EXPECT_EQ(rma.GetModelName(id), "");
    }
}

TEST(RmaRes, LoadsThroughTheManagerAndAMissingFileIsAnEmptyTable)
{
    TempInstallRoot root;
    root.WriteFile("data/model/hero.rma", "#rsxname a.rsx\n#action 0 1 2 3\n");
    CResMgr mgr;
    mgr.RegisterType("rma", "model\\", PrototypeOf<CRmaRes>());
    CRmaRes* hero = mgr.GetAs<CRmaRes>("hero.rma");
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hero->GetModelName(0), "a.rsx");
    // A missing file still gives an object rather than null, so callers see a table with no
    // actions.
    CRmaRes* missing = mgr.GetAs<CRmaRes>("missing.rma");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->GetActionCount(), 0);
    mgr.UnloadAll();
}

TEST(RmaRes, RedefinedActionKeepsItsExtraValuesUnlessTheLineGivesNewOnes)
{
    ErrorBoxRecorder boxes;
    TempInstallRoot root;
    // Action 0 is redefined without extra values: its three values become 4 5 6 while 7 and 9
    // stay. Action 1 is redefined with 8, which replaces the 7 instead of joining it. Each
    // redefinition raises one duplicate box.
    root.WriteFile(
        "data/model/twice.rma", "#action 0 1 2 3 7 9\n#action 0 4 5 6\n#action 1 1 2 3 7\n#action 1 1 2 3 8\n");
    CResMgr mgr;
    mgr.RegisterType("rma", "model\\", PrototypeOf<CRmaRes>());
    CRmaRes* rma = mgr.GetAs<CRmaRes>("twice.rma");
    ASSERT_NE(rma, nullptr);
    EXPECT_EQ(rma->GetFirstValue(0), 4);
    EXPECT_EQ(rma->GetThirdValue(0), 6);
    EXPECT_EQ(rma->GetFirstExtraValue(0), 7);
    EXPECT_TRUE(rma->HasExtraValue(0, 9));
    EXPECT_EQ(rma->GetFirstExtraValue(1), 8);
    EXPECT_FALSE(rma->HasExtraValue(1, 7));
    EXPECT_EQ(boxes.Take(), (std::vector<std::string> { kDuplicate, kDuplicate }));
    mgr.UnloadAll();
}

TEST(Tokenizer, IndexOutsideTheLineShowsEveryWord)
{
    ErrorBoxRecorder boxes;
    CTokenizer words;
    words.Split("one two");
    EXPECT_EQ(words[1], "two");
    EXPECT_TRUE(boxes.Boxes().empty());
    // With two words, index 2 is the first one outside. The read gives an empty text, and the
    // boxes show the error followed by each word of the line.
    EXPECT_EQ(words[2], "");
    EXPECT_EQ(boxes.Take(), (std::vector<std::string> { kTokenizerError, "one", "two" }));
}
