#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <string>

class CMotion;
class UICheckBox;
struct SCharacterRecord;

// The character keep-selection (id 127): when the account moves to a server that merges
// several, the player chooses up to nine of its characters to keep, the rest are deleted
// there. Each character stands in its slot with a check box; a balloon lists a character's
// statistics while the mouse rests on it; OK sends the chosen ids to the character server.
// The characters come from the login mode (mode message 8 with a slot index answers that
// slot's SCharacterRecord*, or null).
//
// Made by the window manager's factory in the login flow; main thread only.
class UISelCharForUServerWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 127;
    static constexpr int kMaxSlots = 18;
    static constexpr int kMaxKept = 9;
    static constexpr int kOkButton = 167;
    static constexpr int kCheckBoxId = 196;
    static constexpr int kRecordModeMsg = 8;
    static constexpr int kColumnWidth = 81;
    static constexpr int kBalloonWidth = 140;
    static constexpr int kBalloonHeight = 200;

    UISelCharForUServerWnd();
    // Queues the balloon, when there is one, for deletion with the window.
    ~UISelCharForUServerWnd() override;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnMouseMove(int x, int y) override;
    // 6 with 167 confirms and sends, 6 from a check box recounts the checked boxes (a tenth is
    // refused and unchecked again). Others go to UIFrameWnd.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The login mode's answer for the character under (x, y) in window coordinates, or 0
    // where no character column and row lie (the right edge's partial column included).
    std::intptr_t SelectSlotAt(int x, int y);
    // Shows the balloon of the character under the point, or removes the balloon.
    void ShowCharInfoBalloon(int x, int y);
    // The robe (second body) of `kind` for the job and sex at (x, y), its first image of that
    // action and motion, scaled by the job's scale when asked; nothing for a kind below 1 or
    // missing files.
    void DrawSecondBodyLayer(int job, int sex, int kind, int x, int y, bool scaled, int action, int motion);

    int SlotCount() const { return m_slotCount; }
    int Columns() const { return m_columns; }
    int CheckedCount() const { return m_checkedCount; }
    const char* BackgroundName() const;
    UICheckBox* CheckBox(int index) const { return m_checkBoxes[std::size_t(index)]; }
    bool IsSlotEmpty(int slot) const { return m_slots[std::size_t(slot)].empty; }
    // The balloon while it exists.
    UIWindow* Balloon() const;

private:
    // The five sprite layers of a standing character.
    enum ELayer { kBodyLayer, kHeadLayer, kHeadgearA, kHeadgearB, kHeadgearC, kLayerCount };
    struct SLayerFiles {
        std::string actName;
        std::string sprName;
    };
    struct SSlot {
        int x = 0;
        int y = 0;
        std::array<SLayerFiles, kLayerCount> layers;
        std::array<int, kLayerCount> itemIds {};
        std::string imfName;
        int headPalette = 0;
        std::string headPaletteName;
        int bodyPalette = 0;
        std::string bodyPaletteName;
        int action = 0;
        int motion = 0;
        int direction = 0;
        int job = 0;
        int sex = 0;
        int secondBodyKind = 0;
        bool empty = true;
        int headgearB = 0;
    };

    SCharacterRecord* RecordAt(int index);
    void FillSlot(SSlot& slot, const SCharacterRecord& record) const;
    void DrawSlot(const SSlot& slot);
    // The first image of the layer's motion (or `motion` when given) at the slot's place moved
    // by (dx, dy); the motion drawn, null when the layer's files are missing.
    const CMotion* DrawLayer(const SSlot& slot, int layer, const CMotion* headMotion, int dx, int dy);
    void RecountChecked();
    void OnCheckBox(UIWindow* sender);
    void Confirm();

    std::array<SSlot, kMaxSlots> m_slots;
    std::array<UICheckBox*, kMaxSlots> m_checkBoxes {};
    int m_slotCount = 0;
    int m_columns = 6;
    int m_checkedCount = 0;
    std::uint32_t m_balloonSerial = 0;
    std::uint32_t m_createdMs = 0;
};
