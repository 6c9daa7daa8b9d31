/*
 * Turns map cells into picture pixels and places the minimap's icons, check boxes and points with
 * them. OnCreate computes the scale first, because the facility icons are placed from it at once.
 * Later positions come in through SendMsg, which moves the head and boss buttons, fills the point
 * lists and adds or clears quest markers. Clicks on child controls come back through SendMsg too
 * and are told apart by id range in OnButton. Points are only drawn, while facilities, markers and
 * memos are child buttons that can be clicked.
 */
#include "windows/hud/uiminimapwnd.h"

#include "3dlib/dcbitmap.h"
#include "appmode/gamemodeview.h"
#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/towninfomgr.h"
#include "platform/fs.h"
#include "resource/bitmapres.h"
#include "resource/floattoint.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiheadsprbutton.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/navigationservice.h"
#include "ui/uihost.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int kMiniMsgLayout = 34;
constexpr int kMiniMsgButton = 6;
constexpr int kMiniMsgHead = 464;
constexpr int kMiniMsgBoss = 465;
constexpr int kMiniMsgPoint = 466;
constexpr int kMiniMsgPointCount = 467;
constexpr int kMiniMsgQuestAdd = 468;
constexpr int kMiniMsgQuestClear = 469;
constexpr int kMiniPictureLeft = 2;
constexpr int kMiniPictureTop = 19;
constexpr int kMiniFacilityWarpKind = 8;
constexpr std::uint32_t kMiniGrey = 0xAAAAAA;
constexpr int kMiniDarken = -50;
constexpr const char* kMiniFolder = "유저인터페이스\\";

std::string MiniCurrentMap()
{
    const IGameModeView* view = GetGameModeView();
    return view ? view->GetCurrentMapName() : std::string();
}

// Uses one image for all three button states. The names are set before Create because the size is
// taken from the loaded pictures. The button is returned unplaced and without a parent: the caller
// moves it and adds it as a child.
UIBitmapButton* MakeMiniImageButton(const std::string& image, int id, const std::string& toolTip)
{
    auto* button = new UIBitmapButton;
    for (const int state : { UIBitmapButton::kNormal, UIBitmapButton::kOver, UIBitmapButton::kPressed }) {
        button->SetBitmapName(image, state);
    }
    button->Create(button->GetMaxWidth(), button->GetMaxHeight());
    button->SetId(id);
    button->SetToolTip(toolTip.c_str());
    return button;
}

// The result can be null when the picture is not found, which DrawPicture checks before it reads
// pixels.
CBitmapRes* MiniBitmap(const std::string& name)
{
    return InstanceCResMgr().GetAs<CBitmapRes>(ResolveUIImagePath(name));
}

} // namespace

UIMiniMapWnd::UIMiniMapWnd() = default;

UIMiniMapWnd::~UIMiniMapWnd() = default;

// The picture area starts at x 2 and ends at y 531 (19 + 512), which are the origins of a square
// map. A 200 x 400 map gets scale 512 / 400 = 1.28 and half = 200 * 0.5 * 1.28 = 128, so its x
// origin becomes 130. A 400 x 200 map keeps x 2 and gets y origin 403.
void UIMiniMapWnd::ComputeScaleAndOrigin()
{
    const IGameModeView* view = GetGameModeView();
    const int w = view ? view->GetMapWidth() : 0;
    const int h = view ? view->GetMapHeight() : 0;
    const int longer = std::max(w, h);
    // No attribute map: nothing is placed rather than a division by zero.
    m_scale = longer > 0 ? static_cast<float>(kPictureSize) / static_cast<float>(longer) : 0.0f;
    m_originX = 2.0f;
    m_originY = 531.0f;
    const float half = static_cast<float>(std::abs(w - h)) * 0.5f * m_scale;
    if (w < h) {
        m_originX = half + 2.0f;
    } else if (w > h) {
        m_originY = 531.0f - half;
    }
}

// The offset moves the icon's left edge back so that the icon lies around the cell and not to the
// right of it. On a 200 x 400 map, cell 100 with offset 6 gives 100 * 1.28 - 6 + 130 = 252.
int UIMiniMapWnd::CellToPixelX(int cellX, int offset) const
{
    return TruncToInt32(static_cast<float>(cellX) * m_scale - static_cast<float>(offset) + m_originX).value_or(-100);
}

