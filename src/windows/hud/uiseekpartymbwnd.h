#pragma once

#include "mode/game/handlerwindows.h"
#include "state/bookingregion.h"
#include "ui/window/uiframewnd.h"
#include "windows/hud/seekpartysupport.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

class UICheckBox;
class UIComboBoxDefWnd;
class UIEditCtrl;
class UIStaticText;
struct SPlacementRecord;

// The party recruitment form (id 168): the minimum level, the map and up to six wanted jobs
// of the player's own advertisement, registered with the server on OK. The form stays open
// until the server's confirmation, whose handler takes the chosen jobs from it
// (IBookingJobChoice) and deletes it.
//
// Made by the window manager's factory; main thread only.
class UISeekPartyMBWnd : public UIFrameWnd, public IBookingJobChoice {
public:
    static constexpr int kWindowId = 168;
    static constexpr int kOwnAdWindowId = 164;
    static constexpr int kJobListWindowId = 170;
    static constexpr int kOkButton = 167;
    static constexpr int kCancelButton = 168;
    static constexpr int kFormGroups = 8;
    static constexpr int kMaxJobs = 6;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    void StoreInfo() override;
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The six job codes of the last registration (-1 for none).
    std::array<std::int16_t, 6> GetChosenJobs() const override { return m_jobs; }

    // One check box per job of each form group (group 0 the roles, 1 to 7 the job groups),
    // all hidden, then group 0 shown.
    void BuildJobCheckBoxes();
    void ShowJobGroup(int group);
    void FillRegionMapCombos();
    void FillJobGroupCombo();
    // The map combo filled with the maps of a region position.
    void FillMapCombo(int regionPos);

    // The check box of a job code, or null.
    UICheckBox* JobBox(int code) const;
    int GetShownGroup() const { return m_shownGroup; }
    std::int16_t GetMinLevel() const { return m_minLevel; }
    std::int16_t GetMapCode() const { return m_mapCode; }
    UIEditCtrl* LevelEdit() const { return m_levelEdit; }
    UIComboBoxDefWnd* RegionCombo() const { return m_regionCombo; }
    const std::vector<SBookingRegion>& Regions() const { return m_regions; }

private:
    void Register();

    std::vector<SBookingRegion> m_regions;
    std::array<std::map<int, UICheckBox*>, kFormGroups> m_jobBoxes;
    int m_shownGroup = -1;
    int m_regionPos = 0;
    int m_mapPos = 0;
    std::int16_t m_minLevel = 0;
    std::int16_t m_mapCode = 0;
    std::array<std::int16_t, 6> m_jobs { -1, -1, -1, -1, -1, -1 };
    SBookingFold m_fold;
    SPlacementRecord* m_layoutRecord = nullptr;

    UIEditCtrl* m_levelEdit = nullptr;
    UIComboBoxDefWnd* m_jobGroupCombo = nullptr;
    UIComboBoxDefWnd* m_regionCombo = nullptr;
    UIComboBoxDefWnd* m_mapCombo = nullptr;
};
