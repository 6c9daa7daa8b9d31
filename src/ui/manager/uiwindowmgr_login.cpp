/*
 * Draws the login backdrop and lets the player drag parts of it with the left button. The first
 * DrawLoginBackground copies the global mouse into an SMouseFrame and hands it to the second,
 * which does the work. That one places the grade mark, picks a part on a press, moves it while the
 * button is held, then draws from the moved offsets, so a drag shows in the same frame.
 * m_loginDragPart, m_loginOffsets and m_gradeMark carry the state from one call to the next.
 */
#include "appbase/clientinfo.h"
#include "appbase/mouse.h"
#include "gamedata/gamedatahooks.h"
#include "ui/manager/uiwindowmgr.h"

#include <cstdio>
#include <string>

namespace {

constexpr char kGradeMark[] = "유저인터페이스\\T_GameGrade.tga";
constexpr char kAdultMark[] = "유저인터페이스\\T_GameGradeAdult.tga";
constexpr char kTileName[] = "유저인터페이스\\T_배경%d-%d.bmp";
constexpr char kSecondTileName[] = "유저인터페이스\\T2_배경%d-%d.bmp";
constexpr char kTapeName[] = "유저인터페이스\\T_테입%d.tga";
constexpr char kRatingName[] = "유저인터페이스\\T_R%d.tga";
constexpr int kGradeMarkMargin = 10;

// The offsets' places among the ten (A to J).
enum LoginOffset { kA = 0, kB, kC, kD, kE, kF, kG, kH, kI, kJ };

// A format with a single %d ignores the second number, as printf does with surplus arguments. A
// name over 63 bytes is cut to fit the buffer.
std::string NameOf(const char* format, int first, int second = 0)
{
    char name[64];
    std::snprintf(name, sizeof(name), format, first, second);
    return name;
}

// Strictly between.
bool Between(float low, float value, float high)
{
    return low < value && value < high;
}

} // namespace

void UIWindowMgr::DrawLoginBackground()
{
    SMouseFrame mouse;
    mouse.x = g_mouse.GetX();
    mouse.y = g_mouse.GetY();
    mouse.dx = g_mouse.GetDx();
    mouse.dy = g_mouse.GetDy();
    mouse.left = g_mouse.GetLBtn();
    DrawLoginBackground(mouse);
}

