/*
 * Fills the detail window's scroll area with a recommended quest: three text blocks at fixed
 * places and the quest's character. BuildContent replaces everything for a new key, and each
 * redraw invalidates the parent so that it is composed again with the new content.
 */
#include "windows/content/uirecommededquestscrollwnd.h"

#include "gamedata/questinfo.h"
#include "gamedata/renewquestmgr.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"
#include "windows/content/questcontentparts.h"
#include "windows/content/uinpcsprwnd.h"

namespace {

constexpr int kQrDetailWindowId = 322;
constexpr int kQrCloseButtonId = 184;
constexpr int kQrBarWidth = 9;
constexpr int kQrWheelPixels = 15;
constexpr std::uint32_t kQrKeyColor = 0xFFFF00FF;
constexpr std::uint32_t kQrHintColor = 0x2A2A2A; // (42,42,42)

} // namespace

UIRecommededQuestScrollWnd::UIRecommededQuestScrollWnd(int width, int height)
    : UIScrollWnd(width, height)
{
    m_vBarWidth = kQrBarWidth;
}

void UIRecommededQuestScrollWnd::OnDraw()
{
    ClearDC(kQrKeyColor);
    if (m_parent) {
        m_parent->Invalidate();
    }
}

void UIRecommededQuestScrollWnd::OnWheel(int delta)
{
    if (m_vBar && IsVerticalBarShown()) {
        // Sent to itself in the scroll bar's name, so the base class handles a notch like a move
        // of the bar. A negative delta gives +15, a positive one -15.
        SendMsg(m_vBar, 7, delta < 0 ? kQrWheelPixels : -kQrWheelPixels, 0, 0, 0);
    }
}

std::intptr_t UIRecommededQuestScrollWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message == 6 && value1 == kQrCloseButtonId) {
        GetUIHost().DeleteWindow(kQrDetailWindowId);
    }
    return UIScrollWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

void UIRecommededQuestScrollWnd::BuildContent(std::uint32_t key)
{
    Clear();
    // The key is stored even without a quest manager, in which case the content stays empty.
    m_key = key;
    if (!g_RenewQuestMgr) {
        return;
    }
    const SRecommendedQuestInfo& quest = g_RenewQuestMgr->GetRecommendedQuestInfo(key);
    AddQuestTextViewer(*this, 18, 12, 298, 121, 0, quest.textLists[0]);
    UITextViewer* hint = AddQuestTextViewer(*this, 17, 158, 200, 60, kQrHintColor, quest.textLists[1]);
    hint->SetBold(true);
    hint->SetOutlined(true);
    hint->SetViewerColor(0xFFFFFFFF);
    AddQuestTextViewer(*this, 18, 225, 182, 83, 0, quest.textLists[2]);
    // A null result means no figure is added. Otherwise it is placed by its own size, 40 pixels
    // from the right edge and 10 from the bottom.
    if (UINpcSprWnd* npc = MakeQuestNpc(quest)) {
        npc->Move(m_width - npc->GetWidth() - 40, m_height - npc->GetHeight() - 10);
        AddScrollChild(npc);
    }
    Invalidate();
}
