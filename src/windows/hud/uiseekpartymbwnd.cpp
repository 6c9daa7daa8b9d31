/*
 * Lets the player fill in and send a party recruitment: a minimum level, a region and map, and job
 * check boxes split into groups, one shown at a time. OnCreate makes the combos before filling
 * them, because filling the regions sends a choice message back to this window. SendMsg turns
 * choices into m_regionPos, m_mapPos and the shown group. On OK, Register gathers and checks the
 * input and sends the packet; the minimum level also goes to g_clientState, where the window of
 * the running recruitment reads it.
 */
#include "windows/hud/uiseekpartymbwnd.h"

#include "gamedata/formatmsg.h"
#include "gamedata/msgstringtable.h"
#include "net/packetwriter.h"
#include "state/clientstate.h"
#include "state/partybookinglist.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uistatictext.h"
#include "ui/lists/uicomboboxdefwnd.h"
#include "ui/manager/windowmessages.h"
#include "ui/text/uieditctrl.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

namespace {

constexpr std::uint16_t kBookingRegisterRequest = 0x0802;
constexpr int kBookingFormTitleMsg = 1688;
constexpr int kBookingLevelHoverMsg = 1949;
constexpr int kBookingNoJobMsg = 1768;
constexpr int kBookingTooManyJobsMsg = 1769;
constexpr int kBookingFormComboChoiceMsg = 39;
// Equals the 17 pixels above the box that OnDraw paints, so the folded form shows the title bar
// alone.
constexpr int kBookingFormFoldedHeight = 17;
// The form's regions are the scripts' from this number on.
constexpr int kBookingFormFirstRegion = 2;

} // namespace

void UISeekPartyMBWnd::OnCreate(int width, int height)
{
    MakeBookingLabel(*this, 16, 2, width - 32, 15, GetMsgString(kBookingFormTitleMsg), false);
    MakeCloseButton("", 0);
    MakeMiniButton("", 0);
    MakeBookingLabel(*this, 10, 23, width - 10, 30, "LEVEL", true);
    MakeBookingLabel(*this, 10, 45, width - 10, 30, "MAP", true);
    MakeBookingLabel(*this, 10, 70, width - 10, 30, "JOB", true);
    AddStateButton<UIBitmapButton>(*this, kOkButton, width - 93, height - 24, PlainABNames("유저인터페이스\\btn_ok"));
    AddStateButton<UIBitmapButton>(
        *this, kCancelButton, width - 46, height - 24, PlainABNames("유저인터페이스\\btn_cancel"));
    BuildJobCheckBoxes();
    m_levelEdit = MakeBookingLevelEdit(*this);
    m_levelEdit->SetHoverText(GetMsgString(kBookingLevelHoverMsg));
    // The lower row first, so that the upper row's lists open above it.
    m_jobGroupCombo = MakeBookingCombo(*this, 50, 68, 150);
    m_regionCombo = MakeBookingCombo(*this, 50, 43, 100);
    m_mapCombo = MakeBookingCombo(*this, 155, 43, 190);
    FillRegionMapCombos();
    FillJobGroupCombo();
}

void UISeekPartyMBWnd::BuildJobCheckBoxes()
{
    for (int group = 0; group < kFormGroups; ++group) {
        // Form group 0 is table entry 1. FillJobGroupCombo shifts by one as well, and the two must
        // agree for a combo position to show the right boxes.
        const SBookingJobGroup& jobs = kBookingJobGroups[std::size_t(group + 1)];
        for (int i = 0; i < jobs.count; ++i) {
            const int code = jobs.firstCode + i;
            // Eight boxes fill the left column, the rest the right one: i = 9 gives x 180 and y 99
            // + 25 * 1 = 124.
            const int x = i < 8 ? 54 : 180;
            const int y = 99 + 25 * (i < 8 ? i : i - 8);
            UICheckBox* box
                = MakeCheckBox(UICheckBox::kDefaultId, 110, 12, CPartyBookingList::JobName(code), x, y, false, nullptr);
            box->SetShow(0);
            m_jobBoxes[std::size_t(group)].emplace(code, box);
        }
    }
    ShowJobGroup(0);
}

// Changes visibility alone; Register also counts ticks in groups that are hidden.
void UISeekPartyMBWnd::ShowJobGroup(int group)
{
    if (group == m_shownGroup || group < 0 || group >= kFormGroups) {
        return;
    }
    if (m_shownGroup >= 0) {
        for (const auto& boxes : m_jobBoxes) {
            for (const auto& [code, box] : boxes) {
                box->SetShow(0);
            }
        }
    }
    for (const auto& [code, box] : m_jobBoxes[std::size_t(group)]) {
        box->SetShow(1);
    }
    m_shownGroup = group;
    Invalidate();
}

