/*
 * Lays out the scrolling content of the quest detail window and keeps its hunt progress lines
 * current. BuildContent places description, hunt lines, character picture and rewards from top to
 * bottom with a running y, then adds the scroll bars. The hunt labels start out empty and are
 * remembered in m_huntTexts, so that UpdateHuntTexts can fill them at the end of the build and
 * again whenever the hunt update message arrives, without a new layout. Both steps read the quest
 * from g_RenewQuestMgr by the stored quest id.
 */
#include "windows/content/uiongoingquestscrollwnd.h"

#include "gamedata/itemtable.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/questinfo.h"
#include "gamedata/renewquestmgr.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistaticbitmap.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uiscrollbar.h"
#include "ui/text/uitextviewer.h"
#include "ui/uihost.h"
#include "windows/content/questcontentparts.h"
#include "windows/content/uinpcsprwnd.h"
#include "windows/content/uirenewquestscrollbar.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

constexpr int kQoDetailWindowId = 322;
constexpr int kQoCloseButtonId = 184;
constexpr int kQoHuntUpdateMsg = 23;
constexpr int kQoBarWidth = 9;
constexpr int kQoWheelPixels = 15;
constexpr int kQoLabelHeight = 12;
constexpr std::uint32_t kQoKeyColor = 0xFFFF00FF;
constexpr std::uint32_t kQoRewardColor = 0xA0551D; // (29,85,160)
constexpr std::uint32_t kQoDescriptionColor = 0x38302E; // (46,48,56)
constexpr const char* kQoHeadIcon = "유저인터페이스\\renew_questui\\img_lumet.bmp";
constexpr const char* kQoSeparator = "유저인터페이스\\renew_questui\\img_line.bmp";
constexpr const char* kQoItemFrame = "유저인터페이스\\renew_questui\\img_questIocn.bmp";

// Runs snprintf twice, first to measure and then to write, so long names are not cut. A formatting
// error gives a negative length, which is treated as an empty text.
std::string Format(const char* format, auto... values)
{
    const int length = std::snprintf(nullptr, 0, format, values...);
    std::string text(std::size_t(std::max(length, 0)), '\0');
    std::snprintf(text.data(), text.size() + 1, format, values...);
    return text;
}

} // namespace

UIOngoingQuestScrollWnd::UIOngoingQuestScrollWnd(int width, int height)
    : UIScrollWnd(width, height)
{
    m_vBarWidth = kQoBarWidth;
}

void UIOngoingQuestScrollWnd::OnDraw()
{
    ClearDC(kQoKeyColor);
    if (m_parent) {
        m_parent->Invalidate();
    }
}

void UIOngoingQuestScrollWnd::OnWheel(int delta)
{
    if (m_vBar && IsVerticalBarShown()) {
        // A negative delta scrolls down by 15 pixels and any other one up. The message names the
        // vertical bar as its sender, as if the bar itself had moved.
        SendMsg(m_vBar, 7, delta < 0 ? kQoWheelPixels : -kQoWheelPixels, 0, 0, 0);
    }
}

std::intptr_t UIOngoingQuestScrollWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1,
    std::intptr_t value2, std::intptr_t value3, std::intptr_t value4)
{
    if (message == 6 && value1 == kQoCloseButtonId) {
        GetUIHost().DeleteWindow(kQoDetailWindowId);
    } else if (message == kQoHuntUpdateMsg) {
        // Only the hunt lines are rewritten, so the scroll position and the rest of the content
        // stay. The message still goes on to the base class.
        UpdateHuntTexts();
    }
    return UIScrollWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

UIStaticText* UIOngoingQuestScrollWnd::AddLabel(std::string_view text, int x, int y, std::uint32_t color)
{
    auto* label = new UIStaticText;
    label->Create(GetTextWidth(text, 0, 0, 12, true) + 4, kQoLabelHeight);
    label->SetFont(0, 12, true, false);
    // Red sits in the lowest byte of these colours, so 0xA0551D splits into 29, 85 and 160.
    label->SetColor(int(color & 0xFF), int(color >> 8 & 0xFF), int(color >> 16 & 0xFF));
    label->SetText(text, 0);
    label->Move(x, y);
    AddScrollChild(label);
    return label;
}

// Returns the height of the loaded bitmap, which lets BuildContent place what follows below it.
int UIOngoingQuestScrollWnd::AddImage(std::string_view path, int x, int y)
{
    auto* image = new UIStaticBitmap;
    image->SetBitmap(path);
    image->Resize(image->GetWidth(), image->GetHeight());
    image->Move(x, y);
    AddScrollChild(image);
    return image->GetHeight();
}

void UIOngoingQuestScrollWnd::BuildContent(std::uint32_t questId)
{
    Clear();
    // The stored labels belong to the content just cleared, so the pointers have to go at the same
    // time.
    m_huntTexts.clear();
    m_questId = questId;
    // Without the quest manager the window stays empty, without scroll bars as well.
    if (!g_RenewQuestMgr) {
        return;
    }
    const SOngoingQuestInfo& quest = g_RenewQuestMgr->GetOngoingQuestInfo(questId);

    AddImage(kQoHeadIcon, 9, 9);
    AddLabel(GetMsgString(3401), 24, 9, 0);
    UITextViewer* description = AddQuestTextViewer(*this, 32, 30, 290, 200, kQoDescriptionColor, quest.descriptions);
    const int rows = description->GetItemCount();
    // An empty description still takes up one line, so the separator below keeps its distance.
    const int viewerHeight = rows > 0 ? rows * kDescriptionLineHeight : kDescriptionLineHeight;
    description->Resize(290, viewerHeight);

    const int lineHeight = AddImage(kQoSeparator, -1, viewerHeight + 48);
    int y = viewerHeight + 48 + lineHeight + 8;
    AddImage(kQoHeadIcon, 9, y);
    AddLabel(GetMsgString(3402), 24, y, 0);
    y += 22;
    // Makes one empty label per hunt entry, 17 pixels apart. The width of 10 is a placeholder
    // until UpdateHuntTexts sizes each label to its text.
    for (int entry = 0; entry < quest.huntCount; ++entry) {
        auto* line = new UIStaticText;
        line->Create(10, kQoLabelHeight);
        line->SetFont(0, 12, true, false);
        line->Move(32, y);
        AddScrollChild(line);
        m_huntTexts.push_back(line);
        y += 17;
    }
    AddImage(kQoSeparator, -1, y);
    y += lineHeight + 8;

    if (UINpcSprWnd* npc = MakeQuestNpc(quest)) {
        // Set against the right edge with a 30 pixel margin. y does not move on, so the picture
        // stands beside the reward rows and not above them.
        npc->Move(m_width - npc->GetWidth() - 30, y);
        AddScrollChild(npc);
    }
    AddImage(kQoHeadIcon, 9, y);
    AddLabel(GetMsgString(3403), 24, y, 0);
    y += 22;
    AddLabel(GetMsgString(3404), 32, y, 0);
    AddLabel(quest.expReward, 109, y, kQoRewardColor);
    y += 20;
    AddLabel(GetMsgString(3405), 32, y, 0);
    AddLabel(quest.jobExpReward, 109, y, kQoRewardColor);
    y += 20;
    AddLabel(GetMsgString(3406), 32, y, 0);

    for (const auto& [itemId, count] : quest.rewardItems) {
        const int frameHeight = AddImage(kQoItemFrame, 109, y);
        // Id 0 marks a slot without an item: it gets the frame alone, and y does not advance.
        if (itemId == 0) {
            continue;
        }
        const ITEM_DESC& item = GetItemTableEntry(int(itemId));
        // Items without an identified resource name use this icon name instead.
        const std::string resName = item.m_identifiedResName.value_or("사과");
        AddImage("유저인터페이스\\item\\" + resName + ".bmp", 116, y + 7);
        AddLabel(item.m_identifiedName.value_or(std::string()), 154, y + 5, 0);
        AddLabel(Format("%d 개", int(count)), 154, y + 20, kQoRewardColor);
        y += frameHeight + 3;
    }

    m_hBar = new UIScrollBar;
    // The horizontal bar stops 9 pixels short of the right edge, which leaves the corner to the
    // vertical bar. Both are added as direct children and not as scroll content.
    m_hBar->Setup(0, m_height - m_hBarHeight, UIScrollBar::kHorizontal, m_width - kQoBarWidth);
    m_vBar = new UIRenewQuestScrollBar;
    m_vBar->Setup(m_width - kQoBarWidth, 0, UIScrollBar::kVertical, m_height - m_hBarHeight);
    AddChild(m_hBar);
    AddChild(m_vBar);
    UpdateScrollBars();
    // Comes after the labels exist and m_questId is set, as it depends on both.
    UpdateHuntTexts();
    Invalidate();
}

// Composes the progress text of one hunt entry. An entry for any monster is named by its
// conditions, others by their stored name. A level range is added only where a goal is set and not
// yet met.
std::string UIOngoingQuestScrollWnd::MakeHuntLine(const SOngoingQuestInfo& quest, int entry)
{
    const std::size_t k = std::size_t(entry);
    const auto& nameField = quest.huntMonsterNames[k];
    const std::string name = quest.huntMonsterIds[k] == kAnyHuntMonster
        ? CRenewQuestMgr::MakeHuntConditionText(
              quest.huntConditionFlags[k], quest.huntMinLevels[k], quest.huntMaxLevels[k])
        : std::string(nameField.data(), strnlen(nameField.data(), nameField.size()));
    const int current = quest.huntCounts[k];
    const int goal = quest.huntGoals[k];
    if (goal <= 0) {
        return name;
    }
    // Only an exact match shows the finished text from message 2030.
    if (current == goal) {
        return Format("%s ( %s )", name.c_str(), GetMsgString(2030));
    }
    const int low = quest.huntMinLevels[k];
    const int high = quest.huntMaxLevels[k];
    // A negative level, or zero for both, means there is no range to show.
    if (low < 0 || high < 0 || (low == 0 && high == 0)) {
        return Format("%s ( %d / %d )", name.c_str(), current, goal);
    }
    // Zero on one side leaves that side open: low 0 and high 50 give "Abc Lv.50▼ ( 3 / 10 )",
    // while low 20 and high 0 give "Abc Lv.20▲ ( 3 / 10 )".
    if (low == 0) {
        return Format("%s Lv.%d▼ ( %d / %d )", name.c_str(), high, current, goal);
    }
    if (high == 0) {
        return Format("%s Lv.%d▲ ( %d / %d )", name.c_str(), low, current, goal);
    }
    return Format("%s Lv.%d~Lv.%d ( %d / %d )", name.c_str(), low, high, current, goal);
}

void UIOngoingQuestScrollWnd::UpdateHuntTexts()
{
    if (!g_RenewQuestMgr) {
        return;
    }
    const SOngoingQuestInfo& quest = g_RenewQuestMgr->GetOngoingQuestInfo(m_questId);
    // The quest may have changed its number of hunt entries since the labels were built. The
    // smaller count keeps both accesses in range, and surplus labels keep their last text.
    const int lines = std::min(int(m_huntTexts.size()), int(quest.huntCount));
    for (int entry = 0; entry < lines; ++entry) {
        const std::string line = MakeHuntLine(quest, entry);
        UIStaticText* text = m_huntTexts[std::size_t(entry)];
        // The label is widened to the new text each time, because the counts change its length.
        text->Resize(GetTextWidth(line, 0, 0, 12, true) + 4, kQoLabelHeight);
        text->SetText(line, 0);
    }
    Invalidate();
}
