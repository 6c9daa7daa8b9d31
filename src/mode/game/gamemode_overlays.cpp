/*
 * Draws what lies over the world: the minimap with its marks, counters put together from sprite
 * digits, and the window with an illustration. DrawMinimap works out one view around the player
 * and hands it to each mark, so that image and marks share the same scroll and zoom, and
 * DrawMinimapMark turns a cell into a screen position and draws the shape for its kind. Drawing
 * also changes state: it uses up pings, removes old blinking marks and reports cells and counts to
 * the minimap windows. ShowIllustration works from the fields set by the message handler and
 * remembers what it last showed.
 */
#include "mode/game/gamemode.h"

#include "3dlib/actres.h"
#include "3dlib/renderer.h"
#include "3dlib/screenquad.h"
#include "3dlib/sprres.h"
#include "3dlib/texmgr.h"
#include "3dlib/zbuffervalue.h"
#include "actor/renderobject.h"
#include "appbase/mouse.h"
#include "appmode/resactsprite.h"
#include "gamedata/towninfomgr.h"
#include "mode/game/gamemodehost.h"
#include "platform/clock.h"
#include "resource/3dattr.h"
#include "resource/floattoint.h"
#include "resource/resmgr.h"
#include "resource/textutil.h"
#include "state/clientstate.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"
#include "world/world.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

constexpr int kOverlayMinimapZoomWnd = 14;
constexpr int kOverlayMinimapWnd = 273;
constexpr int kOverlayIllustWnd = 78;
constexpr int kOverlayMinimapWndMsg = 6;
constexpr int kOverlayMinimapTownMark = 436;
constexpr int kOverlayMinimapTownImageMark = 438;
constexpr int kOverlayMemberMarkMsg = 466;
constexpr int kOverlayMemberCountMsg = 467;
constexpr int kOverlayPlayerCellMsg = 464;
constexpr int kOverlayBossCellMsg = 465;
constexpr int kOverlayIllustSetMsg = 34;
constexpr int kOverlayIllustNameMsg = 78;
constexpr float kOverlayMapDepth = 0.0998f;
// Marks have a depth slightly different from that of the map image, so the two do not share one
// depth value. Change them together.
constexpr float kOverlayMarkDepth = 0.0999f;
constexpr std::uint32_t kOverlayScreenFlags = 0x201;
constexpr std::uint32_t kOverlayWhite = 0xFFFFFFFF;
// Counted in drawings of the minimap, not in time: at 60 drawings a second a ping lasts two
// seconds.
constexpr int kOverlayPingFrames = 120;
constexpr std::size_t kOverlayMaxPings = 256;
constexpr std::uint32_t kOverlayTemporaryBlinkMs = 15000;
constexpr int kOverlayMaxCounterValue = 9999;
const char* const kOverlayArrowImage = "유저인터페이스\\map\\map_arrow.bmp";
const char* const kOverlayBossImage = "유저인터페이스\\map\\bossmonster.bmp";
const char* const kOverlayStoreSearchImage = "유저인터페이스\\basic_interface\\search_store.bmp";

enum EOverlayMarkKind {
    kOverlayImageMark = 0,
    kOverlayTriangleMark = 1,
    kOverlaySquareMark = 2,
    kOverlayPlusMark = 3,
    kOverlayArrowMark = 4,
    kOverlayBossMark = 5,
    kOverlayTownMark = 6,
};

// Without a renderer the width is 0, so layout code can call this at any time without a test of
// its own.
int OverlayScreenWidth()
{
    return g_Renderer ? g_Renderer->Width() : 0;
}

// An empty name gives null without asking the texture manager. Callers take null as nothing to
// draw.
CTexture* OverlayMarkTexture(const std::string& name)
{
    return name.empty() ? nullptr : g_TexMgr.GetTexture(name, false, false);
}

} // namespace

