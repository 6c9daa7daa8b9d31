#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <string_view>

class UIEditCtrl2;
class UIStaticText;
struct SPlacementRecord;

// The emotion hotkey window (86): the ten texts that Alt + 1 ... Alt + 9 and Alt + 0 send as
// chat lines, each in an edit line, and a button that opens or closes the emotion list (87).
// The texts are the client state's; closing, storing or Enter saves them under the program's
// key "\ShortCutList\" (values "0" to "9").
//
// Made and owned by the window manager; main thread only.
class UIEmotionWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 86;
    static constexpr int kRows = 10;
    static constexpr int kViewButton = 266;
    static constexpr int kMaxTextBytes = 50;
    // The hotkey page whose settings may rename the rows.
    static constexpr int kHotKeyPage = 3;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    // Stores the place, then saves the texts.
    void StoreInfo() override;
    // 0 saves the texts, 6 with 184 closes and with 266 opens or closes the emotion list, 34
    // attaches the layout record. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Puts the text into a row's edit line; row -1 is the row whose edit line has the focus
    // (nothing when none has).
    void SetRowText(std::string_view text, int row);
    // Writes the ten texts to the settings store (an empty row as an empty value) and takes the
    // non-empty ones into the client state. Nothing is saved when the key cannot be made.
    void SaveTexts();

    UIEditCtrl2* Row(int row) const { return m_edits[std::size_t(row)]; }
    UIStaticText* Label(int row) const { return m_labels[std::size_t(row)]; }

private:
    std::array<UIEditCtrl2*, kRows> m_edits {}; // children
    std::array<UIStaticText*, kRows> m_labels {}; // children
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
};
