#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <vector>

class UISpriteButton;
class UITextButton;
struct SPlacementRecord;

// The emotion list (window 87): every emotion the scripts list, as animated sprite buttons, 30
// to a page. A click copies the emotion's chat text into the focused row of the emotion hotkey
// window (86) or, without that window, into the chat input line; a double click performs the
// emotion. The emotions, their pictures, texts and requests all come from the script functions
// "GetEmotionOrderListSize", "GetEmotionActionByWndIdx", "GetEmotionMsg" and
// "ReqEmotionByIndex", which take absolute indexes from 0.
//
// Made and owned by the window manager; main thread only.
class UIEmotionListWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 87;
    static constexpr int kPerPage = 30;
    static constexpr int kPitch = 47;
    static constexpr int kGridX = 11;
    static constexpr int kGridY = 28;
    static constexpr int kButtonSize = 40;
    static constexpr int kPreviousButton = 299;
    static constexpr int kNextButton = 300;
    static constexpr int kEmotionButtonId = 266;
    // The script's count is outside input: a larger one is taken as this many.
    static constexpr int kMaxEmotions = 4096;

    // Asks the scripts for the number of emotions.
    UIEmotionListWnd();

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // Redraws the animated buttons every frame.
    void OnProcess() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseMove(int x, int y) override;
    void StoreInfo() override;
    // 6 with 184 closes, 34 attaches the layout record, 98 with 299 / 300 turns the page.
    // Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Places the current page's buttons on the grid, the others off the screen, and the page
    // buttons beside the centred page label.
    void LayoutPage();

    int GetEmotionCount() const { return m_count; }
    int GetPageCount() const { return m_pageCount; }
    int GetCurrentPage() const { return m_page; }
    int GetHover() const { return m_hover; }
    const std::vector<UISpriteButton*>& Buttons() const { return m_buttons; }
    UITextButton* PreviousButton() const { return m_previous; }
    UITextButton* NextButton() const { return m_next; }

private:
    // The absolute emotion index of the hovered button; -1 with none.
    int HoveredEmotion() const;

    int m_count = 0;
    int m_pageCount = 0;
    int m_page = 1;
    int m_hover = -1;
    int m_lastHover = -1;
    std::vector<UISpriteButton*> m_buttons; // children
    UITextButton* m_previous = nullptr; // a child
    UITextButton* m_next = nullptr; // a child
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
};
