/*
 * Paints two lines of text per label on a cleared layer, and asks for a repaint only when the new
 * list differs from the one it holds.
 */
#include "windows/character/uislotservicelabels.h"

#include "ui/uicolours.h"

#include <utility>

namespace {

constexpr std::uint32_t kServiceLabelRed = 0x0000FF;

} // namespace

void UISlotServiceLabels::OnDraw()
{
    ClearDC(kColorKey);
    for (const SLabel& label : m_labels) {
        TextOut(label.x, label.y, label.premium ? "Premium " : "Billing ", 0, 1, 15, kServiceLabelRed);
        TextOut(label.x + 6, label.y + 13, "Service", 0, 1, 15, kServiceLabelRed);
    }
}

void UISlotServiceLabels::SetLabels(std::vector<SLabel> labels)
{
    if (labels != m_labels) {
        m_labels = std::move(labels);
        Invalidate();
    }
}
