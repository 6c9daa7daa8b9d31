#pragma once

#include "ui/window/uiframewnd.h"
#include "windows/skilldescriptionview.h"

#include <cstdint>
#include <string>

class UIBitmapButton;
class UIEditCtrl;
class UITextViewer;

// The skill description window (46): the text the game data's "GetSkillDescript" composes for
// the own job and a skill, in a text viewer whose height follows the text (capped at the
// screen's height; the viewer scrolls the rest). Reused: a second request for the same skill
// changes nothing. Made and owned by the window manager; main thread only.
class UISkillDescribeWnd : public UIFrameWnd, public ISkillDescriptionView {
public:
    static constexpr int kWindowId = 46;
    static constexpr int kShowMsg = 61;
    static constexpr int kLineHeight = 18;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // The manager asks for the window's backdrop, which draws nothing.
    bool HasBackdrop(SBackdropBox& /*out*/) override { return true; }
    // 61 (skill id, two values that with the fourth at 1 and both 0 ask the script for the
    // short form, the fourth hiding the close button) shows a skill: -1 when it is the one
    // shown. 6 with 184 closes. Others go to UIFrameWnd.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    int ShownSkillId() const override { return m_skillId; }
    UITextViewer* Viewer() const { return m_viewer; }
    UIBitmapButton* CloseButton() const { return m_closeButton; }

private:
    int Show(int skillId, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4);

    UITextViewer* m_viewer = nullptr; // a child
    UIBitmapButton* m_closeButton = nullptr; // a child
    int m_skillId = -1;
};

// The skill rename window (55): an edit line for a skill's new name; OK (or Enter) hands it to
// the game mode (message 98) and closes the window. Made and owned by the window manager; main
// thread only.
class UISkillNameChangeWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 55;
    static constexpr int kFillMsg = 68;
    static constexpr int kMaxNameBytes = 29;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 68 (skill id) fills the window; 6 with 167 confirms. Others go to UIFrameWnd.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UIEditCtrl* Edit() const { return m_edit; }

private:
    UIEditCtrl* m_edit = nullptr; // a child
    int m_skillId = -1;
    std::string m_name;
};
