/*
 * Keeps and draws a scrolling log of shop trades. Message 23 appends a trade to two lists, the
 * base class's m_itemList and m_rows, which must grow and shrink together because drawing uses one
 * index for both. Names that are still unknown are stored as the nameless text, and OnProcess
 * replaces them later. Resizing snaps the height to whole rows and then recomputes the row count
 * that scrolling depends on.
 */
#include "windows/items/uimerchantitemlogwnd.h"

#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/playernamedictionary.h"
#include "gamedata/serverlistlimits.h"
#include "resource/textutil.h"
#include "resource/timestamp.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/window/uitext.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

namespace {

constexpr int kLogSellTitleMsg = 2559;
constexpr int kLogBuyTitleMsg = 2560;
constexpr int kLogNamelessMsg = 581;
constexpr int kLogOptionsMsg = 2551;
constexpr int kLogBalloonMsg = 183;
constexpr int kLogMsgAppend = 23;
constexpr int kLogResizeGrip = 3;

} // namespace

// Any kind other than 1 is treated as 0, the sell window.
UIMerchantItemLogWnd::UIMerchantItemLogWnd(int kind)
    : UIVendingGridWnd(kind == 1 ? kBuyWindowId : kSellWindowId, kind == 1 ? 1 : 0, 0, kLogResizeGrip)
{
}

UIMerchantItemLogWnd::~UIMerchantItemLogWnd()
{
    m_itemList.clear();
    m_rows.clear();
}

std::string UIMerchantItemLogWnd::FormatTradeTime(std::int32_t time)
{
    CTimeStamp stamp;
    stamp.Set(time);
    // The usual text takes 16 characters and a terminator, and snprintf would cut anything longer
    // than the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d - %02d:%02d:%02d", stamp.GetMonth(), stamp.GetDay(), stamp.GetHour(),
        stamp.GetMinute(), stamp.GetSecond());
    return text;
}

void UIMerchantItemLogWnd::OnCreate(int width, int height)
{
    MakeTitle(160, GetMsgString(m_kind == 0 ? kLogSellTitleMsg : kLogBuyTitleMsg));
    MakeGripAndScrollBar();
    m_closeButton = AddStateButton<UIBitmapButton>(
        *this, kCloseButton, width - 61, height - 24, PlainABNames("유저인터페이스\\btn_close"));
    m_extraChild[0] = m_closeButton;
    m_columnCount = 1;
    // 38 pixels of the height hold no rows. The 82 in ResizeTo is the same sum for the smallest
    // window, 120 - 38, so the two must change together.
    m_rowCount = (height - 38) / kSlotPitch;
}

void UIMerchantItemLogWnd::Append(const SItemInfo& item, std::uint32_t charId, std::int32_t time)
{
    // Room is made before the push, so m_rows does not grow past kMaxSaleLogRows. Both lists lose
    // their front entry; dropping only one would pair every row with the wrong item.
    if (m_rows.size() >= kMaxSaleLogRows) {
        m_itemList.erase(m_itemList.begin());
        m_rows.erase(m_rows.begin());
        // The rows in view stay in view as the oldest goes.
        m_firstRow = std::max(m_firstRow - 1, 0);
    }
    m_itemList.push_back(item);
    m_rows.push_back({});
    // Taken after the push, which may move the vector's storage.
    lcData& row = m_rows.back();
    row.name = GetPlayerNameByCharId(charId);
    row.fullName = item.GetFullName();
    row.time = time;
    row.charId = charId;
    Invalidate();
    UpdateScrollBar();
}

void UIMerchantItemLogWnd::OnProcess()
{
    UIVendingGridWnd::OnProcess();
    const std::string nameless = GetMsgString(kLogNamelessMsg);
    // One buyer may stand on many rows: each id is asked once a frame.
    std::unordered_map<std::uint32_t, std::string> answers;
    bool asked = false;
    for (lcData& row : m_rows) {
        // An unknown name is recognised by its text alone, so rows that already have a name cost
        // no lookup.
        if (row.name == nameless) {
            // fresh is true just for the first row with this id: three nameless rows of one player
            // make one lookup and three copies.
            auto [answer, fresh] = answers.try_emplace(row.charId);
            if (fresh) {
                answer->second = GetPlayerNameByCharId(row.charId);
            }
            row.name = answer->second;
            asked = true;
        }
    }
    // The redraw follows even when the answers are still the nameless text.
    if (asked) {
        Invalidate();
    }
}

