// The achievement window's upper strip and summary page.
#include "windows/character/uiachievementwnd.h"

#include "gamedata/msgstringtable.h"
#include "state/clientstate.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uiradiobtn.h"
#include "ui/controls/uitextbutton.h"

#include <cstdio>

namespace {

constexpr int kBarLabelMsg = 3105;
constexpr int kModeAllMsg = 3106;
constexpr int kModeOpenMsg = 3107;
constexpr int kLatestHeadingMsg = 2651;
// Captions of groups 1 to 6, matching the top-level captions of the window's tab tree. Entry i
// belongs to gauge i + 1, since gauge 0 has its own heading.
constexpr int kGroupCaptionMsgs[] = { 2657, 2661, 2668, 2671, 2674, 2678 };
constexpr std::uint32_t kBrown = 0x582708;
constexpr std::uint32_t kCaptionColor = 0xA55239;
constexpr std::uint32_t kCountColor = 0x635AA5;
constexpr std::uint32_t kLatestColor = 0x997836;
constexpr std::uint32_t kSummaryText = 0xC9977D;

std::string Fraction(int value, int maximum)
{
    // Two ints of at most 11 characters, the slash and the terminator need 24 bytes, so 32 holds
    // every pair.
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", value, maximum);
    return text;
}

std::string Number(int value)
{
    return std::to_string(value);
}

void PaintGauge(UICustomGageBar& gauge)
{
    gauge.SetColors(0xC78A71, 0xFFFFFF, 0xFFFFFF, 0xDAA896);
}

// A latest-achievement caption: setting the text resets every caption colour, so the colour
// under the mouse is set again after it.
void SetLatestCaption(UITextButton& button, std::string_view caption)
{
    button.SetText(caption, kLatestColor, 0, 12, true, false);
    button.SetHoverColor(kCountColor);
}

} // namespace

void UIAchUpperWnd::OnCreate(int, int)
{
    m_barGauge = new UICustomGageBar;
    m_barGauge->Setup(84, 10, 0, 100);
    m_barGauge->Move(47, 24);
    m_barGauge->SetLabel(GetMsgString(kBarLabelMsg));
    AddChild(m_barGauge);
    m_tabGauge = new UICustomGageBar;
    m_tabGauge->Setup(124, 8, 0, 100);
    m_tabGauge->Move(613, 29);
    AddChild(m_tabGauge);
    for (int index = 0; index < 2; ++index) {
        auto* radio = new UIRadioBtn;
        radio->Create(12, 12);
        radio->Move(150, 10 + 15 * index);
        // Both radios carry the same id, so SendMsg tells them apart by the sender pointer.
        radio->SetId(kRadioId);
        radio->SetValue(index);
        // Message 13 carries the radio's state, 1 for the chosen one. m_listMode starts at 0, so
        // the first radio begins chosen.
        radio->SendMsg(nullptr, 13, index == m_listMode ? 1 : 0, 0, 0, 0);
        AddChild(radio);
        m_radios[std::size_t(index)] = radio;
    }
}

// No page flag is kept: the title text itself decides. SetTitle therefore has to receive exactly
// the text of kSummaryTitleMsg for the summary page, as SelectTab does.
bool UIAchUpperWnd::IsSummaryPage() const
{
    return m_title == GetMsgString(kSummaryTitleMsg);
}

// Switches the strip between its two layouts: on the summary page the radios and the tab gauge are
// hidden. The children are used unchecked, so OnCreate must have run.
void UIAchUpperWnd::SetTitle(std::string_view title)
{
    m_title = title;
    const bool groupPage = !IsSummaryPage();
    for (UIRadioBtn* radio : m_radios) {
        radio->SetShow(groupPage ? 1 : 0);
    }
    m_tabGauge->SetShow(groupPage ? 1 : 0);
    Invalidate();
}

// The numbers are kept next to the gauge because OnDraw prints them as text, for instance
// "(3/12)".
void UIAchUpperWnd::SetTabProgress(int completed, int total)
{
    m_tabCompleted = completed;
    m_tabTotal = total;
    m_tabGauge->SetValue(completed, total);
}

void UIAchUpperWnd::SetBarProgress(int value, int maximum)
{
    m_barValue = value;
    m_barMaximum = maximum;
    m_barGauge->SetValue(value, maximum);
}

void UIAchUpperWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap(AchievementBitmapName("bg_upper.bmp")), false);
    const bool groupPage = !IsSummaryPage();
    if (groupPage) {
        DrawBitmap(575, 3, GetUIBitmap(AchievementBitmapName("upper_trophy.bmp")), true);
        TextOut(169, 11, GetMsgString(kModeAllMsg), 0, 0, 12, 0);
        TextOut(169, 26, GetMsgString(kModeOpenMsg), 0, 0, 12, 0);
        TextOut(614, 15, m_title, 0, 0, 11, kBrown);
        TextOutRightAligned(737, 15, "(" + Fraction(m_tabCompleted, m_tabTotal) + ")", 0, 0, 11, kBrown);
    }
    TextOutRightAligned(130, 13, Fraction(m_barValue, m_barMaximum), 0, 0, 11, 0);
    // Score and level are read from the client state at each draw, while the bar's fraction shows
    // what SetBarProgress was last given.
    const SAchievementSummary& values = g_clientState.m_achievementSummary;
    TextOutCentered(353, 6, Number(values.totalScore), 46, 0, 12, kBrown, true);
    TextOutCentered(16, 19, Number(values.level), 15, 0, 12, 0x044C58, true);
}

std::intptr_t UIAchUpperWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != 6 || value1 != kRadioId) {
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    // Sets both radios, so that exactly the sender ends up chosen. A click on the second one sends
    // 0 to index 0 and 1 to index 1, and m_listMode becomes 1.
    for (int index = 0; index < 2; ++index) {
        UIRadioBtn* radio = m_radios[std::size_t(index)];
        radio->Invalidate();
        radio->SendMsg(this, 13, radio == sender ? 1 : 0, 0, 0, 0);
        if (radio == sender) {
            m_listMode = index;
        }
    }
    // Comes after the loop because the window answers by calling GetListMode while it rebuilds the
    // list.
    if (m_parent) {
        m_parent->SendMsg(this, UIAchievementWnd::kTabChosenMsg, -1, -1, 0, 0);
    }
    Invalidate();
    return 0;
}

// Sets the flag directly and then gives both buttons a mouse position of (-1, -1), so that neither
// keeps its hover look across a page change. The buttons are null until OnCreate has run, hence
// the check.
void UIAchSummaryWnd::SetShow(int shown)
{
    m_shown = shown;
    for (UITextButton* button : { m_latestButton, m_secondButton }) {
        if (button) {
            button->OnMouseMove(-1, -1);
        }
    }
}

void UIAchSummaryWnd::OnCreate(int, int)
{
    for (int g = 0; g < kGaugeCount; ++g) {
        auto* gauge = new UICustomGageBar;
        if (g == 0) {
            gauge->Setup(558, 10, 0, 0);
            gauge->Move(43, 49);
        } else {
            gauge->Setup(254, 10, 0, 0);
            // Groups fill two columns row by row. Gauge 1 lands at (43, 123); gauge 4 has g - 1 =
            // 3, so column 1 and row 1, which gives (347, 173).
            gauge->Move((g - 1) % 2 * 304 + 43, (g - 1) / 2 * 50 + 123);
        }
        PaintGauge(*gauge);
        AddChild(gauge);
        m_gauges.push_back(gauge);
    }
    const auto makeButton = [this](int x) {
        auto* button = new UITextButton;
        SetLatestCaption(*button, "");
        // SendMsg ignores a click that carries -1, so the buttons do nothing until Refresh gives
        // them an id.
        button->SetId(-1);
        button->Move(x, 325);
        AddChild(button);
        return button;
    };
    m_latestButton = makeButton(62);
    m_secondButton = makeButton(378);
}

// Rebuilds the latest list, both buttons and all gauges from the manager and the client state. It
// does not depend on the page being visible; the window calls it on every refresh.
void UIAchSummaryWnd::Refresh()
{
    m_latest.clear();
    int second = 0;
    int latest = 0;
    g_clientState.GetLatestAchievements(second, latest);
    // The second latest goes first, so m_latest ends with the newest entry and OnDraw walks it
    // backwards.
    for (const auto& [id, button] : { std::pair { second, m_secondButton }, std::pair { latest, m_latestButton } }) {
        ACHIEVE_INFO info;
        // An id the manager does not know, or a missing manager, adds no entry and leaves the
        // button's caption empty.
        const bool known = g_AchievementMgr && g_AchievementMgr->GetAchieveInfo(info, id);
        if (known) {
            m_latest.emplace_back(id, info);
        }
        SetLatestCaption(*button, known ? info.name : std::string());
        button->SetId(id);
        button->FitToText();
    }
    // The gauge index doubles as the group number, with sub-group -1 for the whole group.
    // kGaugeCount has to match the number of groups in the tab tree.
    for (int g = 0; g < kGaugeCount; ++g) {
        const int completed = g_AchievementMgr ? g_AchievementMgr->GetCompletedCountInTab(g, -1) : 0;
        const int total = g_AchievementMgr ? g_AchievementMgr->GetCountInTab(g, -1) : 0;
        m_gauges[std::size_t(g)]->SetValue(completed, total);
    }
    Invalidate();
}

