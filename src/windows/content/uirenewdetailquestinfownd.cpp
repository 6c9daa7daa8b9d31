/*
 * Shows one quest at a time in a frame whose body is one of two child scroll contents. ShowQuest
 * records the key and kind, fills and reveals the matching content, and prepares the deadline or
 * the picture path as a string. OnDraw reads those strings and looks the title up again by key, so
 * it depends on what the last ShowQuest stored. SendMsg passes a refresh to the content that the
 * current kind selects.
 */
#include "windows/content/uirenewdetailquestinfownd.h"

#include "appbase/errormsg.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/questinfo.h"
#include "gamedata/renewquestmgr.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/uihost.h"
#include "windows/content/uiongoingquestscrollwnd.h"
#include "windows/content/uirecommededquestscrollwnd.h"
#include "windows/windowsupport.h"

#include <cstdio>

namespace {

constexpr int kQdContentTop = 62;
constexpr int kQdContentHeight = 322;
constexpr int kQdRefreshMsg = 23;
constexpr int kQdTitleBarHeight = 16;
constexpr std::uint32_t kQdWhite = 0xFFFFFFFF;
// The recommended quest's two panels are laid half transparent over the background.
constexpr std::uint32_t kQdPanelTint = 0x80FFFFFF;
// Red sits in the lowest byte of the text colours: in 0x55321D, 0x1D is 29, 0x32 is 50 and 0x55 is
// 85.
constexpr std::uint32_t kQdTitleColor = 0x55321D; // (29,50,85)
constexpr std::uint32_t kQdDeadlineColor = 0x161BD2; // (210,27,22)
constexpr const char* kQdFolder = "유저인터페이스\\renew_questui\\";

} // namespace

void UIRenewDetailQuestInfoWnd::OnCreate(int width, int)
{
    // Both contents share one rectangle, from y 62 to 384, which ends above the close button at
    // 388. The second starts hidden to match the initial false of m_recommended. ShowQuest uses
    // both without a null test, so they must exist before it is called.
    m_ongoing = new UIOngoingQuestScrollWnd(width, kQdContentHeight);
    m_ongoing->Move(0, kQdContentTop);
    AddChild(m_ongoing);
    m_recommendedContent = new UIRecommededQuestScrollWnd(width, kQdContentHeight);
    m_recommendedContent->Move(0, kQdContentTop);
    m_recommendedContent->SetShow(0);
    AddChild(m_recommendedContent);
    m_closeButton = AddStateButton<UIBitmapButton>(
        *this, kCloseButtonId, 288, 388, PlainABNames("유저인터페이스\\basic_interface\\btn_close"));
}

void UIRenewDetailQuestInfoWnd::ShowQuest(std::uint32_t key, int flag)
{
    if (key == 0) {
        return;
    }
    m_recommended = flag != 0;
    m_key = key;
    // Emptied for either kind, so a quest without an end date cannot show the deadline of the
    // quest before it.
    m_deadline.clear();
    if (m_recommended) {
        m_ongoing->SetShow(0);
        m_recommendedContent->SetShow(1);
        m_recommendedContent->BuildContent(key);
        // The conditional yields a temporary string, which the reference keeps alive to the end of
        // the block, with or without a manager.
        const std::string& picture
            = g_RenewQuestMgr ? g_RenewQuestMgr->GetRecommendedQuestInfo(key).pictureName : std::string();
        m_picturePath = picture.empty() ? std::string() : kQdFolder + picture;
        Invalidate();
        return;
    }
    const SOngoingQuestInfo* quest = g_RenewQuestMgr ? &g_RenewQuestMgr->GetOngoingQuestInfo(key) : nullptr;
    if (!quest || quest->title.empty()) {
        char text[64];
        std::snprintf(text, sizeof text, "Not found Quest Info = %lu", static_cast<unsigned long>(key));
        ErrorMsg(text);
        return;
    }
    m_recommendedContent->SetShow(0);
    m_ongoing->SetShow(1);
    m_ongoing->BuildContent(key);
    // An end year of 1970 or earlier counts as no deadline. The values 2031, 4, 9, 7 and 5 become
    // "[2031/04/09 07:05]" after the message text, and snprintf cuts the whole at 127 bytes.
    if (quest->endYear > 1970) {
        char deadline[128];
        std::snprintf(deadline, sizeof deadline, "%s [%02d/%02d/%02d %02d:%02d]", GetMsgString(2195),
            int(quest->endYear), int(quest->endMonth), int(quest->endDay), int(quest->endHour),
            int(quest->endMinute));
        m_deadline = deadline;
    }
    Invalidate();
}

void UIRenewDetailQuestInfoWnd::OnDraw()
{
    ClearDC(kQdWhite);
    std::string title;
    if (g_RenewQuestMgr) {
        title = m_recommended ? g_RenewQuestMgr->GetRecommendedQuestInfo(m_key).title
                              : g_RenewQuestMgr->GetOngoingQuestInfo(m_key).title;
    }
    if (m_recommended) {
        DrawBackground(0, 0, "유저인터페이스\\renew_questui\\bg_questSub2.bmp");
        TextOutCentered(0, 39, title, m_width, 0, 12, kQdTitleColor, true);
        if (!m_picturePath.empty()) {
            DrawBitmap(3, 64, GetUIBitmap(m_picturePath), true);
        }
        // The panels come after the picture, so that it shines through them where they overlap.
        DrawBitmapBlended(
            9, 70, 324, 138, GetUIBitmap("유저인터페이스\\renew_questui\\bg_quest01.bmp"), kQdPanelTint);
        DrawBitmapBlended(
            9, 283, 208, 92, GetUIBitmap("유저인터페이스\\renew_questui\\bg_quest02.bmp"), kQdPanelTint);
    } else {
        DrawBackground(0, 0, "유저인터페이스\\renew_questui\\bg_questSub.bmp");
        TextOutCentered(0, 39, title, m_width, 0, 12, kQdTitleColor, true);
        if (!m_deadline.empty()) {
            TextOut(12, 393, m_deadline, 0, 0, 12, kQdDeadlineColor);
        }
    }
    TextOut(16, 2, GetMsgString(3400), 0, 0, 13, 0);
}

void UIRenewDetailQuestInfoWnd::OnLBtnDown(int x, int y)
{
    if (y <= kQdTitleBarHeight) {
        UIFrameWnd::OnLBtnDown(x, y);
    }
}

std::intptr_t UIRenewDetailQuestInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message == 6) {
        if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
        }
        return 0;
    }
    if (message == kQdRefreshMsg) {
        // The cast gives the conditional one common pointer type for two different content
        // classes.
        UIWindow* shown = m_recommended ? static_cast<UIWindow*>(m_recommendedContent) : m_ongoing;
        return shown->SendMsg(this, kQdRefreshMsg, value1, value2, value3, value4);
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
