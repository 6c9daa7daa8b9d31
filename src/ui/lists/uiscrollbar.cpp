/*
 * Turns a range, page and total into thumb geometry, tests presses against it and asks the parent
 * to scroll by message. A press on an arrow or the track sends one request, while a press on the
 * thumb captures the mouse and later moves send the steps still owed. The parent's return value is
 * counted as the steps taken, and the position it writes back feeds the next draw and hit test.
 * With a zero range the bar paints just the key colour and lets the parent handle the mouse.
 */
#include "ui/lists/uiscrollbar.h"

#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "ui/uihost.h"

#include <cstdint>

namespace {

constexpr int kMinimumThumb = 8;
constexpr int kTrackTile = 13;
constexpr int kThumbTile = 4;

struct SBarImages {
    const char* first;
    const char* middle;
    const char* second;
    const char* thumbFirst;
    const char* thumbMiddle;
    const char* thumbSecond;
};

constexpr SBarImages kVerticalImages = { "유저인터페이스\\scroll0up.bmp", "유저인터페이스\\scroll0mid.bmp",
    "유저인터페이스\\scroll0down.bmp", "유저인터페이스\\scroll0bar_up.bmp", "유저인터페이스\\scroll0bar_mid.bmp",
    "유저인터페이스\\scroll0bar_down.bmp" };
constexpr SBarImages kHorizontalImages = { "유저인터페이스\\scroll1left.bmp", "유저인터페이스\\scroll1mid.bmp",
    "유저인터페이스\\scroll1right.bmp", "유저인터페이스\\scroll1bar_left.bmp", "유저인터페이스\\scroll1bar_mid.bmp",
    "유저인터페이스\\scroll1bar_right.bmp" };

} // namespace

CBitmapRes* UIScrollBar::InterfaceBitmap(std::string_view path)
{
    return InstanceCResMgr().GetAs<CBitmapRes>(ResolveUIImagePath(path));
}

UIScrollBar::UIScrollBar() = default;

void UIScrollBar::PlaceSized(int x, int y, int width, int height)
{
    // The base Resize is named explicitly because the override would force m_thickness on the
    // cross size and run OnCreated a second time.
    UIWindow::Resize(width, height);
    Move(x, y);
    OnCreate(width, height);
    OnCreated(width, height);
}

void UIScrollBar::Setup(int x, int y, int orientation, int length)
{
    m_orientation = orientation;
    if (orientation == kVertical) {
        PlaceSized(x, y, m_thickness, length);
    } else if (orientation == kHorizontal) {
        PlaceSized(x, y, length, m_thickness);
    } else {
        PlaceSized(x, y, length, length);
    }
}

void UIScrollBar::SetupSized(int x, int y, int length, int orientation, int arrowSize, int thickness)
{
    m_orientation = orientation;
    m_arrowSize = arrowSize;
    m_thickness = thickness;
    if (orientation == kVertical) {
        PlaceSized(x, y, thickness, length);
    } else if (orientation == kHorizontal) {
        PlaceSized(x, y, length, thickness);
    } else {
        PlaceSized(x, y, 0, 0);
    }
}

void UIScrollBar::SetRange(int range, int page, int total)
{
    m_range = range;
    m_page = page;
    m_total = total;
    Invalidate();
    // Shrinking the range to 5 pulls position 12 down to 5; the lower end is not checked.
    if (m_position > range) {
        m_position = range;
    }
}

int UIScrollBar::GetThumbLength()
{
    // The thumb takes the share of the room between the arrows that the page has of the total.
    // Length 126 with arrows of 13 leaves 100, so page 10 of 40 gives 25 pixels; page 1 of 40
    // gives 2, raised to 8. A zero total fills the whole room.
    std::int64_t thumb = std::int64_t(Length()) - 2 * std::int64_t(m_arrowSize);
    if (m_total != 0) {
        thumb = thumb * m_page / m_total;
    }
    if (thumb < kMinimumThumb && m_minimumThumb) {
        thumb = kMinimumThumb;
    }
    return int(thumb);
}

int UIScrollBar::GetTrackLength()
{
    return Length() - 2 * m_arrowSize - GetThumbLength();
}

