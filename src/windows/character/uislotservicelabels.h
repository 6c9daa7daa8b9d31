#pragma once

#include "ui/window/uiwindow.h"

#include <vector>

// The "Premium " / "Billing " and "Service" labels of the character selection screen's slots:
// a see-through layer laid over the slot buttons, which the presses pass through to the
// buttons below it. Its owner hands it the labels of the page; what passes the layer's edge
// (the slot area's) is cut off. Main thread only.
class UISlotServiceLabels : public UIWindow {
public:
    struct SLabel {
        int x = 0; // of the first line, in the layer
        int y = 0;
        bool premium = false; // "Premium ", else "Billing "
        bool operator==(const SLabel&) const = default;
    };

    bool IsHitTestable() const override { return false; }
    void OnDraw() override;
    // Redraws the layer when the labels changed.
    void SetLabels(std::vector<SLabel> labels);

private:
    std::vector<SLabel> m_labels;
};
