// The route guide across a map change: the game mode enters the field, a guide is asked for
// there, the map server's change packet moves the character and the next game mode enters the
// map it names. A guide whose route leads into that map goes on there; any other entry ends it.
#include "gamedata/msgstringtable.h"
#include "gamemodemapfixture.h"
#include "mode/packets/packetview.h"
#include "support/bytewriter.h"
#include "world/navigationhooks.h"
#include "world/navigationmgr.h"
#include "world/navilink.h"
#include "world/navimapentry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace {

const std::vector<std::string_view> kGuideMap = {
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
    "............",
};

class GameModeGuideTest : public GameModeMapFixture {
protected:
    void SetUp() override
    {
        GameModeMapFixture::SetUp();
        LoadMsgStringTable();
        SNavigationHooks hooks;
        hooks.hasGameMode = [this] { return mode != nullptr; };
        hooks.gameWorld = [this] {
            CWorld* world = mode ? mode->World() : nullptr;
            return world ? SNaviWorldView { world->Ground(), world->Attr() } : SNaviWorldView {};
        };
        hooks.playerCell = [this](std::int32_t& x, std::int32_t& y) {
            const CWorld* world = mode ? mode->World() : nullptr;
            if (!world || !world->Player()) {
                return false;
            }
            const std::array<float, 3> at = world->Player()->Position();
            mode->WorldToCell(at[0], at[2], x, y);
            return true;
        };
        hooks.chatLine = [this](std::string_view text, std::uint32_t) { chat.emplace_back(text); };
        hooks.makeNaviWindow = [this] { ++windowsMade; };
        SetNavigationHooks(std::move(hooks));
        NaviMapEntry* field = AddMap("field", NaviMapEntry::kFieldMap);
        NaviMapEntry* hall = AddMap("hall", 5003);
        NaviMapEntry* yard = AddMap("yard", NaviMapEntry::kFieldMap);
        AddWarp(field, 10, 6, hall, 2, 2);
        AddWarp(hall, 1, 1, field, 9, 6);
        AddWarp(field, 1, 6, yard, 3, 3);
        // The guide to a cell finds its walk on the destination map's own attribute file.
        const std::vector<std::uint8_t> attr = AttrWriter::Grid(12, 8).Build();
        root.WriteFile("data/hall.gat", std::string_view(reinterpret_cast<const char*>(attr.data()), attr.size()));
    }
    void TearDown() override
    {
        if (mode) {
            mode->OnExit();
        }
        g_NavigationMgr.Reset(true);
        g_NavigationMgr.Graph().Clear();
        SetNavigationHooks({});
        g_clientState.m_mapName.fill('\0');
        GameModeMapFixture::TearDown();
    }

    static NaviMapEntry* AddMap(const std::string& name, std::int32_t type)
    {
        NaviGraph& graph = g_NavigationMgr.Graph();
        auto map = std::make_unique<NaviMapEntry>(std::int32_t(graph.Maps().size()), type, name, name, 12, 8);
        NaviMapEntry* added = map.get();
        graph.AddMap(std::move(map));
        return added;
    }
    static void AddWarp(
        NaviMapEntry* from, std::int32_t x, std::int32_t y, NaviMapEntry* to, std::int32_t toX, std::int32_t toY)
    {
        from->AddLink(std::make_unique<CNavi_Link>(CNavi_Link::kWarp, 45, "warp", "", from, x, y, to, toX, toY));
    }

    void EnterField()
    {
        std::strcpy(g_clientState.m_mapName.data(), "field");
        EnterMap(kGuideMap, 3, 3);
    }
    // The map server moves the character; the mode manager then ends this game mode and enters
    // the world the packet named.
    void Warp(const char* fileName, std::int16_t x, std::int16_t y)
    {
        mode->OnRecvMapChange(CPacketView(ByteWriter().U16(0x0091).Fixed(fileName, 16).I16(x).I16(y).Data()));
        mode->OnExit();
        EnterMap(kGuideMap, x, y);
    }
    bool ChatShows(int messageId) const
    {
        const std::string text = GetMsgString(messageId);
        return std::ranges::any_of(chat, [&](const std::string& line) { return line.find(text) != std::string::npos; });
    }

    std::vector<std::string> chat;
    int windowsMade = 0;
};

constexpr int kWalkToTheLinkMsg = 2308;
constexpr int kArrivedMsg = 2309;
constexpr int kFollowTheArrowsMsg = 2313;

} // namespace

TEST_F(GameModeGuideTest, AGuideGoesOnIntoTheMapItsRouteLeadsToAndEndsOnAnyOtherEntry)
{
    struct SGuideRow {
        const char* what;
        std::int32_t kind;
        std::int32_t x, y;
        const char* warpTo;
        std::int32_t stateAfter;
        int lineAfter;
    };
    const SGuideRow rows[] = {
        // The map itself is the destination: entering it is the arrival.
        { "the hall", 1, -1, -1, "hall.gat", CNavigationMgr::kGuideIdle, kArrivedMsg },
        // A cell in it: the guide shows the walk there.
        { "a cell of the hall", 0, 8, 5, "hall.gat", CNavigationMgr::kGuiding, kFollowTheArrowsMsg },
        { "the hall, entering the yard", 1, -1, -1, "yard.gat", CNavigationMgr::kGuideReset, 0 },
    };
    for (const SGuideRow& row : rows) {
        EnterField();
        NaviRequest request;
        request.mapName = "hall";
        request.kind = row.kind;
        request.x = row.x;
        request.y = row.y;
        ASSERT_TRUE(g_NavigationMgr.SetDestination(request)) << row.what;
        ASSERT_EQ(g_NavigationMgr.GetGuideState(), CNavigationMgr::kGuiding) << row.what;
        EXPECT_TRUE(ChatShows(kWalkToTheLinkMsg)) << row.what;
        chat.clear();
        windowsMade = 0;

        Warp(row.warpTo, 2, 2);
        EXPECT_EQ(g_NavigationMgr.GetGuideState(), row.stateAfter) << row.what;
        if (row.lineAfter != 0) {
            EXPECT_TRUE(ChatShows(row.lineAfter)) << row.what;
            EXPECT_EQ(windowsMade, 1) << row.what;
        } else {
            EXPECT_TRUE(chat.empty()) << row.what;
            EXPECT_EQ(g_NavigationMgr.GetSavedDestination().kind, -1) << row.what;
        }
        mode->OnExit();
        mode.reset();
        g_NavigationMgr.Reset(true);
        chat.clear();
    }
}

TEST_F(GameModeGuideTest, AGuideToACellOfTheNextMapArrivesWhenTheWalkEndsNearIt)
{
    EnterField();
    NaviRequest request;
    request.mapName = "hall";
    request.kind = 0;
    request.x = 8;
    request.y = 5;
    ASSERT_TRUE(g_NavigationMgr.SetDestination(request));
    Warp("hall.gat", 2, 2);
    ASSERT_TRUE(g_NavigationMgr.IsTargetHere());
    chat.clear();
    // The own character's walk orders tell the guide where each walk ends.
    g_NavigationMgr.OnPlayerDestination(2, 5);
    EXPECT_TRUE(chat.empty());
    g_NavigationMgr.OnPlayerDestination(4, 5);
    EXPECT_TRUE(ChatShows(kArrivedMsg));
    EXPECT_EQ(g_NavigationMgr.GetGuideState(), CNavigationMgr::kGuideIdle);
}
