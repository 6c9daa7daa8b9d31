#pragma once

#include <cstdint>

struct SCharacterRecord;

// What the login-flow windows reach directly in the login mode: its current sub-state, the
// millisecond time (plat::Ms32) at which that sub-state began, and the selected character
// record (the creation window reads its slot and writes the new character into it). The login mode implements
// it and registers itself while it runs (SetLoginModeView in OnInit, null in OnExit); no view
// registered means there is no login mode, and the windows then read nothing. Main thread
// only.
class ILoginModeView {
public:
    virtual ~ILoginModeView() = default;
    virtual int GetSubState() const = 0;
    virtual std::uint32_t GetStateStartMs() const = 0;
    virtual SCharacterRecord& SelectedCharacter() = 0;
};

// The registration point (null: none). The caller keeps ownership.
void SetLoginModeView(ILoginModeView* view);
ILoginModeView* GetLoginModeView();
