/*
 * Lets the player pick a guild base and act on it through a small menu. The list keeps a vector of
 * base ids in step with its rows and tells its parent page by message when to show or hide the
 * menu. The menu sends its own choice message to itself, and either forwards an action to the game
 * mode or asks Lua for the base's name and costs and opens a confirmation box. The box carries the
 * base id until OK sends it on. SetBaseId must therefore be called on the menu before an item is
 * chosen.
 */
#include "windows/social/uilistboxagit.h"

#include "gamedata/formatmsg.h"
#include "gamedata/mainlua.h"
#include "gamedata/msgstringtable.h"
#include "resource/bitmapres.h"
#include "state/clientstate.h"
#include "state/displaysettings.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

#include <algorithm>

namespace {

constexpr int kAgitButtonMsg = 6;
constexpr int kMoveAgitModeMsg = 313;
constexpr int kOtherAgitModeMsg = 314;
constexpr int kAgitMenuItems = 2;
constexpr std::uint32_t kAgitRed = 0x0000FF;
constexpr std::uint32_t kAgitButtonNoAnswer = 171;

std::uint16_t LowBits(int baseId)
{
    // Only the low 16 bits are kept, the width of the box's id field: 65537 becomes 1.
    return static_cast<std::uint16_t>(std::uint32_t(baseId) & 0xFFFF);
}

} // namespace

void UIListBoxAgit::ResetContent()
{
    // Rows and ids are cleared together, because BaseIdAt relies on both having the same indexes.
    UIListBox::ResetContent();
    m_baseIds.clear();
}

void UIListBoxAgit::AddBase(std::string_view name, int baseId)
{
    // One id goes in for each row added. A row added through AddItem alone would shift the id of
    // the rows after it.
    AddItem(name);
    m_baseIds.push_back(baseId);
}

int UIListBoxAgit::BaseIdAt(int row) const
{
    return row >= 0 && row < int(m_baseIds.size()) ? m_baseIds[std::size_t(row)] : 0;
}

void UIListBoxAgit::OnLBtnDown(int x, int y)
{
    if (!m_parent) {
        return;
    }
    UIListBox::OnLBtnDown(x, y);
    m_parent->SendMsg(this, kHideMenuMsg, 0, 0, 0, 0);
}

void UIListBoxAgit::OnRBtnDown(int x, int y)
{
    if (!m_parent) {
        return;
    }
    // The base class's left press does the row selection. Calling this class's own OnLBtnDown
    // instead would also send the hide message.
    UIListBox::OnLBtnDown(x, y);
    if (m_selected == -1) {
        m_parent->SendMsg(this, kHideMenuMsg, 0, 0, 0, 0);
        return;
    }
    // Rounds down to the top of the row: with a row height of 16, y = 37 gives 37 - 5 = 32. The
    // list's own position is added because the parent places the menu in its coordinates.
    const int rowTop = y - y % m_rowHeight;
    m_parent->SendMsg(this, kShowMenuMsg, m_x + m_width - 3, m_y + rowTop + 2, 0, 0);
}

void UIListBoxAgitMenu::OnDraw()
{
    DrawBox(0, 0, m_width, m_height, GetColorChipColor(6, 6));
    DrawBox(1, 1, m_width - 2, m_height - 2, GetColorChipColor(2, 2));
    const char* folder = "유저인터페이스\\basic_interface\\";
    const auto corner = [this, folder](const char* file, bool right, bool bottom) {
        CBitmapRes* bitmap = GetUIBitmap(std::string(folder) + file);
        if (!bitmap) {
            return;
        }
        // Right and bottom corners are set back by the bitmap's own size, so the bitmap has to be
        // there first; a missing one is skipped.
        DrawBitmap(right ? m_width - bitmap->Width() : 0, bottom ? m_height - bitmap->Height() : 0, bitmap, true);
    };
    corner("sysboxs_lu.bmp", false, false);
    corner("sysboxs_ld.bmp", false, true);
    corner("sysboxs_ru.bmp", true, false);
    corner("sysboxs_rd.bmp", true, true);
    for (int item = 0; item < std::min(kAgitMenuItems, GetItemCount()); ++item) {
        const int y = m_rowHeight * item + 1;
        if (item == m_selected) {
            DrawBox(3, y, m_width - 6, m_rowHeight - 2, GetColorChipColor(6, 2));
        }
        TextOut(3, y, GetItems()[std::size_t(item)], 0, 0, 12, 0);
    }
}

void UIListBoxAgitMenu::OnLBtnDown(int x, int y)
{
    UIListBox::OnLBtnDown(x, y);
    // The base class has just set m_selected from the click. The item runs before the parent hides
    // the menu, and a selection of -1 matches no item in SendMsg.
    SendMsg(this, kChooseMsg, m_selected, 0, 0, 0);
    if (m_parent) {
        m_parent->SendMsg(this, UIListBoxAgit::kHideMenuMsg, 0, 0, 0, 0);
    }
}

