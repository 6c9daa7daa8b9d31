#pragma once

#include "ui/window/uiwindow.h"
#include "windows/social/menuitem.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct SOngoingQuestInfo;
struct SPlacementRecord;

// The quest tracker at the right of the screen (id 204): up to five active quests that the
// player keeps shown, each with its title, a one-line summary and its hunting objectives,
// drawn straight from the quest manager's ongoing list. A right click on a title opens a menu
// that shows the quest in the detail window (322) or asks the server to switch its tracking.
// The quest is kept by its id from the click to the choice, so quest packets in between never
// change the target.
//
// Made once by the window manager's factory; main thread only.
class UIQuestDisplay : public UIWindow {
public:
    static constexpr int kWindowId = 204;
    static constexpr int kPlacementMsg = 34;
    static constexpr int kMenuChoiceMsg = 48;
    static constexpr int kOpenMenuMsg = 49;
    // The menu entries' commands.
    static constexpr int kToggleCommand = 48;
    static constexpr int kDetailCommand = 49;
    static constexpr int kMaxShown = 5;

    bool IsClickThrough() const override { return true; }
    // Writes the shown flag into the window manager's record.
    void StoreInfo() override;
    void OnDraw() override;
    void OnRBtnUp(int x, int y) override;
    // 34 (the placement record), 49 (open the menu), 48 (the chosen entry's index); others
    // go to the base.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The quest whose title gets a dark box behind it; none at first.
    void SetHighlightQuest(std::optional<std::uint32_t> questId) { m_highlightQuestId = questId; }
    // The right-clicked entry's position in the ongoing list (-1 for none) and its quest id.
    int GetSelectedRow() const { return m_selectedRow; }
    std::optional<std::uint32_t> GetSelectedQuestId() const { return m_selectedQuestId; }
    const std::vector<SMenuItem>& GetMenuItems() const { return m_menuItems; }

    // The summary as the tracker shows it: markup removed, cut to 30 bytes on a character
    // boundary with "..." after a cut.
    static std::string MakeSummaryText(std::string_view summary);
    // The objective's line, without its count.
    static std::string MakeObjectiveText(const SOngoingQuestInfo& quest, int objective);

private:
    void OpenMenu();
    void RunMenuCommand(int index);

    std::optional<std::uint32_t> m_highlightQuestId;
    int m_selectedRow = -1;
    std::optional<std::uint32_t> m_selectedQuestId;
    std::vector<SMenuItem> m_menuItems;
    SPlacementRecord* m_layoutRecord = nullptr; // the window manager's
};
