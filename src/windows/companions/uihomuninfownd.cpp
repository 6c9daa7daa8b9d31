/*
 * Shows and commands the homunculus held in the client state, keeping no copy of its values.
 * OnCreate gives the gauges pointers into that record, while OnDraw reads the texts from it on
 * each repaint. Button messages arrive in SendMsg, which first lets the feeding question filter
 * them, then records them and carries them out. Deleting the homunculus also closes the skill
 * window and this one.
 */
#include "windows/companions/uihomuninfownd.h"

#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uibargraph4.h"
#include "ui/controls/uibargraphhomun.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "ui/manager/uilayoutstore.h"
#include "ui/manager/windowids.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl2.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/companions/companioncommands.h"
#include "windows/companions/infotext.h"
#include "windows/windowsupport.h"

#include <string>

namespace {

constexpr int kFeedModeMsg = 184;
constexpr int kHomunRenameModeMsg = 185;
constexpr int kDeleteValue = 2;
// The gauge of the hunger bar runs to 100.
constexpr std::int32_t kHungerMax = 100;

} // namespace

int UIHomunInfoWnd::IntimacyMsg(std::int32_t intimacy)
{
    // Each number is the top of its band, in rising order as CompanionBandMsg needs: 10 gives
    // 1021, 11 gives 672 and 1000 gives 675, while 1001 falls through to the unknown-state text.
    static constexpr SCompanionBand kBands[]
        = { { 3, 1022 }, { 10, 1021 }, { 100, 672 }, { 250, 673 }, { 750, 669 }, { 910, 674 }, { 1000, 675 } };
    return CompanionBandMsg(kBands, intimacy);
}

void UIHomunInfoWnd::OnCreate(int /*width*/, int /*height*/)
{
    SHomunInfo& homun = g_clientState.m_homunInfo;
    MakeCloseButton("", 0);

    m_nameEdit = MakeCompanionNameEdit(*this, homun.name, homun.job, 135, 22);

    AddStateButton<UIBitmapButton>(*this, kDeleteButton, 187, 44, PlainABNames("유저인터페이스\\btn_del"));
    AddStateButton<UIBitmapButton>(*this, kSkillButton, 232, 44, PlainABNames("유저인터페이스\\btn_skill"));
    AddStateButton<UIBitmapButton>(*this, kFeedButton, 210, 105, PlainABNames("유저인터페이스\\btn_feed"));
    AddStateButton<UIBitmapButton>(*this, kRenameButton, 232, 21, PlainABNames("유저인터페이스\\btn_rewrite"));

    // The gauges keep these addresses, so the record must stay where it is for as long as the
    // window lives.
    AddCompanionGauge<UIBarGraphHomun>(*this, 73, &homun.hp, &homun.maxHp);
    AddCompanionGauge<UIBarGraphHomun>(*this, 88, &homun.sp, &homun.maxSp);

    const auto addBar = [this](int y, const std::int32_t* current, const std::int32_t* maximum, bool noWarning) {
        auto* bar = new UIBarGraph4;
        bar->SetNoLowWarning(noWarning);
        bar->Create(102, 6);
        bar->Move(101, y);
        bar->SetValuePointers(current, maximum);
        AddChild(bar);
    };
    addBar(119, &homun.exp, &homun.expNeeded, true);
    // The bar takes a pointer to its maximum too, which is why kHungerMax is a namespace constant
    // and not a local. Passing false leaves the low warning on for hunger; the experience bar
    // above turns it off.
    addBar(145, &homun.hunger, &kHungerMax, false);

    m_defaultButtonId = kCloseButtonId;

    auto* selfFeed = new UICheckBox;
    selfFeed->Create(12, 12);
    selfFeed->Move(210, 142);
    selfFeed->SetBitmap("유저인터페이스\\checkbox_1.bmp", "유저인터페이스\\checkbox_0.bmp");
    // Any nonzero setting counts as checked.
    selfFeed->SetCheckQuiet(g_clientState.m_homunAutoFeed != 0 ? 1 : 0);
    selfFeed->SetId(kSelfFeedBox);
    AddChild(selfFeed);
}

