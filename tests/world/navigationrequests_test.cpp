// The navigation manager's requests, results and texts: what each request changes, the
// recorded events, the result lines and the destination panel.
#include "navifixture.h"

#include "gamedata/formatmsg.h"
#include "support/bytewriter.h"

#include <utility>

namespace {

// Checks what the navigation manager accepts, stores, records and prints, on a two map graph whose
// one link leads from "here" to "there". The tests send requests to navi and read the effects back
// from its getters and from the fixture's chat, boxes and events. Within a test the manager keeps
// its state from step to step, so the order of the calls matters, and chat is cleared before new
// lines are compared. When the target is on another map, the current destination becomes the link
// to walk to, while the saved one stays what was asked for.
class NaviRequestTest : public NaviManagerFixture {
protected:
    void SetUp() override
    {
        NaviManagerFixture::SetUp();
        here = AddMap("here");
        there = AddMap("there");
        AddLink(here, there, 6, 6, 1, 1);
    }
    NaviMapEntry* here = nullptr;
    NaviMapEntry* there = nullptr;
};

} // namespace

TEST_F(NaviRequestTest, RequestsRefusedWithoutChangingAnything)
{
    // The map exists, so the kind alone causes the refusal, and it is refused without a chat line.
    for (const std::int32_t kind : { 4, 5, -1 }) {
        NaviRequest request;
        request.mapName = "there";
        request.kind = kind;
        EXPECT_FALSE(navi.SetDestination(request)) << kind;
    }
    EXPECT_TRUE(chat.empty());
    // No NPC stands on cell 4,4, so the lookup fails. Unlike a bad kind, this refusal prints a
    // line.
    NaviRequest npc;
    npc.mapName = "there";
    npc.kind = NaviDestination::kNpc;
    npc.x = 4;
    npc.y = 4;
    EXPECT_FALSE(navi.SetDestination(npc));
    EXPECT_EQ(chat, std::vector<std::string> { FormatMsg(2315, "내비게이션에 정보가 없습니다.") });
    EXPECT_EQ(navi.GetSavedDestination().kind, NaviDestination::kNone);
    EXPECT_FALSE(navi.SetMapByName("nowhere", 1, 1));
}

TEST_F(NaviRequestTest, RecordedEventsAreByteExact)
{
    recording = true;
    NaviRequest request;
    request.mapName = "there";
    request.kind = NaviDestination::kMap;
    request.options = 5;
    request.quiet = 1;
    // Four different bytes in x show the byte order, and the negative y shows that the sign
    // survives as 0xFFFFFFFE. A map request takes such coordinates without checking them against
    // the map.
    request.x = 0x11223344;
    request.y = -2;
    request.monsterNumber = 1002;
    ASSERT_TRUE(navi.SetDestination(request));
    EXPECT_TRUE(navi.SetMapByName("here", 12, 34));
    ASSERT_EQ(events.size(), 2u);

    ByteWriter expected;
    // The third number is the size of the whole event, its own header included: 6 + 24 for the
    // name + 6 + 4 + 2 single bytes + 12 = 54. The options and the quiet flag take one byte each.
    expected.U16(0x08AE).U16(0x038E).U16(54).Fixed("there", 24).U32(0).U16(0);
    expected.U32(1).U8(5).U8(1).U32(0x11223344).U32(0xFFFFFFFE).U32(1002);
    EXPECT_EQ(events[0], expected.Data());
    ByteWriter map;
    // Counted the same way: 6 + 24 + 6 + 8 = 44.
    map.U16(0x08AE).U16(0x0390).U16(44).Fixed("here", 24).U32(0).U16(0).U32(12).U32(34);
    EXPECT_EQ(events[1], map.Data());
}

