#pragma once

#include <cstdint>
#include <string_view>

struct SCharacterRecord;

// What the login-flow windows reach directly in the login mode: its current sub-state, the
// millisecond time (plat::Ms32) at which that sub-state began, the selected character record
// (the character windows keep the chosen slot in its slot byte; the creation window writes the
// new character into it), and the account's characters by slot. The login mode implements it
// and registers itself while it runs (SetLoginModeView in OnInit, null in OnExit); no view
// registered means there is no login mode, and the windows then read nothing. The defaults
// below are the answers of a mode without a character list. Main thread only.
class ILoginModeView {
public:
    virtual ~ILoginModeView() = default;
    virtual int GetSubState() const = 0;
    virtual std::uint32_t GetStateStartMs() const = 0;
    virtual SCharacterRecord& SelectedCharacter() = 0;

    // The character in the slot, or null. The address is valid until the character list
    // changes: callers read it within one call and never keep it.
    virtual const SCharacterRecord* FindCharacterInSlot(int /*slot*/) { return nullptr; }
    // The highest slot of the listed characters, -1 without one.
    virtual int GetHighestCharSlot() const { return -1; }
    // Adds an entry ('-' mark for moving, '.' move here, '/' rename) to the slot menu (window
    // 18), which starts afresh without `keep`; true when the menu has an entry.
    virtual bool ShowCharNotice(char /*notice*/, bool /*keep*/) { return false; }
    // The selection window's writes into the record of a slot: the hair style corrected by
    // the head-sprite look-up, and a new name (up to its first zero, at most 23 bytes). Nothing
    // for an empty slot.
    virtual void SetRecordHairStyle(int /*slot*/, int /*hairStyle*/) { }
    virtual void SetRecordName(int /*slot*/, std::string_view /*name*/) { }
};

// The registration point (null: none). The caller keeps ownership.
void SetLoginModeView(ILoginModeView* view);
ILoginModeView* GetLoginModeView();
