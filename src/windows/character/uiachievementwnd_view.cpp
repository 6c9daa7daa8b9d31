// The achievement window's detail view.
#include "windows/character/uiachievementwnd.h"

#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "net/packetwriter.h"
#include "state/clientstate.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uiimage.h"
#include "windows/windowsupport.h"

#include <cstdio>
#include <optional>

namespace {

constexpr int kDescriptionWrapBytes = 50;
constexpr int kLineWrapBytes = 56;
constexpr int kPlainLines = 0;
constexpr int kCountedLines = 1;
constexpr std::uint32_t kDoneColor = 0xC9977D;
constexpr std::uint32_t kUntouchedColor = 0x995736;
constexpr std::uint32_t kProgressColor = 0x4189E6;
constexpr int kIconRowY = 304;
constexpr int kIconStep = 70;
// These slots index m_icons, and their order is also the order of the row from left to right.
constexpr int kTitleIcon = 0;
constexpr int kBuffIcon = 1;
constexpr int kItemIcon = 2;

// The message carries a bare pointer to the text. Callers pass temporary strings, so the pointer
// is good only until this call returns.
void AppendText(UIAchTV& viewer, const std::string& text, int wrapBytes)
{
    viewer.SendMsg(nullptr, UITextViewer::kAppendMsg, reinterpret_cast<std::intptr_t>(text.c_str()), wrapBytes, 0, 0);
}

// The buff's balloon from the data script; nothing when the script gives no text.
std::optional<std::string> BuffDescription(int buffId)
{
    CLuaBridge* lua = MainLuaBridge();
    std::optional<std::string> text;
    // The signature stands for two numbers in and one string out. A missing bridge or a failed
    // call gives nullopt, which Refresh turns into a null text for the icon.
    if (!lua || !lua->Call("GetStateIconDescript", "dd>s", buffId, 1, &text)) {
        return std::nullopt;
    }
    return text;
}

} // namespace

void UIAchViewWnd::OnCreate(int, int)
{
    m_receive = new UIBitmapButton;
    const std::string stem = AchievementBitmapName("btn_receive");
    m_receive->SetBitmapName(stem + "_out.bmp", UIBitmapButton::kNormal);
    m_receive->SetBitmapName(stem + "_over.bmp", UIBitmapButton::kOver);
    m_receive->SetBitmapName(stem + "_press.bmp", UIBitmapButton::kPressed);
    m_receive->SetBitmapName(stem + "_disable.bmp", UIBitmapButton::kDisabled);
    // The size is taken from the button's bitmaps, so their names are set first.
    m_receive->Create(m_receive->GetMaxWidth(), m_receive->GetMaxHeight());
    m_receive->Move(90, 372);
    m_receive->SetId(kReceiveButton);
    m_receive->SetInvalidateParent(1);
    m_receive->SetEnable(false);
    AddChild(m_receive);

    m_description = new UIAchTV;
    m_description->Create(12, 34, 300, 60, 1);
    m_description->SetLineColor(kDoneColor);
    m_description->SetOutlineColor(0xFFFFFF);
    // With -1 as its id, a click on the description leads nowhere, because SendMsg jumps only for
    // other ids.
    m_description->SetId(-1);
    AddChild(m_description);
    // Lines and gauges are made once, hidden, and reused for every achievement. Refresh shows as
    // many as there are conditions and moves them to the rows of the layout in use.
    for (int i = 0; i < kLines; ++i) {
        auto* line = new UIAchTV;
        line->Create(28, 99 + 19 * i, 280, 40, 1);
        line->SetShow(0);
        AddChild(line);
        m_lines[std::size_t(i)] = line;
        auto* gauge = new UICustomGageBar;
        gauge->Setup(254, 10, 0, 100);
        gauge->SetColors(0xC78A71, 0xFFFFFF, 0xFFFFFF, 0xDAA896);
        gauge->SetShow(0);
        AddChild(gauge);
        m_gauges[std::size_t(i)] = gauge;
    }
    for (UIToolTipBitmapWnd*& icon : m_icons) {
        icon = new UIToolTipBitmapWnd;
        icon->Create(1, 1);
        icon->SetShow(0);
        AddChild(icon);
    }
}

