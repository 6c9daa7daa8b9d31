/*
 * Connects a navigation manager to a pretend game, so that tests can steer its input and read back
 * its output. SetUp installs hooks that read the fixture's members at each call, and a test can
 * therefore move the player or leave game mode between two steps. What the manager sends out is
 * gathered in vectors, and its ground decals in the recording ground. The Add helpers build the
 * graph by hand: maps come first, since links, NPCs and monsters are attached to one.
 */
#pragma once

#include "gamedata/msgstringtable.h"
#include "platform/codepage.h"
#include "state/clientstate.h"
#include "support/asciiattr.h"
#include "world/3dground.h"
#include "world/navigationhooks.h"
#include "world/navigationmgr.h"
#include "world/navilink.h"
#include "world/navimapentry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

// A ground that records the guide's decals.
class NaviRecordingGround : public C3dGround {
public:
    // Keeps the cell, colour and texture of a draw; the matrix and the eight floats of a raised
    // draw are dropped.
    struct Draw {
        std::int32_t x;
        std::int32_t y;
        std::uint32_t color;
        CTexture* texture;
    };
    void DrawTextureOnCellRaised(
        const CMatrix&, std::int32_t x, std::int32_t y, std::uint32_t color, CTexture* texture, const float[8]) override
    {
        arrows.push_back({ x, y, color, texture });
    }
    // Decals on a sub-cell go to markers and raised ones to arrows, so a test can count the two
    // kinds apart.
    void DrawTextureOnSubCell(
        const CMatrix&, std::int32_t x, std::int32_t y, std::uint32_t color, CTexture* texture) override
    {
        markers.push_back({ x, y, color, texture });
    }
    std::vector<Draw> arrows;
    std::vector<Draw> markers;
};

// A navigation manager with recording hooks: a game mode whose world is an ASCII map, the
// player's cell, chat lines, boxes, recorded events and sent packets. The graph is built by
// hand; the player is on the map named by SetCurrentMap.
class NaviManagerFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        LoadMsgStringTable();
        plat::SetAnsiCodePage(949);
        SNavigationHooks hooks;
        hooks.hasGameMode = [this] { return gameMode; };
        // The view is made anew at each call, so a test may replace attr and the next call sees
        // the new one.
        hooks.gameWorld = [this] { return SNaviWorldView { &ground, attr.get() }; };
        hooks.playerCell = [this](std::int32_t& x, std::int32_t& y) {
            x = playerX;
            y = playerY;
            return true;
        };
        hooks.chatLine = [this](std::string_view text, std::uint32_t color) {
            // Checked on each line, so the recorded chat needs to hold only the text.
            EXPECT_EQ(color, CNavigationMgr::kChatColor);
            chat.emplace_back(text);
        };
        hooks.messageBox = [this](std::string_view text) { boxes.emplace_back(text); };
        hooks.makeNaviWindow = [this] { ++windowsMade; };
        hooks.isRecording = [this] { return recording; };
        // The span only views the caller's bytes, so they are copied to outlast the call.
        hooks.recordEvent = [this](std::span<const std::uint8_t> event) { events.emplace_back(event.begin(), event.end()); };
        hooks.sendPacket = [this](std::span<const std::uint8_t> packet) { packets.emplace_back(packet.begin(), packet.end()); };
        SetNavigationHooks(std::move(hooks));
        SetCurrentMap("here");
    }
    void TearDown() override
    {
        // The hooks hold a pointer to this fixture and must be gone before it is destroyed.
        SetNavigationHooks({});
        SetCurrentMap("");
    }

    static void SetCurrentMap(const char* name)
    {
        // Clearing first removes the rest of a longer earlier name. The copy stops one byte short
        // of the array, so the last byte stays 0 and a name that is too long is cut.
        g_clientState.m_mapName.fill(0);
        std::strncpy(g_clientState.m_mapName.data(), name, g_clientState.m_mapName.size() - 1);
    }
    NaviMapEntry* AddMap(const std::string& name, std::int32_t type = NaviMapEntry::kFieldMap, std::int32_t size = 10)
    {
        // The index is the number of maps so far, so the first map gets 0 and the next 1, the same
        // numbering that the loader gives.
        auto map = std::make_unique<NaviMapEntry>(
            static_cast<std::int32_t>(navi.Graph().Maps().size()), type, name, name + " display", size, size);
        // The pointer is taken before the move, after which the graph owns the map. The other Add
        // helpers do the same, so a returned pointer must not be deleted.
        NaviMapEntry* added = map.get();
        navi.Graph().AddMap(std::move(map));
        return added;
    }
    static CNavi_Link* AddLink(NaviMapEntry* from, NaviMapEntry* to, std::int32_t x, std::int32_t y,
        std::int32_t destX, std::int32_t destY, std::int32_t kind = 200)
    {
        // The name is made from both maps, such as "link here>there", so neither pointer may be
        // null.
        auto link = std::make_unique<CNavi_Link>(
            kind, 0, "link " + from->GetMapName() + ">" + to->GetMapName(), "", from, x, y, to, destX, destY);
        CNavi_Link* added = link.get();
        from->AddLink(std::move(link));
        return added;
    }
    static CNavi_Object* AddNpc(NaviMapEntry* map, const std::string& name, std::int32_t x, std::int32_t y)
    {
        // Each NPC gets kind 100 and value 55, so tests have to tell them apart by name or cell.
        auto npc = std::make_unique<CNavi_Object>(100, 55, name, "", map, x, y);
        CNavi_Object* added = npc.get();
        map->AddNpc(std::move(npc));
        return added;
    }
    static CNavi_Object* AddMonster(NaviMapEntry* map, const std::string& name, std::int32_t value,
        std::int32_t level, std::int32_t attributes, std::int32_t kind = 300)
    {
        // A monster has no cell of its own: its level and attributes go into the two places where
        // an NPC has x and y. The one name fills both name fields.
        auto monster = std::make_unique<CNavi_Object>(kind, value, name, name, map, level, attributes);
        CNavi_Object* added = monster.get();
        map->AddMonster(std::move(monster));
        return added;
    }

    CNavigationMgr navi;
    NaviRecordingGround ground;
    // Ten rows of ten equal cells, the same size as a map from AddMap by default.
    std::unique_ptr<C3dAttr> attr = AsciiAttr({
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
        "..........",
    });
    bool gameMode = true;
    // The playerCell hook reads these at each call, so changing them moves the player.
    std::int32_t playerX = 1;
    std::int32_t playerY = 1;
    bool recording = false;
    int windowsMade = 0;
    std::vector<std::string> chat;
    std::vector<std::string> boxes;
    std::vector<std::vector<std::uint8_t>> events;
    std::vector<std::vector<std::uint8_t>> packets;
};
