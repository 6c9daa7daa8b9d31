/*
 * Paints the window: OnDraw chooses the compact picture or the full frame, and inside the frame
 * one of the guide, map and search views. The methods read the guide's state, the five prepared
 * text lines and the last mouse position, and change none of them. Later drawing covers earlier
 * drawing, so the order of calls in each method is the stacking order. An NPC with a job is put
 * together from several character layers that share the body's offset and scale, while other
 * actors are drawn from a single sprite.
 */
#include "windows/content/uinavigationv4wnd.h"

#include "3dlib/actres.h"
#include "3dlib/charlayerrules.h"
#include "3dlib/motion.h"
#include "3dlib/paletteres.h"
#include "3dlib/sprres.h"
#include "3dlib/texture.h"
#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "resource/floattoint.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/text/textwrap.h"
#include "world/navigationmgr.h"
#include "world/navimapentry.h"
#include "world/naviobject.h"

#include <string>
#include <vector>

namespace {

constexpr std::uint32_t kNaviWhite = 0xFFFFFF;
constexpr std::uint32_t kNaviBlack = 0;
constexpr std::uint32_t kNaviLineGrey = 0xCCCCCC;
constexpr std::uint32_t kNaviRoutePointColor = 0xF0F00A;
constexpr std::uint32_t kNaviCursorLineColor = 0xFFAA2200;
constexpr std::uint32_t kNaviHintBackColor = 0x66FFFFFF;
// Route points are in units that the 266-pixel picture shows at this many pixels each.
constexpr float kNaviRouteScale = 2.078125f;
constexpr int kNaviHintWrapBytes = 38;
// The background under an NPC drawn like a player character stands this much below its feet.
constexpr int kNaviNpcBackgroundDrop = 10;

CBitmapRes* NaviPicture(const char* name)
{
    return GetUIBitmap(std::string("유저인터페이스\\navigation_interface3\\") + name);
}

// One layer of an NPC drawn like a player character: the first frame of action 0 and the
// palette its images take. No sprite when a file is missing.
struct SNaviNpcLayer {
    // Testing this pointer is enough, because the other two are set whenever it is. All three
    // point into loaded resources and are not owned by the layer.
    const CSprRes* sprite = nullptr;
    const CMotion* motion = nullptr;
    const std::uint32_t* palette = nullptr;
};

// The layer of these files; a palette file that is not named or cannot be loaded leaves the
// sprite's own palette.
SNaviNpcLayer LoadNaviNpcLayer(const std::string& actName, const std::string& sprName, const std::string& paletteName)
{
    SNaviNpcLayer layer;
    // A name builder may give an empty name; the layer then stays without a sprite and the drawing
    // code skips it.
    if (actName.empty() || sprName.empty()) {
        return layer;
    }
    CResMgr& resources = InstanceCResMgr();
    const CActRes* action = resources.GetAs<CActRes>(actName);
    const CSprRes* sprite = resources.GetAs<CSprRes>(sprName);
    if (!action || !sprite) {
        return layer;
    }
    layer.sprite = sprite;
    layer.motion = &action->GetMotion(0, 0);
    layer.palette = sprite->Palette().data();
    if (!paletteName.empty()) {
        if (const CPaletteRes* palette = resources.GetAs<CPaletteRes>(paletteName)) {
            layer.palette = palette->Palette().data();
        }
    }
    return layer;
}

} // namespace

void UINavigationV4Wnd::OnDraw()
{
    if (g_NavigationMgr.IsWindowCompact()) {
        DrawCompact();
        return;
    }
    const int top = DrawTitleBar(false, GetMsgString(2221), 0);
    DrawBackground(top, 0, {});
    DrawButtonBar(0, 0, 1);
    DrawBox(0, 43, kFullWidth, 1, kNaviLineGrey);
    DrawBitmap(0, GetHeight() - 24, NaviPicture("bg_down.bmp"), false);
    const int view = g_NavigationMgr.GetViewState();
    // The guide view needs a running guide as well as its view state. Once the guide has ended,
    // that state falls through to the search drawing.
    if (view == kGuideView && g_NavigationMgr.GetGuideState() == CNavigationMgr::kGuiding) {
        DrawGuideView();
    } else if (view == kMapView) {
        DrawMapView();
    } else {
        DrawSearchView();
    }
}