// The size check also covers calls made before OnCreate, when there are no gauges yet.
int UIAchSummaryWnd::GetGaugeValue(int n) const
{
    return n >= 0 && n < int(m_gauges.size()) ? m_gauges[std::size_t(n)]->GetValue() : 0;
}

int UIAchSummaryWnd::GetGaugeMax(int n) const
{
    return n >= 0 && n < int(m_gauges.size()) ? m_gauges[std::size_t(n)]->GetMaximum() : 0;
}

void UIAchSummaryWnd::OnDraw()
{
    DrawBitmap(0, 0, GetUIBitmap(AchievementBitmapName("bg_summary.bmp")), false);
    TextOut(82, 27, GetMsgString(UIAchUpperWnd::kSummaryTitleMsg), 0, 0, 12, kCaptionColor, true);
    TextOutRightAligned(600, 28, Fraction(GetGaugeValue(0), GetGaugeMax(0)), 0, 0, 11, kCountColor);
    for (int i = 0; i < 6; ++i) {
        // Uses the same two-column order as the gauges in OnCreate. For i = 3 the caption is at
        // (384, 157), above gauge 4 at y 173.
        TextOut(i % 2 * 302 + 82, i / 2 * 50 + 107, GetMsgString(kGroupCaptionMsgs[i]), 0, 0, 12, kCaptionColor, true);
        TextOutRightAligned(i % 2 * 304 + 296, i / 2 * 50 + 108, Fraction(GetGaugeValue(i + 1), GetGaugeMax(i + 1)),
            0, 0, 11, kCountColor);
    }
    TextOut(9, 292, GetMsgString(kLatestHeadingMsg), 0, 0, 12, 0x9C6B5A, true);
    int slot = 0;
    // Newest first. Refresh adds at most two entries, so slot stays inside kLatestX, and it adds
    // them only when the manager exists, which the calls below rely on.
    for (auto entry = m_latest.rbegin(); entry != m_latest.rend(); ++entry, ++slot) {
        const auto& [id, info] = *entry;
        const int x0 = kLatestX[slot];
        const SAchievementRecord record = g_clientState.GetAchievementInfo(id);
        DrawBitmap(x0 - 242, 314, GetUIBitmap(AchievementBitmapName("icon_" + g_AchievementMgr->GetIconName(id) + ".bmp")),
            true);
        DrawBitmap(x0, 316, GetUIBitmap(AchievementBitmapName("badge_complete.bmp")), true);
        TextOut(x0 + 23, 325, Number(g_AchievementMgr->GetScore(id)), 0, 0, 12, kCaptionColor, true);
        TextOut(x0 - 241, 365, g_AchievementMgr->GetSummaryText(id), 0, 0, 12, kSummaryText);
        // The reward box marks a reward that exists and has not been collected yet.
        if (g_AchievementMgr->HasReward(id) && record.progress.rewardReceived == 0) {
            DrawBitmap(x0 + 12, 360, GetUIBitmap(AchievementBitmapName("list_rewardbox_not_receive.bmp")), true);
        }
        char date[32];
        // Month and day are padded with blanks, not zeros: 7 March 2024 reads "2024. 3. 7".
        std::snprintf(date, sizeof date, "%4d.%2d.%2d", record.year, record.month, record.day);
        TextOutWithOutline(x0 - 3, 366, date, 0, kCountColor, 0xFFFFFF, 0, 10);
    }
}

std::intptr_t UIAchSummaryWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != UITextButton::kLeftClickMsg) {
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    // value1 is the id Refresh put on the button. SelectAchievement moves the window to that
    // achievement's tab, which hides this page; an id without a tab changes nothing.
    if (value1 != -1) {
        if (auto* window = dynamic_cast<UIAchievementWnd*>(m_parent)) {
            window->SelectAchievement(std::int32_t(value1));
        }
    }
    Invalidate();
    return 0;
}
