/*
 * Runs a pop-up list that is filled, sized and aimed at a target through messages, then answers
 * once. The fit message measures the entries present at that moment, so it has to follow the
 * messages that add them. Mouse moves track the stored entry under the pointer, and a release
 * turns that entry into an item number, sends it to the target and deletes the menu. Hit testing,
 * separators and drawing all count in stored entries; item numbers exist only at the release.
 */
#include "windows/dialogs/uimenuwnd.h"

#include "resource/bitmapres.h"
#include "state/displaysettings.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"

#include <algorithm>

namespace {

constexpr int kMenuFitMsg = 30;
constexpr int kMenuAddItemMsg = 31;
constexpr int kMenuAddSeparatorMsg = 72;
constexpr int kMenuClearMsg = 75;
constexpr int kMenuTargetMsg = 83;
constexpr std::string_view kMenuSeparator = "-";

} // namespace

void UIMenuWnd::Move(int x, int y)
{
    // On a screen 800 wide, a menu 100 wide asked for at x = 750 exceeds 700 and moves to 750 -
    // 100 - 2 = 648. The size must already be fitted for this to work.
    if (x > g_screenWidth - GetWidth()) {
        x = x - GetWidth() - 2;
    }
    if (y > g_screenHeight - GetHeight()) {
        y = y - GetHeight() - 2;
    }
    UIWindow::Move(x, y);
}

bool UIMenuWnd::TakeKeepByte()
{
    // Answers true once; later calls give false.
    const bool kept = m_keep;
    m_keep = false;
    return kept;
}

int UIMenuWnd::HitEntry(int x, int y) const
{
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight() || m_entries.empty()) {
        return -1;
    }
    // A point below the last row still picks the last entry: with 5 entries, y = 40 gives 40 / 7 =
    // 5, clamped to 4.
    return std::clamp(y / kEntryHeight, 0, int(m_entries.size()) - 1);
}

int UIMenuWnd::CountSeparators(int count) const
{
    // For an empty list the limit becomes -1 and the loop does not run, so the result is 0.
    count = std::min(count, int(m_entries.size()) - 1);
    int separators = 0;
    for (int i = 0; i < count; ++i) {
        separators += IsSeparator(i) ? 1 : 0;
    }
    return separators;
}

bool UIMenuWnd::IsSeparator(int index) const
{
    // Told by content alone, so a text item must not consist of just "-".
    return m_entries[std::size_t(index)] == kMenuSeparator;
}

void UIMenuWnd::OnMouseMove(int x, int y)
{
    const int hit = HitEntry(x, y);
    if (hit != m_hovered) {
        m_hovered = hit;
        Invalidate();
    }
}

void UIMenuWnd::OnLBtnUp(int x, int y)
{
    // The frame's press held the menu (mouse captured, half transparent); every release lets
    // go of it, also one that chooses nothing.
    UIFrameWnd::OnLBtnUp(x, y);
    m_hovered = HitEntry(x, y);
    if (m_hovered < 0 || IsSeparator(m_hovered)) {
        return;
    }
    // Takes out the separators above, then halves the rest because text items come in pairs. For
    // the entries A A - B B, a release on entry 3 or 4 gives (3 - 1) / 2 = (4 - 1) / 2 = 1, the
    // second item.
    const int item = (m_hovered - CountSeparators(m_hovered)) / 2;
    UIHost& host = GetUIHost();
    UIWindow* target = nullptr;
    if (m_targetId == kPartyTarget) {
        target = g_WindowMgr ? g_WindowMgr->FindMiniPartyWndBySlot(m_targetValue) : nullptr;
    } else {
        target = host.GetWindow(m_targetId);
    }
    if (target) {
        target->SendMsg(this, kChoiceMsg, item, 0, 0, 0);
    } else if (m_targetId == kModeTarget) {
        host.SendModeMsg(kChoiceModeMsg, item, 0, 0, 0);
    }
    // Kept last: this asks for the menu itself to be deleted, so no member should be used after
    // it.
    host.DeleteWindow(kWindowId);
}

std::intptr_t UIMenuWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kMenuFitMsg: {
        int widest = 20;
        for (const std::string& entry : m_entries) {
            widest = std::max(widest, GetTextWidth(entry, int(entry.size()), 0, 12));
        }
        // The 6 pixels leave 3 on either side of the text, which OnDraw puts at x = 3. The font
        // size measured here has to match the one drawn there.
        Resize(6 + widest, int(m_entries.size()) * kEntryHeight);
        Invalidate();
        return 0;
    }
    case kMenuAddItemMsg:
        if (value1 != 0) {
            m_entries.emplace_back(reinterpret_cast<const char*>(value1));
            // The second copy gives the item two rows, 14 pixels, for its text and for hits;
            // OnLBtnUp relies on the pairs when it halves the index.
            m_entries.push_back(m_entries.back());
            Invalidate();
        }
        return 0;
    case kMenuAddSeparatorMsg:
        m_entries.emplace_back(kMenuSeparator);
        Invalidate();
        return 0;
    case kMenuClearMsg:
        m_entries.clear();
        // The old index could point past the entries added next. The target is kept.
        m_hovered = -1;
        return 0;
    case kMenuTargetMsg:
        m_targetId = int(value1);
        m_targetValue = int(value2);
        return 0;
    default:
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
}

void UIMenuWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawBox(0, 0, width, height, GetColorChipColor(6, 6));
    DrawBox(1, 1, width - 2, height - 2, GetColorChipColor(2, 2));
    const auto corner = [this](const char* name, bool right, bool bottom) {
        CBitmapRes* bitmap = GetUIBitmap(std::string("유저인터페이스\\basic_interface\\") + name);
        if (!bitmap) {
            return;
        }
        DrawBitmap(right ? GetWidth() - bitmap->Width() : 0, bottom ? GetHeight() - bitmap->Height() : 0,
            bitmap, true);
    };
    corner("sysboxs_lu.bmp", false, false);
    corner("sysboxs_ld.bmp", false, true);
    corner("sysboxs_ru.bmp", true, false);
    corner("sysboxs_rd.bmp", true, true);
    for (int i = 0; i < int(m_entries.size()); ++i) {
        if (IsSeparator(i)) {
            DrawBox(0, kEntryHeight * i + 2, width, 1, GetColorChipColor(14, 6));
            continue;
        }
        const bool secondHalf = i > 0 && m_entries[std::size_t(i)] == m_entries[std::size_t(i - 1)];
        // Both halves draw at the first one's row, so hovering either highlights the same place:
        // entries 3 and 4 both use 7 * 3 + 1 = 22. The text follows the highlight box, which would
        // otherwise cover it.
        const int top = kEntryHeight * (secondHalf ? i - 1 : i) + 1;
        if (i == m_hovered) {
            DrawBox(3, top, width - 6, 12, GetColorChipColor(6, 2));
        }
        TextOut(3, top, m_entries[std::size_t(i)], int(m_entries[std::size_t(i)].size()), 0, 12, 0);
    }
}
