#pragma once

#include "ui/window/uiwindow.h"

#include <cstdint>
#include <string>

class CActRes;
class CSprRes;

// The small picture of a quest's non-player character in the quest detail window: the first
// frame of the character's sprite, and a click that asks the route guide for the way to it.
// The resources belong to the resource manager. Owned by its scroll content; main thread only.
class UINpcSprWnd : public UIWindow {
public:
    // Loads "npc\<name>.act" and ".spr" where they exist and creates the window at the size of
    // the first image of action 0, motion 0, or at the default size without both files.
    void Setup(int defaultWidth, int defaultHeight, const std::string& name);
    // Where a click leads: the map and the cell.
    void SetTarget(const std::string& mapName, int x, int y);

    void OnDraw() override;
    // The pointing hand (cursor action 2).
    void OnSetCursor(int x, int y) override;
    // With a target map, asks the route guide for the way there.
    void OnLBtnUp(int x, int y) override;
    // Every message goes to UIWindow::SendMsg; the answer is 0.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    bool HasSprite() const { return m_action && m_sprite; }
    const std::string& GetTargetMap() const { return m_targetMap; }

private:
    CActRes* m_action = nullptr;
    CSprRes* m_sprite = nullptr;
    int m_targetX = 0;
    int m_targetY = 0;
    std::string m_targetMap;
};
