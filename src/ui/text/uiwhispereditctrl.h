#pragma once

#include "ui/text/uieditctrl.h"

#include <string>
#include <vector>

// The field with the name of the player to whisper to: it keeps the last 30 names entered,
// stored when the field loses the focus, for the Up and Down keys (messages 18 and 19).
// Owned by its chat window; main thread only.
class UIWhisperEditCtrl : public UIEditCtrl {
public:
    static constexpr std::size_t kMaxNames = 30;

    void OnKillFocus() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // An empty text also puts the name position at the end, so the next Up shows the newest.
    void SetText(std::string_view text) override;

    // Stores the field's name unless it is empty or stored already.
    void StoreName();

    const std::vector<std::string>& GetNames() const { return m_names; }
    int GetNamePos() const { return m_namePos; }
    // The chat window edits the list and the shown position directly (the window manager's
    // whisper history goes through them).
    std::vector<std::string>& Names() { return m_names; }
    int& NamePos() { return m_namePos; }

private:
    // Shows the name at the position, or "" past the last one.
    void ShowName();

    std::vector<std::string> m_names;
    int m_namePos = 0;
};
