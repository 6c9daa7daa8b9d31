#pragma once

#include "ui/controls/uibitmapbutton.h"
#include "ui/lists/uilistaliases.h"

#include <cstdint>

class UIStaticBitmap;
struct SCharacterRecord;

// A character slot of the character selection window: state bitmaps of its slot kind, an
// animated selection frame (eight frames of five process ticks), the character's job icon,
// a hint balloon on the first slot of an account without characters, and the character's
// deletion time. Character records come from the current mode (message 8 with the slot). Owned by its
// parent; main thread only.
class UISlotBmpButton : public UIBitmapButton, public UISlotBmpButtonAliases<UISlotBmpButton> {
public:
    static constexpr int kFrames = 8;
    static constexpr std::uint16_t kTicksPerFrame = 5;

    explicit UISlotBmpButton(int slotIndex);
    // The same; the second value is not used.
    UISlotBmpButton(int slotIndex, int unused);

    // -1 (any negative index) for none; the job icon shows the entry's job while the mode has
    // an entry for the index, else it is hidden.
    void SetCharacter(int characterIndex);
    int GetCharacter() const { return m_characterIndex; }
    bool IsSelected() const { return m_selected != 0; }
    int GetSlotKind() const { return m_slotKind; }
    std::uint16_t GetAnimationCounter() const { return m_animationCounter; }
    int GetFrame() const { return m_animationCounter / m_ticksPerFrame; }
    UIStaticBitmap* GetJobIcon() const { return m_jobIcon; }

    void OnCreate(int width, int height) override;
    void OnProcess() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnRBtnDown(int x, int y) override;
    // 13 selects (first value not 0), 414 sets the slot kind and its bitmaps; every other
    // message goes to UIWindow. The answer is 0.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

private:
    const SCharacterRecord* CharacterEntry() const;
    void DrawNoCharacterHint();
    void DrawCharacterMarks(const SCharacterRecord& entry);

    int m_slotIndex;
    int m_selected = 0;
    int m_slotKind = 0;
    int m_characterIndex = -1;
    UIStaticBitmap* m_jobIcon = nullptr; // a child
    std::uint16_t m_animationCounter = 0;
    std::uint16_t m_ticksPerFrame = kTicksPerFrame;
};
