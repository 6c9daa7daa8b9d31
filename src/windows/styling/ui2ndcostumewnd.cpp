/*
 * Builds the second-costume page and keeps its two boxes in step with the preview. The preview's
 * body style is the state that counts: a click writes it through SendMsg, and SetBoxesFromPreview
 * reads it back into the boxes. OnCreate makes the preview first because the purchase list is
 * handed its pointer and the boxes take their first state from it.
 */
#include "windows/styling/ui2ndcostumewnd.h"

#include "gamedata/msgstringtable.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "windows/styling/ui2ndcostumecheckbox.h"
#include "windows/styling/uidisplaycharacter.h"
#include "windows/styling/uishowinfownd.h"

namespace {

constexpr int kCostumeBasicLabelMsg = 2837;
constexpr int kCostumeSecondLabelMsg = 2832;

// Adds one box with its label at height y and returns only the box; nobody needs the label again
// once the page has it as a child.
UI2ndCostumeCheckBox* AddCostumeBox(UIWindow& page, int y, int labelMsg)
{
    auto* box = new UI2ndCostumeCheckBox;
    box->SetBitmap("유저인터페이스\\styleshop\\check_able.bmp", "유저인터페이스\\styleshop\\Notcheck.bmp");
    box->Create(17, 13);
    box->Move(6, y);
    page.AddChild(box);
    auto* label = new UIStaticText;
    label->Create(100, 12);
    label->Move(26, y + 3);
    label->SetFont(0, 11, false, false);
    label->SetText(GetMsgString(labelMsg), 0);
    page.AddChild(label);
    return box;
}

} // namespace

void UI2ndCostumeWnd::OnCreate(int width, int height)
{
    m_preview = new UIDisplayCharacter;
    m_preview->Create(int(width * 0.33), int(height * 0.6));
    AddChild(m_preview);
    m_basicBox = AddCostumeBox(*this, 140, kCostumeBasicLabelMsg);
    m_costumeBox = AddCostumeBox(*this, 170, kCostumeSecondLabelMsg);
    m_showInfo = new UIShowInfoWnd;
    m_showInfo->Create(194, 182);
    m_showInfo->Setup(481);
    m_showInfo->Move(142, 13);
    m_showInfo->SetPreview(m_preview);
    AddChild(m_showInfo);
    // Has to come after both boxes and the preview exist, since the function returns without doing
    // anything while one of them is null.
    SetBoxesFromPreview();
}

void UI2ndCostumeWnd::SetBoxesFromPreview()
{
    if (!m_preview || !m_basicBox || !m_costumeBox) {
        return;
    }
    m_basicBox->SetCheck(m_preview->Look().bodyStyle == 0 ? 1 : 0);
    // Derived from the first box, so exactly one is checked. Body style 2, for example, unchecks
    // the basic box and checks the costume box.
    m_costumeBox->SetCheck(m_basicBox->GetCheck() == 1 ? 0 : 1);
}

void UI2ndCostumeWnd::OnDraw()
{
    ClearDC(0xFFFFFFFF);
    CBitmapRes* box = GetUIBitmap("유저인터페이스\\styleshop\\checkbox.bmp");
    DrawBitmap(5, 140, box, true);
    DrawBitmap(5, 170, box, true);
    DrawBitmap(119, 0, GetUIBitmap("유저인터페이스\\styleshop\\line_dotted_2px.bmp"), true);
}

std::intptr_t UI2ndCostumeWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    // Message 6 from a control with another id ends here with 0; only messages other than 6 reach
    // the window base.
    if (message != 6 || value1 != UICheckBox::kDefaultId) {
        return message == 6 ? 0 : UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
    const bool paired = m_preview && m_basicBox && m_costumeBox;
    // The sender must already read as checked, so the box has to change its own state before this
    // message arrives.
    if (paired && sender == m_costumeBox && m_costumeBox->GetCheck() == 1) {
        m_preview->Look().bodyStyle = 1;
        m_basicBox->SetCheck(0);
    } else if (paired && sender == m_basicBox && m_basicBox->GetCheck() == 1) {
        m_preview->Look().bodyStyle = 0;
        m_costumeBox->SetCheck(0);
    }
    if (m_showInfo) {
        m_showInfo->Invalidate();
    }
    Invalidate();
    return 0;
}
