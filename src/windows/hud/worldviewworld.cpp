/*
 * Keeps a world's maps sorted into groups by key and answers lookups by name or by point. The
 * searches are linear and the first match wins, so where boxes overlap or names repeat, the order
 * of loading decides. Point tests go through a group's reference box first and reach its maps only
 * after that. The image is fetched from the texture cache by path, both for loading and for
 * drawing.
 */
#include "windows/hud/worldviewworld.h"

#include "3dlib/screendraw.h"
#include "3dlib/texmgr.h"

#include <algorithm>

namespace {

constexpr const char* kWorldImageFolder = "유저인터페이스\\";
constexpr std::uint32_t kWorldImageColor = 0xFFFFFFFF;

} // namespace

// A dungeon is placed by its first map alone, however far its other maps widened the group's box.
// The check for an empty list guards the call to front().
const SWorldViewBox& SWorldViewGroup::ReferenceBox() const
{
    return IsDungeon() && !maps.empty() ? maps.front()->box : box;
}

const SWorldViewMap* SWorldViewGroup::FindMap(std::string_view mapName) const
{
    for (const auto& map : maps) {
        if (map->mapName == mapName) {
            return map.get();
        }
    }
    return nullptr;
}

const SWorldViewMap* SWorldViewGroup::HitTestMap(int x, int y) const
{
    for (const auto& map : maps) {
        if (map->Contains(x, y)) {
            return map.get();
        }
    }
    return nullptr;
}

// For example, maps at (10, 10, 50, 50) and (40, 0, 90, 30) under one key give the group box (10,
// 0, 90, 50).
void SWorldViewWorld::AddMap(int key, std::unique_ptr<SWorldViewMap> map)
{
    SWorldViewGroup* group = FindGroup(key);
    if (!group) {
        auto made = std::make_unique<SWorldViewGroup>();
        made->name = map->mapName;
        made->subName = map->mapName;
        made->key = key;
        // Starting from the map's own box matters: growing from a box of zeros would pin the top
        // left corner to 0, 0.
        made->box = map->box;
        made->extra = map->extra;
        // The raw pointer is taken before the move and stays valid, since the vector moves only
        // the owning pointers and not the groups.
        group = made.get();
        groups.push_back(std::move(made));
    }
    group->box.x1 = std::min(group->box.x1, map->box.x1);
    group->box.y1 = std::min(group->box.y1, map->box.y1);
    group->box.x2 = std::max(group->box.x2, map->box.x2);
    group->box.y2 = std::max(group->box.y2, map->box.y2);
    group->maps.push_back(std::move(map));
}

SWorldViewGroup* SWorldViewWorld::FindGroup(int key) const
{
    for (const auto& group : groups) {
        if (group->key == key) {
            return group.get();
        }
    }
    return nullptr;
}

const SWorldViewMap* SWorldViewWorld::FindMap(std::string_view mapName) const
{
    int group = 0;
    return FindMapAndGroup(mapName, group);
}

// `outGroup` is written only on a hit, so the caller's value survives a miss.
const SWorldViewMap* SWorldViewWorld::FindMapAndGroup(std::string_view mapName, int& outGroup) const
{
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (const SWorldViewMap* map = groups[i]->FindMap(mapName)) {
            outGroup = static_cast<int>(i);
            return map;
        }
    }
    return nullptr;
}

// `outGroup` is set as soon as a group's box matches, even when the point falls between its maps
// and the result is null. A caller must therefore test the returned pointer, not the index.
const SWorldViewMap* SWorldViewWorld::HitTestMap(int& outGroup, int x, int y) const
{
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i]->ReferenceBox().Contains(x, y)) {
            outGroup = static_cast<int>(i);
            return groups[i]->HitTestMap(x, y);
        }
    }
    return nullptr;
}

// Areas are passed over, so a dungeon marker lying inside an area is found even when the area
// comes earlier in the list.
const SWorldViewGroup* SWorldViewWorld::HitTestDungeon(int& outGroup, int x, int y) const
{
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i]->IsDungeon() && groups[i]->ReferenceBox().Contains(x, y)) {
            outGroup = static_cast<int>(i);
            return groups[i].get();
        }
    }
    return nullptr;
}

const SWorldViewGroup* SWorldViewWorld::HitTestGroup(int& outGroup, int x, int y) const
{
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i]->ReferenceBox().Contains(x, y)) {
            outGroup = static_cast<int>(i);
            return groups[i].get();
        }
    }
    return nullptr;
}

std::string SWorldViewWorld::ImagePath() const
{
    return kWorldImageFolder + imageName;
}

// The member keeps hold of the texture, replacing the one held before. The arguments must match
// those in DrawImage for both to ask the cache for the same image.
bool SWorldViewWorld::LoadImage()
{
    texture = CTextureUse(g_TexMgr.GetTexture(ImagePath(), false, true));
    return texture.Get() != nullptr;
}

void SWorldViewWorld::DrawImage(CRenderer& renderer, int x, int y, int width, int height) const
{
    // The picture, not the whole texture: a device texture may pad it to a larger size.
    DrawImageBox(renderer, float(x), float(y), float(width), float(height), kWorldImageColor,
        g_TexMgr.GetTexture(ImagePath(), false, true));
}
