/*
 * Paints the renderer side of the world map window: world picture, step marks, route, party faces,
 * dungeon markers and map preview, then the animated warp arrows and airship routes.
 * DrawWorldMapLayer hands control to DrawMapLayer, which runs these steps in paint order and gives
 * one frame time to the animations. The route and warp-service classes call back into the window
 * for arrows, trails, the warp NPC and labels. State is shared with the window's OnDraw pass: that
 * pass fills tooltipRect, previewRect and previewTexture for use here, and DrawWarpNpc leaves
 * warpNpcRect for it to clear.
 */
#include "windows/hud/uivqmapwnd.h"

#include "3dlib/actres.h"
#include "3dlib/renderer.h"
#include "3dlib/screendraw.h"
#include "3dlib/screenquad.h"
#include "3dlib/sprres.h"
#include "3dlib/texmgr.h"
#include "platform/clock.h"
#include "resource/floattoint.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "windows/hud/worldviewdata.h"
#include "world/navigationmgr.h"
#include "world/navimapentry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint32_t kLayerWhite = 0xFFFFFFFF;
constexpr const char* kLayerViewFolder = "유저인터페이스\\worldview_interface\\";
// In pixels: a trail dash that starts this far or farther behind the head point is not drawn.
constexpr float kLayerTrailReach = 100.0f;

CTexture* LayerViewTexture(const char* file)
{
    return g_TexMgr.GetTexture(std::string(kLayerViewFolder) + file, false, false);
}

// The cache's 1 x 1 placeholder stands for a missing picture.
bool IsRealLayerTexture(const CTexture* texture)
{
    return texture && texture->Width() > 1 && texture->Height() > 1;
}

// Leaves a one-pixel border of the box free, where the window's map frames run: x from 10 to 30 is
// filled from 11 with a width of 18. A null texture means a flat fill.
void DrawLayerInnerBox(CRenderer& renderer, const SWorldViewBox& box, std::uint32_t color, CTexture* texture)
{
    if (texture) {
        DrawTexturedBox(renderer, box.x1 + 1, box.y1 + 1, box.Width() - 2, box.Height() - 2, color, texture);
    } else {
        renderer.DrawBox(box.x1 + 1, box.y1 + 1, box.Width() - 2, box.Height() - 2, color);
    }
}

void DrawLayerStretched(CRenderer& renderer, const SWorldViewBox& box, std::uint32_t color, CTexture* texture)
{
    DrawTexturedBox(renderer, box.x1, box.y1, box.Width(), box.Height(), color, texture);
}

struct SMapVec {
    float x;
    float y;
};

SMapVec operator+(SMapVec a, SMapVec b) { return { a.x + b.x, a.y + b.y }; }
SMapVec operator-(SMapVec a, SMapVec b) { return { a.x - b.x, a.y - b.y }; }
SMapVec operator*(float k, SMapVec a) { return { k * a.x, k * a.y }; }
float MapLength(SMapVec a) { return std::sqrt(a.x * a.x + a.y * a.y); }

// The same strict test as SWorldViewBox::Contains, for fractional points: a point exactly on an
// edge is outside.
bool MapStrictlyInside(const SWorldViewBox& box, SMapVec p)
{
    return float(box.x1) < p.x && p.x < float(box.x2) && float(box.y1) < p.y && p.y < float(box.y2);
}

// The unit direction from P0 to P1 and its normal, as the arrow and trail drawings turn them.
struct SMapArrowAxes {
    SMapVec u;
    SMapVec n;
    // Zero when both points coincide; u and n are then zero vectors and give no direction, so
    // callers test this first.
    float length;
};

