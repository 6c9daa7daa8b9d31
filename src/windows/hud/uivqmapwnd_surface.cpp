/*
 * Draws the window's own surface for the world map: names, frames, level texts, the party tooltip,
 * the hover preview's captions and the title bar. OnDraw clears the surface to the key colour and
 * runs the steps in order, later ones drawing over earlier ones. DrawPartyTooltip and
 * DrawHoverPreview also store tooltipRect, previewRect and previewTexture, from which the renderer
 * pass paints the backgrounds and the preview picture. Boxes come from g_WorldViewData, already in
 * screen pixels.
 */
#include "windows/hud/uivqmapwnd.h"

#include "3dlib/texmgr.h"
#include "platform/fs.h"
#include "state/clientstate.h"
#include "windows/hud/warpservicetables.h"
#include "windows/hud/worldviewdata.h"

#include <algorithm>

namespace {

// Window text colours (0x00BBGGRR).
constexpr std::uint32_t kOwnMapBox = 0x23AEE8;
constexpr std::uint32_t kMemberMapBox = 0x7EE2F7;
constexpr std::uint32_t kOwnName = 0x8080F0;
constexpr std::uint32_t kSurfaceWhite = 0xFFFFFF;
constexpr std::uint32_t kPreviewOutline = 0x5C5C5C;
constexpr std::uint32_t kDisplayName = 0x00D2FF;
constexpr std::uint32_t kTitleBand = 0xF7DFC6;
constexpr int kSurfaceBold = 700;
constexpr int kSurfacePreviewSize = 130;

int ViewFontSize(const SWorldViewSettings::FontSizes& sizes)
{
    // Sizes are chosen by screen class, held in 0 to 3 to stay within the table.
    return sizes[static_cast<std::size_t>(std::clamp(g_WorldViewData.GetScreenClass(), 0, 3))];
}

void DrawMapFrame(UIWindow& window, const SWorldViewBox& box, std::uint32_t color)
{
    window.DrawRoundBoxLine(box.x1, box.y1, box.Width(), box.Height(), color);
}

} // namespace

void UIVqMapWnd::OnDraw()
{
    ClearDC(kColorKey);
    DrawDungeonNames();
    DrawPartyBoxes();
    DrawMapDetails();
    DrawPartyTooltip();
    DrawHoverPreview();
    // Removes what the steps above drew over the warp NPC, which the renderer pass paints. The
    // title bar follows afterwards, so this rectangle cannot cut a hole in it.
    ClearDCRect(kColorKey, warpNpcRect.x1, warpNpcRect.y1, warpNpcRect.x2, warpNpcRect.y2);
    DrawTitleBar(true, "", GetWidth());
    DrawBox(0, 16, GetWidth(), 2, kTitleBand);
}

void UIVqMapWnd::DrawDungeonNames()
{
    if (!g_WorldViewData.HasWorld()) {
        return;
    }
    const SWorldViewSettings& settings = g_WorldViewData.Settings();
    const int size = ViewFontSize(settings.dungeonFontSize);
    for (const auto& group : g_WorldViewData.GetCurrentWorld().groups) {
        if (!group->IsDungeon() || group->name.empty()) {
            continue;
        }
        const SWorldViewBox& box = group->ReferenceBox();
        const int x = GetCenteredTextX(group->name, size, 400, box.x1, box.x2);
        // The shadow goes first, one pixel right and down, so that the name covers it.
        TextOut(x + 1, box.y1 + 3, group->name, 0, 0, size, settings.dungeonShadowColor);
        TextOut(x, box.y1 + 2, group->name, 0, 0, size, settings.dungeonTextColor);
    }
}

void UIVqMapWnd::DrawPartyBoxes()
{
    const std::string current = CurrentMapName();
    for (const SWorldViewMark& mark : partyMarks) {
        if (mark.world == g_WorldViewData.GetCurrentWorldIndex()) {
            // The frame of the player's current map has its own colour; the other marks in this
            // world share the member colour.
            DrawMapFrame(*this, mark.mapBox, mark.mapName == current ? kOwnMapBox : kMemberMapBox);
        }
    }
}

