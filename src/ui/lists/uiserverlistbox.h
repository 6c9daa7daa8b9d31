#pragma once

#include "ui/lists/uilistbox.h"

#include <cstdint>
#include <string>
#include <vector>

// The server selection list: hovering a row shows that row's tooltip text in a colour-coded
// balloon beside the list. The balloon belongs to the window manager once shown; the list keeps only
// its serial number and has it deleted on the next hover and when the list goes away. Owned
// by its parent; main thread only.
class UIServerListBox : public UIListBox {
public:
    UIServerListBox();
    ~UIServerListBox() override;

    // One tooltip text per row, filled by the owner; an empty text shows none.
    std::vector<std::string>& Tooltips() { return m_tooltips; }
    // The balloon shown now, null when none or when the window manager has deleted it.
    UIWindow* GetShownTooltip() const;

    void OnMouseHover(int x, int y) override;

private:
    void RemoveTooltip();

    std::vector<std::string> m_tooltips;
    std::uint32_t m_tooltipSerial = 0; // 0: none shown
};
