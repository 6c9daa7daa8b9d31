#pragma once

#include "world/navidestination.h"
#include "world/navigationaliases.h"
#include "world/navigraph.h"
#include "world/naviinfoline.h"
#include "world/navirequest.h"
#include "world/pathfinder.h"
#include "world/pathinfo.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

class C3dGround;
class CLuaBridge;
class CMatrix;
class CRes;
class CTexture;

// The client's one route guide (g_NavigationMgr, built before the process entry). It holds
// the navigation graph, the current and the saved destination, the route across maps and the
// walking path on the current map, reports results as chat lines and boxes, and prepares the
// destination's picture and text panel for the navigation window. Main thread only.
class CNavigationMgr : public CNavigationMgrAliases<CNavigationMgr> {
public:
    // Guide states.
    static constexpr std::int32_t kGuideReset = 0;
    static constexpr std::int32_t kGuideIdle = 1;
    static constexpr std::int32_t kGuiding = 2;
    static constexpr float kMinimapSize = 126.0f;
    static constexpr std::uint32_t kChatColor = 0x62B0FF;

    CNavigationMgr();
    ~CNavigationMgr();
    CNavigationMgr(const CNavigationMgr&) = delete;
    CNavigationMgr& operator=(const CNavigationMgr&) = delete;

    // Reads the whole graph through the scripts' query functions, after the client state has
    // run them; the manager is reset first, so nothing points into the old graph. A query
    // that fails shows its box and loading goes on with the next query. Always true.
    bool LoadNaviData(CLuaBridge& lua);

    // Requests.
    bool SetDestination(const NaviRequest& request);
    bool SetMapByName(std::string_view mapName, std::int32_t x, std::int32_t y);
    void Reset(bool clearResults);
    void ResetSearchState();
    void ClearSaved();
    void ClearCurrent();
    // 0 saved, -92 the current destination is a route link, -97 nothing to save.
    std::int32_t SaveDestination();
    // Makes the saved destination current and, for a valid step, the route link of that step.
    bool RestoreDestination(std::int32_t step);
    // A map is being entered. A guide whose current route link leads into this map goes on;
    // anything else is reset with the search state. Nothing of the last map's world is kept
    // either way.
    void EnterMap();
    // After a map was entered: a known destination shows its picture in the window, a running
    // guide is started again on this map and reports where to go (or the arrival).
    void ShowGuideWindow();
    // Mode 0 or 1 a chat line (with the step's lines for code 5), 0 or 2 a box.
    void PrintResult(std::int32_t code, std::int32_t mode);
    bool SetGuideState(std::int32_t state);
    void RequestMapService(std::string_view mapFileName, std::int32_t value);
    bool LoadDestinationImage();

    // The text search and the result list.
    bool Search(std::string_view text, std::int32_t kind, std::uint8_t quiet);
    bool RunSearch();
    void RefreshSearch();
    void GroupResults();
    void GroupEachResult();
    void ClearResultGroups();
    std::int32_t FindResultGroup(std::size_t index) const;
    bool SelectSearchResult(std::size_t index);
    // The window's choice of a group and an item in it (-1 none).
    void SetSelectedResult(std::int32_t group, std::int32_t item);
    bool SelectGroupedResult();
    bool AddCellResult(const std::vector<std::string>& tokens);
    void ClearResults() { m_results.clear(); }
    // The map and cell results as a block: u32 count, then per record u32 kind, a 20-byte
    // map name, u32 x, u32 y, u32 text length and the text.
    std::vector<std::uint8_t> WriteResultBlock() const;
    bool SetSearchResultsFromBytes(std::span<const std::uint8_t> block);
    // "x/y" with both in 0..500; (-1, -1) otherwise.
    static std::pair<std::int32_t, std::int32_t> ParseCellText(std::string_view text);
    // "a/b/c" with each 0 or 1; the three flags in the order of the text.
    static bool ParseRouteOptions(std::string_view text, bool& a, bool& b, bool& c);
    const std::vector<std::vector<std::int32_t>>& GetResultGroups() const { return m_resultGroups; }
    const std::string& GetSearchText() const { return m_searchText; }
    std::int32_t GetSearchKind() const { return m_searchKind; }
    bool BuildInfoLines();
    // "[" + text cut into lines of 11 characters, the last ending in "]"; the line count.
    int AddWrappedTitle(std::int32_t font, std::int32_t x, std::int32_t y, std::string_view text);