void CGameMode::MinimapMapSize(int& width, int& height) const
{
    // A missing world or missing cell data gives 0 by 0, which DrawMinimap treats as having no
    // map.
    const C3dAttr* attr = m_world ? m_world->Attr() : nullptr;
    width = attr ? attr->GetColumnCount() : 0;
    height = attr ? attr->GetRowCount() : 0;
}

void CGameMode::DrawMinimap()
{
    int width = 0;
    int height = 0;
    MinimapMapSize(width, height);
    const CGameObject* player = m_world ? m_world->Player() : nullptr;
    // This early return also skips the bookkeeping further down. While the zoom window is closed,
    // pings keep their remaining frames and expired blinking marks stay in their map until the
    // next drawing.
    if (!m_host.HasWindow(kOverlayMinimapZoomWnd) || width <= 0 || height <= 0 || !player) {
        return;
    }
    const std::array<float, 3> at = player->Position();
    std::int32_t px = 0;
    std::int32_t py = 0;
    // The ground plane is x and z, elements 0 and 2 of the position. Element 1 is the height and
    // plays no part in the cell.
    WorldToCell(at[0], at[2], px, py);
    const float zoom = g_WindowMgr ? g_WindowMgr->LayoutValues().minimapZoom : 1.0f;
    const SMinimapView view = MinimapViewWindow(px, py, width, height, zoom);
    const int screenWidth = OverlayScreenWidth();
    // The map image at full detail, whatever the texture detail of the world.
    if (CTexture* map = g_TexMgr.GetTexture(m_minimapName, false, true)) {
        const std::uint32_t color = g_WindowMgr ? g_WindowMgr->LayoutValues().minimapColor : kOverlayWhite;
        // The rectangle on screen stays the same size at any zoom. Zoom and scrolling act only
        // through the texture coordinates of the view, which select the part of the image that
        // fills it.
        DrawTextureRect({ MinimapLeft(screenWidth), kMinimapMargin, screenWidth - kMinimapMargin,
                            kMinimapMargin + kMinimapSize },
            0, kOverlayMapDepth, color, map, view.left, view.top, view.right, view.bottom);
    }
    // The values are the view, the cell, half the mark's size in pixels, the image, the kind, the
    // colour, and whether the mark is held at the edge when its cell lies outside the view.
    DrawMinimapMark({ view, px, py, 5, kOverlayArrowImage, kOverlayArrowMark, kOverlayWhite, false });
    // Each drawing uses up a frame of a ping.
    for (auto ping = m_positionPings.begin(); ping != m_positionPings.end();) {
        DrawMinimapMark({ view, ping->second.cellX, ping->second.cellY, 2, {}, kOverlaySquareMark, 0xFFFF0000, false });
        // Erasing returns the next entry, which is why the loop header has no step of its own. A
        // new ping has 120 frames; its 120th drawing brings the count to 0 and removes it.
        ping = --ping->second.framesLeft <= 0 ? m_positionPings.erase(ping) : std::next(ping);
    }
    if (bossMarkShown) {
        DrawMinimapMark({ view, bossMarkX, bossMarkY, 6, kOverlayBossImage, kOverlayBossMark, kOverlayWhite, true });
    }
    if (g_WindowMgr && g_WindowMgr->LayoutValues().minimapShowTownInfo && g_TownInfoMgr) {
        for (std::uint32_t index = 0;; ++index) {
            const STownInfo info = g_TownInfoMgr->GetTownInfo(m_worldName, index);
            // The number of entries is not known beforehand, so the loop asks for one index after
            // another until none is found. A record of kind 8 or 9 ends the list as well.
            if (!info.IsFound() || info.kind == 8 || info.kind == 9) {
                break;
            }
            // For a town mark the colour field carries the index of the entry. DrawMinimapMark
            // passes it on to the zoom window and draws the image in plain white.
            DrawMinimapMark({ view, info.x, info.y, 6, info.imageName, kOverlayTownMark, index, true });
        }
    }
    DrawMemberAndQuestMarks(view);
    const std::uint32_t now = plat::Ms32();
    // Only marks of kind 0 run out, once more than 15 seconds old; others stay. The unsigned
    // difference remains right when the clock wraps: set at 0xFFFFFFFB and read at 5, a mark is 10
    // ms old.
    std::erase_if(m_blinkMarks,
        [now](const auto& entry) { return entry.second.kind == 0 && now - entry.second.setMs > kOverlayTemporaryBlinkMs; });
    for (const auto& [number, mark] : m_blinkMarks) {
        // Each mark blinks from the moment it was set, half a second on and half a second off. At
        // an age of 1200 ms the remainder is 200 and it is drawn; at 1700 ms it is 700 and hidden.
        // The stored colour's alpha is overridden with full opacity.
        if ((now - mark.setMs) % 1000 < 500) {
            DrawMinimapMark({ view, mark.cellX, mark.cellY, 1, {}, kOverlayPlusMark, mark.color | 0xFF000000, false });
        }
    }
}

