#pragma once

// What the window manager asks of the popup menu window (id 18): which window opened it. The
// menu class implements it. Main thread only.
class IMenuWindow {
public:
    // The owner kind of a menu opened on a mini party window.
    static constexpr int kMiniPartyOwner = 301;

    virtual ~IMenuWindow() = default;

    virtual int GetOwnerKind() const = 0;
    // The owner's index within its kind (the mini party slot for kind 301).
    virtual int GetOwnerIndex() const = 0;
};
