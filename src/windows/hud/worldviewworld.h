#pragma once

#include "3dlib/texture.h"
#include "windows/hud/worldviewbox.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CRenderer;

// One map of a world-map group, with its box and its two text lines.
struct SWorldViewMap {
    SWorldViewBox box;
    int extra = 0;
    // The world file name with its ".rsw" ending, as the game mode reports the current map.
    std::string mapName;
    std::string text;
    std::string levelText;

    bool Contains(int x, int y) const { return box.Contains(x, y); }
};

// An area (key 100 and up: a region drawn map by map) or a dungeon (key below 100: one
// labelled marker) of a world. Owned by its world.
struct SWorldViewGroup {
    static constexpr int kFirstAreaKey = 100;

    std::string name;
    std::string subName;
    int key = 0;
    SWorldViewBox box;
    int extra = 0;
    std::vector<std::unique_ptr<SWorldViewMap>> maps;

    bool IsDungeon() const { return key < kFirstAreaKey; }
    // The first map's box for a dungeon with maps, else the group's own box.
    const SWorldViewBox& ReferenceBox() const;
    const SWorldViewMap* FindMap(std::string_view mapName) const;
    // The first map whose box holds the point strictly, or null.
    const SWorldViewMap* HitTestMap(int x, int y) const;
    bool Contains(int x, int y) const { return box.Contains(x, y); }
};

// One world image with its groups, in the order the loader met them. Owned by the world-view
// data; main thread only.
struct SWorldViewWorld {
    std::string name;
    // The image file below the interface folder.
    std::string imageName;
    CTextureUse texture;
    std::vector<std::unique_ptr<SWorldViewGroup>> groups;

    // Adds the map to the group of `key`, making the group (named after the map, with its
    // box) when there is none, and widens the group's box over the map's.
    void AddMap(int key, std::unique_ptr<SWorldViewMap> map);
    SWorldViewGroup* FindGroup(int key) const;
    // The first map of that name in group order, and its group's index; null when none.
    const SWorldViewMap* FindMap(std::string_view mapName) const;
    const SWorldViewMap* FindMapAndGroup(std::string_view mapName, int& outGroup) const;
    // The first group whose reference box holds the point decides: its first map holding the
    // point, or null (later groups are not tried).
    const SWorldViewMap* HitTestMap(int& outGroup, int x, int y) const;
    // The first dungeon, or the first group of any kind, whose reference box holds the point.
    const SWorldViewGroup* HitTestDungeon(int& outGroup, int x, int y) const;
    const SWorldViewGroup* HitTestGroup(int& outGroup, int x, int y) const;
    // The image's texture from the texture cache; true when one came back.
    bool LoadImage();
    // Fetches the image again the same way and draws it stretched over the box.
    void DrawImage(CRenderer& renderer, int x, int y, int width, int height) const;
    // "유저인터페이스\" + the image name.
    std::string ImagePath() const;
};
