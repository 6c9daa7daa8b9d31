/*
 * Supplies the party booking windows with job names, level input, controls and folding. The region
 * table that FillBookingRegionCombo returns must be kept by the caller and handed to
 * FillBookingMapCombo, because a position in the region combo is an index into it. Refused level
 * input is reported to the player here, so callers only need to stop on an empty result.
 */
#include "windows/hud/seekpartysupport.h"

#include "gamedata/formatmsg.h"
#include "gamedata/luabridge.h"
#include "gamedata/mainlua.h"
#include "gamedata/msgstringtable.h"
#include "gamedata/texttablereader.h"
#include "nlib/leadingint.h"
#include "state/clientstate.h"
#include "state/partybookinglist.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uicomboboxdefwnd.h"
#include "ui/text/uieditctrl.h"
#include "windows/windowsupport.h"

namespace {

constexpr int kBookingDigitsOnlyMsg = 1770;
constexpr int kBookingLevelRangeMsg = 2601;
constexpr int kBookingComboListHeight = 80;

} // namespace

std::vector<std::string> BookingJobNames(int group)
{
    // A group outside the table throws from at().
    const SBookingJobGroup& jobs = kBookingJobGroups.at(std::size_t(group));
    if (group == 0) {
        return { GetMsgString(jobs.nameMsg) };
    }
    std::vector<std::string> names;
    for (int p = 0; p < jobs.count; ++p) {
        // Codes within a group are consecutive: group 2 starts at 5 and has 6 jobs, giving 5 to
        // 10.
        names.emplace_back(CPartyBookingList::JobName(jobs.firstCode + p));
    }
    return names;
}

std::optional<std::int16_t> TakeBookingLevel(std::string_view text, int lowest)
{
    if (!IsDigitText(text)) {
        AskPlayer(GetMsgString(kBookingDigitsOnlyMsg), kMsgBoxKindOk, false);
        return std::nullopt;
    }
    const int highest = g_clientState.m_maxBaseLevel;
    const std::int32_t level = ReadLeadingInt(text);
    // The range is tested on the 32-bit number, before narrowing: 65537 cut to 16 bits first would
    // pass as 1.
    if (level < lowest || level > highest) {
        AskPlayer(FormatMsg(kBookingLevelRangeMsg, highest), kMsgBoxKindOk, false);
        return std::nullopt;
    }
    return std::int16_t(level);
}

UIEditCtrl* MakeBookingLevelEdit(UIWindow& parent)
{
    auto* edit = new UIEditCtrl;
    edit->Create(40, 16);
    edit->Move(50, 20);
    edit->SetMaxLength(5);
    edit->SetFillColor(232, 232, 232);
    edit->SetBorderColor(100, 100, 100);
    edit->SetNoBorder(false);
    parent.AddChild(edit);
    return edit;
}

UIStaticText* MakeBookingLabel(UIWindow& parent, int x, int y, int width, int height, std::string_view text, bool bold)
{
    auto* label = new UIStaticText;
    label->Create(width, height);
    label->Move(x, y);
    label->SetFont(0, 12, bold, false);
    label->SetShadow(true);
    label->SetText(text, 0);
    parent.AddChild(label);
    return label;
}

UIComboBoxDefWnd* MakeBookingCombo(UIWindow& parent, int x, int y, int width)
{
    auto* combo = new UIComboBoxDefWnd;
    combo->SetListHeight(kBookingComboListHeight);
    combo->SetBorderColor(100, 100, 100);
    combo->SetBackgroundColor(232, 232, 232);
    combo->Create(width, 18);
    combo->Move(x, y);
    parent.AddChild(combo);
    return combo;
}

std::vector<SBookingRegion> FillBookingRegionCombo(UIComboBoxDefWnd& regions, int firstRegion)
{
    std::vector<SBookingRegion> table;
    if (CLuaBridge* lua = MainLuaBridge()) {
        table = LoadRegionTable(*lua, firstRegion);
    }
    // Items go in by table order, so combo position and table index agree. The combo is not
    // emptied first, so it should arrive empty.
    for (const SBookingRegion& region : table) {
        regions.AddItem(region.name, 0);
    }
    regions.SetCurSel(0);
    return table;
}

void FillBookingMapCombo(UIComboBoxDefWnd& maps, const std::vector<SBookingRegion>& regions, int position)
{
    maps.ResetContent();
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (position >= 0 && std::size_t(position) < regions.size()) {
        for (const SBookingMap& map : regions[std::size_t(position)].maps) {
            maps.AddItem(map.name, map.color);
        }
    }
    maps.SetCurSel(0);
}

void SBookingFold::Toggle(UIWindow& window, int foldedHeight)
{
    if (folded) {
        window.Resize(window.GetWidth(), restoreHeight);
    } else {
        // The height is saved before the resize, since unfolding has no other source for it: a
        // window 300 high folded to 20 returns to 300.
        restoreHeight = window.GetHeight();
        window.Resize(window.GetWidth(), foldedHeight);
    }
    folded = !folded;
    window.Invalidate();
}
