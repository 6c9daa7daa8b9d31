/*
 * Checks the message string table and the text helpers around it: loading from a service's file or
 * the built-in Korean table, lookups for ids without text, language tags, message formatting,
 * image path fallbacks, text scrambling and operator accounts. The fixture resets the state behind
 * the hooks, and each test installs its hooks before it loads or asks for anything. Which source
 * and rules apply depends mainly on the service type, so tests switch s_service to compare them.
 */
#include "gamedata/builtinmessages.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/texttablereader.h"
#include "scopedhooks.h"
#include "support/recordingmessagesink.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <set>
#include <utility>

namespace {

// The hooks below are plain functions without a context argument, so tests steer them through
// these statics, which SetUp resets.
int s_service = 0;
std::string s_tag;
bool s_gameMode = false;
int s_skinPrepared = 0;
std::set<std::string> s_resources;

int Service()
{
    return s_service;
}
bool MultiLanguage()
{
    return true;
}
std::string CharsetTag()
{
    return s_tag;
}
bool GameModeRuns()
{
    return s_gameMode;
}
std::string PrepareSkin()
{
    // Counted so that a test can tell that the skin was not even prepared, rather than prepared
    // and not used.
    ++s_skinPrepared;
    return "skin\\blue\\";
}
bool ResourceKnown(std::string_view name)
{
    return s_resources.count(std::string(name)) != 0;
}
std::string Localize(std::string_view name)
{
    return "english\\" + std::string(name);
}

// Message texts of a service file: "m0#m1#...".
std::string MessageFile(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i) {
        text += "m" + std::to_string(i) + "#";
        // A line break follows every seventh field. It comes after the '#', so a loader that
        // failed to drop it would put it at the front of the next text, such as "m7".
        if (i % 7 == 6) {
            text += "\r\n";
        }
    }
    return text;
}

class MsgStringTableTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_service = 0;
        s_tag.clear();
        s_gameMode = false;
        s_skinPrepared = 0;
        s_resources.clear();
    }

    // Sets the service first, because the loader asks the hook for it to choose the table's
    // source.
    void LoadService(int service)
    {
        s_service = service;
        LoadMsgStringTable();
    }

    // Only the service type is set here. A test that needs more hooks fills them in before it
    // builds its ScopedGameDataHooks.
    SGameDataHooks m_hooks { .serviceType = Service };
    TempInstallRoot m_root;
    RecordingMessageSink m_sink;
    ScopedMessageSink m_scope { m_sink };
};

} // namespace

TEST_F(MsgStringTableTest, IdsOutsideTheTableNameThemselves)
{
    const ScopedGameDataHooks hooks(m_hooks);
    // The table holds ids 0 to 3700, so this file has four fields too many. They are out of reach
    // for GetMsgString but can still be read by GetMsgFileField, up to 3704.
    m_root.WriteFile("data/msgStringTable.txt", MessageFile(3705));
    LoadService(1);
    EXPECT_STREQ(GetMsgString(0), "m0");
    EXPECT_STREQ(GetMsgString(3700), "m3700");
    EXPECT_STREQ(GetMsgString(3701), "NO MSG : 3701") << "fields past the table are ignored";
    EXPECT_STREQ(GetMsgString(-1), "NO MSG : -1");
    // INT_MIN has no positive counterpart in an int, so code that negated the id to print it would
    // overflow.
    EXPECT_STREQ(GetMsgString(INT_MIN), "NO MSG : -2147483648");
    EXPECT_STREQ(GetMsgFileField(3703), "m3703");
    EXPECT_STREQ(GetMsgFileField(3705), "NO MSG");
}

TEST_F(MsgStringTableTest, ShortOrMissingFilesLeaveNoMsg)
{
    const ScopedGameDataHooks hooks(m_hooks);
    m_root.WriteFile("data/msgStringTable.txt", MessageFile(10));
    LoadService(1);
    EXPECT_STREQ(GetMsgString(9), "m9");
    // Inside the table but past the file's end the text is a bare "NO MSG"; the id is added only
    // for ids outside the table.
    EXPECT_STREQ(GetMsgString(10), "NO MSG");
    EXPECT_STREQ(GetMsgStringRaw(9), "m9");

    // Loading again without the file must also clear the texts of the load before, so id 9 no
    // longer answers "m9".
    std::filesystem::remove(m_root.Path() / "data/msgStringTable.txt");
    LoadService(1);
    for (const int id : { 0, 9, 3700 }) {
        EXPECT_STREQ(GetMsgString(id), "NO MSG");
    }
    EXPECT_TRUE(m_sink.Boxes().empty());
}

