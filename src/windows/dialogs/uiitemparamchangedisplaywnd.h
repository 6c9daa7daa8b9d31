#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>

struct SPlacementRecord;

// The attack and defence display (50): the worn totals and what they would become if the item
// shown from a shop list were worn instead of the worn item it replaces, with an arrow between
// each pair. The shop window makes it, window 12 tells it the browsed item (message 64) and
// the client state refreshes it after equipment changes (message 60).
//
// Made and owned by the window manager; main thread only.
class UIItemParamChangeDisplayWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 50;
    static constexpr int kRefreshMsg = 60;
    static constexpr int kShowItemParamsMsg = 64;

    void StoreInfo() override;
    void OnDraw() override;
    // 34 attaches the layout record, 60 refreshes, 64 shows the item of the id text in the first
    // value. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int GetWornAttack() const { return m_wornAttack; }
    int GetProjectedAttack() const { return m_projectedAttack; }
    int GetWornDefence() const { return m_wornDefence; }
    int GetProjectedDefence() const { return m_projectedDefence; }

private:
    void SumWornItems();
    // Recomputes for the shown item id; `readShown` reads its attack and defence again.
    void Recompute(bool readShown);
    void DrawArrow(int left, int worn, int projected);

    int m_wornAttack = 0;
    int m_projectedAttack = 0;
    int m_wornDefence = 0;
    int m_projectedDefence = 0;
    int m_shownAttack = 0;
    int m_shownDefence = 0;
    int m_replacedAttack = 0;
    int m_replacedDefence = 0;
    std::string m_shownItemId = "512";
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
};