void CGameMode::DrawMemberAndQuestMarks(const SMinimapView& view)
{
    const bool listWindow = m_host.HasWindow(kOverlayMinimapWnd);
    if (listWindow) {
        // The counts go out before the single entries, with 0 for the party and 1 for the others,
        // so the window knows the size of each list before its positions arrive.
        m_host.SendWindowMsg(kOverlayMinimapWnd, kOverlayMemberCountMsg, 0, static_cast<std::intptr_t>(m_partyMarks.size()));
        m_host.SendWindowMsg(kOverlayMinimapWnd, kOverlayMemberCountMsg, 1, static_cast<std::intptr_t>(m_otherMarks.size()));
    }
    int index = 0;
    for (const auto& [id, mark] : m_partyMarks) {
        DrawMinimapMark({ view, mark.x, mark.y, 2, {}, kOverlaySquareMark, mark.color, false });
        if (listWindow) {
            m_host.SendWindowMsg(kOverlayMinimapWnd, kOverlayMemberMarkMsg, 0, index, mark.x, mark.y);
        }
        ++index;
    }
    index = 0;
    for (const auto& [id, mark] : m_otherMarks) {
        // Someone in both maps is shown once, as a party square. The index still advances for the
        // skipped entry, because the count sent above includes it: if the second of three is in
        // the party, the messages carry the indexes 0 and 2.
        if (!m_partyMarks.contains(id)) {
            DrawMinimapMark({ view, mark.x, mark.y, 2, {}, kOverlayTriangleMark, mark.color, false });
            if (listWindow) {
                m_host.SendWindowMsg(kOverlayMinimapWnd, kOverlayMemberMarkMsg, 1, index, mark.x, mark.y);
            }
        }
        ++index;
    }
    for (const auto& [id, quest] : m_questMarks) {
        // Icon 0 means that the quest has no mark. Other values become part of the file name, so
        // icon 3 loads quest_3.bmp.
        if (quest.icon != 0) {
            std::string image;
            FormatStdString(image, "유저인터페이스\\basic_interface\\quest_%d.bmp", int(quest.icon));
            DrawMinimapMark({ view, quest.cellX, quest.cellY, 4, image, kOverlayImageMark, kOverlayWhite, true });
        }
    }
    const std::array<int, 2>& search = g_clientState.m_own.m_storeSearchMark;
    // A negative coordinate means there is no shop to show. Cell 0, 0 is a valid place and is
    // drawn.
    if (search[0] >= 0 && search[1] >= 0) {
        DrawMinimapMark({ view, search[0], search[1], 4, kOverlayStoreSearchImage, kOverlayImageMark, kOverlayWhite, true });
    }
}

