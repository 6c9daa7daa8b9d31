#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class UIBitmapButton;
class UITextViewer;
struct SPlacementRecord;

// The NPC say dialog (id 16): the NPC's text and the next or close button. A press goes to the
// current mode as the pending message with the NPC id and the button id; the next button
// passes the shared press guard first. The login flow shows its agreement text in it.
//
// Made by the window manager's factory; main thread only. Every message is refused while the
// mail compose window is open.
class UISayDialogWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 16;
    static constexpr int kNextButton = 201;
    static constexpr int kCloseButton = 184;
    static constexpr int kNextModeMsg = 22;
    static constexpr int kCloseModeMsg = 89;
    static constexpr int kButtonGap = 4;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void Resize(int width, int height) override;
    void StoreInfo() override;
    // 6 press, 18/19 scroll, 25 offer next, 26 text, 32 withdraw next, 34 placement, 63 offer
    // close, 75 clear, 80 pending message, 85 add button, 86 remove button, 123 replay state.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // Blocks 22500 (start), 22503 per viewer line, 22504 (the clear flag), 22501 (end).
    std::vector<std::uint8_t> GetReplayData() override;

    // The x of a new button of `width` right of the buttons offered: they line up from the
    // right edge with 4-pixel gaps.
    int NewButtonX(int width) const;

    UITextViewer* GetViewer() const { return m_viewer; }
    const std::vector<UIBitmapButton*>& GetButtons() const { return m_buttons; }
    std::int32_t GetNpcId() const { return m_npcId; }

private:
    void PressButton(int buttonId, std::intptr_t value2, std::intptr_t value3, std::intptr_t value4);
    void ShowText(const char* text, int lineWidth);
    void AddButton(int buttonId, const char* stem);
    void RemoveButton(int buttonId);
    void RestoreReplay(std::span<const std::uint8_t> bytes);

    UITextViewer* m_viewer = nullptr;
    std::vector<UIBitmapButton*> m_buttons; // children; the child list owns them
    // None until a next, close or login-flow message names one: a press then sends nothing.
    std::optional<int> m_pendingMsg;
    std::int32_t m_npcId = 0;
    std::int32_t m_clearOnNextText = 0;
    SPlacementRecord* m_layoutRecord = nullptr;
};
