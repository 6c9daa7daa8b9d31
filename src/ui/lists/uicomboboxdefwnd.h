#pragma once

#include "ui/lists/uilistaliases.h"
#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>
#include <string_view>

class UIBitmapButton;
class UIComboBoxEx;
class UIStaticText;

// A combo box inside a window: a field that shows the chosen row, a drop-down button (control
// id 256) and a drop-down list below them that shows while the window is grown by the list's
// height. Pressing the button (or releasing on the field) opens and closes it; releasing on a
// row of the list shows that row, closes it and tells the parent (message 39 with the row).
// While a replay plays back a choice counts only when the parent's window option 3 is set.
// The three children are owned as children. Owned by its parent window; main thread only.
class UIComboBoxDefWnd : public UIWindow, public UIComboBoxDefWndAliases<UIComboBoxDefWnd> {
public:
    static constexpr int kButtonId = 256;
    static constexpr int kOpenCloseMsg = 6;
    static constexpr int kChoiceMsg = 39;
    static constexpr int kShowRowMsg = 57;
    static constexpr int kLayoutChangedMsg = 23;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // A release on the field opens or closes the list as the button does.
    void OnLBtnUp(int x, int y) override;
    // 6 with 256 opens or closes the list; 39 (row, from the list) takes a choice; 57 (row)
    // shows a row's text without telling anybody. Others go to UIWindow.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Adds a row (for these lists the value is the row's colour).
    void AddItem(std::string_view text, std::uint32_t value);
    // Selects the row (clamped by the list) and shows the text of the row given; a row that
    // does not exist leaves the field's text as it was.
    void SetCurSel(int row);
    // A copy of the field's text.
    std::string GetText() const;
    // Empties the list; its selection becomes -1.
    void ResetContent();

    // Set before creation by the owner.
    void SetListHeight(int height) { m_listHeight = height; }
    void SetFlat(bool flat) { m_flat = flat; }
    void SetBackgroundColor(int red, int green, int blue);
    void SetBorderColor(int red, int green, int blue);

    bool IsOpen() const { return m_open; }
    int GetListHeight() const { return m_listHeight; }
    UIBitmapButton* GetButton() const { return m_button; }
    UIComboBoxEx* GetList() const { return m_list; }
    UIStaticText* GetTextField() const { return m_text; }

protected:
    // The drop-down button from its three state pictures (full names), sized to them, with
    // the control id 256, adopted as a child; the caller places it.
    UIBitmapButton* MakeButton(std::string_view normal, std::string_view over, std::string_view pressed);
    // The field that shows the choice, created at that size with the text, with its shadow,
    // adopted as a child; the caller places it.
    UIStaticText* MakeTextField(int width, int height, std::string_view text);
    // The field shows that row's text (nothing for a row that does not exist).
    void ShowRowText(int row);
    // The drop-down button, the list and the field as the plain combo box places them, the
    // button from the three pictures.
    void BuildChildren(int width, std::string_view normal, std::string_view over, std::string_view pressed);
    // Flips the open flag and grows or shrinks the window by the list's height.
    virtual void OpenOrClose();
    // True when a choice from the list counts now.
    virtual bool TakesChoices() const;
    std::uint32_t BackgroundColor() const;

    UIBitmapButton* m_button = nullptr; // children
    UIComboBoxEx* m_list = nullptr;
    UIStaticText* m_text = nullptr;
    bool m_flat = false;
    bool m_open = false;
    int m_backRed = 255, m_backGreen = 255, m_backBlue = 255;
    int m_borderRed = 0, m_borderGreen = 0, m_borderBlue = 0;
    int m_listHeight = 40;
};
