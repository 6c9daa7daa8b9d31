#pragma once

#include "ui/controls/uibutton.h"

#include <array>
#include <string>
#include <string_view>

// A button drawn from one bitmap per state (normal, over, pressed) and an optional disabled
// bitmap. The creating window sizes it to GetMaxWidth x GetMaxHeight, the largest bitmap.
class UIBitmapButton : public UIButton {
public:
    enum EBitmap { kNormal = 0, kOver = 1, kPressed = 2, kDisabled = 3 };

    void OnDraw() override;

    // Loads the bitmap (resolved for the skin outside the Korean service); false, and nothing
    // stored, when it cannot be loaded. The largest size grows to it; the name as given is
    // kept for `which` (0 to 3; other values keep nothing).
    bool SetBitmapName(std::string_view name, int which);

    int GetMaxWidth() const { return m_maxWidth; }
    int GetMaxHeight() const { return m_maxHeight; }
    const std::string& GetBitmapName(int which) const { return m_names.at(std::size_t(which)); }

protected:
    // The name the button draws now: the disabled one while disabled and set, else that of
    // the state (empty for another state).
    const std::string& CurrentBitmapName() const;

    int m_maxWidth = 0;
    int m_maxHeight = 0;
    std::array<std::string, 4> m_names;
};