    // The route guide.
    bool AttachWorld();
    bool BuildStartSet();
    bool BuildGoalSet(std::int32_t x, std::int32_t y);
    bool FindCellPath(std::int32_t px, std::int32_t py, std::int32_t tx, std::int32_t ty, bool withMinimap);
    std::int32_t CheckTargetOnCurrentMap(std::int32_t x, std::int32_t y);
    std::int32_t UpdateGuide(std::int32_t x, std::int32_t y);
    std::int32_t StartGuide();
    bool FindRouteStep(const NaviMapEntry* map, std::int32_t x, std::int32_t y);
    void OnPlayerMove(std::int32_t x, std::int32_t y);
    void Arrive();
    void RenderGuide(const CMatrix& viewMatrix);
    void ReloadArrowTextures();
    // The pixel of a cell in a square map picture of the size; (-1, -1) without the map.
    std::pair<std::int32_t, std::int32_t> CellToPicture(
        const NaviMapEntry* map, std::int32_t x, std::int32_t y, float size) const;
    std::pair<std::int32_t, std::int32_t> MapCellToPicture(
        std::string_view mapName, std::int32_t x, std::int32_t y, float size) const;

    // The replay snapshot of the route guide: tagged records from 8000 to 8001.
    std::vector<std::uint8_t> WriteSnapshot() const;
    // Resets first; -1 for an empty block or one not beginning with 8000, else the offset
    // after the 8001 record, or the block's length when none came. Replays come from other
    // players: values that index or choose are checked and reset when out of range.
    std::int32_t ReadSnapshot(std::span<const std::uint8_t> block);
    std::vector<std::uint8_t> WriteDestination(const NaviDestination& destination) const;
    NaviDestination ReadDestination(std::span<const std::uint8_t> payload) const;
    std::vector<std::uint8_t> WriteObject(const CNavi_Object& object) const;
    CNavi_Object* ReadObject(std::span<const std::uint8_t> bytes) const;
    std::vector<std::uint8_t> WriteLink(const CNavi_Link& link) const;
    CNavi_Link* ReadLink(std::span<const std::uint8_t> bytes) const;

    // Getters.
    NaviDestination GetDestination() const { return m_current; }
    NaviDestination GetSavedDestination() const { return m_saved; }
    std::int32_t GetDestinationKind() const { return m_current.kind; }
    std::string GetDestinationText() const;
    bool IsDestinationMap(std::string_view name) const;
    // Cut to the size ("..." at the end, on a character boundary); false without a saved
    // destination of kinds 0 to 3.
    bool GetSavedDestinationText(std::string& text, std::size_t size) const;
    std::size_t GetResultEntryCount() const { return m_results.size(); }
    NaviDestination GetResultEntry(std::size_t index) const;
    std::size_t GetRouteLinkCount() const { return m_route.size(); }
    CNavi_Link* GetRouteLink(std::size_t index) const { return index < m_route.size() ? m_route[index] : nullptr; }
    std::int32_t GetRouteIndex() const { return m_routeStep; }
    std::int32_t GetRouteCost() const { return m_routeCost; }
    bool IsTargetHere() const { return m_targetHere; }
    NaviMapEntry* GetRouteTargetMap() const { return m_graph.GetTargetMap(); }
    void GetCurrentPoint(std::int32_t& x, std::int32_t& y) const;
    std::string GetResultMapAndWeight(std::size_t index, std::int32_t& weight) const;
    std::string GetStepText() const;
    std::string GetStepPlaceText() const;
    std::string GetStepMapDisplayName() const;
    std::string GetTargetText() const;
    std::string GetTargetLabel() const;
    std::int32_t GetGuideState() const { return m_guideState; }
    std::int32_t GetShowWindowFlag() const { return m_showWindow; }
    bool AreArrowsShown() const { return m_arrows; }
    // The road-icon style of the guide's arrows, 1 to 8.
    std::int32_t GetArrowSet() const { return m_arrowSet; }
    bool IsMarkerShown() const { return m_marker; }
    bool IsQuiet() const { return m_quiet; }
    const CPathInfo& GetCellPath() const { return m_cellPath; }
    const std::vector<std::pair<std::int32_t, std::int32_t>>& GetMinimapPoints() const { return m_minimapPoints; }
    const std::vector<NaviInfoLine>& GetInfoLines() const { return m_infoLines; }
    std::int32_t GetPictureKind() const { return m_pictureKind; }
    CTexture* GetPicture() const { return m_picture; }
    std::pair<std::int32_t, std::int32_t> GetMarkerPos() const { return { m_markerX, m_markerY }; }
    const std::array<std::string, 8>& GetArrowTextureNames() const { return m_arrowTextures; }
    int GetMarkerFrame() const { return m_markerFrame; }

