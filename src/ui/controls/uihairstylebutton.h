#pragma once

#include "ui/controls/uibitmapbutton.h"

#include <string>

class UIHairBitmap;

// A hair style button of the character creation window: the style's picture (a UIHairBitmap
// child, by race, sex and index) over a frame that shows whether the style is selected. The
// creation window creates 24 of them and handles their clicks (message 6 with the button's id).
// Owned by that window; main thread only.
class UIHairStyleButton : public UIBitmapButton {
public:
    static constexpr int kSelectMsg = 13;
    static constexpr int kRefreshPictureMsg = 40;
    static constexpr int kHumanStyles = 23;
    static constexpr int kDoramStyles = 6;

    UIHairStyleButton(int index, int sex);

    // Makes the picture and shows the style's image.
    void OnCreate(int width, int height) override;
    // 13 selects (first value not 0) and changes the frame when that changed; 40 shows the
    // picture of the race, sex and index, or hides it beyond the race's styles. Others go to
    // UIWindow. Answers 0.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void SetSex(int sex) { m_sex = sex; }
    void SetRace(int race) { m_race = race; }
    int GetIndex() const { return m_index; }
    bool IsSelected() const { return m_selected; }
    // Whether the index is one of the race's styles.
    bool HasStyle() const;
    UIHairBitmap* GetPicture() const { return m_picture; }
    // The image the picture shows (empty while hidden).
    const std::string& GetPictureName() const { return m_pictureName; }

private:
    void SetFrame();

    int m_index;
    int m_sex;
    int m_race = 0;
    UIHairBitmap* m_picture = nullptr; // a child
    std::string m_pictureName;
    bool m_selected = false;
};
