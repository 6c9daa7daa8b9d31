#pragma once

#include "ui/window/uiwindow.h"

#include <array>
#include <cstdint>
#include <string_view>

class UIBitmapButton;

// The styling shop's preview of the own character, standing, with a look the shop changes.
// A full preview carries the buttons that step the hair style and cloth colour through the
// shop's tables, turn the character, go back to the current look and save the look into the
// my-style page; a my-style slot's preview has none. The look's view numbers are drawn, its
// goods (item ids of the accessories) are what a purchase list buys. Owned by its page or the
// shop window; main thread only.
class UIDisplayCharacter : public UIWindow {
public:
    // The look a preview shows and buys. Accessory positions: 0 top, 1 middle, 2 bottom.
    struct SLook {
        int robe = 0;
        int headStyle = 0;
        int bodyStyle = 0; // 0 basic, 1 second costume
        int headPalette = 0;
        int bodyPalette = 0;
        std::array<int, 3> accessory {}; // view numbers, 0 none
        std::array<int, 3> goods {}; // item ids chosen in the shop, 0 none
    };

    // What OnDraw hands the character drawer, in its order.
    struct SDrawValues {
        int x = 0;
        int y = 0;
        int sex = 0;
        int job = 0;
        int bodyStyle = 0;
        int headStyle = 0;
        int bottom = 0;
        int top = 0;
        int mid = 0;
        int robe = 0;
        int bodyPalette = 0;
        int headPalette = 0;
        int direction = 0;
        std::uint32_t startMs = 0;
        bool operator==(const SDrawValues&) const = default;
    };

    static constexpr int kPrevHairButton = 433;
    static constexpr int kNextHairButton = 434;
    static constexpr int kPrevClothButton = 337;
    static constexpr int kNextClothButton = 338;
    static constexpr int kFavoriteButton = 339;
    static constexpr int kRefreshButton = 168;
    static constexpr int kTurnButton = 210;
    static constexpr int kTurnBackButton = 209;
    static constexpr int kDirections = 8;

    UIDisplayCharacter() = default;
    explicit UIDisplayCharacter(bool noButtons)
        : m_noButtons(noButtons)
    {
    }

    // Sizes the window, takes the animation start, makes the buttons unless told not to, loads
    // the current look and places the shadow at (32, 76).
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 with the ids above; then this preview and the whole shop are redrawn. Others go to the
    // window base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The own character's look from the client state; goods, direction and slot stay.
    void LoadCurrentLook();
    // Slot, direction and the whole look of another preview; shadow, buttons and times stay.
    void CopyLook(const UIDisplayCharacter& other);
    // Moves `value` to the next or previous entry of a shop table; a value not in the table
    // goes to the first or last entry, an empty table changes nothing.
    static void StepNext(std::string_view table, int& value);
    static void StepPrev(std::string_view table, int& value);
    // 1: the "on" shadow, else the "off" one.
    void SetShadow(int on);
    // Hair style and colour, cloth colour, body style and the three accessory views are equal.
    bool IsSameLook(const UIDisplayCharacter& other) const;
    void CreateButtons();

    // The own character's look as the client state holds it (no goods).
    static SLook OwnLook();
    SDrawValues DrawValues() const;

    SLook& Look() { return m_look; }
    const SLook& Look() const { return m_look; }
    int GetSlotNum() const { return m_slotNum; }
    void SetSlotNum(int slot) { m_slotNum = slot; }
    int GetDirection() const { return m_direction; }
    std::string_view GetShadowBitmap() const { return m_shadowBitmap; }
    void SetShadowPosition(int x, int y)
    {
        m_shadowX = x;
        m_shadowY = y;
    }
    // Null for a preview without buttons.
    UIBitmapButton* GetFavoriteButton() const { return m_favoriteButton; }

private:
    // The favourite button's press: saves the look into the first free my-style slot unless it
    // is saved already; a full page turns the button's tooltip into the "slots full" text.
    void SaveIntoMyStyle();

    const char* m_shadowBitmap = kShadowOff;
    int m_slotNum = 0;
    int m_direction = 0;
    SLook m_look;
    std::uint32_t m_animStartMs = 0;
    UIBitmapButton* m_favoriteButton = nullptr; // a child
    bool m_noButtons = false;
    int m_shadowX = 0;
    int m_shadowY = 0;

    static constexpr const char* kShadowOff = "유저인터페이스\\styleshop\\shadow_chr_off.bmp";
    static constexpr const char* kShadowOn = "유저인터페이스\\styleshop\\shadow_chr_on.bmp";
};