void CGameMode::DrawMinimapMark(const SMinimapMarkDraw& mark)
{
    int width = 0;
    int height = 0;
    MinimapMapSize(width, height);
    const int screenWidth = OverlayScreenWidth();
    const std::optional<SMinimapPoint> point
        = MinimapCellPoint(mark.cellX, mark.cellY, width, height, mark.view, screenWidth);
    // Either step can turn the mark away: the cell may give no point, or the point no place within
    // the minimap. Both cases end in the single test below, before anything is drawn or reported.
    const std::optional<SMinimapMarkPlace> place
        = point ? PlaceMinimapMark(*point, mark.halfSize, mark.clampToEdge, screenWidth) : std::nullopt;
    if (!place) {
        return;
    }
    std::string image = mark.imageName;
    // A nonzero direction swaps the image for an arrow, for example quest_arrow3.bmp for direction
    // 3, while the boss keeps its own picture. Kinds drawn as plain shapes ignore the name. A town
    // mark without an image gains one here, which also changes the message number it sends below.
    if (place->direction != 0 && mark.kind != kOverlayBossMark) {
        FormatStdString(image, "유저인터페이스\\basic_interface\\quest_arrow%d.bmp", place->direction);
    }
    const int half = mark.halfSize;
    const SScreenRect square { place->x - half, place->y - half, place->x + half, place->y + half };
    // The image name is captured by reference, so a swap made above takes effect. A texture that
    // cannot be had leaves the image out, but the reports to the windows still happen.
    const auto drawImage = [&](const SScreenRect& rect, int angle, std::uint32_t argb) {
        if (CTexture* texture = OverlayMarkTexture(image)) {
            DrawTextureRect(rect, angle, kOverlayMarkDepth, argb, texture, 0, 0, 1, 1);
        }
    };
    const auto drawPlain = [this](const SScreenRect& rect, std::uint32_t argb) {
        DrawTextureRect(rect, 0, kOverlayMarkDepth, argb, nullptr, 0, 0, 1, 1);
    };
    const std::pair<std::int32_t, std::int32_t> cell { mark.cellX, mark.cellY };
    switch (mark.kind) {
    case kOverlayImageMark: drawImage(square, 0, kOverlayWhite); break;
    case kOverlayTriangleMark:
        // The larger, half-transparent white triangle goes first and remains visible as a border
        // around the coloured one.
        DrawTriangle(float(place->x), float(place->y), float(half + 1), 0xAAFFFFFF);
        DrawTriangle(float(place->x), float(place->y), float(half), mark.color);
        break;
    case kOverlaySquareMark:
        // The pale square reaches one pixel further on each side: with a half size of 2, a 4 pixel
        // square sits on one of 6.
        drawPlain({ square.left - 1, square.top - 1, square.right + 1, square.bottom + 1 }, 0x99FFFFFF);
        drawPlain(square, mark.color);
        break;
    case kOverlayPlusMark:
        // Two crossing bars make the plus. With a half size of 1 they measure 8 by 2 and 2 by 8
        // pixels.
        drawPlain({ place->x - 4 * half, place->y - half, place->x + 4 * half, place->y + half }, mark.color);
        drawPlain({ place->x - half, place->y - 4 * half, place->x + half, place->y + 4 * half }, mark.color);
        break;
    case kOverlayArrowMark: {
        const CGameObject* player = m_world ? m_world->Player() : nullptr;
        const auto* rendered = dynamic_cast<const CRenderObject*>(player);
        // The image is turned by 180 degrees minus the player's direction, so direction 0 gives
        // 180 and direction 270 gives -90. A player that is no render object counts as direction
        // 0, and a value that cannot be converted gives angle 0.
        const int angle = TruncToInt32(180.0f - (rendered ? rendered->m_dirAngle : 0.0f)).value_or(0);
        // A dark copy, slightly larger and reaching furthest at the bottom, is drawn first as a
        // shadow. It uses the same angle, or it would stick out from under the arrow.
        drawImage({ square.left - 2, square.top - 2, square.right + 2, square.bottom + 4 }, angle, 0x77333333);
        drawImage(square, angle, mark.color);
        // The windows are told only when the player has entered another cell. Without the
        // remembered cell, each drawing would send a message and make the zoom window redraw
        // itself.
        if (m_reportedArrowCell != cell) {
            m_reportedArrowCell = cell;
            if (m_host.HasWindow(kOverlayMinimapWnd)) {
                m_host.SendWindowMsg(kOverlayMinimapWnd, kOverlayPlayerCellMsg, mark.cellX, mark.cellY);
            }
            if (UIWindow* zoom = m_host.GetWindow(kOverlayMinimapZoomWnd)) {
                zoom->Invalidate();
            }
        }
        break;
    }
    case kOverlayBossMark:
        drawImage(square, 0, kOverlayWhite);
        // The boss has a remembered cell of its own, so reports for the player and for the boss do
        // not suppress each other.
        if (m_reportedBossCell != cell) {
            m_reportedBossCell = cell;
            if (m_host.HasWindow(kOverlayMinimapWnd)) {
                m_host.SendWindowMsg(kOverlayMinimapWnd, kOverlayBossCellMsg, mark.cellX, mark.cellY);
            }
        }
        break;
    case kOverlayTownMark:
        // Unlike the cell reports, this is sent on each drawing, because the mark's place on
        // screen shifts with the view even though the town stays put. The message number tells the
        // window whether the mark has an image.
        m_host.SendWindowMsg(kOverlayMinimapZoomWnd, kOverlayMinimapWndMsg, image.empty() ? kOverlayMinimapTownMark : kOverlayMinimapTownImageMark,
            static_cast<std::intptr_t>(mark.color), square.left, square.top);
        if (!image.empty()) {
            drawImage(square, 0, kOverlayWhite);
        }
        break;
    default: break;
    }
}

