#pragma once

#include <cstdint>

// What the login-flow windows read directly from the login mode: its current sub-state and
// the millisecond time (plat::Ms32) at which that sub-state began. The login mode implements
// it and registers itself while it runs (SetLoginModeView in OnInit, null in OnExit); no view
// registered means there is no login mode, and the windows then read nothing. Main thread
// only.
class ILoginModeView {
public:
    virtual ~ILoginModeView() = default;
    virtual int GetSubState() const = 0;
    virtual std::uint32_t GetStateStartMs() const = 0;
};

// The registration point (null: none). The caller keeps ownership.
void SetLoginModeView(ILoginModeView* view);
ILoginModeView* GetLoginModeView();
