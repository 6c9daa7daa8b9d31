#pragma once

#include "state/characterrecord.h"
#include "ui/window/uiframewnd.h"
#include "windows/charpreview.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UIBitmapButton;
class UIBmpRadioBtn;
class UIDescriptRace;
class UIEditCtrl2;
class UIHairStyleButton;

// The character creation screen (window 278): race (human or Doram), sex, one of the hair
// styles and nine hair colours, a preview turned in eight directions, and the name. On a name
// that passes every check the preview record is copied into the login mode's selected record
// and the mode is asked to create the character (10005); it also learns the name (10015) and
// the settings (10017) that the next creation window starts from (10016).
//
// The selection window opens it for an empty slot; it is made by the window factory while the
// login mode runs and queues itself for deletion on a make, a cancel or a close. Main thread
// only.
class UINewMakeCharWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 278;
    static constexpr int kMakeButton = 167;
    static constexpr int kCloseButton = 168;
    static constexpr int kRaceButton = 187;
    static constexpr int kColorButton = 198;
    static constexpr int kColorGroup = 478;
    static constexpr int kTurnRight = 209;
    static constexpr int kTurnLeft = 210;
    static constexpr int kHairStyleButton = 507;
    static constexpr int kSexButton = 508;
    static constexpr int kDoramJob = 4218;
    static constexpr int kHairStyles = 24;
    static constexpr int kHairColors = 9;
    static constexpr int kPreviewX = 500;
    static constexpr int kPreviewY = 228;
    // The edit counts bytes, as the 24-byte name field does with its terminating zero.
    static constexpr int kMaxTypedBytes = 23;

    // The preview record from the login mode's creation defaults and the account's sex.
    UINewMakeCharWnd();

    void OnCreate(int width, int height) override;
    // The button of the current race is redrawn every frame (its preview is animated).
    void OnProcess() override;
    // The background, the title and the preview in two layers, body then head.
    void OnDraw() override;
    // 0 presses the default button (make) with the typed name; 6 the buttons (167 make, 168
    // back, 187 race, 198 colour, 209 and 210 turn, 507 hair style, 508 sex); 13 sets the race.
    // Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The preview's file names from the job, sex, hair style and colours; the hair style the
    // look-up corrects is written back into the record.
    void RefreshPreview();

    const SCharacterRecord& Preview() const { return m_preview; }
    int GetRace() const { return m_race; }
    int GetAction() const { return m_action; }
    int GetSex() const { return m_preview.Get<std::uint8_t>(SCharacterRecord::kSex); }
    const SCharPreviewLayer& Layer(int layer) const { return m_layers.at(std::size_t(layer)); }
    const std::string& GetImfName() const { return m_imfName; }
    UIEditCtrl2* NameEdit() const { return m_nameEdit; }
    UIDescriptRace* RaceButton(int race) const { return m_raceButtons.at(std::size_t(race)); }
    UIHairStyleButton* HairStyleButton(int index) const { return m_hairButtons.at(std::size_t(index)); }
    UIBmpRadioBtn* ColorButton(int index) const { return m_colorButtons.at(std::size_t(index)); }
    UIBitmapButton* SexButton(int sex) const { return m_sexButtons.at(std::size_t(sex)); }

private:
    void CreateChildren();
    void Make();
    void OnRacePressed(UIWindow* sender);
    void OnColorPressed(UIWindow* sender);
    void OnHairStylePressed(UIWindow* sender);
    void OnSexPressed(UIWindow* sender);
    void SetSexLooks();
    void SelectHairStyleButton(int index);
    std::array<std::int32_t, 8> Settings() const;

    SCharacterRecord m_preview;
    std::array<SCharPreviewLayer, 2> m_layers; // body, head
    std::string m_imfName;
    int m_baseAction = 0;
    int m_action = 0;
    int m_motion = 0;
    int m_race = 0;
    // The name as typed (message 0 takes it from the edit); the record's field is written only
    // once it passed the length check.
    std::string m_typedName;
    UIEditCtrl2* m_nameEdit = nullptr; // children from here on
    std::array<UIDescriptRace*, 2> m_raceButtons {};
    std::vector<UIHairStyleButton*> m_hairButtons;
    std::vector<UIBmpRadioBtn*> m_colorButtons;
    std::array<UIBitmapButton*, 2> m_sexButtons {}; // female, male
};
