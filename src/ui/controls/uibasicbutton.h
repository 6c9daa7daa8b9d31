#pragma once

#include "ui/controls/uibutton.h"

#include <string>

// A captioned button on a stretchable three-piece skin (left, repeated middle, right), 20
// pixels high.
class UIBasicButton : public UIButton {
public:
    UIBasicButton();

    void OnDraw() override;

    // Resizes to width x the current height and keeps the caption; false for a null caption,
    // and false (without a further invalidation) when the caption is wider than the width.
    bool SetText(int width, const char* caption);
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};
