#pragma once

#include "ui/window/uiframewnd.h"

#include <cstdint>
#include <string>
#include <string_view>

class UIBitmapEditCtrl;
struct SCharacterRecord;

// The rename box of the character selection (id 128): the player types a new name for the
// chosen character, the name is checked and, once the player confirms it, the rename request
// goes to the character server and the rename is kept as pending for the server's answer.
//
// Made by the window manager's factory; main thread only.
class UIChangeNameWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 128;
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    // Rename requests carry at most this many bytes of name, a zero included.
    static constexpr int kNameBytes = 24;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 0 presses the default button; 34 hands in the character record to rename (a
    // `SCharacterRecord*`); 6 with OK renames, with cancel closes. Others go to UIFrameWnd.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Whether `name` is narrower than `limit`, counting each double-byte character of code page
    // 949 as 2 and each other byte as 1.
    static bool IsNameWidthWithin(std::string_view name, int limit);

    UIBitmapEditCtrl* Edit() const { return m_nameEdit; }
    const std::string& NewName() const { return m_newName; }

private:
    void Rename();
    // Shows the message-string `msgId` in a box; false when the window went while it was shown.
    bool Refuse(int msgId);

    UIBitmapEditCtrl* m_nameEdit = nullptr;
    SCharacterRecord* m_record = nullptr;
    std::string m_newName;
};
