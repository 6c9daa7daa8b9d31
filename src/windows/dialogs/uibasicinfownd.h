#pragma once

#include "mode/game/handlerwindows.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>

class UIBarGraphPlayer;
class UIINT64BarGraph;
class UIStaticText;
struct SPlacementRecord;

// The basic information window (0): the own character's name, job, levels, experience, HP, SP,
// weight and money at a glance, in a full face with gauges (134 high) or a collapsed one (55
// high). The button row (182) and the menu icon bar (307) sit just below it and follow it;
// the row's buttons arrive here as message 6 and open and close the game windows by id. The
// values are read from the client state at every draw; the packet handlers set the two
// experience gauges through IExpGauges.
//
// Made and owned by the window manager (its basic-information member); main thread only.
class UIBasicInfoWnd : public UIFrameWnd, public IExpGauges {
public:
    static constexpr int kWindowId = 0;
    static constexpr int kButtonRowId = 182;
    static constexpr int kWidth = 220;
    static constexpr int kCollapsedHeight = 55;
    static constexpr int kFullHeight = 134;
    // The buttons of the row below that the window answers itself.
    static constexpr int kChatRoomButton = 197;
    static constexpr int kCloseAllButton = 205;
    static constexpr int kCartItemsButton = 230;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    bool WantsFullRedraw() const override { return true; }
    // The window, then the button row and the menu icon bar just below it.
    void Move(int x, int y) override;
    void DragMove(int dx, int dy) override;
    // Only the title bar starts a drag; a double click on it folds or unfolds the window.
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    // The full face shows the weight in percent while the mouse is over its bottom-left corner.
    void OnMouseHover(int x, int y) override;
    void StoreInfo() override;
    // 6: a button of the row (see the table in the source); 34: the layout record; 60: the
    // collapsed window shows or hides the button row by its flag. Others go to UIFrameWnd.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // 55 folds the window, 134 unfolds it (the gauges and the name move, the button row is
    // hidden or shown below); any other height only moves the menu icon bar below.
    void SetHeight(int height);

    void SetBaseExp(
        std::uint32_t valueLow, std::uint32_t valueHigh, std::uint32_t maxLow, std::uint32_t maxHigh) override;
    void SetJobExp(
        std::uint32_t valueLow, std::uint32_t valueHigh, std::uint32_t maxLow, std::uint32_t maxHigh) override;

    // The experience percentage of the collapsed face: a negative experience counts as 0 and a
    // next-level amount below 1 as experience + 1; 100.0 at the job group's maximum level.
    static double ExpPercent(std::int64_t exp, std::int64_t next, bool atMaxLevel);
    // value x 100 / maximum, computed in 64 bits (0 for a maximum of 0).
    static std::int64_t Percent(std::int64_t value, std::int64_t maximum);

    bool IsCollapsed() const { return GetHeight() == kCollapsedHeight; }
    bool IsButtonRowShown() const { return m_buttonRowShown; }
    UIStaticText* NameText() const { return m_nameText; }
    UIBarGraphPlayer* HpGauge() const { return m_hpGauge; }
    UIBarGraphPlayer* SpGauge() const { return m_spGauge; }
    UIINT64BarGraph* BaseExpGauge() const { return m_baseExpGauge; }
    UIINT64BarGraph* JobExpGauge() const { return m_jobExpGauge; }

private:
    void DrawCollapsed();
    void DrawFull();
    void PlaceWindowsBelow();
    void ToggleWindow(int windowId);
    void ToggleHeight();
    void CloseAll();
    void OpenChatRoom();
    void AttachRecord(std::intptr_t value);

    bool m_buttonRowShown = false;
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
    // Children.
    UIStaticText* m_nameText = nullptr;
    UIBarGraphPlayer* m_hpGauge = nullptr;
    UIBarGraphPlayer* m_spGauge = nullptr;
    UIINT64BarGraph* m_baseExpGauge = nullptr;
    UIINT64BarGraph* m_jobExpGauge = nullptr;
};
