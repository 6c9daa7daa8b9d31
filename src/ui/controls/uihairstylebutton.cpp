/*
 * Builds and updates a button of two layers: its own frame bitmap for the selection and a child
 * picture for the style. OnCreate makes the child and then sends the button its refresh message;
 * later changes also come through SendMsg, the selection by way of SetFrame and the image by way
 * of HasStyle. SetSex and SetRace just store their value, so the refresh message has to follow
 * them before the picture changes.
 */
#include "ui/controls/uihairstylebutton.h"

#include "ui/controls/uihairbitmap.h"

#include <cstdio>

namespace {

constexpr const char kMakeCharFolder[] = "유저인터페이스\\make_character_ver2\\";

std::string InFolder(const char* name)
{
    return std::string(kMakeCharFolder) + name;
}

} // namespace

UIHairStyleButton::UIHairStyleButton(int index, int sex)
    : m_index(index)
    , m_sex(sex)
{
}

void UIHairStyleButton::OnCreate(int width, int height)
{
    m_picture = new UIHairBitmap;
    m_picture->Create(width, height);
    m_picture->Move(0, 0);
    AddChild(m_picture);
    SendMsg(this, kRefreshPictureMsg, 0, 0, 0, 0);
}

bool UIHairStyleButton::HasStyle() const
{
    // Indexes count from 0: human styles are 0 to 22 and the others 0 to 5, so index 6 has a style
    // for race 0 alone.
    return m_index >= 0 && m_index < (m_race == 0 ? kHumanStyles : kDoramStyles);
}

void UIHairStyleButton::SetFrame()
{
    if (m_selected) {
        // Each state up to pressed gets the same bitmap, so hovering over or pressing a selected
        // button does not change its frame.
        for (int state = kNormal; state <= kPressed; ++state) {
            SetBitmapName(InFolder("bt_hairStyle_select.bmp"), state);
        }
    } else {
        SetBitmapName(InFolder("bt_hairStyle_normal.bmp"), kNormal);
        SetBitmapName(InFolder("bt_hairStyle_over.bmp"), kOver);
        SetBitmapName(InFolder("bt_hairStyle_select.bmp"), kPressed);
    }
}

std::intptr_t UIHairStyleButton::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kSelectMsg: {
        const bool selected = value1 != 0;
        if (selected != m_selected) {
            m_selected = selected;
            SetFrame();
            Invalidate();
        }
        return 0;
    }
    case kRefreshPictureMsg: {
        if (!m_picture) {
            return 0;
        }
        if (!HasStyle()) {
            m_pictureName.clear();
            m_picture->SetEnable(false);
            InvalidateAll();
            return 0;
        }
        const char* format = m_race == 0
            ? (m_sex == 1 ? "img_hairStyle%02d.bmp" : "img_hairStyle_girl%02d.bmp")
            : (m_sex == 1 ? "img_hairStyle_doramBoy%02d.bmp" : "img_hairStyle_doramGirl%02d.bmp");
        char name[64];
        // The file numbers count from 1: index 0 with race 0 and sex 1 gives img_hairStyle01.bmp.
        std::snprintf(name, sizeof name, format, m_index + 1);
        m_pictureName = InFolder(name);
        for (int state = kNormal; state <= kPressed; ++state) {
            m_picture->SetBitmapName(m_pictureName, state);
        }
        m_picture->SetBitmapName(InFolder("img_hairStyle_none.bmp"), kDisabled);
        m_picture->SetEnable(true);
        InvalidateAll();
        return 0;
    }
    default:
        return UIWindow::SendMsg(sender, message, value1, value2, value3, value4);
    }
}
