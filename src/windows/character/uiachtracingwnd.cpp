/*
 * Lays the tracker out afresh on each redraw, reusing button pairs made once in OnCreate. OnDraw
 * disables every pair, and DrawEntry then enables, labels and places the pair of each entry it
 * draws. Each button carries its achievement's id, which comes back with the click, so SendMsg can
 * fold the entry or open the achievement window. The fold state is kept in the client state's
 * list, and a click shows its effect at the next redraw.
 */
#include "windows/character/uiachtracingwnd.h"

#include "state/clientstate.h"
#include "ui/controls/uitextbutton.h"
#include "ui/uicolours.h"
#include "ui/uihost.h"
#include "windows/character/uiachievementwnd.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kTracerFontSize = 12;
constexpr int kTracerLineStep = 15;
constexpr int kTracerEntryGap = 5;
constexpr int kTracerTop = 10;
constexpr std::uint32_t kTracerWhite = 0xFFFFFF;

// The id tells the kind of button and is shared by all pairs. Which achievement a button stands
// for is set later, through its row value.
UITextButton* MakeTracerButton(UIWindow& parent, int id, std::string_view caption)
{
    auto* button = new UITextButton;
    button->SetText(caption, 0, 0, kTracerFontSize, true, false);
    button->SetId(id);
    parent.AddChild(button);
    return button;
}

} // namespace

void UIAchTracingWnd::StoreInfo()
{
    // There is no record until the layout message has arrived, and nothing is stored before that.
    if (m_layout) {
        StoreLayoutRecord(*this, m_layout);
    }
}

void UIAchTracingWnd::OnCreate(int, int)
{
    for (int entry = 0; entry < kEntries; ++entry) {
        m_titles[std::size_t(entry)] = MakeTracerButton(*this, kTitleButton, "");
        m_jumps[std::size_t(entry)] = MakeTracerButton(*this, kJumpButton, "▶");
    }
}

// Expects entry to be below both the list size and kEntries. A folded entry takes 15 + 5 = 20 in
// height; an unfolded one with 3 lines takes 15 + 45 + 5 = 65.
int UIAchTracingWnd::DrawEntry(int entry, int y)
{
    const TrackedAchievement& tracked = g_clientState.m_trackedAchievements[std::size_t(entry)];
    UITextButton& title = *m_titles[std::size_t(entry)];
    UITextButton& jump = *m_jumps[std::size_t(entry)];
    title.SetEnable(true);
    jump.SetEnable(true);
    title.SetText("● [" + tracked.name + "]", 0, 0, kTracerFontSize, true, false);
    title.FitToText();
    title.Move(10, y);
    // Set again at each draw, because a pair can stand for another achievement once the list
    // changes.
    title.SetRowValue(tracked.id);
    jump.Move(m_width - 20, y);
    jump.SetRowValue(tracked.id);
    const bool expanded = tracked.state != 0;
    if (!expanded) {
        char count[24];
        std::snprintf(count, sizeof count, "(+%d)", int(tracked.lines.size()));
        TextOut(title.GetWidth() + 16, y + 1, count, 0, 0, kTracerFontSize, kTracerWhite, true);
        // The same text one pixel away from the white copy, drawn later so that it lies on top.
        // The condition lines below do the reverse, with colour over black.
        TextOut(title.GetWidth() + 15, y, count, 0, 0, kTracerFontSize, 0, true);
    }
    y += kTracerLineStep;
    if (expanded) {
        for (const TrackedAchievement::SLine& line : tracked.lines) {
            TextOut(21, y + 1, line.text, 0, 0, kTracerFontSize, 0);
            TextOut(20, y, line.text, 0, 0, kTracerFontSize, line.done ? kDoneColor : kTracerWhite);
            y += kTracerLineStep;
        }
    }
    return y + kTracerEntryGap;
}

void UIAchTracingWnd::OnDraw()
{
    ClearDC(kKeyColor);
    for (int entry = 0; entry < kEntries; ++entry) {
        // Pairs left over after an achievement was unpinned stay disabled, since DrawEntry enables
        // the ones in use.
        m_titles[std::size_t(entry)]->SetEnable(false);
        m_jumps[std::size_t(entry)]->SetEnable(false);
    }
    const auto& list = g_clientState.m_trackedAchievements;
    // There are button pairs for kEntries entries, so any further ones in the list are not drawn.
    const int count = std::min<int>(int(list.size()), kEntries);
    int y = kTracerTop;
    // Open achievements first, completed ones after them; entry k keeps button pair k.
    for (const bool completedPass : { false, true }) {
        for (int entry = 0; entry < count; ++entry) {
            if ((list[std::size_t(entry)].completed == 1) == completedPass) {
                y = DrawEntry(entry, y);
            }
        }
    }
}

std::intptr_t UIAchTracingWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message == kLayoutMsg) {
        m_layout = AttachLayoutRecord(*this, value1, kWindowId);
    } else if (message == UITextButton::kLeftClickMsg && value1 == kTitleButton) {
        auto& list = g_clientState.m_trackedAchievements;
        // Looked up by id rather than position, because the list may have changed since the button
        // was drawn. If the id is gone, the click folds nothing.
        const auto tracked = std::ranges::find(list, int(value2), &TrackedAchievement::id);
        if (tracked != list.end()) {
            tracked->state = tracked->state != 0 ? 0 : 1;
        }
    } else if (message == UITextButton::kLeftClickMsg && value1 == kJumpButton) {
        // The cast gives null when the host returns no window or one of another type, and the
        // click is then ignored.
        if (auto* window = dynamic_cast<UIAchievementWnd*>(GetUIHost().MakeWindow(UIAchievementWnd::kWindowId))) {
            window->SelectAchievement(std::int32_t(value2));
        }
    } else {
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    Invalidate();
    return 0;
}
