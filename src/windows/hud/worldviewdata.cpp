/*
 * Holds the worlds of the world map with their scaled boxes, and the marks laid over them:
 * selection, route and steps. Worlds are added first, then PrepareImages loads their pictures and
 * scales the boxes to the screen. Marks copy the box they find, so they must be made after
 * scaling. The drawing code reads them through the getters, which can filter by m_currentWorld.
 */
#include "windows/hud/worldviewdata.h"

#include "3dlib/texture.h"
#include "appmode/gamemodeview.h"
#include "state/clientstate.h"

#include <algorithm>

CWorldViewData g_WorldViewData;

namespace {

// Added to a step mark's value as a flag; the part below it remains a separate number.
constexpr int kWorldViewNpcStep = 10000;

template <class Marks> const SWorldViewMark* FindWorldViewMark(const Marks& marks, std::string_view mapName)
{
    const auto found = std::find_if(
        marks.begin(), marks.end(), [&](const SWorldViewMark& mark) { return mark.mapName == mapName; });
    // Points into the container, so it is valid just until the container changes.
    return found != marks.end() ? &*found : nullptr;
}

int ScreenClassOf(int screenWidth, int current)
{
    if (screenWidth <= 640) {
        // A width of 640 or less keeps the class as it was, which is 0 after Clear.
        return current;
    }
    if (screenWidth <= 800) {
        return 1;
    }
    return screenWidth <= 1024 ? 2 : 3;
}

// x' = trunc(x * sx + 0.5), y' = trunc(y * sy + 0.5) + the title bar.
void ScaleWorldViewBox(SWorldViewBox& box, float sx, float sy)
{
    // Rounds to the nearest pixel for non-negative values: 33 at a factor of 1.25 is 41.25 and
    // becomes 41.
    const auto scale = [](int value, float factor) { return static_cast<int>(static_cast<float>(value) * factor + 0.5f); };
    box.x1 = scale(box.x1, sx);
    box.x2 = scale(box.x2, sx);
    box.y1 = scale(box.y1, sy) + CWorldViewData::kTitleBarHeight;
    box.y2 = scale(box.y2, sy) + CWorldViewData::kTitleBarHeight;
}

} // namespace

CWorldViewData::~CWorldViewData() = default;

void CWorldViewData::Clear()
{
    m_pathMarks.clear();
    m_stepMarks.clear();
    ClearSelection();
    m_worlds.clear();
    m_currentWorld = 0;
    m_screenClass = 0;
    m_settings = SWorldViewSettings {};
}

SWorldViewWorld& CWorldViewData::AddWorld(std::string name, std::string imageName)
{
    // Each world has its own allocation, so the returned reference stays valid while further
    // worlds are added, until Clear.
    auto world = std::make_unique<SWorldViewWorld>();
    world->name = std::move(name);
    world->imageName = std::move(imageName);
    m_worlds.push_back(std::move(world));
    return *m_worlds.back();
}

void CWorldViewData::PrepareImages(int screenWidth, int screenHeight)
{
    m_screenClass = ScreenClassOf(screenWidth, m_screenClass);
    for (const auto& world : m_worlds) {
        world->LoadImage();
    }
    // Must follow the loading, since the factors are computed from the size of each picture.
    ScaleToScreen(screenWidth, screenHeight);
}

void CWorldViewData::ScaleToScreen(int screenWidth, int screenHeight)
{
    // Scaling overwrites the boxes in place, so a second run would scale them again. The flag
    // lives in the client state and covers the map position table as well.
    if (g_clientState.IsWorldMapScaled()) {
        return;
    }
    for (const auto& world : m_worlds) {
        const CTexture* texture = world->texture.Get();
        // The boxes are in the picture's pixels, which a device texture may pad to a larger size.
        if (!texture || texture->UsedWidth() <= 1 || texture->UsedHeight() <= 1) {
            continue;
        }
        // A picture 1280 wide on a screen of 1024 gives 0.8, so x = 100 becomes 80. The vertical
        // factor leaves out the title bar, whose height ScaleWorldViewBox adds back.
        const float sx = static_cast<float>(screenWidth) / static_cast<float>(texture->UsedWidth());
        const float sy
            = static_cast<float>(screenHeight - kTitleBarHeight) / static_cast<float>(texture->UsedHeight());
        for (const auto& group : world->groups) {
            ScaleWorldViewBox(group->box, sx, sy);
            for (const auto& map : group->maps) {
                ScaleWorldViewBox(map->box, sx, sy);
            }
        }
    }
    g_clientState.ScaleMapPosTable(screenWidth, screenHeight);
    g_clientState.SetWorldMapScaled();
}

int CWorldViewData::FindCurrentWorld()
{
    // World 0 is the answer when there is no game view or no world holds the map; otherwise the
    // first world that holds it wins.
    m_currentWorld = 0;
    const IGameModeView* view = GetGameModeView();
    if (!view) {
        return 0;
    }
    const std::string mapName = view->GetCurrentMapName();
    for (std::size_t i = 0; i < m_worlds.size(); ++i) {
        if (m_worlds[i]->FindMap(mapName)) {
            m_currentWorld = static_cast<int>(i);
            break;
        }
    }
    return m_currentWorld;
}

void CWorldViewData::DrawWorldImage(CRenderer& renderer, int /*flag*/, int x, int y, int width, int height)
{
    if (m_worlds.empty()) {
        return;
    }
    // The empty case has returned above, so the upper bound is at least 0 and the index is valid
    // for GetCurrentWorld.
    m_currentWorld = std::clamp(m_currentWorld, 0, static_cast<int>(m_worlds.size()) - 1);
    GetCurrentWorld().DrawImage(renderer, x, y, width, height);
}

