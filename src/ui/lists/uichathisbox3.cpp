/*
 * Gives the chat history box its thin scroll bars and paints it either see-through or on its own
 * background colour. Resize lays the bars out again before updating the scroll state, and OnDraw
 * places the link buttons after drawing the rows.
 */
#include "ui/lists/uichathisbox3.h"

#include "ui/lists/uiscrollbar.h"
#include "ui/lists/uiscrollbar3.h"
#include "ui/uicolours.h"

namespace {
constexpr int kThinBarWidth = 9;
} // namespace

void UIChatHisBox3::AddPlainDisplayLine(std::string_view text, std::uint32_t color)
{
    // An empty data entry keeps the row data beside the rows.
    AddRows(text, color, {}, kPlainLineKind, m_autoScroll != 0);
}

void UIChatHisBox3::OnCreate(int width, int height)
{
    AdoptBars(new UIScrollBar3, new UIScrollBar3, kThinBarInset, width, height);
}

void UIChatHisBox3::Resize(int width, int height)
{
    UIWindow::Resize(width, height);
    // The bars do not exist until OnCreate has run, so both are tested.
    if (m_verticalBar) {
        m_verticalBar->Resize(kThinBarWidth, height);
        m_verticalBar->Move(width - kThinBarInset, 0);
    }
    if (m_horizontalBar) {
        // Shortened by the inset to leave the corner to the vertical bar.
        m_horizontalBar->Resize(width - kThinBarInset, kThinBarWidth);
        m_horizontalBar->Move(0, height - kThinBarInset);
    }
    UpdateScrollBar();
}

void UIChatHisBox3::OnDraw()
{
    if (m_transparent) {
        // The key colour lets the parent show through, so the parent has to be repainted too.
        ClearDC(kKeyColor);
        if (m_parent) {
            m_parent->Invalidate();
        }
    } else {
        FillBackground(m_backRed, m_backGreen, m_backBlue);
    }
    DrawRowTexts(false, m_fontSize, false);
    PlaceLinkButtons();
}