void CGameMode::DrawTriangle(float x, float y, float size, std::uint32_t argb)
{
    if (!g_Renderer) {
        return;
    }
    // The triangle is equilateral and centred on the point, with each corner 2 * size away. With
    // size 2 the tip is 4 pixels above the centre, the base 2 below it, and the base corners about
    // 3.46 to either side.
    const float side = std::sqrt(3.0f) * size;
    const float z = GetZBufferValue(kOverlayMarkDepth);
    SQuadPrim* quad = BorrowScreenQuad(*g_Renderer, nullptr);
    SetQuadCorner(*quad, 0, x, y - 2 * size, z, kOverlayMarkDepth, argb, 0, 0);
    SetQuadCorner(*quad, 1, x + side, y + size, z, kOverlayMarkDepth, argb, 0, 0);
    SetQuadCorner(*quad, 2, x - side, y + size, z, kOverlayMarkDepth, argb, 0, 0);
    // The renderer takes quads, so the fourth corner repeats the third and the second half of the
    // quad has no area.
    SetQuadCorner(*quad, 3, x - side, y + size, z, kOverlayMarkDepth, argb, 0, 0);
    g_Renderer->AddPrimitive(quad, kOverlayScreenFlags);
}

void CGameMode::SetPositionPing(std::uint32_t accountId, std::int16_t cellX, std::int16_t cellY)
{
    // Only an account without a ping can make the map grow, so only then is one thrown out, namely
    // the one set longest ago. Since a full map is never empty, the search finds an entry.
    if (!m_positionPings.contains(accountId) && m_positionPings.size() >= kOverlayMaxPings) {
        const auto oldest = std::min_element(m_positionPings.begin(), m_positionPings.end(),
            [](const auto& a, const auto& b) { return a.second.order < b.second.order; });
        m_positionPings.erase(oldest);
    }
    // A second ping from the same account replaces the first, with a full count of frames and a
    // new order number, and so becomes the last in line to be thrown out.
    m_positionPings[accountId] = SPositionPing { cellX, cellY, kOverlayPingFrames, ++m_pingOrder };
}

