#pragma once

#include "state/characterrecord.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <string>

class UIBitmapEditCtrl;
class UIScrollBar;

// The character creation window (id 4): the name, a preview of the new character turned with
// two buttons, hair style and hair colour on two bars. It starts from the settings of the last
// attempt (mode message 10016), tells the login mode the name and settings on every confirm
// (10015, 10017), and asks it to create the character (10005) when the name passes every check.
// The new character is this window's own record, copied whole into the login mode's selected
// record.
//
// Made by the window manager's factory while the login mode runs; main thread only.
class UIMakeCharWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 4;
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    static constexpr int kRotateRight = 209;
    static constexpr int kRotateLeft = 210;
    static constexpr int kMaxHairStyleIndex = 22;
    static constexpr int kMaxHairColorIndex = 8;
    static constexpr int kMaxTyped = 24;

    // Reads the last attempt from the current mode.
    UIMakeCharWnd();

    void OnCreate(int width, int height) override;
    void OnDestroy() override { }
    void OnProcess() override { }
    // The picture, title and button bar, then the preview: body, then head on its attach point.
    void OnDraw() override;
    // 0 takes the typed name into the record and presses the default button; 6 buttons (167
    // confirm, 168 cancel, 209 and 210 rotate); 8, 11 and 12 from a bar move it and answer the
    // change of its index. Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    const SCharacterRecord& Record() const { return m_record; }
    UIBitmapEditCtrl* NameEdit() const { return m_nameEdit; }
    UIScrollBar* HairStyleBar() const { return m_styleBar; }
    UIScrollBar* HairColorBar() const { return m_colorBar; }
    int GetDirection() const { return m_direction; }
    int GetHairStyleIndex() const { return m_styleIndex; }
    int GetHairColorIndex() const { return m_colorIndex; }
    int GetHairStyle() const { return m_hairStyle; }
    const std::string& GetHeadActName() const { return m_headActName; }
    const std::string& GetHeadSprName() const { return m_headSprName; }
    const std::string& GetHeadPaletteName() const { return m_headPaletteName; }

private:
    void Confirm();
    // The settings block of messages 10016 and 10017: six stats, hair colour, hair style.
    std::array<std::int32_t, 8> Settings() const;
    void RebuildHeadNames();
    std::intptr_t MoveBar(UIWindow* sender, int message, std::intptr_t step);

    SCharacterRecord m_record;
    UIBitmapEditCtrl* m_nameEdit = nullptr; // children
    UIScrollBar* m_styleBar = nullptr;
    UIScrollBar* m_colorBar = nullptr;
    int m_sex = 0;
    int m_job = 0;
    int m_hairStyle = 0;
    int m_styleIndex = 0;
    int m_colorIndex = 0;
    int m_headPalette = 0;
    int m_bodyPalette = 0;
    int m_directionBase = 0;
    int m_direction = 0;
    int m_motion = 0;
    int m_previewX = 70;
    int m_previewY = 123;
    std::string m_bodyActName;
    std::string m_bodySprName;
    std::string m_headActName;
    std::string m_headSprName;
    std::string m_imfName;
    std::string m_headPaletteName;
    std::string m_bodyPaletteName;
};
