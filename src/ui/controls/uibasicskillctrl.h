#pragma once

#include "ui/window/uiwindow.h"

#include <string>

// A 24 x 24 slot into which the player drops a skill: it shows the skill's icon with its
// level, its name and cost as a tooltip, clears on a double click and opens the skill
// description window (46) beside itself on a right press. Owned by its parent; main thread
// only.
class UIBasicSkillCtrl : public UIWindow {
public:
    static constexpr int kSkillInfoWindow = 46;

    void Create();

    void OnDropItem(int x, int y, SItemDragRecord* item) override;
    void OnDraw() override;
    void OnLBtnDblClk(int x, int y) override;
    void OnMouseHover(int x, int y) override;
    void OnRBtnDown(int x, int y) override;

    // The tooltip of a held skill: "<name> Use Lv <level> (Sp : <cost>)", the cost with "%"
    // for skills whose cost is a percentage. Empty without a skill.
    std::string HoverText() const;

    int GetSkillId() const { return m_skillId; }
    // 0: the skill's own level.
    int GetLevel() const { return m_level; }

private:
    int m_skillId = -1; // -1: empty
    int m_level = 0;
};