int UIScrollBar::GetThumbPos()
{
    if (m_range == 0) {
        return 0;
    }
    // With 75 pixels of travel, position 10 of range 30 gives 25, and position 30 puts the thumb
    // against the second arrow.
    return int(std::int64_t(GetTrackLength()) * m_position / m_range);
}

int UIScrollBar::HitPart(int x, int y)
{
    if (m_range == 0 || x < 0 || y < 0 || x >= m_width || y >= m_height
        || (m_orientation != kHorizontal && m_orientation != kVertical)) {
        return -1;
    }
    const int along = m_orientation == kVertical ? y : x;
    const int thumbPos = GetThumbPos();
    // Each test relies on the earlier ones having failed. For length 126, arrows of 13 and a
    // 25-pixel thumb at offset 25, the thumb covers 38 to 62, the track after it 63 to 112, and
    // the second arrow starts at 113.
    if (along < m_arrowSize) {
        return 0;
    }
    if (along < thumbPos + m_arrowSize) {
        return 1;
    }
    if (along < GetThumbLength() + thumbPos + m_arrowSize) {
        return 2;
    }
    return along < Length() - m_arrowSize ? 3 : 4;
}

bool UIScrollBar::IsClickThrough() const
{
    const UIWindow* parent = GetParent();
    return m_range == 0 && parent && parent->IsClickThrough();
}

bool UIScrollBar::PassToParent(void (UIWindow::*slot)(int, int), int x, int y)
{
    if (m_range != 0) {
        return false;
    }
    // The result is true even with no parent to call, so callers stop either way when there is no
    // range.
    if (UIWindow* parent = GetParent()) {
        (parent->*slot)(x + m_x, y + m_y);
    }
    return true;
}

std::intptr_t UIScrollBar::SendToParent(int message, std::intptr_t value)
{
    UIWindow* parent = GetParent();
    return parent ? parent->SendMsg(this, message, value, 0, 0, 0) : 0;
}

void UIScrollBar::Resize(int width, int height)
{
    Invalidate();
    // The thickness fixes the cross size, so the caller's value for that side is dropped.
    if (m_orientation == kHorizontal) {
        height = m_thickness;
    } else if (m_orientation == kVertical) {
        width = m_thickness;
    }
    UIWindow::Resize(width, height);
    OnCreated(width, height);
}

void UIScrollBar::OnLBtnDown(int x, int y)
{
    if (PassToParent(&UIWindow::OnLBtnDown, x, y)) {
        return;
    }
    const int oldHover = m_hoverState;
    const int part = HitPart(x, y);
    // The press point and the zeroed count are the base from which OnMouseMove measures a drag.
    m_dragOriginX = x;
    m_dragOriginY = y;
    m_dragStepsSent = 0;
    if (m_orientation == kVertical || m_orientation == kHorizontal) {
        const bool vertical = m_orientation == kVertical;
        const int stepMsg = vertical ? 7 : 8;
        switch (part) {
        case 0: SendToParent(stepMsg, -1); break;
        case 1: SendToParent(vertical ? 9 : 11, 0); break;
        case 2:
            // Capture is also what marks a drag: OnMouseMove sends steps only while this bar holds
            // it.
            GetUIHost().SetCapture(this);
            m_hoverState = 6;
            break;
        case 3: SendToParent(vertical ? 10 : 12, 0); break;
        case 4: SendToParent(stepMsg, 1); break;
        default: break;
        }
    }
    if (m_hoverState != oldHover) {
        Invalidate();
    }
}

void UIScrollBar::OnLBtnDblClk(int x, int y)
{
    PassToParent(&UIWindow::OnLBtnDblClk, x, y);
    // The second press of a quick pair counts as a normal press, so rapid clicks on an arrow each
    // send a step.
    OnLBtnDown(x, y);
}

