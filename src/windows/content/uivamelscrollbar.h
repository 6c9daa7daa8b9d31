#pragma once

#include "ui/lists/uiscrollbar.h"

// The thin vertical bar of the mail body edits: arrows of 5 pixels and a flat light thumb on
// white, drawn from the mail interface's own arrow pieces. Owned by its edit; main thread only.
class UIVamelScrollBar : public UIScrollBar {
public:
    static constexpr int kArrowSize = 5;
    static constexpr std::uint32_t kTrackColor = 0xFFFFFFFF;
    static constexpr std::uint32_t kThumbColor = 0xFFE9E9E9;

    UIVamelScrollBar();
    void OnDraw() override;
};