void UIMerchantItemLogWnd::ResizeTo(int /*width*/, int height)
{
    const int limited = std::min(height, 336);
    // The height stays between 120 and 336 and grows from 120 in whole rows: a request for 100
    // gives 120, and one for 500 is cut to 336, whose extra 216 is rounded down to a multiple of
    // kSlotPitch.
    const int extra = limited < 120 ? 0 : (limited - 120) / kSlotPitch * kSlotPitch;
    // Small mouse moves that snap to the present height skip the resize and the scroll bar work.
    if (GetHeight() != extra + 120) {
        Resize(GetWidth(), extra + 120);
        m_columnCount = 1;
        m_rowCount = (extra + 82) / kSlotPitch;
        PlaceGripAndScrollBar();
        UpdateScrollBar();
    }
    if (m_closeButton) {
        m_closeButton->Move(GetWidth() - 61, GetHeight() - 24);
    }
    if (g_WindowMgr) {
        g_WindowMgr->UpdateSnapRect(this);
    }
}

std::intptr_t UIMerchantItemLogWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kLogMsgAppend:
        // A null address adds nothing. Append copies the record, so the sender's one only has to
        // last for this call.
        if (const auto* item = reinterpret_cast<const SItemInfo*>(value1)) {
            Append(*item, static_cast<std::uint32_t>(value2), static_cast<std::int32_t>(value3));
        }
        return 0;
    case kButtonMsg:
        if (value1 == kCloseButton) {
            GetUIHost().DeleteWindow(m_windowId);
        }
        return 0;
    default:
        return UIVendingGridWnd::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIMerchantItemLogWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawTitleBar(false, "", width);
    // At title height the window is folded up and nothing below the title is drawn.
    if (height == kTitleHeight) {
        return;
    }
    const int body = height - kTitleHeight - kButtonBarHeight;
    // The whole body is filled first: rows scrolled away would stay on the surface otherwise.
    DrawBox(0, kTitleHeight, width, body, ChipColor(2, 2));
    DrawGridEdges(body);
    // Cells are drawn for the whole body, including rows without a trade.
    for (int row = 0; row < body / kSlotPitch; ++row) {
        DrawItemWinMid(kGridLeft, kTitleHeight + kSlotPitch * row);
    }
    ForEachShownEntry([&](int listIndex, int row, const SItemInfo& item) {
        // Relies on m_rows having an entry for each item in the list, as the index is not checked.
        const lcData& texts = m_rows[static_cast<std::size_t>(listIndex)];
        const int y = 29 + kSlotPitch * row;
        DrawItemIconWithCount(44, 21 + kSlotPitch * row, &item, false, false);
        TextOut(width - 370, y, TruncateToBytes(texts.name, kNameBytes), 0, 0, 12, 0x000000);
        char amount[64];
        // The amount is padded on the left to ten characters so that the digits line up:
        // "1,234,567" gets one space more. Longer amounts are not cut to ten but run further
        // right.
        std::snprintf(amount, sizeof amount, " %10s Dazo", FormatNumberWithCommas64(item.m_price).c_str());
        TextOut(width - 220, y, amount, 0, 0, 12, 0x000000);
        TextOut(width - 110, y, FormatTradeTime(texts.time), 0, 0, 12, 0x000000);
        return true;
    });
    DrawButtonBar(2, width, 1);
}

void UIMerchantItemLogWnd::OnMouseHover(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    // Both tests are needed to call a cell empty: a record with index 0 but an item id still gets
    // its balloon.
    if (item.m_index == 0 && item.m_itemId.empty()) {
        return;
    }
    // The option count is shown just for identified items that have options; others get the plain
    // name and count.
    const std::string text = item.m_isIdentified != 0 && item.m_optionCount != 0
        ? FormatMsg(kLogOptionsMsg, item.GetFullName(), item.m_optionCount, item.m_count)
        : FormatMsg(kLogBalloonMsg, item.GetFullName(), item.m_count);
    ShowCellBalloon(x, y, text, CClientState::GetItemNameColor(item));
}

void UIMerchantItemLogWnd::OnRBtnDown(int x, int y)
{
    const SItemInfo item = GetItemAt(x, y);
    // Stricter than the balloon: here index 0 alone is enough to show nothing.
    if (item.m_index != 0) {
        ShowItemInfo(item);
    }
}
