#pragma once

#include "ui/controls/uitextbutton.h"

#include <string>
#include <string_view>

// A navigation link inside an edit control or a chat line: a press starts route guidance to
// the map position its payload names. The payload is "<NAVIL>" + map name + two base-62
// digits of x + two of y + "</NAVIL>"; text in front of "<NAVIL>" is ignored. Owned by its
// parent; main thread only.
class UINaviLinkButton : public UITextButton {
public:
    static constexpr int kControlId = 421;

    void OnLBtnDown(int x, int y) override;

    // Starts route guidance through the registered navigation service. Nothing without a
    // closing tag, with fewer than four characters in front of it, with an empty map name or
    // without a service.
    void Navigate();

    void SetPayload(std::string_view payload) { m_payload = payload; }
    const std::string& GetPayload() const { return m_payload; }
    // Pixels from the start of the button's row, and the row, in a chat history box.
    void SetRowPlace(int xOffset, int row)
    {
        m_xOffset = xOffset;
        m_rowIndex = row;
    }
    int GetXOffset() const { return m_xOffset; }
    int GetRowIndex() const { return m_rowIndex; }
    void SetRowIndex(int row) { m_rowIndex = row; }

private:
    std::string m_payload;
    int m_xOffset = 0;
    int m_rowIndex = 0;
};
