/*
 * Shows the mercenary held in the client state and handles its dismissal. The gauges follow the
 * record through pointers given in OnCreate, and OnDraw reads everything else from it on each
 * repaint, so invalidating the window is enough to refresh the texts. SendMsg records a button
 * message before acting on it. A confirmed dismissal informs the game mode, clears the record and
 * closes the skill window and then this one.
 */
#include "windows/companions/uimerinfownd.h"

#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibargraphplayer.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/companions/companioncommands.h"
#include "windows/companions/infotext.h"
#include "windows/localdatetext.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kMercModeMsg = 186;
constexpr int kDismissValue = 2;
constexpr int kRefreshButton = 167;

} // namespace

// Three runs of ten job ids each have their own title, both ends included: 6026 gives 1181 and
// 6027 gives 1183. The message numbers do not rise with the jobs, as 6037 gives 1182. Any other
// job, -1 among them, gets 1367.
int UIMerInfoWnd::TitleMsg(std::int32_t job)
{
    if (job >= 6017 && job <= 6026) {
        return 1181;
    }
    if (job >= 6027 && job <= 6036) {
        return 1183;
    }
    if (job >= 6037 && job <= 6046) {
        return 1182;
    }
    return 1367;
}

void UIMerInfoWnd::OnCreate(int /*width*/, int /*height*/)
{
    SMercInfo& merc = g_clientState.m_mercInfo;
    MakeCloseButton("", 0);
    AddStateButton<UIBitmapButton>(*this, kDismissButton, 187, 44, PlainABNames("유저인터페이스\\btn_fired"));
    AddStateButton<UIBitmapButton>(*this, kSkillButton, 232, 44, PlainABNames("유저인터페이스\\btn_skill"));
    // The gauges read through these pointers, so the record must not move while the window exists.
    AddCompanionGauge<UIBarGraphPlayer>(*this, 73, &merc.hp, &merc.maxHp);
    AddCompanionGauge<UIBarGraphPlayer>(*this, 88, &merc.sp, &merc.maxSp);
}

void UIMerInfoWnd::OnDraw()
{
    const SMercInfo& merc = g_clientState.m_mercInfo;
    DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\basic_interface\\homuninfo_bg.bmp"), false);
    InfoText(*this, 5, 2, GetMsgString(TitleMsg(merc.job)));
    for (const auto& [msg, y] : { std::pair { 407, 24 }, std::pair { 408, 47 }, std::pair { 1184, 111 },
             std::pair { 1185, 135 }, std::pair { 1186, 159 } }) {
        InfoText(*this, 100, y, GetMsgString(msg));
    }
    InfoText(*this, 230, 133, GetMsgString(1187));
    for (int i = 0; i < 7; ++i) {
        InfoNumber(*this, 79, 24 + 18 * i, std::to_string(merc.stats[std::size_t(i)]));
    }
    // The eighth value is shown reversed and divided by ten: 600 gives (2000 - 600) / 10 = 140.
    // Its y of 150 continues the 18-pixel steps of the loop.
    InfoNumber(*this, 79, 150, std::to_string((2000 - merc.stats[7]) / 10));
    // The grey copy is a shadow one pixel to the right. It has to be drawn first, so that the
    // black name lies on top.
    InfoText(*this, 136, 24, merc.name.Get(), 0x646464);
    InfoText(*this, 135, 24, merc.name.Get());
    InfoText(*this, 135, 47, std::to_string(merc.level));
    // With job -1 the title, labels, status values, name and level remain, and the hit points,
    // contract end and counters below are skipped.
    if (merc.job == -1) {
        return;
    }
    // These values start at their columns, the HP and SP texts to the right of their gauges;
    // only the status values above are right-aligned like the homunculus window's numbers.
    InfoValue(*this, 218, 70, std::to_string(merc.hp) + " / " + std::to_string(merc.maxHp));
    InfoValue(*this, 218, 85, std::to_string(merc.sp) + " / " + std::to_string(merc.maxSp));
    InfoText(*this, 155, 111, LocalDateText(merc.contractEnd), 0x0000FF);
    InfoValue(*this, 170, 133, std::to_string(merc.faith));
    InfoValue(*this, 170, 157, std::to_string(merc.summonCount));
    InfoValue(*this, 245, 157, std::to_string(merc.killCount));
}

void UIMerInfoWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

std::intptr_t UIMerInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kEnterMsg:
        // Enter ends here and is not passed to UIFrameWnd::SendMsg.
        return 0;
    case kLayoutMsg:
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    case kButtonMsg: {
        // Done ahead of the switch, so that buttons left to the base class are recorded as well,
        // and while this window still exists.
        RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
        UIHost& host = GetUIHost();
        switch (value1) {
        case kRefreshButton:
            // A repaint is all that is needed, because OnDraw takes the current values from the
            // client state.
            Invalidate();
            return 0;
        case kCloseButtonId:
            host.DeleteWindow(kWindowId);
            return 0;
        case kSkillButton:
            if (host.GetWindow(kSkillWindowId)) {
                host.DeleteWindow(kSkillWindowId);
            } else {
                host.MakeWindow(kSkillWindowId);
            }
            return 0;
        case kDismissButton:
            // Only a yes goes on; a no, or a box that was not shown, leaves the mercenary and both
            // windows alone.
            if (host.ShowMsgBox(GetMsgString(1370), kKindYesNo, "메시지", 280, 120) == kAnswerYes) {
                // The game mode is told first, then the local record and flag are reset, so the
                // windows close with the state already cleared.
                host.SendModeMsg(kMercModeMsg, kDismissValue, 0, 0, 0);
                g_clientState.ClearMercInfo();
                g_clientState.m_hasMerc = false;
                host.DeleteWindow(kSkillWindowId);
                // Last: this deletes the window itself.
                host.DeleteWindow(kWindowId);
            }
            return 0;
        default:
            break;
        }
        break;
    }
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
