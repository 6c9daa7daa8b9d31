#pragma once

#include "state/memberinfo.h"
#include "ui/manager/minipartywindow.h"
#include "ui/window/uiframewnd.h"

#include <cstdint>

class UIPcGage;

// The picture of a party row that follows the mouse while the row is dragged out of the friend
// and party list window (34). It keeps its own copy of the member: the list may be rebuilt by
// party packets during the drag, so the drop acts on this copy, never on a row of the list.
//
// Owned by the window manager (at most one at a time); main thread only.
class UIDragMiniPartyWnd : public UIFrameWnd, public IMiniPartyWindow {
public:
    explicit UIDragMiniPartyWnd(const SMemberInfo& member) : m_member(member) { }

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // The drop (window coordinates): outside the list window a mini party window for the
    // member, at the grid slot under a point left of x 174, else in the first free slot.
    void OnLBtnUp(int x, int y) override;

    int GetSlotIndex() const override { return -1; }
    void SetSlotIndex(int) override { }
    const SMemberInfo& GetMember() const override { return m_member; }
    void ClearMember() override { m_member = SMemberInfo {}; }
    int GetGrabX() const override { return m_grabX; }
    int GetGrabY() const override { return m_grabY; }

    void SetViewMode(std::intptr_t viewMode);
    void SetGrabPoint(int x, int y)
    {
        m_grabX = x;
        m_grabY = y;
    }
    UIPcGage* Gauge() const { return m_gauge; }
    // Removes and deletes the gauge (the member has no actor).
    void DropGauge();

private:
    SMemberInfo m_member;
    UIPcGage* m_gauge = nullptr; // child
    int m_grabX = 0;
    int m_grabY = 0;
    int m_viewMode = 0;
};