void UINavigationV4Wnd::DrawCompact()
{
    DrawRoundBox(0, 0, kCompactWidth, kCompactHeight, kNaviWhite);
    DrawRoundBox(1, 17, 132, 43, kNaviBlack);
    TextOut(3, 3, GetMsgString(2221), 0, 0, 12, kNaviBlack);
    // The place text decides whether there is a step to show. When it is empty, the black box
    // stays blank and the short lines are not drawn.
    if (!m_textLines[1].empty()) {
        DrawBitmap(2, 18, NaviPicture("ico_destination.bmp"), true);
        TextOut(5, 21, m_textLines[3], 0, 0, 12, kNaviWhite, true);
        TextOut(5, 40, m_textLines[4], 0, 0, 12, kNaviWhite, true);
    }
}

void UINavigationV4Wnd::DrawGuideView()
{
    // A box of 270 at (1, 44) behind a picture of 266 at (3, 46) leaves a grey frame two pixels
    // wide on every side.
    DrawBox(1, 44, 270, 270, kNaviLineGrey);
    DrawMapImage(kPictureX, kPictureY, kPictureSize);
    TextOut(10, 48, m_textLines[0], 0, 0, 12, kNaviWhite, true);
    TextOut(10, 68, m_textLines[1], 0, 0, 12, kNaviWhite, true);
    const auto& points = g_NavigationMgr.GetMinimapPoints();
    // 128 route units span the whole picture, as 128 * 2.078125 is 266. The point (64, 32) becomes
    // x 133 + 3 = 136 and y 66.5 + 46 = 112.5, cut to 112.
    for (const auto& [x, y] : points) {
        DrawBox(int(float(x) * kNaviRouteScale + kPictureX), int(float(y) * kNaviRouteScale + kPictureY), 2, 2,
            kNaviRoutePointColor);
    }
    // The last point is taken as the destination, and back() must not be called on an empty list.
    // The offsets put the icon up and to the left of its dot: for (64, 32) it is drawn at (128,
    // 91), the dot at (136, 112).
    if (!points.empty()) {
        const auto& [x, y] = points.back();
        DrawBitmap(int(float(x) * kNaviRouteScale - 5), int(float(y) * kNaviRouteScale + 25),
            NaviPicture("ico_destination.bmp"), true);
    }
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    // Without a known player cell the location icon is left out. The cell is converted for the
    // picture size passed here, so that size has to match the one given to DrawMapImage.
    if (GetPlayerCellPos(cellX, cellY)) {
        const auto [px, py]
            = g_NavigationMgr.FindMapRoute(g_clientState.m_mapName.data(), cellX, cellY, float(kPictureSize));
        DrawBitmap(px - 6, py + 29, NaviPicture("ico_location.bmp"), true);
    }
    TextOut(10, GetHeight() - 42, m_textLines[2], 0, 0, 12, kNaviWhite, true);
}

void UINavigationV4Wnd::DrawMapView()
{
    DrawBox(1, 44, 270, 270, kNaviLineGrey);
    DrawMapImage(kPictureX, kPictureY, kPictureSize);
    // Without a map entry both names are left out, while the hint and cursor lines are still
    // drawn.
    if (const NaviMapEntry* map = g_NavigationMgr.GetDestination().EntryMap()) {
        TextOutWithOutline(9, 50, map->GetDisplayName(), 0, kNaviWhite, kNaviBlack, 0, 11);
        TextOutWithOutline(9, 65, map->GetMapName(), 0, kNaviWhite, kNaviBlack, 0, 11);
    }
    if (IsHintShown()) {
        DrawBitmapBlended(12, 272, GetWidth() - 24, 30, NaviPicture("back.bmp"), kNaviHintBackColor);
        DrawBitmap(18, 277, NaviPicture("icon_mouse.bmp"), true);
        std::vector<std::string> lines;
        WrapText(GetMsgString(3215), lines, kNaviHintWrapBytes);
        // Centres the lines on y 287, the middle of the hint panel (272 + 30 / 2). Two lines start
        // at 273 and 287, a single one at 280.
        int y = 287 - 7 * int(lines.size());
        for (const std::string& line : lines) {
            TextOutWithOutline(42, y, line, 0, kNaviWhite, kNaviBlack, 0, 11);
            y += 14;
        }
    }
    const int mouseX = m_mouseX;
    const int mouseY = m_mouseY;
    // The two axes are tested apart, so a mouse beside the picture can still give one line. The
    // edges are exclusive: x from 4 to 268 counts, and the starting value of -1 does not.
    if (mouseX > kPictureX && mouseX < kPictureX + kPictureSize) {
        DrawBox(mouseX, kPictureY, 2, kPictureSize, kNaviCursorLineColor);
    }
    if (mouseY > kPictureY && mouseY < kPictureY + kPictureSize) {
        DrawBox(kPictureX, mouseY, kPictureSize, 2, kNaviCursorLineColor);
    }
}

