#pragma once

#include "ui/lists/icomboboxpopup.h"
#include "ui/lists/uicombobox.h"
#include "ui/lists/uicomboboxid.h"
#include "ui/uihost.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>

// The borderless window that hosts a drop-down list under a combo field: the list fills it,
// the rest is the colour key. A chosen row (message 39) goes to the owner control when one is
// set; everything else, and a choice without owner, goes to the list. The owner is kept by
// serial number, so a deleted owner is never reached. Made by the window manager's factory;
// main thread only.
template <class List> class UIComboBoxHostWnd : public UIFrameWnd, public IComboBoxPopup {
public:
    static constexpr int kChoiceMsg = 39;
    static constexpr std::uint32_t kColourKey = 0xFF00FF;

    void OnCreate(int width, int height) override
    {
        m_list = new List;
        m_list->Create(0, 0, width, height, 1);
        AddChild(m_list);
    }
    void Resize(int width, int height) override
    {
        UIFrameWnd::Resize(width, height);
        if (m_list) {
            m_list->Resize(width, height);
            m_list->UpdateScrollBar();
            m_list->Invalidate();
        }
    }
    void OnDraw() override { DrawBox(0, 0, GetWidth(), GetHeight(), kColourKey); }
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override
    {
        if (message == kChoiceMsg) {
            if (UIWindow* owner = m_ownerSerial ? GetUIHost().FindWindowBySerial(m_ownerSerial) : nullptr) {
                return owner->SendMsg(this, message, value1, value2, value3, value4);
            }
        }
        return m_list ? m_list->SendMsg(sender, message, value1, value2, value3, value4) : 0;
    }

    void SetOwner(UIWindow* owner) override
    {
        if (owner) {
            m_ownerSerial = owner->GetSerial();
        }
    }
    bool IsOwnedBy(const UIWindow* owner) const override { return owner && owner->GetSerial() == m_ownerSerial; }
    void ClearOwner() override { m_ownerSerial = 0; }

    List* GetList() const { return m_list; }

private:
    List* m_list = nullptr; // a child; the child list owns it
    std::uint32_t m_ownerSerial = 0;
};

// The drop-down window (id 26) of the combo boxes.
class UIComboBoxWnd : public UIComboBoxHostWnd<UIComboBox> {
public:
    static constexpr int kWindowId = 26;
};

// The drop-down window of rows with ids (id 260); the window that opened it deletes it.
class UIComboBoxIDWnd : public UIComboBoxHostWnd<UIComboBoxID> {
public:
    static constexpr int kWindowId = 260;
};
