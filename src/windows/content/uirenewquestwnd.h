#pragma once

#include "mode/game/replayeventwindows.h"
#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <vector>

class UICheckBox;
class UIRenewQuestScrollBar;
class UIStaticBitmap;
class UITab;

// The quest window (321): the player's quests in three tabs - in progress, recommended, on
// hold - nine rows at a time, each row with its icon, title and summary, and a check box
// (shown in the quest display) and a lock (in progress or on hold on the server; for a
// recommended quest, moved to the lower group). Choosing a row shows the quest in the detail
// window (322). The window keeps only keys into the quest manager's lists, looked up again
// whenever it draws or acts, so quest packets between two frames never leave it pointing at a
// record that is gone. Owned by the window manager; main thread only.
class UIRenewQuestWnd : public UIFrameWnd, public IReplayEventWindow {
public:
    static constexpr int kWindowId = 321;
    static constexpr int kWidth = 381;
    static constexpr int kHeight = 466;
    static constexpr int kRows = 9;
    static constexpr int kFirstRowId = 372;
    static constexpr int kQuestViewId = 196;
    static constexpr int kRebuildMsg = 23;
    static constexpr int kTabMsg = 22;
    enum ETab : int { kOngoingTab = 0, kRecommendedTab = 1, kOnHoldTab = 2 };

    void OnCreate(int width, int height) override;
    // Closing the list closes the detail window with it.
    void OnDestroy() override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnUp(int x, int y) override;
    void OnWheel(int delta) override;
    // 6 (184 closes; 196 shows or hides the quest display; 372..380 the row controls), 7, 9
    // and 10 scroll (the change made), 22 chooses a tab, 23 rebuilds (kind, key). Others go to
    // UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;
    // A recorded tab choice (22 with 0..2) or quest-display switch (6 with 196 and 0 or 1);
    // everything else from a replay file is ignored.
    void OnReplayEvent(int message, std::span<const std::int32_t, 4> values) override;

    // Refills the lists of a kind (0 all, 1 the two ongoing tabs, 2 the recommended tab). With
    // a key, selects it in the current tab, scrolls it into view and shows it in the detail
    // window; a key the current tab does not hold selects nothing and shows nothing.
    void RebuildLists(int kind, std::uint32_t key);
    void UpdateScroll();
    void UpdateRows();
    // The entry of the current list under a window point; false outside the rows or past the
    // list's end.
    bool HitTestRow(int x, int y, int& entry) const;

    int GetTab() const { return m_tab; }
    int GetTopRow() const { return m_topRow; }
    int GetSelection() const { return m_selection; }
    bool IsScrollActive() const { return m_scrollActive; }
    const std::vector<std::uint32_t>& GetList(int tab) const { return m_lists[std::size_t(tab)]; }
    UICheckBox* GetRowCheck(int row) const { return m_rowChecks[std::size_t(row)]; }
    UICheckBox* GetRowLock(int row) const { return m_rowLocks[std::size_t(row)]; }
    UIStaticBitmap* GetRowIcon(int row) const { return m_rowIcons[std::size_t(row)]; }
    UIRenewQuestScrollBar* GetScrollBar() const { return m_scrollBar; }
    UICheckBox* GetQuestViewBox() const { return m_questView; }

    // The recommended titles and summaries are shortened once per run of the program, at the
    // first visit of that tab; tests clear the flag.
    static void ResetShortenedOnce() { s_recommendedShortened = false; }

private:
    const std::vector<std::uint32_t>& CurrentList() const { return m_lists[std::size_t(m_tab)]; }
    void ChooseTab(int tab);
    void ShortenRecommendedTexts();
    std::intptr_t Scroll(int rows);
    void OnRowControl(UIWindow* sender, int id, int ticked);
    void OnRebuild(int kind, std::uint32_t key);
    void ShowInDetail(std::uint32_t key);
    void RecordMessage(int message, std::intptr_t value1, std::intptr_t value2);

    UITab* m_tabs = nullptr;
    UIRenewQuestScrollBar* m_scrollBar = nullptr;
    UICheckBox* m_questView = nullptr;
    UIWindow* m_closeButton = nullptr;
    std::array<UICheckBox*, kRows> m_rowChecks {};
    std::array<UICheckBox*, kRows> m_rowLocks {};
    std::array<UIStaticBitmap*, kRows> m_rowIcons {};
    int m_tab = kOngoingTab;
    int m_topRow = 0;
    int m_selection = 0;
    bool m_scrollActive = false;
    bool m_pressed = false;
    std::array<std::vector<std::uint32_t>, 3> m_lists;

    static inline bool s_recommendedShortened = false;
};