UICheckBox* UISeekPartyMBWnd::JobBox(int code) const
{
    for (const auto& boxes : m_jobBoxes) {
        if (const auto found = boxes.find(code); found != boxes.end()) {
            return found->second;
        }
    }
    return nullptr;
}

void UISeekPartyMBWnd::FillRegionMapCombos()
{
    m_regions = FillBookingRegionCombo(*m_regionCombo, kBookingFormFirstRegion);
    // Goes through SendMsg as if the player had picked the first region, so the map list is filled
    // and both positions are reset in one place.
    SendMsg(m_regionCombo, kBookingFormComboChoiceMsg, 0, 0, 0, 0);
}

void UISeekPartyMBWnd::FillMapCombo(int regionPos)
{
    FillBookingMapCombo(*m_mapCombo, m_regions, regionPos);
}

void UISeekPartyMBWnd::FillJobGroupCombo()
{
    for (int group = 0; group < kFormGroups; ++group) {
        m_jobGroupCombo->AddItem(GetMsgString(kBookingJobGroups[std::size_t(group + 1)].nameMsg), 0);
    }
    m_jobGroupCombo->SetCurSel(0);
}

void UISeekPartyMBWnd::Register()
{
    std::array<std::int16_t, 6> jobs { -1, -1, -1, -1, -1, -1 };
    int checked = 0;
    for (const auto& boxes : m_jobBoxes) {
        for (const auto& [code, box] : boxes) {
            if (box->GetCheck() != 0) {
                // The counter runs on past the six places so that the message can name the real
                // total: with 8 ticks, 6 codes are stored and the message gets 8.
                if (checked < kMaxJobs) {
                    jobs[std::size_t(checked)] = std::int16_t(code);
                }
                ++checked;
            }
        }
    }
    m_jobs = jobs;
    if (checked == 0) {
        AskPlayer(GetMsgString(kBookingNoJobMsg), kMsgBoxKindOk, false);
        return;
    }
    if (checked > kMaxJobs) {
        AskPlayer(FormatMsg(kBookingTooManyJobsMsg, checked), kMsgBoxKindOk, false);
        return;
    }
    // The serial is read before TakeBookingLevel and looked up after it, so no member is written
    // if the window has gone in the meantime.
    const std::uint32_t serial = GetSerial();
    const std::optional<std::int16_t> level = TakeBookingLevel(m_levelEdit->GetText(), 1);
    if (!level || GetUIHost().FindWindowBySerial(serial) != this) {
        return;
    }
    m_minLevel = *level;
    g_clientState.m_partyBookingList.m_ownMinLevel = *level;
    // Region position plus one, times 256, plus the map position: region 2 with map 3 gives 3 *
    // 256 + 3 = 771. The map position must stay below 256 or it would spill into the region part.
    m_mapCode = std::int16_t((m_regionPos + 1) * 256 + m_mapPos);
    if (GetUIHost().DeleteWindow(kOwnAdWindowId)) {
        return;
    }
    // The fields start at offset 2: level, map code, then six jobs, the last at 6 + 2 * 5 = 16,
    // which fills the 18 bytes. Unused places hold -1 and go out as 0xFFFF.
    SendWindowTablePacket(kBookingRegisterRequest, 18, [this](CPacketWriter& packet) {
        packet.U16(2, std::uint16_t(m_minLevel));
        packet.U16(4, std::uint16_t(m_mapCode));
        for (std::size_t n = 0; n < m_jobs.size(); ++n) {
            packet.U16(6 + 2 * n, std::uint16_t(m_jobs[n]));
        }
    });
}

void UISeekPartyMBWnd::OnDraw()
{
    const int width = GetWidth();
    DrawTitleBar(true, "", 0);
    if (m_fold.folded) {
        return;
    }
    DrawBox(0, 17, width, GetHeight() - 38, GetColorChipColor(2, 2));
    DrawBox(50, 95, 260, 198, 0);
    DrawBox(51, 96, 258, 196, 0xF0F0F0);
    DrawButtonBar(2, width, 1);
}

void UISeekPartyMBWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

std::intptr_t UISeekPartyMBWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kOkButton:
            Register();
            return 0;
        case kCancelButton:
        case kCloseButtonId:
            // The second call removes this very window, so no member may be used after it.
            GetUIHost().DeleteWindow(kJobListWindowId);
            GetUIHost().DeleteWindow(kWindowId);
            return 0;
        case kMiniButtonId:
            m_fold.Toggle(*this, kBookingFormFoldedHeight);
            return 0;
        default:
            break;
        }
        break;
    case kLayoutMsg:
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    case kBookingFormComboChoiceMsg:
        if (sender == m_regionCombo) {
            FillMapCombo(int(value1));
            m_regionPos = int(value1);
            m_mapPos = 0;
        } else if (sender == m_mapCombo) {
            m_mapPos = int(value1);
        } else if (sender == m_jobGroupCombo) {
            ShowJobGroup(int(value1));
        }
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