// Cell rows count upwards from the bottom of the picture while pixels count downwards, hence the
// subtraction from the origin. The offset is subtracted as well and lifts the icon. On a 200 x 400
// map, row 200 with offset 6 gives 531 - (256 + 6) = 269.
int UIMiniMapWnd::CellToPixelY(int cellY, int offset) const
{
    return TruncToInt32(m_originY - (static_cast<float>(cellY) * m_scale + static_cast<float>(offset))).value_or(-100);
}

// The null check covers a head or boss message that comes before OnCreate has made those buttons.
void UIMiniMapWnd::MovePoint(UIWindow* button, int cellX, int cellY, int offset)
{
    if (button) {
        button->Move(CellToPixelX(cellX, offset), CellToPixelY(cellY, offset));
    }
}

void UIMiniMapWnd::OnCreate(int width, int height)
{
    // Must come before MakeFacilityIcons: until then the scale is 0 and every cell would land on
    // the origin.
    ComputeScaleAndOrigin();
    m_questCheck = MakeCheckBox(
        kQuestCheckId, 100, 12, GetMsgString(2742), 20, height - 19, true, GetMsgString(2743));
    m_facilityCheck = MakeCheckBox(
        kFacilityCheckId, 100, 12, GetMsgString(2744), 120, height - 19, true, GetMsgString(2745));
    m_memberCheck = MakeCheckBox(
        kMemberCheckId, 100, 12, GetMsgString(2746), 220, height - 19, true, GetMsgString(2747));
    MakeCloseButton(GetMsgString(2741), 0);
    MakeNumberedButton(kMemoButtonId, width - 120, height - 23, "minimap\\memo_ready", GetMsgString(2748), true);
    MakeFacilityIcons();
    // At -100, -100 the boss button lies outside the window until message 465 gives it a cell.
    m_bossButton = MakeNumberedButton(kBossButtonId, -100, -100, "minimap\\boss", GetMsgString(2749), true);
    for (int i = 0; i < kMaxMemos; ++i) {
        m_memoButtons[static_cast<std::size_t>(i)]
            = MakeNumberedButton(kFirstMemoId + i, -100, -100, "minimap\\memopoint", nullptr, true);
    }
    // LoadMemos moves the buttons made in the loop above and makes none itself, so it has to
    // follow that loop.
    LoadMemos();
    m_headButton = new UIHeadsprButton;
    RefreshHeadSprite();
    m_headButton->Move(-100, -100);
    m_headButton->SetToolTip(GetMsgString(2750));
    m_headButton->SetId(kHeadButtonId);
    AddChild(m_headButton);
}

void UIMiniMapWnd::RefreshHeadSprite()
{
    if (!m_headButton) {
        return;
    }
    int head = g_clientState.m_head;
    m_headButton->SetActName(g_clientState.GetHeadActName(g_clientState.m_job, g_clientState.m_sex, &head));
    // The first call got the head number by address, so it is read afresh and the sprite name does
    // not depend on what that call left in it.
    head = g_clientState.m_head;
    m_headButton->SetSprName(g_clientState.GetHeadSprName(g_clientState.m_job, g_clientState.m_sex, &head));
    // Without a dyed hair colour the sprite's own palette is the default colour.
    m_headButton->SetPalName(g_clientState.m_headPalette != 0 ? g_clientState.GetOwnHeadPaletteName() : "");
    const int w = m_headButton->GetImageWidth(0, 0);
    const int h = m_headButton->GetImageHeight(0, 0);
    // A sprite without a size still gets a 2 x 2 button, so Create is never called with zero or
    // less.
    m_headButton->Create(w > 0 ? w : 2, h > 0 ? h : 2);
}

