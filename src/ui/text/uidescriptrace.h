#pragma once

#include "ui/controls/uibitmapbutton.h"

#include <cstdint>

class CActRes;

// The race button of the character creation window (278): the race's picture ("on" while
// selected, "off" otherwise), its name and description and a small preview of a character of
// that race, animated while selected. A press tells the creation window (message 6 with 187);
// the window decides and sends each button message 13 with its selection. The second race is
// shown only while the client state allows it. Owned by the creation window; main thread only.
class UIDescriptRace : public UIBitmapButton {
public:
    static constexpr int kCreationWindow = 278;
    // The preview's frame time.
    static constexpr std::uint32_t kFrameMs = 60;

    explicit UIDescriptRace(int race);

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    // Message 13 (first value: selected) sets the selection and the picture while the race is
    // available; every other message is ignored. Answers 0.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Race 0, or race 1 while the client state's second-race flag is set.
    bool IsAvailable() const;
    bool IsSelected() const { return m_selected; }
    int GetFrame() const { return m_frame; }
    int GetPreviewAction() const { return m_selected ? 9 : 1; }
    UIBitmapButton* GetBadge() const { return m_badge; }

private:
    void DrawTexts();
    void DrawPreview();
    // Draws one layer (0 body, 1 head) of the preview; the head is aligned on the body's
    // attach point. A missing file or a frame beyond the layer's motions draws nothing.
    void DrawLayer(int layer, int job, int sex, const CActRes* bodyAct, const CActRes*& layerAct);
    void AddBadgeOnce();

    int m_race;
    bool m_selected;
    int m_frame = 0;
    std::uint32_t m_frameTime;
    UIBitmapButton* m_badge = nullptr; // a child
};