void UIVqMapWnd::DrawMapDetails()
{
    if (!showDetails || !g_WorldViewData.HasWorld()) {
        return;
    }
    const SWorldViewSettings& s = g_WorldViewData.Settings();
    const int dungeonSize = ViewFontSize(s.dungeonFontSize);
    const int mobSize = ViewFontSize(s.mobFontSize);
    const int levelSize = ViewFontSize(s.mobLevelFontSize);
    // Alternates the text between the bottom and top of successive boxes, which keeps the texts of
    // neighbouring maps apart. The first goes to the bottom; the state carries over from group to
    // group.
    bool top = false;
    for (const auto& group : g_WorldViewData.GetCurrentWorld().groups) {
        if (group->IsDungeon()) {
            if (!group->subName.empty()) {
                const SWorldViewBox& box = group->ReferenceBox();
                const int x = GetCenteredTextX(group->subName, dungeonSize, 400, box.x1, box.x2);
                // One line below the name that DrawDungeonNames puts at y1 + 2: with a size of 12
                // the second line starts at y1 + 14.
                const int y = box.y1 + dungeonSize + 2;
                TextOut(x + 1, y + 1, group->subName, 0, 0, dungeonSize, s.dungeonShadowColor);
                TextOut(x, y, group->subName, 0, 0, dungeonSize, s.dungeonTextColor);
            }
            continue;
        }
        for (const auto& map : group->maps) {
            // Maps without text are skipped before the toggle, so they do not disturb the
            // alternation.
            if (map->text.empty()) {
                continue;
            }
            DrawMapFrame(*this, map->box, s.boxLineColor);
            int textY = 0;
            int levelY = 0;
            if (top) {
                textY = map->box.y1 + 3;
                levelY = textY + mobSize + 3;
            } else {
                // The level line sits above the text here and below it in the other case, so both
                // stay inside the box. For y from 100 to 160 and sizes of 12 and 11, the text is
                // at 145 and the level at 131; at the top they are at 103 and 118.
                textY = map->box.y2 - mobSize - 3;
                levelY = textY - levelSize - 3;
            }
            top = !top;
            const int x = GetCenteredTextX(map->text, mobSize, 400, map->box.x1, map->box.x2);
            // Two shadow copies on opposite diagonals outline the text, which is drawn last.
            TextOut(x + 1, textY + 1, map->text, 0, 0, mobSize, s.mobShadowColor);
            TextOut(x - 1, textY - 1, map->text, 0, 0, mobSize, s.mobShadowColor);
            TextOut(x, textY, map->text, 0, 0, mobSize, s.mobTextColor);
            if (!map->levelText.empty()) {
                const int levelX = GetCenteredTextX(map->levelText, levelSize, kSurfaceBold, map->box.x1, map->box.x2);
                TextOutWithOutline(levelX, levelY, map->levelText, 0, s.mobLevelTextColor, s.mobLevelOutlineColor, 0,
                    levelSize, true);
            }
        }
    }
}

