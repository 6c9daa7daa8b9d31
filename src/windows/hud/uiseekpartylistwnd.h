#pragma once

#include "state/bookingregion.h"
#include "state/partybookinglistwindow.h"
#include "ui/window/uiframewnd.h"
#include "windows/hud/seekpartysupport.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class UICheckBox;
class UIComboBoxDefWnd;
class UIEditCtrl;
class UIScrollBar;
class UIStaticText;
class UITextViewer;
struct SPlacementRecord;

// The party booking list (id 169): the player searches the server's party advertisements by
// level, map and job and browses what the client state's booking list holds, five rows at a
// time; a double click whispers an advertiser or asks for the next page. The booking list asks
// it, through IPartyBookingListWindow, whether a new advertisement fits the search.
//
// Made by the window manager's factory; main thread only.
class UISeekPartyListWnd : public UIFrameWnd, public IPartyBookingListWindow {
public:
    static constexpr int kWindowId = 169;
    static constexpr int kHelpWindowId = 173;
    static constexpr int kFormWindowId = 168;
    static constexpr int kOkButton = 184;
    static constexpr int kFindButton = 348;
    static constexpr int kMoreButton = 363;
    static constexpr int kWhisperButton = 364;
    static constexpr int kRecruitButton = 361;
    static constexpr int kHelpButton = 326;
    static constexpr int kRowsTop = 120;
    static constexpr int kRowHeight = 40;
    static constexpr std::int16_t kNoSearchYet = -5;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void OnLBtnDown(int x, int y) override;
    void OnLBtnDblClk(int x, int y) override;
    void OnWheel(int delta) override;
    void StoreInfo() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // Whether an advertisement fits the last search: its level within 15 of the level, its
    // map, and one of its jobs (a filter value of 0 or less passes everything).
    bool MatchesFilter(const SPartyBookingEntry& entry) override;
    void Refresh() override;
    // The new-advertisement alarm, when its box is checked.
    void PlayNewEntryAlarm() override;

    // The index in the booking list of the entry in the row under a point, or -1.
    int HitTestEntry(int x, int y) const;
    void FillRegionMapCombos();
    void FillMapCombo(int regionIndex);
    void FillJobCombos();
    void FillJobCombo(int group);
    void UpdateScrollBar();

    const std::vector<SBookingRegion>& Regions() const { return m_regions; }
    std::array<std::int16_t, 3> GetFilter() const { return { m_filterLevel, m_filterMap, m_filterJob }; }
    int GetSelected() const { return m_selected; }
    int GetScrollPos() const { return m_scrollPos; }
    bool IsScrollable() const { return m_scrollable; }
    const std::string& GetTitleText() const;
    UIEditCtrl* LevelEdit() const { return m_levelEdit; }
    UIComboBoxDefWnd* RegionCombo() const { return m_regionCombo; }
    UIComboBoxDefWnd* MapCombo() const { return m_mapCombo; }
    UIComboBoxDefWnd* JobGroupCombo() const { return m_jobGroupCombo; }
    UIComboBoxDefWnd* JobCombo() const { return m_jobCombo; }
    UICheckBox* AlarmBox() const { return m_alarmBox; }

private:
    struct SSearch {
        std::int16_t level;
        std::int16_t map;
        std::int16_t job;
    };
    // The search the controls describe, or nothing after a refused level.
    std::optional<SSearch> ReadSearch() const;
    void SendSearch(const SSearch& search, std::int32_t key);
    void Find();
    void NextPage();
    void ActOnSelected();
    // Moves to a scroll position; the change of position.
    int ScrollTo(int position);
    int RowCount() const;

    std::vector<SBookingRegion> m_regions;
    std::array<std::vector<std::string>, kBookingJobGroups.size()> m_jobNames;
    int m_regionPos = 0;
    int m_mapPos = 0;
    int m_group = 0;
    int m_jobPosPlusOne = 1;
    int m_scrollPos = 0;
    int m_selected = -1;
    int m_perRow = 1;
    int m_visibleRows = 5;
    bool m_scrollable = false;
    SBookingFold m_fold;
    std::int16_t m_filterLevel = kNoSearchYet;
    std::int16_t m_filterMap = kNoSearchYet;
    std::int16_t m_filterJob = kNoSearchYet;
    SPlacementRecord* m_layoutRecord = nullptr;

    UIStaticText* m_title = nullptr;
    UIEditCtrl* m_levelEdit = nullptr;
    UIScrollBar* m_scrollBar = nullptr;
    UIComboBoxDefWnd* m_jobGroupCombo = nullptr;
    UIComboBoxDefWnd* m_jobCombo = nullptr;
    UIComboBoxDefWnd* m_regionCombo = nullptr;
    UIComboBoxDefWnd* m_mapCombo = nullptr;
    UICheckBox* m_alarmBox = nullptr;
};

// The booking help (id 173): the script's help text for the booking commands.
class UIPartyBookingHelpWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 173;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    UITextViewer* Viewer() const { return m_viewer; }

private:
    UITextViewer* m_viewer = nullptr;
};