SMapArrowAxes MapArrowAxes(SMapVec from, SMapVec to)
{
    const SMapVec d = to - from;
    const float length = MapLength(d);
    SMapArrowAxes axes { { 0.0f, 0.0f }, { 0.0f, 0.0f }, length };
    if (length == 0.0f) {
        return axes;
    }
    axes.u = (1.0f / length) * d;
    // Rounding can leave u.x slightly beyond 1, for which acos would return NaN.
    float angle = std::acos(std::clamp(axes.u.x, -1.0f, 1.0f));
    // acos covers just the half turn with y >= 0. A direction with negative y takes the mirrored
    // angle: u = (0, -1) gives a quarter turn, which becomes three quarters.
    if (axes.u.y < 0.0f) {
        angle = 6.283184f - angle;
    }
    // A further quarter turn gives the normal. With y pointing down, u = (1, 0) yields n = (0, 1),
    // and u = (0, -1) yields n = (1, 0).
    angle += 1.570796f;
    const SMapVec n { std::cos(angle), std::sin(angle) };
    axes.n = (1.0f / MapLength(n)) * n;
    return axes;
}

// Moves the point by `step` while it lies strictly inside the box, at most `limit` times.
SMapVec MoveMapPointOutOf(const SWorldViewBox& box, SMapVec point, SMapVec step, int limit)
{
    // The walk ends on reaching the edge: from x = 10 in a box from 0 to 20, steps of one pixel to
    // the right stop at 20. The limit ends it when the step is too short to leave the box.
    for (int i = 0; i < limit && MapStrictlyInside(box, point); ++i) {
        point = point + step;
    }
    return point;
}

void MapQuad(CRenderer& renderer, SMapVec a, SMapVec b, SMapVec c, SMapVec d, CTexture* texture, std::uint32_t color)
{
    const float corners[4][2] = { { a.x, a.y }, { b.x, b.y }, { c.x, c.y }, { d.x, d.y } };
    UIVqMapWnd::DrawScreenQuad(renderer, corners, texture, color);
}

// The image of the first layer of a frame; null when it has none.
const CSprImg* FirstLayerImage(const CSprRes& sprite, const CMotion& motion)
{
    const CSprClip& clip = motion.GetClip(0);
    // Every kind other than the palette one is looked up among the colour images.
    return sprite.GetImage(clip.kind == CSprRes::kPaletteImages ? CSprRes::kPaletteImages : CSprRes::kColorImages,
        clip.imageIndex);
}

} // namespace

// Accepts any window; one that is not a UIVqMapWnd is ignored.
void DrawWorldMapLayer(UIWindow& window)
{
    if (auto* map = dynamic_cast<UIVqMapWnd*>(&window)) {
        map->DrawMapLayer();
    }
}

void UIVqMapWnd::DrawScreenQuad(CRenderer& renderer, const float corners[4][2], CTexture* texture, std::uint32_t color)
{
    DrawQuadCorners(renderer, corners, texture, color);
}

// The order of the calls is the paint order, with the world picture at the bottom. HasWorld is
// checked first because later steps read the current world, and DrawWorldImage also clamps its
// index before they do.
void UIVqMapWnd::DrawMapLayer()
{
    CRenderer* renderer = g_Renderer;
    if (!renderer || !g_WorldViewData.HasWorld()) {
        return;
    }
    g_WorldViewData.DrawWorldImage(*renderer, 0, 0, kTitleHeight, GetWidth(), GetHeight() - kTitleHeight);
    DrawStepMarks(*renderer);
    DrawRoutePath(*renderer);
    DrawSelectionIcon(*renderer);
    DrawPartyFaces(*renderer);
    DrawDungeonMarkers(*renderer);
    DrawPreviewImage(*renderer);
    if (tooltipRect) {
        // Here x2 and y2 carry the width and height, as DrawPartyTooltip stored them; previewRect,
        // in contrast, holds two corners.
        renderer->DrawBox(tooltipRect->x1, tooltipRect->y1, tooltipRect->x2, tooltipRect->y2, 0x66000000);
    }
    // Read once, so that the arrows and both routes advance by the same time.
    const float dt = TakeFrameSeconds();
    UpdateWarpArrows(dt);
    StepFlyingRoute(shipRouteA, dt);
    StepFlyingRoute(shipRouteB, dt);
}

