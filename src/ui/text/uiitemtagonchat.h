#pragma once

#include "ui/text/uiitemtagctrl.h"

// The item links of a chat input line. Its buttons stand in the focused input line; a link
// is taken only while a chat input line (473 or 477) has the focus or chat input is active,
// and otherwise every tag is dropped. Owned by the input line; main thread only.
class UIItemTagOnChat : public UIItemTagCtrl {
public:
    bool CanInsertTag(std::string_view name, int hostWidth) override;
    // Single line, in the focused input's coordinates.
    void PlaceTagButton(UIItemTagButton* button, std::string_view before, int xHint) override;

protected:
    // Replaces the language object's input (the focused chat line's text).
    void PutHostText(std::string_view text) override;
};
