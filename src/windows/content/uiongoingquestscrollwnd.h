#pragma once

#include "ui/window/uiscrollwnd.h"

#include <cstdint>
#include <string>
#include <vector>

class UIStaticText;
struct SOngoingQuestInfo;

// The scrolling content of the quest detail window for an ongoing quest: description, the
// monsters to hunt with their counts, the quest's non-player character, the rewards. Rebuilt
// whole for each quest shown; the hunt lines alone follow the hunt packets (message 23).
// Owned by the detail window; main thread only.
class UIOngoingQuestScrollWnd : public UIScrollWnd {
public:
    static constexpr int kDescriptionLineHeight = 18;

    UIOngoingQuestScrollWnd(int width, int height);
    // Clears with the key colour and has the detail window composed again.
    void OnDraw() override;
    // 15 pixels a notch while the content scrolls vertically.
    void OnWheel(int delta) override;
    // 6 with 184 closes the detail window, 23 updates the hunt lines; then UIScrollWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void BuildContent(std::uint32_t questId);
    // The hunt lines of the shown quest, as many as both the lines made and the record's hunt
    // entries (the record may have gained entries since the content was built).
    void UpdateHuntTexts();
    // One hunt line's text.
    static std::string MakeHuntLine(const SOngoingQuestInfo& quest, int entry);

    const std::vector<UIStaticText*>& GetHuntTexts() const { return m_huntTexts; }
    std::uint32_t GetQuestId() const { return m_questId; }

private:
    // A label sized to its text (measured bold) at content point (x, y).
    UIStaticText* AddLabel(std::string_view text, int x, int y, std::uint32_t color);
    // An interface bitmap at its own size; its height.
    int AddImage(std::string_view path, int x, int y);

    std::vector<UIStaticText*> m_huntTexts; // content children
    std::uint32_t m_questId = 0;
};