void UIVqMapWnd::DrawStepMarks(CRenderer& renderer)
{
    const SWorldViewSettings& settings = g_WorldViewData.Settings();
    for (int i = 0; i < g_WorldViewData.GetStepMarkCount(); ++i) {
        // GetStepMarkBox takes the slot as its base and overwrites it with the result, so it must
        // restart at 0 for each mark; otherwise one mark's slot would shift the next one's.
        int slot = 0;
        const SWorldViewBox* box = g_WorldViewData.GetStepMarkBox(slot, i, true);
        if (!box) {
            continue;
        }
        // The slot indexes both searchColors and iconNames, hence the clamp to the last valid
        // entry.
        const auto s = static_cast<std::size_t>(std::clamp(slot, 0, int(SWorldViewSettings::kIconSlots) - 1));
        // The colour goes down first and the icon is drawn over it.
        DrawLayerInnerBox(renderer, *box, settings.searchColors[s], nullptr);
        DrawLayerInnerBox(renderer, *box, kLayerWhite, g_TexMgr.GetTexture(settings.iconNames[s], false, false));
    }
}

void UIVqMapWnd::DrawRoutePath(CRenderer& renderer)
{
    const int count = g_WorldViewData.GetPathMarkCount();
    const NaviMapEntry* navigationMap = g_NavigationMgr.Graph().FindCurrentMap();
    for (int i = 0; i < count; ++i) {
        const SWorldViewMark* mark = g_WorldViewData.GetPathMark(i, true);
        if (!mark) {
            continue;
        }
        const SWorldViewBox& box = mark->mapBox;
        DrawLayerInnerBox(renderer, box, g_WorldViewData.Settings().runColor, nullptr);
        // The first mark has no predecessor, as index -1 yields null. A predecessor in another
        // world yields null too, so a line needs both of its ends in the world on display.
        if (const SWorldViewMark* previous = g_WorldViewData.GetPathMark(i - 1, true)) {
            DrawThickLine(renderer, previous->mapBox.CenterX(), previous->mapBox.CenterY(), box.CenterX(),
                box.CenterY(), 5.0f, LayerViewTexture("wv_Airf2.bmp"), 0x99FFFFFF);
        }
        // The end picture belongs to the last mark, and appears there just when that mark is the
        // navigation graph's current map. The graph's name has no extension, so ".rsw" is added
        // before comparing.
        if (i == count - 1 && navigationMap && mark->mapName == navigationMap->GetMapName() + ".rsw") {
            CTexture* end = LayerViewTexture("wv_End.bmp");
            if (IsRealLayerTexture(end)) {
                const SWorldViewBox inner { box.x1 + 1, box.y1 + 1, box.x2 - 1, box.y2 - 1 };
                const int width = static_cast<int>(end->UsedWidth());
                const int height = static_cast<int>(end->UsedHeight());
                // Subtracting the full width and height puts the picture's bottom-right corner,
                // not its middle, on the centre of the box.
                DrawTexturedBox(renderer, static_cast<int>(inner.CenterX()) - width,
                    static_cast<int>(inner.CenterY()) - height, width, height, 0xCCFFFFFF, end);
            }
        }
    }
}

void UIVqMapWnd::DrawSelectionIcon(CRenderer& renderer)
{
    const SWorldViewMark& selection = g_WorldViewData.GetSelection();
    // An empty map name means that nothing is selected.
    if (!selection.mapName.empty() && selection.world == g_WorldViewData.GetCurrentWorldIndex()) {
        DrawLayerStretched(renderer, selection.mapBox, 0xEEFFFFFF, LayerViewTexture("wv_Select.bmp"));
    }
}

void UIVqMapWnd::DrawPartyFaces(CRenderer& renderer)
{
    // Half the side of the face picture, which grows with the screen class: class 0 gives 8 and a
    // 16-pixel square, class 3 gives 14 and a 28-pixel square.
    const int half = g_WorldViewData.GetScreenClass() * 2 + 8;
    const std::string current = CurrentMapName();
    for (const SWorldViewMark& mark : partyMarks) {
        if (mark.world != g_WorldViewData.GetCurrentWorldIndex()) {
            continue;
        }
        CTexture* face = LayerViewTexture(mark.mapName == current ? "wv_face1.bmp" : "wv_face.bmp");
        DrawTexturedBox(renderer, static_cast<int>(mark.mapBox.CenterX()) - half,
            static_cast<int>(mark.mapBox.CenterY()) - half, 2 * half, 2 * half, 0xEEFFFFFF, face);
    }
}