// Walks the town table of the current map from index 0 and stops at the first index without an
// entry, so an entry behind a gap is not reached. Without a town table the warp list is left empty
// and no icon is made.
void UIMiniMapWnd::MakeFacilityIcons()
{
    m_points[2].clear();
    if (!g_TownInfoMgr) {
        return;
    }
    const std::string map = MiniCurrentMap();
    // Facility ids stop below the quest markers' 2001.
    for (int i = 0; i < kMaxFacilities; ++i) {
        const STownInfo info = g_TownInfoMgr->GetTownInfo(map, static_cast<std::uint32_t>(i));
        if (!info.IsFound()) {
            break;
        }
        // Warp points become entries of point list 2, which OnDraw paints, and get no button. The
        // index still counts them, so button ids can have gaps, but id minus 1000 remains the
        // table index that OnButton needs.
        if (info.kind == kMiniFacilityWarpKind) {
            m_points[2].push_back({ CellToPixelX(info.x, 6), CellToPixelY(info.y, 6) });
            continue;
        }
        UIBitmapButton* button = MakeMiniImageButton(info.imageName, kFirstFacilityId + i, info.name);
        MovePoint(button, info.x, info.y, 6);
        AddChild(button);
        m_facilityIcons[i] = button;
    }
}

// Writes the place, size and check states back into the record taken by message 34, and does
// nothing before that message has come. A check box that does not exist is stored as on. The two
// memo slots are left alone, as OnLBtnDown fills them.
void UIMiniMapWnd::StoreInfo()
{
    if (!m_layout) {
        return;
    }
    m_layout->x = GetX();
    m_layout->y = GetY();
    m_layout->w = GetWidth();
    m_layout->h = GetHeight();
    m_layout->more[kLayoutQuest] = m_questCheck ? m_questCheck->GetCheck() : 1;
    m_layout->more[kLayoutFacility] = m_facilityCheck ? m_facilityCheck->GetCheck() : 1;
    m_layout->more[kLayoutMember] = m_memberCheck ? m_memberCheck->GetCheck() : 1;
}

void UIMiniMapWnd::OnDraw()
{
    std::int32_t cellX = 0;
    std::int32_t cellY = 0;
    if (const IGameModeView* view = GetGameModeView()) {
        view->GetPlayerCell(cellX, cellY);
    }
    const std::string map = MiniCurrentMap();
    const std::string title = FormatMsgText("%s ( %s ) %d %d",
        std::span<const SMsgArg>({ SMsgArg(g_clientState.GetCurrentMapDisplayName()), SMsgArg(map), SMsgArg(cellX),
            SMsgArg(cellY) }));
    const int top = DrawTitleBar(true, title, GetWidth());
    DrawBackground(top, GetWidth(), "");
    DrawButtonBar(1, GetWidth(), 1);
    DrawPicture();
    const auto drawAll = [this](const std::vector<SPoint>& points, const char* image) {
        CBitmapRes* bitmap = MiniBitmap(std::string(kMiniFolder) + image);
        for (const SPoint& point : points) {
            DrawBitmap(point.x, point.y, bitmap, true);
        }
    };
    // Points are painted after the picture so that they lie on top of it. Warp points do not
    // depend on the member check box; the party comes last and covers guild points at the same
    // place.
    drawAll(m_points[2], "minimap\\warp.bmp");
    if (!m_memberCheck || m_memberCheck->GetCheck()) {
        drawAll(m_points[1], "minimap\\guild.bmp");
        drawAll(m_points[0], "minimap\\Party.bmp");
    }
}

void UIMiniMapWnd::DrawPicture()
{
    CDCBitmap* surface = Surface();
    if (!m_darkPicture) {
        const std::string map = MiniCurrentMap();
        // Cuts the extension: "town.gat" gives "town". A name without a dot is kept whole, because
        // find then returns npos.
        const std::string stem = map.substr(0, map.find('.'));
        // Appended in steps: GCC 12 misreads the chained operator+ here as an overrun.
        std::string pictureName = kMiniFolder;
        pictureName += "map\\";
        pictureName += plat::SafeComponent(stem + ".bmp");
        CBitmapRes* picture = MiniBitmap(pictureName);
        // Nothing is cached on this path, so each later redraw looks for the picture again and
        // draws the grey box until one is found.
        if (!surface || !picture || !picture->Pixels()) {
            DrawBox(kMiniPictureLeft, kMiniPictureTop, kPictureSize, kPictureSize, kMiniGrey);
            return;
        }
        m_darkPicture = CreateDCBitmap(kPictureSize, kPictureSize);
        m_darkPicture->Clear(nullptr, kMiniGrey);
        m_darkPicture->DrawPixels(0, 0, picture->Width(), picture->Height(), picture->Pixels(), true);
        // Done on the cached copy when it is built. Repeating it at each redraw would darken the
        // picture further every time.
        m_darkPicture->AddBrightness(0, 0, kPictureSize, kPictureSize, kMiniDarken);
    }
    surface->CopyRect(kMiniPictureLeft, kMiniPictureTop, 0, 0, kPictureSize, kPictureSize, *m_darkPicture);
}