TEST_F(MsgStringTableTest, IdsAskedWithoutTextAreRecordedUntilTheNextLoad)
{
    const ScopedGameDataHooks hooks(m_hooks);
    m_root.WriteFile("data/msgStringTable.txt", MessageFile(10));
    LoadService(1);
    // Id 9 has a text and is not recorded, 12 is asked twice and listed once, and ids outside the
    // table count as well. The result comes back sorted.
    for (const int id : { 9, 12, 10, 12, 3701, -5 }) {
        GetMsgString(id);
    }
    // The raw lookup records its misses too, which is why 11 is in the list.
    GetMsgStringRaw(11);
    EXPECT_EQ(MsgIdsAskedWithoutText(), (std::vector<int> { -5, 10, 11, 12, 3701 }));

    LoadService(1);
    EXPECT_TRUE(MsgIdsAskedWithoutText().empty());
}

TEST_F(MsgStringTableTest, TextsOutliveTheStartUpBuffers)
{
    const ScopedGameDataHooks hooks(m_hooks);
    m_root.WriteFile("data/msgStringTable.txt", MessageFile(3701));
    LoadService(1);
    std::vector<const char*> fields;
    // One failed and one successful load go through the shared buffers before they are freed, so
    // they have been in real use by then.
    ASSERT_FALSE(LoadHashDelimitedTable(g_tableTextBuffers, fields, "absent.txt", HashTableMode::Fields));
    m_root.WriteFile("data/other.txt", "x#");
    ASSERT_TRUE(LoadHashDelimitedTable(g_tableTextBuffers, fields, "other.txt", HashTableMode::Fields));
    FreeTableTextBuffers();
    EXPECT_TRUE(g_tableTextBuffers.empty());
    for (int id = 0; id < kMsgStringCount; ++id) {
        // Reads every text after the buffers are gone; a table that still pointed into them would
        // fail here.
        ASSERT_EQ(GetMsgString(id), "m" + std::to_string(id));
    }
}

TEST_F(MsgStringTableTest, KoreanTableHasTheContractShapes)
{
    const ScopedGameDataHooks hooks(m_hooks);
    // No file is written: service 0 takes its texts from the built-in Korean table. File fields
    // are therefore empty, as the next check shows.
    LoadService(0);
    EXPECT_STREQ(GetMsgFileField(0), "");
    EXPECT_STREQ(GetMsgString(581), "무명");

    // With the three ranges added below this makes 5 + 30 + 12 + 7 = 54 command words.
    std::vector<int> commandIds = { 698, 2527, 2861, 3513, 3532 };
    for (const auto& [first, last] : { std::pair { 544, 573 }, { 772, 783 }, { 945, 951 } }) {
        for (int id = first; id <= last; ++id) {
            commandIds.push_back(id);
        }
    }
    std::set<std::string> words;
    for (const int id : commandIds) {
        const std::string word = GetMsgString(id);
        EXPECT_EQ(word[0], '/') << id;
        EXPECT_EQ(word.find(' '), std::string::npos) << id;
        words.insert(word);
    }
    // The set drops duplicates, so equal sizes mean that no two ids share a word.
    EXPECT_EQ(words.size(), commandIds.size()) << "every command word is distinct";
    // Among them the refused logins' boxes and the one-time-password window's texts.
    for (const int id : { 0, 1, 2, 170, 171, 267, 1682, 1686, 1687, 1752, 2532, 2533, 3194, 3249, 3254, 3255, 3384,
             3385, 3386, 3388, 3410, 3526, 3570, 3571 }) {
        EXPECT_STRNE(GetMsgString(id), "NO MSG") << id;
        EXPECT_STRNE(GetMsgString(id), "") << id;
    }
    for (const int id : { 449, 1041, 1042, 2315, 2316, 2317 }) {
        const std::string text = GetMsgString(id);
        // First and last occurrence coincide, so there is a single %s; the check two lines down
        // makes sure no other percent sign comes before it.
        EXPECT_EQ(text.find("%s"), text.rfind("%s")) << id;
        EXPECT_NE(text.find("%s"), std::string::npos) << id;
        EXPECT_EQ(text.find('%'), text.find("%s")) << id;
    }
    for (int id = 2263; id <= 2272; ++id) {
        const std::string text = GetMsgString(id);
        // A single percent sign that is part of %d, so these texts take exactly one number.
        EXPECT_EQ(text.find('%'), text.rfind('%')) << id;
        EXPECT_NE(text.find("%d"), std::string::npos) << id;
    }
    EXPECT_STREQ(GetMsgString(2322), "$$");
    EXPECT_STREQ(GetMsgString(2323), "$$lv");
    EXPECT_STREQ(GetMsgString(2324), "~");
    EXPECT_STREQ(GetMsgString(2325), "$$all");
    int previous = -1;
    for (const SBuiltinMessage& message : BuiltinKoreanMessages()) {
        // Strictly rising ids rule out duplicates as well as disorder, and starting from -1 rules
        // out negative ones.
        EXPECT_GT(message.id, previous);
        EXPECT_LT(message.id, kMsgStringCount);
        previous = message.id;
    }
}