void UIVqMapWnd::DrawDungeonMarkers(CRenderer& renderer)
{
    const SWorldViewSettings& settings = g_WorldViewData.Settings();
    CTexture* position = LayerViewTexture("wv_dunPos.bmp");
    CTexture* select = LayerViewTexture("wv_dunSelect.bmp");
    for (const auto& group : g_WorldViewData.GetCurrentWorld().groups) {
        if (!group->IsDungeon()) {
            continue;
        }
        // The hover test uses the reference box, yet it also changes the colour of the connecting
        // line and of the position picture.
        const bool hovered = IsHoveredBox(group->ReferenceBox());
        const std::uint32_t iconColor = hovered ? kLayerWhite : settings.dungeonIconColor;
        // The line starts at the group's first map, so a group without maps gets neither line nor
        // position picture, just the one on its reference box.
        if (!group->maps.empty()) {
            const SWorldViewBox& first = group->maps.front()->box;
            // dungeonSelectRgb is combined with a full alpha byte to make the hovered line opaque;
            // dungeonColor is used as it stands.
            DrawThickLine(renderer, first.CenterX(), first.CenterY(), group->box.CenterX(), group->box.CenterY() + 1.0f,
                1.0f, nullptr, hovered ? (settings.dungeonSelectRgb | 0xFF000000) : settings.dungeonColor);
            DrawLayerStretched(renderer, group->box, iconColor, position);
        }
        DrawLayerStretched(renderer, group->ReferenceBox(), iconColor, select);
    }
}

void UIVqMapWnd::DrawPreviewImage(CRenderer& renderer)
{
    // Needs the rectangle that DrawHoverPreview stores; until that has run for a hovered map there
    // is no place to draw.
    if (!hoveredMap || !previewRect) {
        return;
    }
    const SWorldViewBox& box = hoveredMap->mapBox;
    renderer.DrawBox(box.x1, box.y1, box.Width(), box.Height(), g_WorldViewData.Settings().selectBoxColor);
    // Without a texture the map box is still highlighted, but the dark backing and the picture are
    // both left out.
    if (CTexture* preview = previewTexture.Get()) {
        renderer.DrawBox(previewRect->x1, previewRect->y1, 130, 130, 0x88000000);
        DrawTexturedBox(renderer, previewRect->x1, previewRect->y1, 130, 130, kLayerWhite, preview);
    }
}

// Draws a body that grows from the edge of fromBox towards the edge of toBox as progress goes from
// 0 to 1, with a head in front until it arrives. The line between the two points is one long edge
// of the body, not its middle: the width extends along the normal.
void UIVqMapWnd::DrawArrow(float fromX, float fromY, float toX, float toY, const SWorldViewBox& fromBox,
    const SWorldViewBox& toBox, float bodyWidth, CTexture* bodyTexture, float headSize, CTexture* headTexture,
    float progress, std::uint32_t color)
{
    CRenderer* renderer = g_Renderer;
    const SMapVec p0 { fromX, fromY };
    const SMapVec p1 { toX, toY };
    const SMapArrowAxes axes = MapArrowAxes(p0, p1);
    if (!renderer || axes.length == 0.0f) {
        return;
    }
    // Each clip walks at most the arrow's length in one-pixel steps.
    const int limit = static_cast<int>(std::ceil(axes.length)) + 1;
    const SMapVec side = bodyWidth * axes.n;
    // The two long edges are clipped separately, because on a slanted arrow they leave the box
    // after different distances.
    const SMapVec s0 = MoveMapPointOutOf(fromBox, p0, axes.u, limit);
    const SMapVec s1 = MoveMapPointOutOf(fromBox, p0 + side, axes.u, limit);
    const SMapVec back = -1.0f * axes.u;
    // The far ends walk backwards from the target, so the body stops at the edge of toBox instead
    // of covering it.
    const SMapVec e0 = MoveMapPointOutOf(toBox, p1, back, limit);
    const SMapVec e1 = MoveMapPointOutOf(toBox, p1 + side, back, limit);
    const SMapVec head = s0 + progress * (e0 - s0);
    // A finished arrow ends on its own clipped corner e1. Before that the end is square to the
    // direction, one width away from the head point.
    MapQuad(*renderer, s0, s1, head, progress == 1.0f ? e1 : head + side, bodyTexture, color);
    if (progress < 1.0f) {
        // Moves from the edge to the middle of the body and one body width back, so that the head
        // overlaps it. With a width of 10 and a head size of 20, the tip lies 10 pixels past the
        // body's end.
        const SMapVec base = head + (bodyWidth / 2.0f) * axes.n - bodyWidth * axes.u;
        const SMapVec half = (headSize / 2.0f) * axes.n;
        MapQuad(*renderer, base, base - half, base + half, base + headSize * axes.u, headTexture, color);
    }
}