// Rows down to 17 belong to the title bar and go to the frame. Below them a click matters only
// while a memo is being placed and only inside the margins; a click outside them leaves the
// placing mode on.
void UIMiniMapWnd::OnLBtnDown(int x, int y)
{
    if (y <= 17) {
        UIFrameWnd::OnLBtnDown(x, y);
        return;
    }
    if (x < 2 || x > GetWidth() - 2 || y < 19 || y > GetHeight() - 19 || !m_placingMemo) {
        return;
    }
    // One click places one memo. The position goes into the layout record before window 274 is
    // made; a click at 4, 19 is stored as 1, 13.
    m_placingMemo = 0;
    if (m_layout) {
        // x 0 would end the file's reading at this memo: the memo stays at 1 or more.
        m_layout->more[kLayoutMemoX] = std::max(1, x - 6);
        m_layout->more[kLayoutMemoY] = y - 6;
    }
    GetUIHost().MakeWindow(274);
}

void UIMiniMapWnd::OnSetCursor(int /*x*/, int /*y*/)
{
    GetUIHost().SetCursorAction(m_placingMemo ? 1 : 0);
}

// Builds the file name from the two numbers: kind 1 and state 2 give "minimap\Quest_1_2.bmp". The
// cell is stored beside the button because the button knows only its pixels, while GuideTo needs
// cells.
void UIMiniMapWnd::AddQuestMarker(int kind, int state, int cellX, int cellY)
{
    char image[64];
    std::snprintf(image, sizeof image, "minimap\\Quest_%d_%d.bmp", kind, state);
    // Markers are removed only all together, so the number of markers yields a free id: 2001 for
    // the first, 2002 for the second.
    const int id = kFirstQuestId + static_cast<int>(m_questMarkers.size());
    UIBitmapButton* button = MakeMiniImageButton(std::string(kMiniFolder) + image, id, GetMsgString(2752));
    MovePoint(button, cellX, cellY, 6);
    AddChild(button);
    m_questMarkers[id] = button;
    m_questPositions[id] = { cellX, cellY };
    Invalidate();
}

void UIMiniMapWnd::RemoveQuestMarkers()
{
    for (const auto& [id, button] : m_questMarkers) {
        RemoveChild(button, true);
    }
    // The maps hold plain pointers to the removed children, so they are emptied together and a
    // late click with an old id finds no position.
    m_questMarkers.clear();
    m_questPositions.clear();
    Invalidate();
}

// Shows or hides the facility buttons; a missing check box counts as on. Warp points are not in
// this map and stay visible.
void UIMiniMapWnd::ApplyFacilityCheck()
{
    const bool shown = !m_facilityCheck || m_facilityCheck->GetCheck();
    for (const auto& [index, button] : m_facilityIcons) {
        button->SetShow(shown);
    }
    Invalidate();
}

void UIMiniMapWnd::ApplyQuestCheck()
{
    const bool shown = !m_questCheck || m_questCheck->GetCheck();
    for (const auto& [id, button] : m_questMarkers) {
        button->SetShow(shown);
    }
    Invalidate();
}

// Hands the target cell on this window's map to the route guide, with the map name cut at its
// first dot. Without a navigation service the click has no effect.
void UIMiniMapWnd::GuideTo(int cellX, int cellY)
{
    INavigationService* navigation = GetNavigationService();
    if (!navigation) {
        return;
    }
    const std::string map = MiniCurrentMap();
    navigation->SetDestination(map.substr(0, map.find('.')), 0, 5, 1, cellX, cellY, 1002);
}