// Texts the windows, boxes and chat lines quote word for word; the command words among them are
// what the player types.
TEST_F(MsgStringTableTest, KoreanTableHoldsTheQuotedTexts)
{
    const ScopedGameDataHooks hooks(m_hooks);
    LoadService(0);
    const std::pair<int, const char*> quoted[] = {
        { 51, "같은아이템은 한번만 올릴수 있습니다." },
        { 297, "교환할 수 있는 최대 아이템 갯수는 10가지 입니다." },
        { 548, "/왕하트" },
        { 698, "/최소화" },
        { 783, "/피탐" },
        { 921, "친구의 귓속말은 [ Friend ] , 길드원은 [ Member ] 로 표시됩니다." },
        { 922, "( From 캐릭터이름 : ) 이라고 표시 되는 귓속말은 친구나 길드원이 아닙니다." },
        { 1337, "%s 대기중" },
        { 1338, "%s 입장 가능" },
        { 1339, "%s 진행중" },
        { 1575, "실패 하였습니다." },
        { 2282, "천사형" },
        { 2283, "용족" },
        { 2284, "인간형" },
        { 2527, "/한정판매" },
        { 2836, "새로운 스타일을 확인해 보세요.\n(※ 액세서리 구매 시 VAMEL로 발송됩니다.)" },
        { 2842, "아이템 비교하기" },
        { 3493, "노점 강제 철거" },
        { 3587, "등록할 수 없는 파일입니다." },
    };
    // Compared byte for byte, so spacing, punctuation and line breaks in the table have to match
    // too.
    for (const auto& [id, text] : quoted) {
        EXPECT_STREQ(GetMsgString(id), text) << id;
    }
}

// The navigation window's captions, tooltips and list words, and the menu bar's tooltips, are
// drawn from the built-in table; the result count fills exactly one %d.
TEST_F(MsgStringTableTest, NavigationAndMenuBarTextsAreBuiltIn)
{
    const ScopedGameDataHooks hooks(m_hooks);
    LoadService(0);
    std::vector<int> ids = { 2221, 2239, 3045, 3215, 1317, 2003, 2350, 2353, 2646, 2845, 3128, 3134, 3135, 3137, 3239,
        265, 3473 };
    // The ranges are inclusive at both ends; 3205 to 3212 takes in 3210, the result count
    // formatted further down.
    for (const auto& [first, last] : { std::pair { 2196, 2209 }, { 2449, 2453 }, { 3205, 3212 } }) {
        for (int id = first; id <= last; ++id) {
            ids.push_back(id);
        }
    }
    for (const int id : ids) {
        EXPECT_STRNE(GetMsgString(id), "NO MSG") << id;
        EXPECT_STRNE(GetMsgString(id), "") << id;
    }
    // The 7 replaces the text's one %d, giving the count in brackets.
    EXPECT_EQ(FormatMsg(3210, 7), "검색결과[7]");
    EXPECT_STREQ(GetMsgString(2221), "Navigation");
}

// The hotkey window's title, tab captions, hint, refusals, key words, check box caption and
// saved notice are drawn from the built-in table.
TEST_F(MsgStringTableTest, HotkeyWindowTextsAreBuiltIn)
{
    const ScopedGameDataHooks hooks(m_hooks);
    LoadService(0);
    for (const int id : { 1486, 1487, 1488, 1491, 1492, 1493, 1494, 1518, 1700, 1775, 3572, 3595 }) {
        EXPECT_STRNE(GetMsgString(id), "NO MSG") << id;
    }
    EXPECT_STREQ(GetMsgString(1494), "단축키 설정 창");
}