// Draws dashes from the start up to the share of the way given by progress, then the head picture
// at the next dash position. Dashes near the head are more opaque than those behind, which makes
// the trail fade out.
void UIVqMapWnd::DrawFlightTrail(float fromX, float fromY, float toX, float toY, float dashLength, float dashWidth,
    CTexture* dashTexture, float headSize, CTexture* headTexture, float progress, std::uint32_t headColor,
    float sideOffset)
{
    CRenderer* renderer = g_Renderer;
    const SMapVec p0 { fromX, fromY };
    const SMapArrowAxes axes = MapArrowAxes(p0, { toX, toY });
    // A dash length of zero would keep the end point in place, and the loop below would not
    // finish.
    if (!renderer || axes.length == 0.0f || dashLength <= 0.0f) {
        return;
    }
    const float reach = axes.length * progress;
    const SMapVec headPoint = p0 + reach * axes.u;
    const SMapVec width = dashWidth * axes.n;
    // Shifts the dashes against the normal, towards the middle of the line: an offset of 6 and a
    // width of 16 cover the range from -6 to +10 around it.
    SMapVec start = p0 - sideOffset * axes.n;
    SMapVec end = start + dashLength * axes.u;
    std::uint32_t alpha = 0x33;
    // A dash is considered once its end is within reach. With dashes of 16, an offset of 6 and a
    // reach of 50, those ending at 16 and 40 along the line are drawn, while the one ending at 64
    // stops the loop.
    while (reach > MapLength(end - p0)) {
        if (MapLength(headPoint - start) < kLayerTrailReach) {
            MapQuad(*renderer, start, start + width, end, end + width, dashTexture, alpha << 24 | 0xFFFFFF);
            // Opacity rises with each drawn dash, 0x33, 0x66, 0x99, 0xCC and then 0xFF, where it
            // stays. Skipped dashes do not count, so the faintest is the first one near the head.
            alpha = std::min<std::uint32_t>(alpha + 0x33, 0xFF);
        }
        // The gap is half a dash: dashes of 16 repeat every 24 pixels.
        start = end + (dashLength / 2.0f) * axes.u;
        end = start + dashLength * axes.u;
    }
    if (progress < 1.0f) {
        // Built from the first dash that was not reached, not from headPoint, so the head moves in
        // steps of one dash and its gap. With a length and width of 16 its rear edge lies at that
        // dash's start.
        const SMapVec base = end + (dashWidth / 2.0f) * axes.n - dashWidth * axes.u;
        const SMapVec across = headSize * axes.n;
        const SMapVec ahead = (2.0f * headSize) * axes.u;
        MapQuad(*renderer, base + across + ahead, base - across + ahead, base + across, base - across, headTexture,
            headColor);
    }
}