// Searches the worlds in order and passes over a hit in a dungeon group, going on with the next
// world. On failure the mark is untouched; on success its value and names keep what they held.
bool CWorldViewData::FindAreaMap(std::string_view mapName, SWorldViewMark& mark) const
{
    for (std::size_t w = 0; w < m_worlds.size(); ++w) {
        int group = 0;
        const SWorldViewMap* map = m_worlds[w]->FindMapAndGroup(mapName, group);
        if (!map || m_worlds[w]->groups[static_cast<std::size_t>(group)]->IsDungeon()) {
            continue;
        }
        mark.world = static_cast<int>(w);
        mark.group = group;
        mark.mapName = map->mapName;
        mark.mapBox = map->box;
        mark.mapExtra = map->extra;
        return true;
    }
    return false;
}

// Unlike FindAreaMap this accepts dungeon maps too. outWorld is written just on a hit.
const SWorldViewMap* CWorldViewData::FindMapInAnyWorld(std::string_view mapName, int& outWorld) const
{
    for (std::size_t w = 0; w < m_worlds.size(); ++w) {
        if (const SWorldViewMap* map = m_worlds[w]->FindMap(mapName)) {
            outWorld = static_cast<int>(w);
            return map;
        }
    }
    return nullptr;
}

bool CWorldViewData::SelectByMapName(std::string_view mapName)
{
    // Cleared first, so a failed search leaves an empty map name, which DrawSelectionIcon takes as
    // no selection.
    ClearSelection();
    return FindAreaMap(mapName, m_selection);
}

void CWorldViewData::ClearSelection()
{
    m_selection.world = 0;
    m_selection.group = 0;
    m_selection.mapName.clear();
    m_selection.mapBox = {};
    m_selection.mapExtra = 0;
    m_selection.names.clear();
}

bool CWorldViewData::AddPathMark(std::string_view mapName)
{
    // A map already on the route counts as success and keeps its first position; it is not added
    // twice.
    if (FindWorldViewMark(m_pathMarks, mapName)) {
        return true;
    }
    SWorldViewMark mark;
    if (!FindAreaMap(mapName, mark)) {
        return false;
    }
    m_pathMarks.push_back(std::move(mark));
    return true;
}

// Adds a mark, or merges a non-zero value into the map's existing one. The larger number wins and
// the flag is kept: a stored 3 merged with 10000 becomes 10003, then 7 makes it 10007, and a later
// 5 changes nothing.
bool CWorldViewData::AddStepMark(std::string_view mapName, int value)
{
    const auto found = std::find_if(m_stepMarks.begin(), m_stepMarks.end(),
        [&](const SWorldViewMark& mark) { return mark.mapName == mapName; });
    if (found != m_stepMarks.end() && value != 0) {
        int& stored = found->value;
        if (value != kWorldViewNpcStep) {
            if (stored < kWorldViewNpcStep) {
                stored = std::max(stored, value);
            } else if (stored - kWorldViewNpcStep < value) {
                stored = value + kWorldViewNpcStep;
            }
        } else if (stored < kWorldViewNpcStep) {
            stored += kWorldViewNpcStep;
        }
        return true;
    }
    SWorldViewMark mark;
    if (!FindAreaMap(mapName, mark)) {
        return false;
    }
    mark.value = value;
    m_stepMarks.push_back(std::move(mark));
    return true;
}

const SWorldViewMark* CWorldViewData::GetPathMark(int index, bool currentOnly) const
{
    if (index < 0 || index >= GetPathMarkCount()) {
        return nullptr;
    }
    const SWorldViewMark& mark = m_pathMarks[static_cast<std::size_t>(index)];
    // With currentOnly, a mark in another world yields null just like an index out of range, so
    // callers looping over the count must skip nulls.
    return currentOnly && mark.world != m_currentWorld ? nullptr : &mark;
}

const SWorldViewBox* CWorldViewData::GetPathMarkBox(int index, bool currentOnly) const
{
    const SWorldViewMark* mark = GetPathMark(index, currentOnly);
    return mark ? &mark->mapBox : nullptr;
}

const SWorldViewMark* CWorldViewData::GetStepMark(int index, bool currentOnly) const
{
    if (index < 0 || index >= GetStepMarkCount()) {
        return nullptr;
    }
    const SWorldViewMark& mark = m_stepMarks[static_cast<std::size_t>(index)];
    return currentOnly && mark.world != m_currentWorld ? nullptr : &mark;
}

// ioSlot goes in as the base slot and comes out as the icon slot; it is unchanged when null is
// returned.
const SWorldViewBox* CWorldViewData::GetStepMarkBox(int& ioSlot, int index, bool currentOnly) const
{
    const SWorldViewMark* mark = GetStepMark(index, currentOnly);
    if (!mark) {
        return nullptr;
    }
    ioSlot = IconSlot(ioSlot, mark->value);
    return &mark->mapBox;
}

int CWorldViewData::IconSlot(int base, int value)
{
    // A flagged value replaces the caller's base with 10. So 10025 leaves 25 and gives slot 13,
    // while a plain 25 with base 0 gives slot 3.
    const int slotBase = value >= kWorldViewNpcStep ? 10 : base;
    const int r = value % kWorldViewNpcStep;
    if (r > 99) {
        return slotBase + 5;
    }
    if (r >= 50) {
        return slotBase + 4;
    }
    if (r >= 20) {
        return slotBase + 3;
    }
    if (r >= 5) {
        return slotBase + 2;
    }
    return r >= 1 ? slotBase + 1 : slotBase;
}
