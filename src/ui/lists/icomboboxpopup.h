#pragma once

class UIWindow;

// What a control asks of the drop-down window (id 26), a window of a higher library that
// implements this: the control that gets the chosen row (message 39) instead of the hosted
// list's target. The popup keeps its owner by serial number, so a deleted owner is never
// reached; the owner still forgets the popup when it goes.
class IComboBoxPopup {
public:
    virtual ~IComboBoxPopup() = default;

    // A null owner leaves the owner as it was.
    virtual void SetOwner(UIWindow* owner) = 0;
    virtual bool IsOwnedBy(const UIWindow* owner) const = 0;
    virtual void ClearOwner() = 0;
};