// Draws one frame of the porter sprite with its feet at (x, y), centred on x, and records the
// covered rectangle. If the renderer, sprite, action or texture is missing it returns without
// touching warpNpcRect.
void UIVqMapWnd::DrawWarpNpc(float x, float y)
{
    constexpr std::uint32_t kCycleMs = 4000;
    CRenderer* renderer = g_Renderer;
    const CSprRes* sprite = InstanceCResMgr().GetAs<CSprRes>("npc\\4_f_porter6.spr");
    const CActRes* action = InstanceCResMgr().GetAs<CActRes>("npc\\4_f_porter6.act");
    if (!renderer || !sprite || !action || action->GetAction(0).empty()) {
        return;
    }
    const std::vector<CMotion>& frames = action->GetAction(0);
    const auto count = static_cast<std::uint32_t>(frames.size());
    // Actions come from files: more than 4000 frames would make the step 0.
    const std::uint32_t step = std::max<std::uint32_t>(1, kCycleMs / count);
    // The clamp catches the remainder of the division: 7 frames give a step of 571 ms, and at 3998
    // ms the quotient is 7, one past the last frame.
    const std::uint32_t frame = std::min((plat::Ms32() % kCycleMs) / step, count - 1);
    const CSprImg* image = FirstLayerImage(*sprite, frames[frame]);
    if (!FirstLayerImage(*sprite, frames[0]) || !image) {
        return;
    }
    // From 0.5 at screen class 0 to 1.1 at class 3.
    const float scale = static_cast<float>(g_WorldViewData.GetScreenClass()) * 0.2f + 0.5f;
    const float imageHeight = static_cast<float>(image->FullHeight()) * scale;
    // Negative when the sprite would rise above y = 23; subtracting it moves the sprite down. For
    // y = 50 and a height of 60 the shift is -33, giving a top of 23 and a bottom of 83.
    const int shift = std::min(0, TruncToInt32(y - (imageHeight + 23.0f)).value_or(0));
    const int top = TruncToInt32(y).value_or(0) - TruncToInt32(imageHeight).value_or(0) - shift;
    const int bottom = TruncToInt32(y).value_or(0) - shift;
    const int halfWidth = TruncToInt32(static_cast<float>(image->FullWidth()) * scale * 0.5f).value_or(0);
    const int left = TruncToInt32(x).value_or(0) - halfWidth;
    const int right = TruncToInt32(x).value_or(0) + halfWidth;

    CTexture* texture = image->texture.get();
    // A 32-bit image fills the top-left corner of its own texture, which the device may make larger.
    SSpriteTexCoords coords { 0.0f, 0.0f, 1.0f, 1.0f };
    if (texture) {
        // The divisor is kept at 1 or more, so a texture that reports no width cannot cause a
        // division by zero.
        coords.right = float(image->image.width) / float(std::max<std::uint32_t>(texture->Width(), 1));
        coords.bottom = float(image->image.height) / float(std::max<std::uint32_t>(texture->Height(), 1));
    }
    // A palette image takes its texture from the renderer, built with the sprite's palette, in
    // place of the image's own. This must precede the null check below.
    if (frames[frame].GetClip(0).kind == CSprRes::kPaletteImages) {
        const std::uint32_t* palette = sprite->Palette().data();
        texture = renderer->SpriteTexture(&image->image, palette, coords);
    }
    if (!texture) {
        return;
    }
    SQuadPrim* quad = BorrowScreenQuad(*renderer, texture);
    SetQuadCorner(*quad, 0, float(left), float(top), 0.8f, 1.0f, kLayerWhite, coords.left, coords.top);
    SetQuadCorner(*quad, 1, float(right), float(top), 0.8f, 1.0f, kLayerWhite, coords.right, coords.top);
    SetQuadCorner(*quad, 2, float(left), float(bottom), 0.8f, 1.0f, kLayerWhite, coords.left, coords.bottom);
    SetQuadCorner(*quad, 3, float(right), float(bottom), 0.8f, 1.0f, kLayerWhite, coords.right, coords.bottom);
    renderer->AddPrimitive(quad, 0x201);
    // Stored last, once the quad is queued, so the rectangle describes an NPC that was really
    // drawn. OnDraw clears this area of the window surface.
    warpNpcRect = { left, top, right, bottom };
}

void UIVqMapWnd::DrawMapLabel(const SWorldMapPoint& label, bool skipHovered)
{
    // A hovered map is left unlabelled; DrawHoverPreview already shows its name.
    if (skipHovered && IsHoveredBox(label.box)) {
        return;
    }
    const int left = label.box.x1;
    const int top = label.box.y1;
    const int width = static_cast<int>(label.width);
    const int height = static_cast<int>(label.height);
    // The outline and text go to the window's own surface, while the dark fill goes to the
    // renderer.
    DrawRoundBoxLine(left, top, width, height, 0xFFFFFF);
    if (g_Renderer) {
        g_Renderer->DrawBox(left, top, width, height, 0x66000000);
    }
    TextOutWithOutline(left + 2, top + 5, CClientState::GetMapDisplayName(label.mapName), 0, 0x00D2FF, 0, 0, 12);
}