void UINavigationV4Wnd::DrawSearchView()
{
    DrawBox(138, 44, 1, 270, kNaviLineGrey);
    DrawBox(139, 242, 132, 1, kNaviLineGrey);
    DrawBitmap(5, 46, NaviPicture("bg_dot.bmp"), true);
    // An NPC or a monster gets the large box and the map shrinks to 40 pixels in the corner; for
    // every other kind the map itself is the main picture at 100 pixels.
    switch (g_NavigationMgr.GetDestinationKind()) {
    case NaviDestination::kNpc:
        DrawDestinationNpc(147, 45, 116, 116, "유저인터페이스\\Anibackground.bmp");
        DrawMapImage(227, 120, 40);
        break;
    case NaviDestination::kMonster:
        DrawActorSprite(dynamic_cast<const CSprRes*>(g_NavigationMgr.GetDestinationSprite()),
            dynamic_cast<const CActRes*>(g_NavigationMgr.GetDestinationAction()), 147, 45, 116, 116, 1500, true,
            GetUIBitmap("유저인터페이스\\Anibackground.bmp"));
        DrawMapImage(227, 120, 40);
        break;
    default:
        DrawMapImage(155, 60, 100);
        break;
    }
    const std::int32_t pictureKind = g_NavigationMgr.GetPictureKind();
    for (const NaviInfoLine& line : g_NavigationMgr.GetInfoLines()) {
        // Here the font field works as a filter: a line is drawn when it equals the present
        // picture kind, so lines meant for another kind are skipped.
        if (line.font != pictureKind) {
            continue;
        }
        // The shadow goes first, one pixel to the right and down, so that the text covers it.
        TextOut(line.x + 1, line.y + 1, line.text, 0, 0, 12, line.shadowColor);
        TextOut(line.x, line.y, line.text, 0, 0, 12, line.color);
    }
}

// Serves the 266, 100 and 40 pixel pictures alike. Without a picture in the guide it draws
// nothing, not even the black box.
void UINavigationV4Wnd::DrawMapImage(int x, int y, int size)
{
    const CTexture* picture = g_NavigationMgr.GetPicture();
    if (!picture) {
        return;
    }
    DrawBox(x, y, size, size, kNaviBlack);
    // The window draws on its own surface: the picture comes from the same image file as the
    // guide's texture.
    DrawBitmapScaled(x, y, size, size, GetUIBitmap(picture->Name()), false);
}

void UINavigationV4Wnd::DrawDestinationNpc(int x, int y, int width, int height, const char* background)
{
    const NaviDestination destination = g_NavigationMgr.GetDestination();
    if (!destination.HasEntry()) {
        return;
    }
    // A job other than 0 marks an NPC that looks like a player character and has to be built from
    // layers; the others use the sprite held by the guide.
    if (destination.object && destination.object->GetExtra(CNavi_Object::kExtraJob) != 0) {
        DrawNpcAsCharacter(*destination.object, x, y, width, height, background);
        return;
    }
    DrawActorSprite(dynamic_cast<const CSprRes*>(g_NavigationMgr.GetDestinationSprite()),
        dynamic_cast<const CActRes*>(g_NavigationMgr.GetDestinationAction()), x, y, width, height, 1500, true,
        GetUIBitmap(background));
}

