/*
 * Keeps a floating room board whose content arrives by message. The room message stores the type,
 * id and font style and passes the finished title to the text control made in OnCreate; a double
 * click later acts on the stored type and id. OnDraw builds the frame from separate bitmaps to fit
 * the current size. OnCreate has to run before the room message, because a title that finds no
 * text control is dropped and not kept for later.
 */
#include "ui/controls/uichatroomtitle.h"

#include "gamedata/mannerwords.h"
#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "resource/resmgr.h"
#include "ui/controls/titleboard.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"

#include <cstdio>

namespace {

constexpr int kSetRoomMsg = 34;
constexpr int kPasswordWindowId = 29;
constexpr int kAskPasswordMsg = 47;
constexpr int kEnterRoomModeMsg = 45;
constexpr int kNoCountRoomType = 3;
constexpr int kTileWidth = 12;
constexpr int kBottomGap = 6;

// Looked up again on each call, so no bitmap pointer is held between draws. The result may be null
// and callers have to test it.
CBitmapRes* BoardBitmap(std::string_view name)
{
    return InstanceCResMgr().GetAs<CBitmapRes>(ResolveUIImagePath(name));
}

} // namespace

void UIChatRoomTitle::OnCreate(int, int)
{
    m_titleControl = titleboard::MakeTitleControl(*this);
}

std::string UIChatRoomTitle::MakeTitleText(const SChatRoomInfo& room)
{
    // Cut before the count is added, so the count follows the part that is shown: "Shop\rnote"
    // with 3 of 8 members becomes "Shop (3/8)".
    const std::string_view title = titleboard::CutAtCr(room.title);
    std::string text(title);
    if (room.kindFlag != kNoCountRoomType) {
        // Two ints of up to 11 characters, four fixed characters and the terminator need 27 bytes,
        // so 32 cannot truncate.
        char counts[32];
        std::snprintf(counts, sizeof counts, " (%d/%d)", room.memberCount, room.memberLimit);
        text += counts;
    }
    if (HasMannerWord(text)) {
        FilterMannerWords(text);
    }
    return text;
}

std::intptr_t UIChatRoomTitle::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        return 0;
    case kSetRoomMsg: {
        // The record travels as an integer and is read only during this call; the fields needed
        // later are copied.
        const auto* room = reinterpret_cast<const SChatRoomInfo*>(value1);
        if (!room) {
            return 0;
        }
        m_roomType = room->kindFlag;
        m_roomId = room->roomId;
        m_fontStyle = int(value2);
        if (m_titleControl) {
            titleboard::SetTitle(*m_titleControl, MakeTitleText(*room), m_fontStyle);
        }
        Invalidate();
        return 0;
    }
    default:
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIChatRoomTitle::OnLBtnDblClk(int, int)
{
    UIHost& host = GetUIHost();
    if (m_roomType == 0) {
        if (UIWindow* password = host.MakeWindow(kPasswordWindowId)) {
            password->SendMsg(this, kAskPasswordMsg, m_roomId, 0, 0, 0);
        }
    } else if (m_roomType == 1 || m_roomType == 2) {
        host.SendModeMsg(kEnterRoomModeMsg, m_roomId, 0, 0, 0);
    }
}

void UIChatRoomTitle::OnSetCursor(int x, int y)
{
    titleboard::SetBoardCursor(*this, x, y);
}

void UIChatRoomTitle::OnDraw()
{
    ClearDC(kColorKey);
    // Rounded up so that the row leaves no gap before the right corner: at width 140, (140 - 24 +
    // 11) / 12 gives 10 tiles, placed at x 12 to 120. At 24 or less there are none.
    const int tiles = m_width > 24 ? (m_width - 24 + kTileWidth - 1) / kTileWidth : 0;
    // Pieces that cannot be loaded are left out.
    const auto draw = [this](CBitmapRes* bitmap, int x, int y) {
        if (bitmap) {
            DrawBitmap(x, y, bitmap, true);
        }
    };
    CBitmapRes* rightTop = BoardBitmap("유저인터페이스\\sysbox_ru.bmp");
    draw(BoardBitmap("유저인터페이스\\sysbox_lu.bmp"), 0, 0);
    draw(rightTop, rightTop ? m_width - rightTop->Width() : 0, 0);
    CBitmapRes* middleTop = BoardBitmap("유저인터페이스\\sysbox_mu.bmp");
    for (int i = 0; i < tiles; ++i) {
        draw(middleTop, kTileWidth * (i + 1), 0);
    }
    // Measured from each piece's own height, so pieces of different heights share one bottom edge
    // 6 pixels above the window's. It dereferences the bitmap, so callers test for null first.
    const auto bottomY = [this](const CBitmapRes* bitmap) { return m_height - bitmap->Height() - kBottomGap; };
    if (CBitmapRes* leftBottom = BoardBitmap("유저인터페이스\\sysbox_ld.bmp")) {
        draw(leftBottom, 0, bottomY(leftBottom));
    }
    if (CBitmapRes* rightBottom = BoardBitmap("유저인터페이스\\sysbox_rd.bmp")) {
        draw(rightBottom, m_width - rightBottom->Width(), bottomY(rightBottom));
    }
    if (CBitmapRes* middleBottom = BoardBitmap("유저인터페이스\\sysbox_md.bmp")) {
        for (int i = 0; i < tiles; ++i) {
            draw(middleBottom, kTileWidth * (i + 1), bottomY(middleBottom));
        }
    }
    // Placed without the bottom gap and after the bottom row, so the arrow lies over the frame and
    // reaches down to the window's edge.
    if (CBitmapRes* arrow = BoardBitmap("유저인터페이스\\sysbox_arr_l.bmp")) {
        draw(arrow, m_width / 2 - arrow->Width() / 2, m_height - arrow->Height());
    }
    draw(BoardBitmap(m_roomType == 0 ? "유저인터페이스\\chat_close.bmp" : "유저인터페이스\\chat_open.bmp"), 3, 3);
}