void UIWindowMgr::DrawLoginBackground(const SMouseFrame& mouse)
{
    const int service = ServiceType();
    const int variant = GetClientInfo().randomPick;
    // Whole pixels, remainder dropped: 1366 / 4 gives 341. Tile edges are multiples of these two,
    // so neighbours meet without a gap or an overlap.
    const auto colW = std::int16_t(ScreenWidth() / 4);
    const auto rowH = std::int16_t(ScreenHeight() / 3);
    const float cw = colW;
    const float rh = rowH;
    std::array<std::int16_t, 10>& o = m_loginOffsets;
    SWindowRect& grade = m_gradeMark;

    int width = 0, height = 0;
    if (m_hooks.loginPictureSize && m_hooks.loginPictureSize(kGradeMark, width, height)) {
        grade.width = width;
        grade.height = height;
    }
    // Zero stands for "not placed yet", tested per axis. On a screen 1024 wide a mark 60 wide gets
    // x = 954; a non-zero place left by a drag is kept.
    if (grade.x == 0) {
        grade.x = ScreenWidth() - grade.width - kGradeMarkMargin;
    }
    if (grade.y == 0) {
        grade.y = kGradeMarkMargin;
    }

    // Picking: the last test that holds wins.
    if (mouse.left == CMouse::BUTTON_PRESSED && !m_capture) {
        const float x = float(mouse.x), y = float(mouse.y);
        // A press that hits nothing has to clear the part, or the held branch would go on moving
        // the one picked last.
        m_loginDragPart = 0;
        if (Between(float(grade.x), x, float(grade.x + grade.width))
            && Between(float(grade.y), y, float(grade.y + grade.height))) {
            m_loginDragPart = 3;
        }
        if (Between(cw * 3.3f + o[kG], x, cw * 3.9f + o[kG]) && Between(rh * 2.4f + o[kH], y, rh * 2.8f + o[kH])) {
            m_loginDragPart = 2;
        }
        if (Between(cw * 0.1f + o[kA], x, cw * 1.8f + o[kA]) && Between(rh * 0.3f + o[kB], y, rh * 1.2f + o[kB])) {
            m_loginDragPart = 1;
        }
        if (service != 0 && variant != 0 && Between(cw * 2.2f + o[kC], x, cw * 3.5f + o[kC])
            && Between(float(o[kD]), y, o[kD] + rh * 3)) {
            m_loginDragPart = 5;
        }
        // x is not tested: the tape band spans the columns, and as the last test it takes the
        // press from a part beneath it.
        if (Between(rh * 2.7f + o[kE], y, rh * 3 + o[kE])) {
            m_loginDragPart = 4;
        }
    }
    if (mouse.left == CMouse::BUTTON_HELD && !m_capture) {
        const auto move = [](std::int16_t& offset, int by) { offset = std::int16_t(offset + by); };
        switch (m_loginDragPart) {
        case 1:
            move(o[kA], mouse.dx);
            move(o[kB], mouse.dy);
            break;
        case 2:
            move(o[kG], mouse.dx);
            move(o[kH], mouse.dy);
            break;
        case 3:
            grade.x += mouse.dx;
            grade.y += mouse.dy;
            break;
        case 4:
            // A step that would lift the tape above its starting place is dropped whole: offset 3
            // with a move of -5 stays 3.
            if (o[kE] + mouse.dy >= 0) {
                move(o[kE], mouse.dy);
            }
            break;
        case 5:
            if (service != 0 || o[kC] + mouse.dx >= 0) {
                move(o[kC], mouse.dx);
            }
            break;
        default:
            break;
        }
    }

    // Picking and dragging have already been done and do not depend on the drawing hook.
    if (!m_hooks.drawLoginPicture) {
        return;
    }
    const auto draw = [this](const std::string& name, float left, float top, float right, float bottom) {
        m_hooks.drawLoginPicture(name, { int(left), int(top), int(right), int(bottom) });
    };
    const char* tiles = service != 0 && variant == 0 ? kSecondTileName : kTileName;
    for (int c = 1; c <= 4; ++c) {
        for (int r = 1; r <= 3; ++r) {
            // The row comes first in the name: c = 4, r = 1 asks for picture 1-4.
            draw(NameOf(tiles, r, c), float(colW * (c - 1)), float(rowH * (r - 1)), float(colW * c), float(rowH * r));
        }
    }
    for (int i = 1; i <= 4; ++i) {
        draw(NameOf(kTapeName, i), float(colW * (i - 1)), o[kE] + rh * 2.5f, float(colW * i), o[kE] + rh * 3);
    }
    draw(kGradeMark, float(grade.x), float(grade.y), float(grade.x + grade.width), float(grade.y + grade.height));
    const int adultLeft = int(o[kG] + cw * 3.1f);
    const int adultTop = int(o[kH] + rh * 2.4f);
    draw(kAdultMark, float(adultLeft), float(adultTop), float(adultLeft + colW), adultTop + rh * 0.5f);
    // Two columns of two rows: a full-height picture over a half-height one.
    for (int column = 0; column < 2; ++column) {
        const int left = int(cw * 0.05f + o[kA] + float(colW * column));
        int picture = 1 + column;
        // Two turns: top starts at 0.1 row heights, goes on to 1.1, and 2.1 ends the loop. Column
        // 0 draws pictures 1 and 3, column 1 draws 2 and 4.
        for (float top = rh * 0.1f + o[kB]; top < o[kB] + rh * 2; top += rh, picture += 2) {
            const float rows = picture <= 2 ? rh : rh * 0.5f;
            draw(NameOf(kRatingName, picture), float(left), top, float(left + colW), top + rows);
        }
    }
}