void UIListBoxAgitMenu::Hover(int item)
{
    // Redraws only when the highlight moves, not on each mouse move within an item.
    if (item != m_selected) {
        m_selected = item;
        Invalidate();
    }
}

void UIListBoxAgitMenu::OnMouseHover(int x, int y)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        Hover(-1);
        return;
    }
    // The menu may be a little taller than its two rows. With a row height of 16, y = 33 gives 2
    // and is clamped to item 1.
    Hover(std::clamp(y / m_rowHeight, 0, kAgitMenuItems - 1));
}

void UIListBoxAgitMenu::OnMouseLeave(int, int)
{
    Hover(-1);
}

void UIListBoxAgitMenu::AskToMove()
{
    UIHost& host = GetUIHost();
    if (g_clientState.GetWorldFlagA()) {
        host.SendMsg(1, GetMsgString(3633), kAgitRed, 0, 0);
        return;
    }
    CLuaBridge* lua = MainLuaBridge();
    const int id = LowBits(m_baseId);
    std::string name;
    // Without Lua, with a failed call or with an empty name there is nothing to ask about, so no
    // box opens.
    if (!lua || !lua->Call("get_agit_name", "d>s", id, &name) || name.empty()) {
        return;
    }
    int costA = 0;
    int costB = 0;
    // The two calls differ only in the flag 0 or 1, which selects the first or the second cost
    // shown in the text.
    lua->Call("get_agit_costmoney", "db>d", id, 0, &costA);
    lua->Call("get_agit_costmoney", "db>d", id, 1, &costB);
    auto* box = new UIAgitMessageBox;
    box->Init(FormatMsg(3631, name, costA, costB), 310, 130);
    // Centres the box: on a screen 1024 wide, a width of 310 gives x = 512 - 155 = 357.
    box->Move(g_screenWidth / 2 - box->GetWidth() / 2, g_screenHeight / 2 - box->GetHeight() / 2);
    box->SetBaseId(LowBits(m_baseId));
    // The window manager owns the box once it has accepted it; a refused box still belongs to this
    // method and is destroyed here.
    if (!host.AddWindow(box)) {
        UIWindow::Destroy(box);
    }
}

std::intptr_t UIListBoxAgitMenu::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != kChooseMsg) {
        return UIListBox::SendMsg(sender, message, value1, value2, value3, value4);
    }
    if (value1 == 0) {
        AskToMove();
    } else if (value1 == 1) {
        GetUIHost().SendModeMsg(kOtherAgitModeMsg, LowBits(m_baseId), 0, 0, 0);
    }
    return 0;
}

void UIAgitMessageBox::Init(std::string_view text, int width, int height)
{
    Create(width, height);
    m_viewer = new UITextViewer;
    m_viewer->Create(10, 22, width - 20, height - 55, 0);
    m_viewer->SetViewerColor(0xFF000000u | GetColorChipColor(2, 2));
    AddChild(m_viewer);
    // The message carries a plain C string pointer, while a string_view need not end in a null, so
    // the text is copied first.
    const std::string line(text);
    m_viewer->SendMsg(this, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(line.c_str()), width / 6, 0, 0);
    const std::string folder = "유저인터페이스\\";
    UIBitmapButton* ok = AddStateButton<UIBitmapButton>(*this, kOkButtonId, 0, height - 24, PlainABNames(folder + "btn_ok"));
    UIBitmapButton* cancel
        = AddStateButton<UIBitmapButton>(*this, kCancelButtonId, 0, height - 24, PlainABNames(folder + "btn_cancel"));
    // The buttons are placed after creation because their width comes from the created button. For
    // a box 310 wide and buttons 42 wide, OK lands at 310 - 94 = 216 and cancel at 310 - 47 = 263.
    ok->Move(width - 2 * (ok->GetWidth() + 5), height - 24);
    cancel->Move(width - (cancel->GetWidth() + 5), height - 24);
}

void UIAgitMessageBox::OnDraw()
{
    DrawTitleBar(true, GetMsgString(3640), 0);
    DrawBackground(17, 0, "");
    DrawButtonBar(2, 0, 1);
}

std::intptr_t UIAgitMessageBox::SendMsg(UIWindow*, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != kAgitButtonMsg) {
        return kAgitButtonNoAnswer;
    }
    RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
    UIHost& host = GetUIHost();
    if (value1 == kOkButtonId) {
        // The request reads m_baseId from the box, so it is sent before the box is given up for
        // deletion.
        host.SendModeMsg(kMoveAgitModeMsg, m_baseId, 0, 0, 0);
        host.PostDelete(this);
    } else if (value1 == kCancelButtonId) {
        host.PostDelete(this);
    }
    return kAgitButtonNoAnswer;
}