// Looks the record up anew on each call. The pointer points into the owner's map, so it must not
// be kept across a tab change, which refills that map.
const ACHIEVE_INFO* UIAchViewWnd::Record() const
{
    const auto found = m_achievements.find(m_id);
    return m_id == -1 || found == m_achievements.end() ? nullptr : &found->second;
}

void UIAchViewWnd::SetAchievement(std::int32_t id)
{
    // An id outside the map becomes -1, so that it cannot come to life later when another tab's
    // achievements fill the map.
    m_id = m_achievements.contains(id) ? id : -1;
    Refresh();
}

// Clears and hides everything first and then fills in what the record calls for. That order lets
// the early return leave an empty view, and keeps lines of a longer achievement from showing under
// a shorter one.
void UIAchViewWnd::Refresh()
{
    m_description->ResetContent();
    m_description->Invalidate();
    for (int i = 0; i < kLines; ++i) {
        m_lines[std::size_t(i)]->ResetContent();
        m_lines[std::size_t(i)]->Invalidate();
        m_lines[std::size_t(i)]->SetShow(0);
        m_gauges[std::size_t(i)]->SetShow(0);
    }
    for (UIToolTipBitmapWnd* icon : m_icons) {
        icon->SetShow(0);
    }
    m_receive->SetEnable(false);
    Invalidate();
    const ACHIEVE_INFO* info = Record();
    if (!info) {
        return;
    }
    const SAchievementProgress progress = g_clientState.GetAchievementInfo(m_id).progress;
    AppendText(*m_description, info->description, kDescriptionWrapBytes);
    // The button stays disabled when there is no reward or it has already been received.
    if (g_AchievementMgr && g_AchievementMgr->HasReward(m_id) && progress.rewardReceived == 0) {
        m_receive->SetEnable(true);
        // Only a completed achievement has a clickable button.
        m_receive->SetGreyed(progress.completed != 1);
    }
    // The view has ten line slots; conditions past them are not shown.
    const int shown = std::min<int>(int(info->resources.size()), kLines);
    for (int i = 0; i < shown; ++i) {
        const ACHIEVE_RESOURCE& resource = info->resources[std::size_t(i)];
        UIAchTV& line = *m_lines[std::size_t(i)];
        const int counter = progress.counts[std::size_t(i)];
        line.SetShow(1);
        // The line's id comes back as value1 when the line is clicked, which is how a condition
        // leads to another achievement.
        line.SetId(resource.conditionId);
        if (info->uiType == kCountedLines) {
            // The fixed characters, two ints of at most 11 characters and the terminator come to
            // 31 bytes, so 48 is enough.
            char counted[48];
            std::snprintf(counted, sizeof counted, " ( %d / %d )", counter, resource.targetCount);
            AppendText(line, resource.text + counted, kLineWrapBytes);
            UICustomGageBar& gauge = *m_gauges[std::size_t(i)];
            gauge.SetShow(1);
            gauge.SetValue(counter, resource.targetCount);
            // Counted rows are 36 apart to leave room for a gauge under the text. For i = 2 the
            // text is at y 177, the gauge at 195 and the bullet drawn by OnDraw at 183.
            gauge.Move(28, 123 + 36 * i);
            line.Move(28, 105 + 36 * i);
            // With a target of 5, a counter of 0 gives the untouched colour, 3 the progress
            // colour, and 5 the done colour with the text struck through.
            const bool done = counter == resource.targetCount;
            line.SetLineColor(done ? kDoneColor : counter != 0 ? kProgressColor : kUntouchedColor);
            line.SetStruckThrough(done);
        } else {
            AppendText(line, resource.text, kLineWrapBytes);
            if (info->uiType == kPlainLines) {
                // Plain rows have no gauge and are 19 apart: for i = 2 the text is at y 135 and
                // its bullet at 141. A counter of 1 or more counts as done; the target is not
                // looked at.
                line.Move(28, 97 + 19 * i);
                line.SetLineColor(counter < 1 ? kUntouchedColor : kDoneColor);
                line.SetStruckThrough(counter >= 1);
            }
        }
    }
    if (info->rewardTitleId > 0) {
        const std::string title = g_clientState.GetTitleString(info->rewardTitleId);
        m_icons[kTitleIcon]->Setup("reward_title.bmp", title.c_str(), 0);
        m_icons[kTitleIcon]->SetShow(1);
    }
    if (info->rewardBuffId > 0) {
        const std::optional<std::string> text = BuffDescription(info->rewardBuffId);
        // The text belongs to the local optional, so the pointer ends with this block.
        m_icons[kBuffIcon]->Setup("reward_buff.bmp", text ? text->c_str() : nullptr, 0);
        m_icons[kBuffIcon]->SetShow(1);
    }
    if (info->rewardItemId > 0) {
        // Only the item icon passes an id as third argument; the title and buff icons pass their
        // text and 0.
        m_icons[kItemIcon]->Setup("reward_item.bmp", "", info->rewardItemId);
        m_icons[kItemIcon]->SetShow(1);
    }
}

