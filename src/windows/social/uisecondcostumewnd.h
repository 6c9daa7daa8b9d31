#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CLuaBridge;
class UIComboBoxDefWnd;
class UIListBoxNavi;

// The dress room (id 259): the own character previewed with other head palettes, head styles,
// body palettes and dresses, which the data scripts list, turned in eight directions. Nothing
// is sent: the window only previews.
//
// Made by the window manager's factory; main thread only.
class UISecondCostumeWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 259;
    static constexpr int kTurnRightButton = 209;
    static constexpr int kTurnLeftButton = 210;
    static constexpr int kChoiceList = 319;
    static constexpr int kCategoryMsg = 39;
    enum ECategory : int { kHeadPalette = 0, kHeadStyle, kBodyPalette, kDress, kCategories };
    // The most names one category keeps, and the failed script calls in a row that end a list.
    static constexpr std::size_t kMaxChoices = 1000;
    static constexpr int kMaxFailuresInRow = 32;

    struct SChoice {
        std::string name;
        int number = 0;
        bool operator==(const SChoice&) const = default;
    };

    // What the preview draws, in the character drawer's order.
    struct SPreview {
        int sex = 0;
        int job = 0;
        int dress = 0;
        int headStyle = 0;
        int accessoryBottom = 0;
        int accessoryTop = 0;
        int accessoryMid = 0;
        int robe = 0;
        int riding = 0;
        int altBody = 0;
        int bodyPalette = 0;
        int headPalette = 0;
        int direction = 0;
        int motion = 0;
        int startTimeMs = 0;
        bool operator==(const SPreview&) const = default;
    };

    UISecondCostumeWnd();

    bool WantsFullRedraw() const override { return true; }
    // Loads the four lists, then builds the controls.
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 with 184 (close), 209 and 210 (turn), 319 (the list's choice); 39 (category). Others
    // go to the window base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Asks the scripts for every category's names and starts each at the own character's
    // current look (entry 0 when none matches). A function the scripts lack leaves its
    // category empty; lists that a broken script or the limit cut short are told in one box.
    void LoadChoices(CLuaBridge* lua);
    SPreview PreviewValues() const;

    int GetCategory() const { return m_category; }
    int GetDirection() const { return m_direction; }
    int GetChosen(int category) const { return m_chosen[std::size_t(category)]; }
    const std::vector<SChoice>& GetChoices(int category) const { return m_choices[std::size_t(category)]; }
    UIListBoxNavi* GetList() const { return m_list; }

private:
    void FillList();
    int ChosenNumber(int category) const;

    UIComboBoxDefWnd* m_categoryBox = nullptr; // children
    UIListBoxNavi* m_list = nullptr;
    int m_category = kHeadPalette;
    std::array<int, kCategories> m_chosen {};
    std::array<std::vector<SChoice>, kCategories> m_choices;
    std::uint32_t m_startTimeMs = 0;
    int m_direction = 0;
};
