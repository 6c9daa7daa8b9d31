#pragma once

#include "3dlib/texture.h"
#include "ui/window/uiframewnd.h"
#include "windows/hud/flyingshiprouteinfo.h"
#include "windows/hud/portermovemapserviceinfo.h"
#include "windows/hud/worldviewmark.h"

#include <cstdint>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CRenderer;
class UIBitmapButton;
class UICheckBox;
class UIComboBoxDefWnd;
class UIEditCtrl;

// The full-screen world map (window 140): the shown world of the world-view data with its
// dungeons and areas, the party's maps, the navigation marks, a preview of the map under the
// mouse, the airship routes and the warp-service destinations, and a search box that starts
// the route guide. The window's surface carries texts and frames; the renderer layer
// (DrawMapLayer, run by the window manager right after the window is drawn) carries the
// pictures. The window manager owns it; main thread only.
class UIVqMapWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 140;
    static constexpr int kDetailsCheckId = 175;
    static constexpr int kUndockButtonId = 183;
    static constexpr int kCloseButtonId = 184;
    static constexpr int kSearchButtonId = 304;
    static constexpr int kTitleHeight = 17;
    static constexpr std::uint32_t kColorKey = 0xFFFF00FF;

    // A rectangle kept between frames, with the flag the design gives it.
    struct SFlagRect {
        int x1 = 0;
        int y1 = 0;
        int x2 = 0;
        int y2 = 0;
    };

    UIVqMapWnd();
    ~UIVqMapWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // The world map cannot be dragged.
    void OnLBtnDown(int /*x*/, int /*y*/) override { }
    void OnMouseMove(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnRBtnUp(int x, int y) override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The navigation manager's marks on the world-view data: the destination as the selected
    // map, the result maps as step marks with their values, and while guiding the result maps
    // followed by the player's map as the joined path.
    void MarkNaviDestination();
    void MarkNaviRouteMaps();
    void MarkNaviSearchMaps();

    // Surface drawing, in the draw handler's order.
    void DrawDungeonNames();
    void DrawPartyBoxes();
    void DrawMapDetails();
    void DrawPartyTooltip();
    void DrawHoverPreview();

    // The renderer layer and its steps; nothing without a renderer or a world.
    void DrawMapLayer();
    void DrawStepMarks(CRenderer& renderer);
    void DrawRoutePath(CRenderer& renderer);
    void DrawSelectionIcon(CRenderer& renderer);
    void DrawPartyFaces(CRenderer& renderer);
    void DrawDungeonMarkers(CRenderer& renderer);
    void DrawPreviewImage(CRenderer& renderer);
    // A growing arrow between two map centres, clipped out of both boxes; nothing for a zero
    // length. At progress 1 it ends on the destination box's edge without a head.
    void DrawArrow(float fromX, float fromY, float toX, float toY, const SWorldViewBox& fromBox,
        const SWorldViewBox& toBox, float bodyWidth, CTexture* bodyTexture, float headSize, CTexture* headTexture,
        float progress, std::uint32_t color);
    // A trail of dashes behind a moving head; only dashes within 100 pixels of the head are
    // drawn, the nearest the most opaque. Nothing for a zero length.
    void DrawFlightTrail(float fromX, float fromY, float toX, float toY, float dashLength, float dashWidth,
        CTexture* dashTexture, float headSize, CTexture* headTexture, float progress, std::uint32_t headColor,
        float sideOffset);
    // The warp-service character standing at (x, y); records where it was drawn. A missing
    // sprite or action draws nothing and keeps the old rectangle.
    void DrawWarpNpc(float x, float y);
    // One label box of a map (nothing when skipHovered and it is the hovered map's box).
    void DrawMapLabel(const SWorldMapPoint& label, bool skipHovered);
    // Advances and draws one airship route for the hovered map.
    void StepFlyingRoute(CFlyingShipRouteInfo& route, float dt);
    // The warp arrows' step and drawing of one frame.
    void UpdateWarpArrows(float dt);
    static void DrawScreenQuad(CRenderer& renderer, const float corners[4][2], CTexture* texture, std::uint32_t color);

    // Bookkeeping.
    void BuildPartyMarks();
    bool LocatePartyMark(SWorldViewMark& mark) const;
    void ClearPartyMarks();
    bool CollectDungeonTexts(int x, int y);
    void UpdateNaviControls();
    bool AddPartyMemberName(std::string_view mapName, std::string_view name);
    bool IsHoveredBox(const SWorldViewBox& box) const;
    // Seconds since the previous call (0 on the first).
    float TakeFrameSeconds();
    void ClearWarpNpcRect() { warpNpcRect = {}; }
    void UpdateHoverMap(int x, int y);
    // The first party mark of the shown world under the point, then a redraw.
    void FindHoverMark(int x, int y);

    std::list<SWorldViewMark> partyMarks;
    const SWorldViewMark* hoveredPartyMark = nullptr;
    std::optional<SWorldViewMark> hoveredMap;
    // x, y, width, height.
    std::optional<SFlagRect> tooltipRect;
    std::optional<SFlagRect> previewRect;
    CTextureUse previewTexture;
    std::uint8_t showDetails = 0;
    std::uint32_t lastTick = 0;
    std::uint8_t firstFrame = 1;
    CPorterMoveMapServiceInfo warpInfo;
    CFlyingShipRouteInfo shipRouteA;
    CFlyingShipRouteInfo shipRouteB;
    int lastMouseX = 0;
    int lastMouseY = 0;
    int worldComboHeight = 18;
    UIComboBoxDefWnd* worldCombo = nullptr;
    UICheckBox* detailsCheck = nullptr;
    std::vector<std::string> dungeonTexts;
    int dungeonIndex = 0;
    UIBitmapButton* naviSearchButton = nullptr;
    UIBitmapButton* naviListButton = nullptr;
    UIEditCtrl* naviSearchEdit = nullptr;
    SFlagRect warpNpcRect;

private:
    // Searches the map name without its ".rsw" (names of 4 bytes or fewer as they are), not
    // quietly, and shows the first result in the navigation window.
    void SearchMap(std::string_view mapName);
    void OpenDungeonList(int x, int y);
    // The game mode's current map (empty without a game mode).
    static std::string CurrentMapName();
};

// The window manager's after-backdrop drawing of window 140.
void DrawWorldMapLayer(UIWindow& window);