void UIVqMapWnd::DrawPartyTooltip()
{
    // Dropped first, so that an early return also stops the renderer pass from filling an old
    // tooltip's background.
    tooltipRect.reset();
    // previewRect must already be set when this runs, since DrawHoverPreview comes later in
    // OnDraw.
    if (!hoveredPartyMark || !previewRect) {
        return;
    }
    const SWorldViewMark& mark = *hoveredPartyMark;
    const int step = GetTextHeight(" ", 0, 0, 12, true) + 3;
    int widest = 0;
    for (const std::string& name : mark.names) {
        widest = std::max(widest, GetTextWidth(name, 0, 0, 12, true));
    }
    const int width = widest + 10;
    // One step per name plus 7 pixels of padding: three names at a step of 15 make 52.
    const int height = step * static_cast<int>(mark.names.size()) + 7;
    // A preview that ends left of the map's right edge was placed on the map's left side, so the
    // tooltip goes further left, away from the map.
    const bool leftOfPreview = previewRect->x2 < mark.mapBox.x2;
    int x = leftOfPreview ? previewRect->x1 - 10 - width : previewRect->x2 + 10;
    int y = previewRect->y1;
    // With no room on the right, the tooltip moves to the left of the map itself.
    if (x + width > GetWidth()) {
        x = mark.mapBox.x1 - width - 10;
    } else if (!leftOfPreview) {
        y += 17;
    }
    if (y + height > GetHeight()) {
        y = GetHeight() - height + 10;
    }
    const std::string own = g_clientState.GetCharName();
    int line = 0;
    for (const std::string& name : mark.names) {
        TextOutWithOutline(x + 5, y + 5 + line * step, name, 0, name == own ? kOwnName : kSurfaceWhite, 0, 0, 12, true);
        ++line;
    }
    // The last two fields hold width and height, not the far corner; DrawMapLayer passes them to
    // DrawBox unchanged.
    tooltipRect = SFlagRect { x, y, width, height };
    DrawRoundBoxLine(x, y, width, height, kSurfaceWhite);
}

void UIVqMapWnd::DrawHoverPreview()
{
    if (!hoveredMap) {
        return;
    }
    const SWorldViewMark& map = *hoveredMap;
    const std::uint32_t outline = g_WorldViewData.Settings().dungeonSelectBgr;
    // Groups below the first area key also get a frame around the whole group.
    if (map.group < SWorldViewGroup::kFirstAreaKey) {
        DrawMapFrame(*this, map.groupBox, outline);
    }
    // The warp-service table may move the map's frame; the preview stays where it is.
    SWorldViewBox frame = map.mapBox;
    if (const auto& positions = WarpServicePositions(); positions.contains(map.mapName)) {
        const SWarpServicePos offset = positions.find(map.mapName)->second;
        frame = { frame.x1 + offset.x, frame.y1 + offset.y, frame.x2 + offset.x, frame.y2 + offset.y };
    }
    DrawMapFrame(*this, frame, outline);

    // Right of the map with a gap of 10, or left of it with the same gap. In a window 1024 wide, a
    // map ending at 884 just fits on the right; one ending at 885 does not.
    const int x = map.mapBox.x2 + 10 + kSurfacePreviewSize > GetWidth() ? map.mapBox.x1 - 140 : map.mapBox.x2 + 10;
    // Near the bottom the preview is aligned with the window's lower edge. At a height of 768, a
    // top of 628 and one of 629 both give 638, so there is no jump between the cases.
    const int y = map.mapBox.y1 + 140 > GetHeight() ? GetHeight() - kSurfacePreviewSize : map.mapBox.y1 + 10;
    previewRect = SFlagRect { x, y, x + kSurfacePreviewSize, y + kSurfacePreviewSize };
    // Clears what earlier steps drew here, so that it does not cover the picture that
    // DrawPreviewImage paints in the same rectangle.
    ClearDCRect(kColorKey, x, y, x + kSurfacePreviewSize, y + kSurfacePreviewSize);
    const std::string_view name = map.mapName;
    // Cuts the four characters of the extension: "prontera.rsw" becomes "prontera". A name of four
    // characters or fewer is kept whole, so the result is not emptied.
    const std::string shortName(name.size() > 4 ? name.substr(0, name.size() - 4) : name);
    TextOutWithOutline(x + 3, y + 115, shortName, 0, kSurfaceWhite, kPreviewOutline, 0, 12, true);
    // Held in a member because the renderer pass draws the picture after this method has returned.
    previewTexture = CTextureUse(
        g_TexMgr.GetTexture("유저인터페이스\\map\\" + plat::SafeComponent(shortName + ".bmp"), false, false));
    TextOutWithOutline(x + 3, y + 3, CClientState::GetMapDisplayName(map.mapName), 0, kDisplayName, 0, 0, 12, true);
}