TEST_F(MsgStringTableTest, MultiLanguageTagsAreKeptPerId)
{
    // The scope below is built from m_hooks, so the extra hooks have to be set before it.
    m_hooks.multiLanguageMode = MultiLanguage;
    m_hooks.charsetTag = CharsetTag;
    const ScopedGameDataHooks hooks(m_hooks);
    m_root.WriteFile("data/msgStringTable.txt", "hello#/cmd#world#");
    s_tag = "|cc";
    LoadService(1);
    EXPECT_STREQ(GetMsgString(0), "|cchello");
    // A command word, beginning with '/', comes back without the tag, and so does the "NO MSG" of
    // an id without text.
    EXPECT_STREQ(GetMsgString(1), "/cmd");
    EXPECT_STREQ(GetMsgString(5), "NO MSG");
    // The tag is joined to a text when its id is first asked for. Id 0 already has "|cc" and keeps
    // it, while id 2 is asked for the first time now and gets "|00".
    s_tag = "|00";
    EXPECT_STREQ(GetMsgString(0), "|cchello") << "fixed at its first use";
    EXPECT_STREQ(GetMsgString(2), "|00world");

    // Loading drops the tagged texts, so id 0 is tagged afresh with the current "|00".
    LoadService(19);
    EXPECT_STREQ(GetMsgString(0), "|00hello");
    s_tag = "|cc";
    // Under service 1 the same change of tag left id 0 as it was; service 19 does not keep the
    // first result.
    EXPECT_STREQ(GetMsgString(0), "|cchello") << "service 19 follows the layout";
}

TEST(FormatMsg, FillsValuesWithoutPrintf)
{
    // A placeholder that is not understood is copied as it stands. Widths stop at 255, so %9999d
    // and %256d stay and %255d takes the 1 behind 254 blanks. Likewise %.21f stays and %.f gets
    // the 1.0. Zero fill applies to numbers, not to %06s, and counts the sign for a width (-05)
    // but not for a precision (-005). The double nearest 1.255 lies just below it, hence 1.25.
    const struct {
        const char* text;
        std::vector<SMsgArg> args;
        std::string expected;
    } cases[] = {
        { "%s joined", { "Ann" }, "Ann joined" },
        { "%d of %s", { 7, "Ann" }, "7 of Ann" },
        { "100%% sure %s", { "Ann" }, "100% sure Ann" },
        { "%n%x %5q %", { "Ann" }, "%n%x %5q %" },
        { "%02d:%02d", { 7, 123 }, "07:123" },
        { "%03d|%5d|%-4d|", { -5, 42, 3 }, "-05|   42|3   |" },
        { "[%-6s][%6s][%06s]", { "Ann", "Bo", "Cy" }, "[Ann   ][    Bo][    Cy]" },
        { "%9999d %256d %255d", { 1, 2 }, "%9999d %256d " + std::string(254, ' ') + "1" },
        { "%s %s %s", { "Ann", 7 }, "Ann 7 %s" },
        { "%d", { "Ann" }, "Ann" },
        { "%s", {}, "%s" },
        { "%d x %.2f%%", { 3, 1.255 }, "3 x 1.25%" },
        { "[%f][%8.1f][%-6.0f]", { 2.5, -3.25, 7.0 }, "[2.500000][    -3.2][7     ]" },
        { "%f %d %s|", { 4, 1.5, 2.0 }, "%f %d %s|" },
        { "%.21f %.f", { 1.0, 9.6 }, "%.21f 1" },
        { "%1.2d-%1.2d %.3d|%.2s", { 7, 12, -5, "Ann" }, "07-12 -005|%.2s" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatMsgText(c.text, c.args), c.expected) << c.text;
    }
    LoadMsgStringTable();
    // The built-in text begins with its placeholder, so skipping two characters leaves the rest
    // that must follow the name.
    EXPECT_EQ(FormatMsg(1042, std::string("Ann")), std::string("Ann") + (GetMsgString(1042) + 2));
}

