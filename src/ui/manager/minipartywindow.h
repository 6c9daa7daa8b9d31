#pragma once

#include "state/memberinfo.h"

// What the window manager asks of a mini party window (one party member pulled out of the
// party window) and of the window that follows the mouse while a member is dragged out; the
// two classes implement it. A window without it is no mini party window. Main thread only.
class IMiniPartyWindow {
public:
    virtual ~IMiniPartyWindow() = default;

    // The place in the mini party grid, counted down the columns from 0.
    virtual int GetSlotIndex() const = 0;
    virtual void SetSlotIndex(int slot) = 0;
    // The copy of the party member's record the window shows.
    virtual const SMemberInfo& GetMember() const = 0;
    virtual void ClearMember() = 0;
    // The point within the window where the dragged window was grabbed.
    virtual int GetGrabX() const { return 0; }
    virtual int GetGrabY() const { return 0; }
    // Whether the dragged window asks to be brought on top after a rebuild.
    virtual bool WantsFront() const { return false; }
};