void UIVqMapWnd::UpdateWarpArrows(float dt)
{
    // A null pointer tells the warp info that no map is hovered.
    warpInfo.Update(hoveredMap ? &*hoveredMap : nullptr, dt);
    warpInfo.DrawArrows(*this);
}

void UIVqMapWnd::StepFlyingRoute(CFlyingShipRouteInfo& route, float dt)
{
    // False means that this route has nothing to show for the hovered map, so it is neither
    // advanced nor drawn.
    if (!route.Prepare(hoveredMap ? &*hoveredMap : nullptr)) {
        return;
    }
    // The window is redrawn just when Advance asks for it, not on each frame.
    if (route.Advance(dt)) {
        Invalidate();
    }
    route.Draw(*this);
}

void CFlyingShipRouteInfo::Draw(UIVqMapWnd& window) const
{
    CRenderer* renderer = g_Renderer;
    // At least two stops are required: with fewer there is no leg, and the clamp of the segment
    // below would get an upper bound under its lower one.
    const std::size_t count = points.size();
    if (!renderer || lineBitmap.empty() || count < 2) {
        return;
    }
    CTexture* line = g_TexMgr.GetTexture(lineBitmap, false, false);
    for (std::size_t i = 0; i + 1 < count; ++i) {
        DrawThickLine(*renderer, points[i].centerX, points[i].centerY, points[i + 1].centerX, points[i + 1].centerY,
            2.0f, line, lineColor);
    }
    // Four stops make three legs, so the segment is held in 0 to 2 and leg + 1 is still a valid
    // stop.
    const auto leg = static_cast<std::size_t>(std::clamp(segment, 0, static_cast<int>(count) - 2));
    window.DrawFlightTrail(points[leg].centerX, points[leg].centerY, points[leg + 1].centerX,
        points[leg + 1].centerY, 16.0f, 16.0f, LayerViewTexture("wv_Airf.bmp"), 20.0f, LayerViewTexture("wv_airplen32.bmp"),
        segmentProgress, 0xFFFFFFFF, 6.0f);
    // Starts at 1: the first stop gets no label.
    for (std::size_t i = 1; i < count; ++i) {
        window.DrawMapLabel(points[i], true);
    }
}

void CPorterMoveMapServiceInfo::DrawArrows(UIVqMapWnd& window) const
{
    // Reset before the early return, so that a warp NPC from a previous frame leaves no rectangle
    // behind once there are no destinations.
    window.ClearWarpNpcRect();
    if (destinations.empty()) {
        return;
    }
    CTexture* body = g_TexMgr.GetTexture("mapArrow_body.bmp", false, false);
    CTexture* head = g_TexMgr.GetTexture("mapArrow_head.bmp", false, false);
    for (const SWorldMapPoint& destination : destinations) {
        float fromX = origin.centerX;
        float toX = destination.centerX;
        float toY = destination.centerY;
        // The one destination whose arrow runs from the origin's right edge to its label's top.
        if (destination.mapName == "zozira.rsw") {
            // Both points lie on a box edge, which counts as outside, so DrawArrow does not move
            // them. A label from x = 100 to 200 is met at 180.
            fromX = static_cast<float>(origin.box.x2);
            toX = static_cast<float>(destination.box.x1) + 0.8f * destination.width;
            toY = static_cast<float>(destination.box.y1);
        }
        window.DrawArrow(fromX, origin.centerY, toX, toY, origin.box, destination.box, 10.0f, body, 20.0f, head,
            progress, 0xAAFFFFFF);
    }
    // The NPC stands on the top-right corner of the origin's box.
    window.DrawWarpNpc(static_cast<float>(origin.box.x2), static_cast<float>(origin.box.y1));
    // A second loop, so that the labels come after all the arrows and the NPC.
    for (const SWorldMapPoint& destination : destinations) {
        window.DrawMapLabel(destination, true);
    }
}