TEST_F(NaviRequestTest, MapsShownSavedAndCleared)
{
    // The coordinates decide the kind: 12,34 makes a cell destination with the cell in its text,
    // while 1000,0 below gives a plain map destination named by the map alone.
    EXPECT_TRUE(navi.SetMapByName("here", 12, 34));
    EXPECT_EQ(navi.GetDestination().text, "here 12,34");
    EXPECT_EQ(navi.GetDestinationKind(), NaviDestination::kCell);
    // Showing a map does not start the guide, but it does open the window.
    EXPECT_EQ(navi.GetGuideState(), CNavigationMgr::kGuideIdle);
    EXPECT_EQ(windowsMade, 1);
    EXPECT_TRUE(navi.SetMapByName("there", 1000, 0));
    EXPECT_EQ(navi.GetDestinationKind(), NaviDestination::kMap);
    EXPECT_EQ(navi.GetDestination().text, "there");
    EXPECT_TRUE(navi.IsDestinationMap("there"));
    EXPECT_EQ(navi.SaveDestination(), 0);

    // A route link as the current destination is never saved.
    ASSERT_TRUE(navi.RestoreDestination(-1));
    NaviRequest request;
    request.mapName = "there";
    request.kind = NaviDestination::kMap;
    request.quiet = 1;
    ASSERT_TRUE(navi.SetDestination(request));
    ASSERT_EQ(navi.GetDestinationKind(), NaviDestination::kLink);
    // The refused save leaves the saved destination as it was, so the map asked for can still be
    // restored after the link step.
    EXPECT_EQ(navi.SaveDestination(), -92);
    EXPECT_EQ(navi.GetSavedDestination().kind, NaviDestination::kMap);

    EXPECT_FALSE(navi.SetGuideState(3));
    EXPECT_TRUE(navi.SetGuideState(0));
    // Clearing the saved destination also drops the route and leaves the guide idle.
    navi.ClearSaved();
    EXPECT_EQ(navi.GetGuideState(), CNavigationMgr::kGuideIdle);
    EXPECT_EQ(navi.GetRouteLinkCount(), 0u);
}

TEST_F(NaviRequestTest, ResultLinesByCodeModeAndLinkKind)
{
    // Code 42 has no message of its own and falls back to "NoMsg.", printed to chat in mode 1.
    navi.PrintResult(42, 1);
    EXPECT_EQ(chat, std::vector<std::string> { "Navigation >: NoMsg." });
    chat.clear();
    // Neither mode 3 nor mode 2 writes to chat, and the two calls together open exactly one box.
    navi.PrintResult(-96, 3);
    navi.PrintResult(-96, 2);
    EXPECT_TRUE(chat.empty());
    EXPECT_EQ(boxes, std::vector<std::string> { "길 찾기 실패" });

    struct Case {
        std::int32_t kind;
        std::vector<std::string> lines;
    };
    // The kind of the first link picks the follow-up lines: 201 names the link and the next map,
    // 205 names just the link, and 200 names neither.
    const Case cases[] = {
        { 201, { "Navigation >: 안내하는 Ferry(을)를 이용하여", "Navigation >: 맵( there display[ there ] )으로 이동하시기 바랍니다" } },
        { 205, { "Navigation >: 안내하는 Ferry(을)를 이용하여", "Navigation >: 비공정으로 이동 하시기 바랍니다" } },
        { 200, { "Navigation >: 워프를 이용하여 다음 지역으로 이동하시기 바랍니다." } },
    };
    for (const Case& c : cases) {
        // A new manager for each case has an empty graph, so the link built here is the sole way
        // to "there". Its lines still arrive in the fixture's chat.
        CNavigationMgr guide;
        NaviMapEntry* map = guide.Graph().FindMap("here");
        ASSERT_EQ(map, nullptr);
        auto start = std::make_unique<NaviMapEntry>(0, NaviMapEntry::kFieldMap, "here", "here", 10, 10);
        auto target = std::make_unique<NaviMapEntry>(1, NaviMapEntry::kFieldMap, "there", "there display", 10, 10);
        // The link takes raw pointers to both maps before they are moved into the graph. They stay
        // valid, because moving a unique_ptr does not move the object it owns.
        start->AddLink(std::make_unique<CNavi_Link>(c.kind, 0, "Ferry", "", start.get(), 6, 6, target.get(), 1, 1));
        guide.Graph().AddMap(std::move(start));
        guide.Graph().AddMap(std::move(target));
        NaviRequest request;
        request.mapName = "there";
        request.kind = NaviDestination::kMap;
        request.options = 7;
        request.quiet = 1;
        chat.clear();
        ASSERT_TRUE(guide.SetDestination(request)) << c.kind;
        // Stops the test before front() and begin() + 1 are used on a chat that is too short.
        ASSERT_GE(chat.size(), 1u + c.lines.size());
        EXPECT_EQ(chat.front(), FormatMsg(2315, GetMsgString(2308)));
        EXPECT_EQ(std::vector<std::string>(chat.begin() + 1, chat.end()), c.lines) << c.kind;
    }
}