// Works on whichever icons Refresh has shown, so it has to run after it; OnDraw calls it before
// the icons' positions matter.
void UIAchViewWnd::PlaceRewardIcons()
{
    int count = 0;
    int totalWidth = 0;
    for (const UIToolTipBitmapWnd* icon : m_icons) {
        if (icon->IsShown()) {
            ++count;
            totalWidth += icon->GetWidth();
        }
    }
    // The row is the icon widths plus 8 between neighbours, and x is half of the space left over.
    // Two icons 62 wide in a view 328 wide leave 328 - 16 - 124 + 8 = 196, so they start at 98 and
    // 168. The fixed step of 70 equals 62 + 8, so the row is exactly centred for icons of that
    // width.
    int x = int(double(m_width - 8 * count - totalWidth + 8) * 0.5);
    for (UIToolTipBitmapWnd* icon : m_icons) {
        if (icon->IsShown()) {
            icon->Move(x, kIconRowY);
            x += kIconStep;
        }
    }
}

void UIAchViewWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap(AchievementBitmapName("bg_detail.bmp")), false);
    const ACHIEVE_INFO* info = Record();
    if (!info) {
        return;
    }
    if (g_clientState.GetAchievementInfo(m_id).progress.completed == 1) {
        DrawBitmap(264, 3, GetUIBitmap(AchievementBitmapName("detail_stamp.bmp")), true);
    }
    TextOut(15, 14, info->name, 0, 0, 12, 0xA55239, true);
    // The bullets are painted on the view itself, so their steps of 19 and 36 must follow the line
    // positions set in Refresh.
    if (info->uiType == kPlainLines || info->uiType == kCountedLines) {
        const int shown = std::min<int>(int(info->resources.size()), kLines);
        for (int i = 0; i < shown; ++i) {
            const int y = info->uiType == kPlainLines ? 103 + 19 * i : 111 + 36 * i;
            DrawBitmap(20, y, GetUIBitmap(AchievementBitmapName("detail_bullet.bmp")), true);
        }
    }
    if (g_AchievementMgr && g_AchievementMgr->HasReward(m_id)) {
        PlaceRewardIcons();
    }
}

std::intptr_t UIAchViewWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == 6 && value1 == kReceiveButton) {
        // The button decides: only a completed achievement with its reward still to take.
        if (m_id != -1 && m_receive->IsShown() && !m_receive->IsDisabled()) {
            const std::int32_t id = m_id;
            // The id fills bytes 2 to 5 of the six-byte packet. Nothing changes in the view here;
            // the button follows the client state's rewardReceived at the next Refresh.
            SendWindowTablePacket(kClaimPacket, 6, [id](CPacketWriter& packet) { packet.U32(2, std::uint32_t(id)); });
        }
        return 0;
    }
    if (message == UIAchTV::kLineClickedMsg) {
        if (value1 != -1) {
            // The jump goes through the window because the target may be on another tab, whose
            // achievements are not in the map yet.
            if (auto* window = dynamic_cast<UIAchievementWnd*>(m_parent)) {
                window->SelectAchievement(std::int32_t(value1));
            }
        }
        return 0;
    }
    return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
}