void CGameMode::SetBlinkMark(
    std::uint8_t number, std::int32_t cellX, std::int32_t cellY, std::int32_t kind, std::uint32_t color)
{
    // Setting a number again replaces its mark and restarts both the blinking and the 15 seconds
    // of a temporary one.
    m_blinkMarks[number] = SBlinkMark { cellX, cellY, kind, color, plat::Ms32() };
}

bool CGameMode::BindActSprite(std::string_view stem, CResActSprite& out, const CSprRes** sprite)
{
    CResMgr& resources = InstanceCResMgr();
    const std::string actName = std::string(stem) + ".act";
    const std::string sprName = std::string(stem) + ".spr";
    // Both files must exist before either is loaded, since one is of no use without the other. On
    // any failure the function returns false with out and the optional sprite pointer untouched,
    // so a caller must not use them then.
    if (!resources.IsExistFromString(actName) || !resources.IsExistFromString(sprName)) {
        return false;
    }
    const CActRes* act = resources.GetAs<CActRes>(actName);
    const CSprRes* spr = act ? resources.GetAs<CSprRes>(sprName) : nullptr;
    if (!act || !spr) {
        return false;
    }
    out.Bind(act, spr);
    if (sprite) {
        *sprite = spr;
    }
    return true;
}

void CGameMode::DrawGlyphs(
    const char* name, const std::vector<SCounterGlyph>& glyphs, float scale, std::uint32_t argb, bool valueIsMotion)
{
    CResActSprite glyphSprite;
    if (glyphs.empty() || !BindActSprite(name, glyphSprite)) {
        return;
    }
    for (const SCounterGlyph& glyph : glyphs) {
        // The glyph's number picks either the action or the motion, depending on how the sprite
        // stores its digits: a 7 is action 7, motion 0 in one layout and action 0, motion 7 in the
        // other.
        DrawActSprite(float(glyph.x), float(glyph.y), glyphSprite, valueIsMotion ? 0 : glyph.action,
            valueIsMotion ? glyph.action : 0, scale, 0, argb, kOverlayScreenFlags);
    }
}

void CGameMode::DrawRankCounter(std::int32_t first, std::int32_t second)
{
    DrawGlyphs("이팩트\\RankFont",
        RankCounterGlyphs(first, second, OverlayScreenWidth(), g_Renderer ? g_Renderer->Height() : 0), 1.0f, kOverlayWhite, false);
}

void CGameMode::DrawTimeCounter(STimeDisplay& display)
{
    // The display belongs to the caller and is passed on by non-const reference together with the
    // current time; the glyphs returned are those to show at this moment.
    DrawGlyphs("이팩트\\TimeFont", StepTimeDisplay(display, plat::Ms32(), OverlayScreenWidth()), 1.0f, kOverlayWhite, false);
}

void CGameMode::DrawAimedSkillLevel()
{
    if (skillAimKind == 0 || skillAimLevel == 0) {
        return;
    }
    // The digits are kept between drawings and rebuilt only when the level differs from the one
    // they were made for.
    if (skillAimLevel != m_aimDigitsLevel) {
        m_aimDigitsLevel = skillAimLevel;
        m_aimDigits.clear();
        // Digits are split off from the right and inserted at the front: 125 gives 5, then 2, 5,
        // then 1, 2, 5. The test for the end comes after the insertion, so there is at least one
        // digit. The clamp limits the display to four digits and shows a negative level as 0.
        for (std::int32_t rest = std::clamp(skillAimLevel, 0, kOverlayMaxCounterValue);; rest /= 10) {
            m_aimDigits.insert(m_aimDigits.begin(), rest % 10);
            if (rest < 10) {
                break;
            }
        }
    }
    std::vector<SCounterGlyph> glyphs;
    const int x = g_mouse.GetX() + m_cursorOffsetX + 24;
    const int y = g_mouse.GetY() + m_cursorOffsetY;
    for (std::size_t i = 0; i < m_aimDigits.size(); ++i) {
        // The number follows the cursor. With the cursor at x 100 and no offset, the digits of 12
        // stand at 124 and 140.
        glyphs.push_back({ x + 16 * int(i), y, m_aimDigits[i] });
    }
    DrawGlyphs("이팩트\\숫자", glyphs, 2.0f, 0xFAFFFFFF, true);
}