TEST_F(NaviRequestTest, PanelTitlesMonsterLinesAndCutTexts)
{
    // The brackets count towards the width: 22 letters and 2 brackets are 24 characters, cut at 11
    // into lines of 11, 11 and 2. The result is the number of lines, and the third starts 28 below
    // the first.
    EXPECT_EQ(navi.AddWrappedTitle(1, 141, 46, std::string(22, 'a')), 3);
    const auto& lines = navi.GetInfoLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].text, "[" + std::string(10, 'a'));
    EXPECT_EQ(lines[1].text, std::string(11, 'a'));
    EXPECT_EQ(lines[2].text, "a]");
    EXPECT_EQ(lines[2].y, 46 + 28);

    // A double-byte title is cut between characters, never inside one.
    navi.AddWrappedTitle(2, 0, 0, "가나다라마바사아자차카타");
    // Twelve characters of two bytes and two brackets make 26 bytes. The first line takes "[" and
    // five characters, which is 11 bytes; the second stops at 10, since a sixth character would
    // need 12; two characters and "]" are left.
    EXPECT_EQ(navi.GetInfoLines().back().text, "카타]");

    // The packed number holds the race in its low byte, here 9, with 2 and 23 in the bytes above
    // it.
    CNavi_Object* boss = AddMonster(there, "Dragon", 7, 81, (23 << 16) | (2 << 8) | 9, 301);
    NaviRequest request;
    request.mapName = "there";
    request.kind = NaviDestination::kMonster;
    request.monsterNumber = 7;
    request.quiet = 1;
    // With the player already on the target map the destination stays the monster. From "here" it
    // would become the link, and the panel lines would not be the monster's.
    SetCurrentMap("there");
    navi.SetDestination(request); // the destination is taken whatever the guide answers
    ASSERT_EQ(navi.GetDestinationKind(), NaviDestination::kMonster);
    ASSERT_TRUE(navi.BuildInfoLines());
    std::vector<std::string> texts;
    for (const NaviInfoLine& line : navi.GetInfoLines()) {
        texts.push_back(line.text);
    }
    EXPECT_EQ(texts, (std::vector<std::string> { "[Dragon]", "Lv. 81", "화속성1", "용족", "대형", "보스" }));
    EXPECT_EQ(navi.GetInfoLines().back().color, 0xC8C8C8u);
    EXPECT_EQ(boss->GetMap(), there);

    navi.Reset(true);
    auto longName = std::make_unique<NaviMapEntry>(9, 5000, "abcdefghijklmnopqrst", "", 1, 1);
    NaviMapEntry* longMap = longName.get();
    navi.Graph().AddMap(std::move(longName));
    request.mapName = longMap->GetMapName();
    request.kind = NaviDestination::kMap;
    // No link enters this map, so no route can be found, but the destination is saved and its text
    // can be read.
    navi.SetDestination(request);
    std::string text;
    ASSERT_TRUE(navi.GetSavedDestinationText(text, 10));
    // The text stays one character below the limit: limit 10 gives six letters and three dots,
    // limit 3 leaves room for two dots. The name has 20 characters and fits uncut into 30.
    EXPECT_EQ(text, "abcdef...");
    ASSERT_TRUE(navi.GetSavedDestinationText(text, 3));
    EXPECT_EQ(text, "..");
    ASSERT_TRUE(navi.GetSavedDestinationText(text, 30));
    EXPECT_EQ(text, "abcdefghijklmnopqrst");
}

// The race line names each race by its own word, whatever order the message table keeps the
// words in; a race outside 1 to 9 is formless.
TEST_F(NaviRequestTest, MonsterRaceLineNamesEachRace)
{
    // The values 0 and 10 lie just outside the range at either end.
    const std::pair<std::int32_t, const char*> races[] = { { 1, "불사형" }, { 6, "악마형" }, { 7, "인간형" },
        { 8, "천사형" }, { 9, "용족" }, { 0, "무형" }, { 10, "무형" } };
    SetCurrentMap("there");
    for (const auto& [race, word] : races) {
        // The race is passed as the whole packed number, so the parts above it are zero. The
        // monsters pile up on the map, and the number 100 + race keeps each request on the one
        // just added.
        AddMonster(there, "Raced", 100 + race, 10, race);
        NaviRequest request;
        request.mapName = "there";
        request.kind = NaviDestination::kMonster;
        request.monsterNumber = 100 + race;
        request.quiet = 1;
        navi.SetDestination(request);
        ASSERT_TRUE(navi.BuildInfoLines()) << race;
        const auto& lines = navi.GetInfoLines();
        ASSERT_GE(lines.size(), 4u) << race;
        EXPECT_EQ(lines[3].text, word) << race;
        EXPECT_EQ(lines[3].y, 109) << race;
    }
}
