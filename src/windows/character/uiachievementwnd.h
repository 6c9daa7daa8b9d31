#pragma once

#include "ui/window/uiframewnd.h"
#include "windows/character/uiachcontrols.h"

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class UIBitmapButton;
class UIRadioBtn;
class UITextButton;

// The upper strip of the achievement window: the summary values, the bar gauge, the two
// radio buttons that choose the list mode and the selected tab's progress. A radio click
// tells the parent message 22 with (-1, -1): select the current tab again.
class UIAchUpperWnd : public UIWindow {
public:
    static constexpr int kRadioId = 198;
    // The title that marks the summary page.
    static constexpr int kSummaryTitleMsg = 2679;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void SetTitle(std::string_view title);
    void SetTabProgress(int completed, int total);
    void SetBarProgress(int value, int maximum);

    int GetListMode() const { return m_listMode; }
    const std::string& GetTitle() const { return m_title; }
    UICustomGageBar* GetBarGauge() const { return m_barGauge; }
    UICustomGageBar* GetTabGauge() const { return m_tabGauge; }
    UIRadioBtn* GetRadio(int index) const { return m_radios[std::size_t(index)]; }

private:
    bool IsSummaryPage() const;

    std::string m_title;
    int m_barValue = 0;
    int m_barMaximum = 0;
    int m_tabCompleted = 0;
    int m_tabTotal = 0;
    UICustomGageBar* m_barGauge = nullptr; // child
    UICustomGageBar* m_tabGauge = nullptr; // child
    std::array<UIRadioBtn*, 2> m_radios {}; // children
    int m_listMode = 0;
};

// The summary page: a gauge for all achievements and one per group, and the two
// achievements completed last as buttons that jump to them.
class UIAchSummaryWnd : public UIWindow {
public:
    static constexpr int kGaugeCount = 7;

    void SetShow(int shown) override;
    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 98 (a latest button) with an id other than -1 selects that achievement.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    void Refresh();
    // Value or maximum of gauge n; 0 for n outside the gauges.
    int GetGaugeValue(int n) const;
    int GetGaugeMax(int n) const;

    const std::vector<std::pair<std::int32_t, ACHIEVE_INFO>>& GetLatest() const { return m_latest; }
    UITextButton* GetLatestButton() const { return m_latestButton; }
    UITextButton* GetSecondLatestButton() const { return m_secondButton; }
    // The x at which an entry of the latest list is drawn: the latest at 260, the other at 576.
    static constexpr int kLatestX[2] = { 260, 576 };

private:
    std::vector<UICustomGageBar*> m_gauges; // children
    std::vector<std::pair<std::int32_t, ACHIEVE_INFO>> m_latest; // second latest first
    UITextButton* m_latestButton = nullptr; // child
    UITextButton* m_secondButton = nullptr; // child
};

// The detail view of the selected achievement: its description, its conditions with their
// progress, its rewards and the button that claims them. It keeps the achievement's id and
// finds the record in the owner's map whenever it needs it, because the owner refills that
// map on every tab change.
class UIAchViewWnd : public UIWindow {
public:
    static constexpr int kReceiveButton = 457;
    static constexpr int kLines = 10;
    static constexpr std::uint16_t kClaimPacket = 0x0A25;

    explicit UIAchViewWnd(const AchievementMap& achievements)
        : m_achievements(achievements)
    {
    }

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 from the receive button claims the reward; 145 (a condition line) with an id other
    // than -1 jumps to that achievement.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Shows the achievement, or nothing for an id the owner's map does not hold.
    void SetAchievement(std::int32_t id);
    void Refresh();
    // The reward icons shown, placed in a row (title, buff, item) centred at y 304.
    void PlaceRewardIcons();

    std::int32_t GetAchievementId() const { return m_id; }
    UIBitmapButton* GetReceiveButton() const { return m_receive; }
    UIAchTV* GetLine(int i) const { return m_lines[std::size_t(i)]; }
    UICustomGageBar* GetLineGauge(int i) const { return m_gauges[std::size_t(i)]; }
    UIToolTipBitmapWnd* GetRewardIcon(int i) const { return m_icons[std::size_t(i)]; }
    UIAchTV* GetDescription() const { return m_description; }

private:
    const ACHIEVE_INFO* Record() const;

    const AchievementMap& m_achievements; // the owner's, which outlives the view
    UIBitmapButton* m_receive = nullptr; // child
    UIAchTV* m_description = nullptr; // child
    std::array<UIAchTV*, kLines> m_lines {}; // children
    std::array<UICustomGageBar*, kLines> m_gauges {}; // children
    std::array<UIToolTipBitmapWnd*, 3> m_icons {}; // children: title, buff, item
    std::int32_t m_id = -1;
};

// The achievement window (270): the tab column at the left, and either the summary page or
// the list of the selected tab's achievements with the detail view of the selected one. The
// packet handlers send it message 60 whenever progress changes. Made and owned by the window
// manager; main thread only.
class UIAchievementWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 270;
    static constexpr int kTabChosenMsg = 22;
    static constexpr int kRefreshMsg = 60;
    static constexpr int kSelectionMsg = 135;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // 6 (184 closes), 22 (a tab; -1, -1 keeps the current one), 60 (refresh) and 135 (the
    // list's selection). Others go to UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Group 0 is the summary page; sub-group -1 the whole group.
    void SelectTab(int group, int subGroup);
    // Shows the tab of the achievement and selects it; nothing for an id no tab lists.
    void SelectAchievement(std::int32_t id);
    void Refresh();

    int GetGroup() const { return m_group; }
    int GetSubGroup() const { return m_subGroup; }
    const AchievementMap& GetAchievements() const { return m_achievements; }
    UIAchUpperWnd* GetUpper() const { return m_upper; }
    UIAchTab* GetTabs() const { return m_tabs; }
    UIAchListWnd* GetList() const { return m_list; }
    UIAchViewWnd* GetView() const { return m_view; }
    UIAchSummaryWnd* GetSummary() const { return m_summary; }

private:
    UIAchUpperWnd* m_upper = nullptr; // child
    UIAchTab* m_tabs = nullptr; // child
    UIAchListWnd* m_list = nullptr; // child
    UIAchViewWnd* m_view = nullptr; // child
    UIAchSummaryWnd* m_summary = nullptr; // child
    int m_group = 0;
    int m_subGroup = -1;
    AchievementMap m_achievements;
};