TEST_F(MsgStringTableTest, UIImagePaths)
{
    m_hooks.isGameModeRunning = GameModeRuns;
    m_hooks.prepareCurrentSkin = PrepareSkin;
    m_hooks.resourceExists = ResourceKnown;
    m_hooks.localizedPath = Localize;
    const ScopedGameDataHooks hooks(m_hooks);
    const std::string path = "유저인터페이스\\button.bmp";
    // The folder's seven syllables take two bytes each, which with the backslash and the ten of
    // "button.bmp" makes 25. In UTF-8 they would take three, so this fails if the source is
    // compiled in another encoding.
    ASSERT_EQ(path.size(), 25u);

    s_service = 0;
    EXPECT_EQ(ResolveUIImagePath(""), "");
    // All three alternatives exist at first. They are then removed one at a time, so each check
    // shows which candidate comes next.
    s_resources = { "skin\\blue\\button.bmp", "english\\" + path, "UI\\button.bmp" };
    EXPECT_EQ(ResolveUIImagePath(path), path) << "no game mode: the skin is not consulted";
    EXPECT_EQ(s_skinPrepared, 0);
    s_gameMode = true;
    // The folder part gives way to the skin's folder and the file name is kept.
    EXPECT_EQ(ResolveUIImagePath(path), "skin\\blue\\button.bmp");
    s_resources.erase("skin\\blue\\button.bmp");
    EXPECT_EQ(ResolveUIImagePath(path), path) << "the Korean service tries only the skin";

    s_service = 1;
    // The skin's picture is gone, so another service goes on to the localized path, then to the UI
    // folder, and at last returns the path unchanged.
    EXPECT_EQ(ResolveUIImagePath(path), "english\\" + path);
    s_resources.erase("english\\" + path);
    EXPECT_EQ(ResolveUIImagePath(path), "UI\\button.bmp");
    s_resources.clear();
    EXPECT_EQ(ResolveUIImagePath(path), path);

    // Shorter than the 15-byte folder prefix and held in a buffer of just three bytes, so cutting
    // off the prefix without checking the length would read beyond it.
    const auto shortPath = std::make_unique<char[]>(3);
    std::memcpy(shortPath.get(), "ab", 3);
    s_resources = { "UI\\" };
    EXPECT_EQ(ResolveUIImagePath(std::string_view(shortPath.get(), 2)), "UI\\") << "a short path has an empty rest";
}

TEST_F(MsgStringTableTest, ScrambleIsItsOwnInverseWithinEachGroup)
{
    const ScopedGameDataHooks hooks(m_hooks);
    // Lower-case letters, upper-case letters and the bytes 176 to 191 form three groups;
    // everything else is group 0. Scrambling has to stay within a group and leave group 0
    // untouched.
    const auto group = [](unsigned byte) {
        return (byte >= 'a' && byte <= 'z') ? 1
            : (byte >= 'A' && byte <= 'Z')  ? 2
            : (byte >= 176 && byte <= 191)  ? 3
                                            : 0;
    };
    bool changedAny = false;
    // Starts at 1 because a zero byte would end the text.
    for (unsigned byte = 1; byte < 256; ++byte) {
        char text[2] = { static_cast<char>(byte), 0 };
        s_service = 0;
        ToggleTextScramble(text);
        const auto image = static_cast<unsigned char>(text[0]);
        EXPECT_EQ(group(image), group(byte)) << byte;
        if (group(byte) == 0) {
            EXPECT_EQ(image, byte);
        }
        changedAny |= image != byte;
        // The second call works on the scrambled text in place and must restore the byte. It
        // returns the text, which is read directly here.
        EXPECT_EQ(static_cast<unsigned char>(*ToggleTextScramble(text)), byte);
        s_service = 1;
        ToggleTextScramble(text);
        EXPECT_EQ(static_cast<unsigned char>(text[0]), byte) << "other services leave texts alone";
    }
    // A scramble that did nothing would pass all the checks in the loop, so at least one byte must
    // have changed.
    EXPECT_TRUE(changedAny);
}

TEST_F(MsgStringTableTest, OperatorAccounts)
{
    const ScopedGameDataHooks hooks(m_hooks);
    // The accounts are not one unbroken range: 2919553 is missing between the fourth and the
    // fifth.
    for (const std::uint32_t aid : { 2919549u, 2919550u, 2919551u, 2919552u, 2919554u }) {
        s_service = 0;
        EXPECT_TRUE(IsKoreanOperatorAid(aid)) << aid;
        // The same account ids mean nothing under another service.
        s_service = 3;
        EXPECT_FALSE(IsKoreanOperatorAid(aid)) << aid;
    }
    s_service = 0;
    // The neighbours on both sides, the gap at 2919553 and zero, so a simple range comparison
    // would fail.
    for (const std::uint32_t aid : { 2919548u, 2919553u, 2919555u, 0u }) {
        EXPECT_FALSE(IsKoreanOperatorAid(aid)) << aid;
    }
}