void UIHomunInfoWnd::OnDraw()
{
    const SHomunInfo& homun = g_clientState.m_homunInfo;
    const int width = GetWidth();
    const int height = GetHeight();
    DrawBitmap(0, 0, GetUIBitmap("유저인터페이스\\basic_interface\\homuninfo_bg.bmp"), false);
    DrawRoundBox(0, height - 40, width, 40, 0xFFFFFF);
    InfoText(*this, 5, 2, GetMsgString(936));
    for (const auto& [msg, y] : { std::pair { 407, 24 }, std::pair { 408, 47 }, std::pair { 1019, 105 },
             std::pair { 585, 131 }, std::pair { 586, 159 } }) {
        InfoText(*this, 100, y, GetMsgString(msg));
    }
    InfoText(*this, 140, 159, ":");
    // Seven values 18 pixels apart, from y 24 to y 132; the eighth follows at y 150, the next step
    // of the same column, but needs converting first.
    for (int i = 0; i < 7; ++i) {
        InfoNumber(*this, 79, 24 + 18 * i, std::to_string(homun.stats[std::size_t(i)]));
    }
    // The stored value is turned round, so a smaller one shows as a larger number: 500 gives (2000
    // - 500) / 10 = 150.
    InfoNumber(*this, 79, 150, std::to_string((2000 - homun.stats[7]) / 10));
    if ((homun.flags & 1) != 0) {
        // The name is drawn twice, one pixel apart. The dark copy comes second and covers the
        // green one except at its edge, so the order matters.
        InfoText(*this, 135, 24, homun.name.Get(), 0x00FF00);
        InfoText(*this, 136, 24, homun.name.Get(), 0x1E1E1E);
    }
    InfoText(*this, 135, 47, std::to_string(homun.level));
    // With job -1 the labels, status values and level are still drawn, but the experience, hunger,
    // intimacy and the two notes are left out.
    if (homun.job == -1) {
        return;
    }
    InfoNumber(*this, 200, 104, std::to_string(homun.expNeeded));
    InfoNumber(*this, 200, 130, std::to_string(homun.hunger) + " / " + std::to_string(kHungerMax));
    InfoText(*this, 150, 159, GetMsgString(IntimacyMsg(homun.intimacy)));
    TextOutMultiLine(225, 136, GetMsgString(3279), width - 225, 0, 0, 0, 12, kBlack, false);
    TextOutMultiLine(8, 180, GetMsgString(3284), width - 8, 0, 0, 0, 12, 0x0000FF, false);
}

void UIHomunInfoWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

void UIHomunInfoWnd::Delete()
{
    UIHost& host = GetUIHost();
    // Anything but a yes ends here, including the answer of a box that could not be shown.
    if (host.ShowMsgBox(GetMsgString(955), kKindYesNo, "메시지", 280, 120) != kAnswerYes) {
        return;
    }
    // The request goes out before the local record is cleared and the windows are closed.
    host.SendModeMsg(kFeedModeMsg, kDeleteValue, 0, 0, 0);
    g_clientState.ClearHomunInfo();
    g_clientState.m_hasHomun = false;
    host.DeleteWindow(kSkillWindowId);
    // Last: this deletes the window itself.
    host.DeleteWindow(kWindowId);
}

std::intptr_t UIHomunInfoWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // This stands before the switch, so while the question waits even the close button and layout
    // messages from other senders are dropped, and they are not recorded either.
    if (m_feedQuestion.Blocks(sender)) {
        return 0;
    }
    switch (message) {
    case kEnterMsg:
        // Enter is used up here and does not reach UIFrameWnd::SendMsg.
        return 0;
    case kLayoutMsg:
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    case kButtonMsg:
        // Recording comes before the choice of button, so ids handled by the base class are
        // recorded too, as is the feeding answer. It must also precede the cases that delete this
        // window.
        RecordWindowEvent(std::int32_t(value1), std::int32_t(value2), std::int32_t(value3), std::int32_t(value4));
        switch (value1) {
        case kRenameButton:
            // The name is drawn from the record, so a repaint is needed only when the rename went
            // through.
            if (RenameCompanion(*m_nameEdit, g_clientState.m_homunInfo.name, { 938, 2977, kHomunRenameModeMsg })) {
                Invalidate();
            }
            return 0;
        case kCloseButtonId:
            GetUIHost().DeleteWindow(kWindowId);
            return 0;
        case kSelfFeedBox:
            g_clientState.SendHomunAutoFeed(value2 > 0 ? 1 : 0);
            return 0;
        case kSkillButton:
            if (GetUIHost().GetWindow(kSkillWindowId)) {
                GetUIHost().DeleteWindow(kSkillWindowId);
            } else {
                GetUIHost().MakeWindow(kSkillWindowId);
            }
            return 0;
        case kDeleteButton:
            Delete();
            return 0;
        case kFeedButton:
            m_feedQuestion.Ask(*this);
            return 0;
        case kFeedAnswer:
            // The answer comes in value2; value1 is only the button id.
            m_feedQuestion.Answer(int(value2), 3551, kFeedModeMsg);
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