// The body is loaded and fitted first although it is not drawn first, because its offset and scale
// place all other layers. If it cannot be loaded or fitted, nothing is drawn, the background
// included.
void UINavigationV4Wnd::DrawNpcAsCharacter(
    const CNavi_Object& npc, int x, int y, int width, int height, const char* background)
{
    const int job = npc.GetExtra(CNavi_Object::kExtraJob);
    const int sex = npc.GetExtra(CNavi_Object::kExtraSex);
    const int bodyPalette = npc.GetExtra(CNavi_Object::kExtraBodyPalette);
    // A palette number of 0 or less gives an empty name, which leaves the sprite its own colours.
    const SNaviNpcLayer body = LoadNaviNpcLayer(g_clientState.GetBodyActName(job, sex, 0, 0),
        g_clientState.GetBodySprName(job, sex, 0, 0),
        bodyPalette > 0 ? g_clientState.GetBodyPaletteName(job, sex, bodyPalette, 0, 0) : "");
    int offsetX = 0;
    int offsetY = 0;
    float scale = 1.0f;
    // The sprite is tested before the fit because a layer without one has a null motion as well.
    if (!body.sprite || !CalcActorSpriteFit(body.motion, body.sprite, width, height, offsetX, offsetY, scale)) {
        return;
    }
    if (CBitmapRes* bitmap = GetUIBitmap(background)) {
        // Centres the background on the fitted point and then lowers it. With the box at (147,
        // 45), an offset of (58, 90) and a bitmap of 100 x 80, it goes to x 155 and y 105.
        DrawBitmap(x + offsetX - bitmap->Width() / 2, y + offsetY - bitmap->Height() / 2 + kNaviNpcBackgroundDrop,
            bitmap, true);
    }
    // Heads and headgears hang on the body's anchor point; the distance is in the picture's
    // own pixels, so it shrinks with the fitted scale.
    const auto draw = [&](const SNaviNpcLayer& layer, bool anchored) {
        // A layer that could not be loaded is skipped on its own, and the remaining ones are still
        // drawn.
        if (!layer.sprite) {
            return;
        }
        int dx = 0;
        int dy = 0;
        if (anchored) {
            // The body's motion can be used here without a test, because the method has already
            // returned if the body had no sprite.
            AttachOffset(*body.motion, *layer.motion, dx, dy);
        }
        // With an offset of 58, an anchor distance of 10 and a scale of 0.5, the layer is drawn at
        // 63. A sum that does not convert to an int falls back to the body's own offset.
        DrawMotionClips(*layer.sprite, *layer.motion, x, y, width, height,
            TruncToInt32(double(offsetX) + double(dx) * scale).value_or(offsetX),
            TruncToInt32(double(offsetY) + double(dy) * scale).value_or(offsetY), scale, layer.palette);
    };
    // Drawn before the body so that the body covers it. It takes the body's offset unchanged and
    // has no palette file of its own.
    if (const int garment = npc.GetExtra(CNavi_Object::kExtraGarment); garment > 0) {
        draw(LoadNaviNpcLayer(g_clientState.GetRobeActName(job, sex, garment, false),
                 g_clientState.GetRobeSprName(job, sex, garment, false), ""),
            false);
    }
    draw(body, false);
    // The name builders correct an unknown head style in place; every later name takes the
    // corrected one.
    int head = npc.GetExtra(CNavi_Object::kExtraHead);
    const std::string headAct = g_clientState.GetHeadActName(job, sex, &head);
    const std::string headSpr = g_clientState.GetHeadSprName(job, sex, &head);
    const int headPalette = npc.GetExtra(CNavi_Object::kExtraHeadPalette);
    draw(LoadNaviNpcLayer(
             headAct, headSpr, headPalette > 0 ? g_clientState.GetHeadPaletteName(head, job, sex, headPalette) : ""),
        true);
    // Drawn after the head so that they lie over it, each one above the gear before it. A value of
    // 0 or less means that nothing is worn there.
    for (const std::size_t extra :
        { CNavi_Object::kExtraHeadgear1, CNavi_Object::kExtraHeadgear2, CNavi_Object::kExtraHeadgear3 }) {
        if (const int gear = npc.GetExtra(extra); gear > 0) {
            draw(LoadNaviNpcLayer(g_clientState.GetAccessoryActName(job, sex, head, gear),
                     g_clientState.GetAccessorySprName(job, sex, head, gear), ""),
                true);
        }
    }
}