void CGameMode::ShowIllustration()
{
    // The remembered name and position are left alone on a close. That does no harm to a later
    // request for the same picture, because the comparison below counts only while the window
    // exists.
    if (illustPos == -1) {
        if (m_host.HasWindow(kOverlayIllustWnd)) {
            m_host.DeleteWindow(kOverlayIllustWnd);
        }
        return;
    }
    if (illustName.empty()) {
        return;
    }
    const bool exists = m_host.HasWindow(kOverlayIllustWnd);
    // Repeating the request for the picture already shown changes nothing, so the window is not
    // filled and moved again.
    if (exists && m_shownIllustPos == illustPos && m_shownIllustName == illustName) {
        return;
    }
    if (!exists) {
        m_host.MakeWindow(kOverlayIllustWnd);
    }
    m_shownIllustPos = illustPos;
    m_shownIllustName = illustName;
    const int screenWidth = OverlayScreenWidth();
    const int screenHeight = g_Renderer ? g_Renderer->Height() : 0;
    const int cx = g_Renderer ? g_Renderer->CenterX() : 0;
    const int cy = g_Renderer ? g_Renderer->CenterY() : 0;
    // The window receives the address of the characters held in m_shownIllustName, so the member
    // must be assigned before this line. The next picture may replace that buffer.
    const auto name = reinterpret_cast<std::intptr_t>(m_shownIllustName.c_str());
    m_host.SendWindowMsg(kOverlayIllustWnd, kOverlayIllustSetMsg, -1);
    switch (illustPos) {
    case 0:
    case 1:
    case 2:
    case 4: m_host.SendWindowMsg(kOverlayIllustWnd, kOverlayIllustNameMsg, name); break;
    case 3:
        // For position 3 the name is sent between two settings, -2 before it and 3 after it.
        // Position 4 has its setting sent only after the name, so the order of these messages must
        // be kept.
        m_host.SendWindowMsg(kOverlayIllustWnd, kOverlayIllustSetMsg, -2);
        m_host.SendWindowMsg(kOverlayIllustWnd, kOverlayIllustNameMsg, name);
        m_host.SendWindowMsg(kOverlayIllustWnd, kOverlayIllustSetMsg, 3);
        break;
    default: break;
    }
    if (illustPos == 4) {
        m_host.SendWindowMsg(kOverlayIllustWnd, kOverlayIllustSetMsg, 4);
    }
    // The size is read only after the messages above, so that the placement uses the window as
    // they have left it. A missing window counts as 0 by 0.
    const UIWindow* window = m_host.GetWindow(kOverlayIllustWnd);
    const int w = window ? window->GetWidth() : 0;
    const int h = window ? window->GetHeight() : 0;
    // The first three positions stand on the bottom edge, centred 200 pixels from the left, in the
    // middle and 200 pixels from the right. On a screen of 800 by 600, a window of 200 by 300 goes
    // to 100, 300 for position 0 and to 500, 300 for position 2. Positions 3 and 4 are centred on
    // the screen, and other values go to the top left.
    switch (illustPos) {
    case 0: m_host.MoveWindow(kOverlayIllustWnd, 200 - w / 2, screenHeight - h); break;
    case 1: m_host.MoveWindow(kOverlayIllustWnd, cx - w / 2, screenHeight - h); break;
    case 2: m_host.MoveWindow(kOverlayIllustWnd, screenWidth - 200 - w / 2, screenHeight - h); break;
    case 3:
    case 4: m_host.MoveWindow(kOverlayIllustWnd, cx - w / 2, cy - h / 2); break;
    default: m_host.MoveWindow(kOverlayIllustWnd, 160 - w / 2, 0); break;
    }
}
