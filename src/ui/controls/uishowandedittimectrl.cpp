/*
 * Lays out two number boxes with their unit letters and caps what is typed into them. OnCreate
 * builds both through MakeBox under one shared id, so SendMsg tells them apart by the sender
 * pointer. The numbers behind GetMinutes and GetSeconds change only through the setters; a typed
 * value lives in the text of its box.
 */
#include "ui/controls/uishowandedittimectrl.h"

#include "gamedata/texttablereader.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrlvarid.h"
#include "ui/uicolours.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kWidth = 70;
constexpr int kHeight = 18;
constexpr int kBoxWidth = 20;
constexpr int kSecondBoxX = 38;
constexpr int kMaxDigits = 2;

} // namespace

void UIShowAndEditTimeCtrl::Create()
{
    UIWindow::Create(kWidth, kHeight);
}

UIEditCtrlVarId* UIShowAndEditTimeCtrl::MakeBox(int x)
{
    auto* box = new UIEditCtrlVarId;
    box->Create(kBoxWidth, kHeight);
    box->Move(x, 0);
    box->SetFillColor(232, 232, 232);
    box->SetBorderColor(192, 192, 192);
    box->SetNoBorder(false);
    box->SetMaxLength(kMaxDigits);
    box->SetText("0");
    box->SetId(kFieldId);
    AddChild(box);
    return box;
}

void UIShowAndEditTimeCtrl::OnCreate(int, int)
{
    m_minuteBox = MakeBox(0);
    m_secondBox = MakeBox(kSecondBoxX);
}

// May be called before OnCreate: the number is kept, but a box made later starts at "0" until the
// next call. The cap is not applied here.
void UIShowAndEditTimeCtrl::SetMinutes(int minutes)
{
    m_minutes = minutes;
    if (m_minuteBox) {
        m_minuteBox->SetText(std::to_string(minutes));
    }
}

void UIShowAndEditTimeCtrl::SetSeconds(int seconds)
{
    m_seconds = seconds;
    if (m_secondBox) {
        m_secondBox->SetText(std::to_string(seconds));
    }
}

void UIShowAndEditTimeCtrl::OnDraw()
{
    ClearDC(kKeyColor);
    TextOut(22, 3, "m", 0, 0, 12, 0);
    TextOut(60, 3, "s", 0, 0, 12, 0);
}

std::intptr_t UIShowAndEditTimeCtrl::SendMsg(
    UIWindow* sender, int message, std::intptr_t value1, std::intptr_t, std::intptr_t, std::intptr_t)
{
    if (message != kCommandMsg || value1 != kFieldId || !sender) {
        return 0;
    }
    UIEditCtrlVarId* box = sender == m_minuteBox ? m_minuteBox : sender == m_secondBox ? m_secondBox : nullptr;
    if (box) {
        // Only the upper end is bounded: 75 is written back as 60, while 45 stays 45.
        box->SetText(std::to_string(std::min(ReadLeadingInt(box->GetText()), kMaxValue)));
    }
    return 0;
}
