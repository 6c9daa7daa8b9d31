#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class UIBitmapButton;
class UIStaticText;

// A combo box whose list shows in the drop-down window (id 26): a field and a drop-down button
// (control id 256); the owner fills the items. Opening makes window 26, fills it and places it
// under the control; the row chosen there comes back as message 39, is shown and is passed on
// to the parent (message 39 with the row). A double click tells the parent message 124 with
// the selected index. Owned by its parent window; main thread only.
class UINewComboBoxCtrl : public UIWindow {
public:
    static constexpr int kButtonId = 256;
    static constexpr int kPopupWindowId = 26;
    static constexpr int kRowHeight = 16;

    // Closes window 26 when this control owns it.
    ~UINewComboBoxCtrl() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDblClk(int x, int y) override;
    // 6 with 256 opens or closes the drop-down window; 39 (row) takes a choice. Others go to
    // UIWindow.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void AddItem(std::string_view text) { m_items.emplace_back(text); }
    // Replaces an existing item's text and shows it in the field.
    void SetItemText(int index, std::string_view text);
    // Closes, then (for a row that is not negative) shows the item, tells the parent (message
    // 39) and keeps the index.
    void SetCurSel(int index);

    void SetFlat(bool flat) { m_flat = flat; }
    void SetBackgroundColor(int red, int green, int blue);
    void SetBorderColor(int red, int green, int blue);
    bool IsOpen() const { return m_open; }
    int GetCurSel() const { return m_selected; }
    const std::vector<std::string>& GetItems() const { return m_items; }
    std::string GetText() const;

private:
    void OpenOrClose();
    void ShowItem(int index);
    void InvalidateAround();

    UIBitmapButton* m_button = nullptr; // children
    UIStaticText* m_text = nullptr;
    bool m_flat = false;
    bool m_open = false;
    int m_backRed = 255, m_backGreen = 255, m_backBlue = 255;
    int m_borderRed = 0, m_borderGreen = 0, m_borderBlue = 0;
    int m_selected = 0;
    std::vector<std::string> m_items;
};