// Single ids are compared first, then the ranges: memos 548 to 567, facilities 1000 to 1999, quest
// markers from 2001. Id 1005 stands for entry 5 of the town table, and id 2000 falls in no range.
void UIMiniMapWnd::OnButton(int id)
{
    if (id == kFacilityCheckId) {
        ApplyFacilityCheck();
    } else if (id == kQuestCheckId) {
        ApplyQuestCheck();
    } else if (id == kMemberCheckId) {
        // Members are points painted by OnDraw, which reads the check box itself, so a redraw is
        // enough.
        Invalidate();
    } else if (id == kCloseButtonId) {
        // Nothing after this call uses the window's members; keep it so, since the window is being
        // deleted.
        GetUIHost().DeleteWindow(kWindowId);
    } else if (id == kMemoButtonId) {
        m_placingMemo = 1;
    } else if (id >= kFirstMemoId && id < kFirstMemoId + kMaxMemos) {
        DeleteMemo(id - kFirstMemoId);
    } else if (id >= kFirstFacilityId && id < kFirstQuestId - 1) {
        // The entry is read again from the town table at the click, so the buttons need to carry
        // no cell.
        const STownInfo info = g_TownInfoMgr
            ? g_TownInfoMgr->GetTownInfo(MiniCurrentMap(), static_cast<std::uint32_t>(id - kFirstFacilityId))
            : STownInfo {};
        if (info.IsFound()) {
            GuideTo(info.x, info.y);
        }
    } else if (id >= kFirstQuestId) {
        const auto found = m_questPositions.find(id);
        if (found != m_questPositions.end()) {
            GuideTo(found->second.first, found->second.second);
        }
    }
}

std::intptr_t UIMiniMapWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    const auto v1 = static_cast<int>(value1);
    const auto v2 = static_cast<int>(value2);
    const auto v3 = static_cast<int>(value3);
    const auto v4 = static_cast<int>(value4);
    switch (message) {
    case kMiniMsgLayout:
        // The record is taken from the full value1 and not from the narrowed v1. It stays in
        // m_layout for StoreInfo and OnLBtnDown to write to.
        m_layout = TakeLayoutRecord(value1, kWindowId);
        if (m_layout) {
            Move(m_layout->x, m_layout->y);
            for (const auto& [check, slot] :
                { std::pair { m_questCheck, kLayoutQuest }, std::pair { m_facilityCheck, kLayoutFacility },
                    std::pair { m_memberCheck, kLayoutMember } }) {
                if (check) {
                    check->SetCheckQuiet(m_layout->more[slot] ? 1 : 0);
                }
            }
        }
        return 0;
    case kMiniMsgHead:
        MovePoint(m_headButton, v1, v2, 13);
        Invalidate();
        return 0;
    case kMiniMsgBoss:
        MovePoint(m_bossButton, v1, v2, 12);
        Invalidate();
        return 0;
    case kMiniMsgPoint:
        // v1 picks the list (0 party, 1 guild, 2 warps) and v2 the entry. The index must already
        // exist, so message 467 has to set the count first; a point beyond it is ignored.
        if (v1 >= 0 && v1 <= 2 && v2 >= 0 && static_cast<std::size_t>(v2) < m_points[std::size_t(v1)].size()) {
            const int offset = v1 == 2 ? 8 : 6;
            m_points[std::size_t(v1)][std::size_t(v2)] = { CellToPixelX(v3, offset), CellToPixelY(v4, offset) };
            Invalidate();
        }
        return 0;
    case kMiniMsgPointCount:
        if (v1 >= 0 && v1 <= 2 && v2 >= 0 && static_cast<std::size_t>(v2) != m_points[std::size_t(v1)].size()) {
            // Growing from 2 to 5 adds three points at the default -100, -100, out of view until
            // message 466 places them. Shrinking drops points from the end.
            m_points[std::size_t(v1)].resize(static_cast<std::size_t>(v2));
            Invalidate();
        }
        return 0;
    case kMiniMsgQuestAdd:
        AddQuestMarker(v1, v2, v3, v4);
        return 0;
    case kMiniMsgQuestClear:
        RemoveQuestMarkers();
        return 0;
    case kMiniMsgButton:
        OnButton(v1);
        return 0;
    default:
        return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
