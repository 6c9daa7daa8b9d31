#pragma once

#include "windows/hud/worldviewmark.h"
#include "windows/hud/worldviewsettings.h"
#include "windows/hud/worldviewworld.h"

#include <memory>
#include <string_view>
#include <vector>

class CLuaBridge;
class CRenderer;

// Everything the world map shows: the worlds with their areas, dungeons and maps, the world
// map's colours and icons, the navigation's two lists of marked maps and the selected map.
// Read once at start-up from the world-view scripts through the main Lua bridge; the boxes are
// scaled to the screen once per process when the world map is first made. One static object
// (g_WorldViewData); main thread only.
class CWorldViewData {
public:
    static constexpr int kMaxRows = 399;
    // The world map window's title bar, below which the world image is drawn.
    static constexpr int kTitleBarHeight = 17;

    CWorldViewData() = default;
    ~CWorldViewData();
    CWorldViewData(const CWorldViewData&) = delete;
    CWorldViewData& operator=(const CWorldViewData&) = delete;

    // Runs the five world-view scripts (the first missing one ends the load silently), reads
    // the worlds with their map and field tables, then the settings. A failing query shows
    // its box captioned "Error" and ends that list only. A map without a display name is left
    // out. Worlds read earlier are dropped.
    void Load(CLuaBridge& lua);
    // The screen class from the screen width, every world's image, and the first time in the
    // process the scaling of the boxes and of the client state's map-position tables.
    void PrepareImages(int screenWidth, int screenHeight);
    // Scales every box of each world whose image loaded (an image of 1 x 1 or less is the
    // cache's placeholder and counts as missing), then the client state's map-position tables;
    // once per process (the flag lives in the client state).
    void ScaleToScreen(int screenWidth, int screenHeight);

    bool HasWorld() const { return !m_worlds.empty(); }
    std::size_t GetWorldCount() const { return m_worlds.size(); }
    const SWorldViewWorld* GetWorld(std::size_t index) const
    {
        return index < m_worlds.size() ? m_worlds[index].get() : nullptr;
    }
    // The world shown; the caller guarantees there is one.
    const SWorldViewWorld& GetCurrentWorld() const { return *m_worlds[static_cast<std::size_t>(m_currentWorld)]; }
    int GetCurrentWorldIndex() const { return m_currentWorld; }
    void SetCurrentWorld(int index) { m_currentWorld = index; }
    // The first world holding the game mode's current map (0 when none does, or without a game
    // mode or a world) becomes the shown world, and is returned.
    int FindCurrentWorld();
    // Draws the shown world's image stretched over the box, the index first clamped into the
    // worlds; nothing without a world. The flag is not used.
    void DrawWorldImage(CRenderer& renderer, int flag, int x, int y, int width, int height);

    // Selects the first map of that name in an area of the first world that has one there (a
    // hit in a dungeon moves on to the next world); false, and the selection cleared, else.
    bool SelectByMapName(std::string_view mapName);
    void ClearSelection();
    const SWorldViewMark& GetSelection() const { return m_selection; }

    // Marks a map of an area as a path mark (once per name); false when no area holds it.
    bool AddPathMark(std::string_view mapName);
    // Marks a map of an area as a step mark, or merges the value into an existing mark of that
    // name; false when no area holds the map.
    bool AddStepMark(std::string_view mapName, int value);
    void ClearList() { m_pathMarks.clear(); }
    void ClearSubList() { m_stepMarks.clear(); }
    int GetPathMarkCount() const { return static_cast<int>(m_pathMarks.size()); }
    int GetStepMarkCount() const { return static_cast<int>(m_stepMarks.size()); }
    // The mark or its map box at `index`; null out of range or, with `currentOnly`, for a mark
    // of another world than the shown one.
    const SWorldViewMark* GetPathMark(int index, bool currentOnly) const;
    const SWorldViewBox* GetPathMarkBox(int index, bool currentOnly) const;
    const SWorldViewMark* GetStepMark(int index, bool currentOnly) const;
    // The same for a step mark; also turns the base in `ioSlot` into the mark's icon slot.
    const SWorldViewBox* GetStepMarkBox(int& ioSlot, int index, bool currentOnly) const;
    // The icon slot of a step value over a base slot.
    static int IconSlot(int base, int value);

    int GetScreenClass() const { return m_screenClass; }
    const SWorldViewSettings& Settings() const { return m_settings; }
    SWorldViewSettings& Settings() { return m_settings; }
    // The first map of that name in the first world that holds one (dungeons too), and that
    // world's index; null when none does.
    const SWorldViewMap* FindMapInAnyWorld(std::string_view mapName, int& outWorld) const;

    // Empties the worlds, the marks and the selection and puts the settings back to their
    // defaults.
    void Clear();
    // For the loader and tests: appends a world.
    SWorldViewWorld& AddWorld(std::string name, std::string imageName);

private:
    // Fills world, group, map name, box and extra of the first map of that name in an area of
    // the first world holding one there; false when none does.
    bool FindAreaMap(std::string_view mapName, SWorldViewMark& mark) const;
    void LoadWorldList(CLuaBridge& lua);
    void LoadMapTable(CLuaBridge& lua, SWorldViewWorld& world, const std::string& table, int row);
    void LoadFieldTable(CLuaBridge& lua, SWorldViewWorld& world, const std::string& table, int row);

    std::vector<SWorldViewMark> m_pathMarks;
    std::vector<SWorldViewMark> m_stepMarks;
    SWorldViewMark m_selection;
    int m_currentWorld = 0;
    int m_screenClass = 0;
    std::vector<std::unique_ptr<SWorldViewWorld>> m_worlds;
    SWorldViewSettings m_settings;
};

extern CWorldViewData g_WorldViewData;