    // What the navigation window keeps here between its lives: hidden (set by the world map
    // when it shows its own search, cleared when the window is made and when the world map
    // closes), compact (only minimise and maximise
    // change it) and the view it shows (0 search, 1 guide, 2 map). Plain values.
    bool IsWindowHidden() const { return m_windowHidden != 0; }
    void SetWindowHidden(bool hidden) { m_windowHidden = hidden ? 1 : 0; }
    bool IsWindowCompact() const { return m_windowCompact != 0; }
    void SetWindowCompact(bool compact) { m_windowCompact = compact ? 1 : 0; }
    std::uint8_t GetViewState() const { return m_viewState; }
    void SetViewState(std::uint8_t view) { m_viewState = view; }
    // The window's search kind (the combo's row, regrouped by GroupResults) and search text
    // (run by RunSearch).
    void SetSearchKind(std::int32_t kind) { m_searchKind = kind; }
    void SetSearchText(std::string_view text) { m_searchText = text; }
    // The window's service box: the first and third route options follow it, the second is
    // cleared by every change.
    bool GetServiceFlag() const { return m_services; }
    void SetServiceFlags(bool on)
    {
        m_services = on;
        m_scrolls = false;
        m_airship = on;
    }
    std::int32_t GetSelectedGroup() const { return m_selectedGroup; }
    std::int32_t GetSelectedItem() const { return m_selectedItem; }
    void SetArrowSet(std::int32_t style) { m_arrowSet = style; }
    // The sprite and action of a destination NPC or monster; null without one.
    CRes* GetDestinationSprite() const { return m_sprite; }
    CRes* GetDestinationAction() const { return m_action; }

    NaviGraph& Graph() { return m_graph; }
    const NaviGraph& Graph() const { return m_graph; }
    CPathFinder& PathFinder() { return m_pathFinder; }

private:
    NaviMapEntry* FindMapOrAlias(std::string_view name) const;
    bool HasGameMode() const;
    void ChatLine(std::string_view text) const;
    void MakeNaviWindow() const;
    void AddStepLines() const;
    void RecordEvent(std::uint16_t event, std::string_view mapName, std::span<const std::uint8_t> tail) const;
    void LoadDestinationSprite(const CNavi_Object& object);
    void AddInfoLine(std::int32_t font, std::int32_t x, std::int32_t y, std::string text,
        std::uint32_t color = kInfoColor, std::uint32_t shadow = kInfoShadow);
    void AddMonsterLines(const CNavi_Object& monster);
    // One snapshot record by its tag.
    void ReadSnapshotRecord(std::uint16_t tag, std::span<const std::uint8_t> payload);
    void MakeSnapshotValuesSafe();
    // The step's link and cell for the step texts; false when neither a step nor a guide is on.
    bool StepPlace(std::string& mapName, std::int32_t& x, std::int32_t& y, bool& beyond) const;

    static constexpr std::uint32_t kInfoColor = 0xDCDCDC;
    static constexpr std::uint32_t kInfoShadow = 0xCB6B54;

    NaviGraph m_graph;
    CPathFinder m_pathFinder { true };
    std::vector<NaviDestination> m_results;
    NaviDestination m_current;
    NaviDestination m_saved;
    std::int32_t m_routeCost = 0;
    std::vector<CNavi_Link*> m_route;
    bool m_targetHere = false;
    std::int32_t m_routeStep = -1;
    CPathInfo m_cellPath;
    bool m_arrows = false;
    std::array<std::string, 8> m_arrowTextures;
    C3dGround* m_ground = nullptr;
    bool m_quiet = false;
    // Kept only for the replay snapshot.
    std::int32_t m_further1 = -1;
    std::int32_t m_further2 = -1;
    std::uint8_t m_furtherByte = 0;
    std::int32_t m_guideState = kGuideReset;
    std::int32_t m_showWindow = 0;
    std::uint8_t m_windowHidden = 0;
    std::uint8_t m_windowCompact = 0;
    std::uint8_t m_viewState = 0;
    std::int32_t m_searchKind = 0;
    std::string m_searchText;
    bool m_services = false;
    bool m_scrolls = false;
    bool m_airship = false;
    std::int32_t m_optionWord = 0;
    std::int32_t m_pictureKind = 0;
    CTexture* m_picture = nullptr;
    std::int32_t m_markerX = -1;
    std::int32_t m_markerY = -1;
    std::vector<std::pair<std::int32_t, std::int32_t>> m_minimapPoints;
    CRes* m_action = nullptr;
    CRes* m_sprite = nullptr;
    std::vector<NaviInfoLine> m_infoLines;
    bool m_marker = false;
    std::vector<std::vector<std::int32_t>> m_resultGroups;
    std::int32_t m_selectedGroup = -1;
    std::int32_t m_selectedItem = -1;
    std::int32_t m_arrowSet = 1;
    int m_markerFrame = 1;
    std::uint32_t m_markerFrameMs = 0;
};

extern CNavigationMgr g_NavigationMgr;

// The player's cell from the current game mode; false without one.
bool GetPlayerCellPos(std::int32_t& x, std::int32_t& y);
// The scale of a w x h map in a square picture of the size, and the offsets that centre it;
// 0 and no offsets for a map without size.
float MinimapScale(std::int32_t& offsetX, std::int32_t& offsetY, std::int32_t width, std::int32_t height, float size);
