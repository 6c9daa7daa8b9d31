/*
 * Builds the hair page and applies a clicked hair colour to the preview. OnCreate makes one button
 * for each entry of the hair colour table and keeps them in table order, because SendMsg derives
 * the colour from the button's index. The purchase list receives the same preview and is redrawn
 * after each colour click. Hair style and cloth colour are changed by the preview's own arrows,
 * not here.
 */
#include "windows/styling/uibasicstylingwnd.h"

#include "gamedata/msgstringtable.h"
#include "ui/controls/uiimage.h"
#include "windows/styling/stylingshopscript.h"
#include "windows/styling/uidisplaycharacter.h"
#include "windows/styling/uishowinfownd.h"
#include "windows/styling/uistylingshopbutton.h"
#include "windows/windowsupport.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kHairCannotBeDyedMsg = 2834;
constexpr int kHairColorColumns = 4;

// The format takes one number: "color%02d_on.bmp" with 7 gives "color07_on.bmp". A name longer
// than 63 characters would be cut.
std::string HairColorImage(const char* format, int number)
{
    char name[64];
    std::snprintf(name, sizeof name, format, number);
    return "유저인터페이스\\styleshop\\" + std::string(name);
}

} // namespace

void UIBasicStylingWnd::OnCreate(int width, int height)
{
    m_preview = new UIDisplayCharacter;
    m_preview->Create(int(width * 0.33), int(height * 0.6));
    AddChild(m_preview);
    const int count = StylingSizeInTable(GetStylingTableName(kStylingHeadPalette));
    for (int i = 0; i < count; ++i) {
        auto* button = AddStateButton<UIStylingShopButton>(*this, kColorButton, 0, 0,
            { HairColorImage("color%02d_off.bmp", i + 1), HairColorImage("color%02d_off_over.bmp", i + 1),
                HairColorImage("color%02d_on.bmp", i + 1) });
        const int bw = button->GetWidth();
        const int bh = button->GetHeight();
        // Buttons fill rows of four with a gap of 4. Button i = 5 is in column 1 of row 1, so it
        // sits at x = bw + 44 and y = bh + 138.
        button->Move((bw + 4) * (i % kHairColorColumns) + 40, (bh + 4) * (i / kHairColorColumns) + 134);
        m_colorButtons.push_back(button);
    }
    m_showInfo = new UIShowInfoWnd;
    m_showInfo->Create(194, 182);
    m_showInfo->Setup(183);
    m_showInfo->Move(142, 13);
    m_showInfo->SetPreview(m_preview);
    AddChild(m_showInfo);
}

void UIBasicStylingWnd::OnDraw()
{
    ClearDC(0xFFFFFFFF);
    DrawBitmap(119, 0, GetUIBitmap("유저인터페이스\\styleshop\\line_dotted_2px.bmp"), true);
    DrawBitmap(4, 129, GetUIBitmap("유저인터페이스\\styleshop\\bg_styling_color.bmp"), true);
}

std::intptr_t UIBasicStylingWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    if (message != 6) {
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    if (value1 != kColorButton) {
        return 0;
    }
    // The table size is asked again here, so the loop is also bounded by the number of buttons
    // that were really built.
    const std::size_t count = std::size_t(StylingSizeInTable(GetStylingTableName(kStylingHeadPalette)));
    int pressed = -1;
    for (std::size_t i = 0; i < count && i < m_colorButtons.size(); ++i) {
        if (m_colorButtons[i] == sender) {
            pressed = int(i);
        } else {
            // The clicked button keeps the state it has; only the others are reset. This happens
            // before the dye check, so a refused colour resets them too.
            m_colorButtons[i]->SetState(0);
        }
    }
    if (pressed >= 0 && m_preview) {
        // Only a Doram character's hair can refuse a dye; the script is asked about the style on
        // the preview, not the one the character wears.
        const bool allowed = !IsOwnDoram() || StylingIsColoring(m_preview->Look().headStyle);
        if (allowed) {
            m_preview->Look().headPalette = pressed + 1;
            m_preview->Invalidate();
        } else {
            AskPlayer(GetMsgString(kHairCannotBeDyedMsg), kMsgBoxKindOk, false);
        }
    }
    Invalidate();
    if (m_showInfo) {
        m_showInfo->Invalidate();
    }
    return 0;
}