void UIScrollBar::OnMouseMove(int x, int y)
{
    if (PassToParent(&UIWindow::OnMouseMove, x, y)) {
        return;
    }
    // A bar shorter than its arrows and thumb counts as a full thumb: nothing to drag.
    if (Length() - 2 * m_arrowSize <= GetThumbLength()) {
        return;
    }
    // Indexed by the result of HitPart: the arrows give 1 and 2, the thumb 3 and both track parts
    // 0.
    static constexpr int kHoverOfPart[] = { 1, 0, 3, 0, 2 };
    const int part = HitPart(x, y);
    const int hover = part >= 0 ? kHoverOfPart[part] : 0;
    if (hover != m_hoverState) {
        m_hoverState = hover;
        Invalidate();
    }
    if (GetUIHost().GetCapture() != this || !GetParent()) {
        return;
    }
    const std::int64_t moved = m_orientation == kVertical ? y - m_dragOriginY : x - m_dragOriginX;
    // Measured from the press point and not from the last move, so rounding does not add up. With
    // range 30 and 75 pixels of travel, 25 pixels give 25 * 31 / 75 = 10 steps. The early return
    // above leaves the track length positive, so the division cannot hit zero.
    const std::int64_t wanted = moved * (std::int64_t(m_range) + 1) / GetTrackLength();
    if (wanted != m_dragStepsSent) {
        // Sends just the difference: with 10 wanted and 7 counted, the parent is asked for 3.
        // Adding its answer instead of the request keeps steps it did not report owed, to be asked
        // for again on a later move.
        m_dragStepsSent += int(SendToParent(m_orientation == kVertical ? 7 : 8, std::intptr_t(wanted - m_dragStepsSent)));
    }
}

void UIScrollBar::OnSetCursor(int, int)
{
    GetUIHost().SetCursorAction(m_range != 0 ? 2 : 0);
}

void UIScrollBar::OnLBtnUp(int x, int y)
{
    if (PassToParent(&UIWindow::OnLBtnUp, x, y)) {
        return;
    }
    // Capture held by another window is left alone.
    if (GetUIHost().GetCapture() == this) {
        GetUIHost().ReleaseCapture();
    }
}

void UIScrollBar::OnRBtnUp(int x, int y)
{
    PassToParent(&UIWindow::OnRBtnUp, x, y);
}

void UIScrollBar::OnWheel(int delta)
{
    // Unlike the clicks, the wheel goes to the parent with a range too, since the parent does the
    // scrolling.
    if (UIWindow* parent = GetParent()) {
        parent->OnWheel(delta);
    }
}

bool UIScrollBar::ClearToKey()
{
    DrawBox(0, 0, m_width, m_height, kKeyColor);
    return m_range != 0;
}

void UIScrollBar::OnDraw()
{
    // ClearToKey stands first because it also paints the background, which is needed even when
    // nothing is drawn over it.
    if (ClearToKey() && (m_orientation == kVertical || m_orientation == kHorizontal)) {
        DrawStandard();
    }
}

void UIScrollBar::DrawStandard()
{
    const bool vertical = m_orientation == kVertical;
    const SBarImages& images = vertical ? kVerticalImages : kHorizontalImages;
    // Maps a distance along the bar to x or y, so one body draws both orientations.
    const auto put = [&](int along, const char* path, bool keyed) {
        DrawBitmap(vertical ? 0 : along, vertical ? along : 0, InterfaceBitmap(path), keyed);
    };
    const int length = Length();
    const int a = m_arrowSize;
    put(1, images.first, false);
    const int track = length - a - 14;
    // The tile count is rounded up, so the last tile may run past the track: length 126 with
    // arrows of 13 gives 99 pixels and 8 tiles, ending at 117 where the second arrow's area starts
    // at 113.
    for (int i = 0; track > 0 && i < (track + kTrackTile - 1) / kTrackTile; ++i) {
        put(a + kTrackTile * i, images.middle, false);
    }
    put(length - a - kTrackTile, images.middle, false);
    // Wipes what the track tiles left in the second arrow's area before that arrow is drawn with
    // its key colour transparent.
    if (vertical) {
        DrawBox(0, length - a, m_width, kTrackTile, kKeyColor);
    } else {
        DrawBox(length - a, 0, kTrackTile, m_height, kKeyColor);
    }
    put(length - a - 1, images.second, true);
    const int thumbStart = a + GetThumbPos();
    const int thumb = GetThumbLength();
    put(thumbStart, images.thumbFirst, true);
    // A 25-pixel thumb starting at 38 gets middle tiles at 42, 46, 50, 54 and 58; the end piece at
    // 59 comes last and covers the overlap.
    for (int at = thumbStart + kThumbTile; at < thumbStart + thumb - kThumbTile; at += kThumbTile) {
        put(at, images.thumbMiddle, true);
    }
    put(thumbStart + thumb - kThumbTile, images.thumbSecond, true);
}
