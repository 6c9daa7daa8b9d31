/*
 * Runs two windows for a recruitment in progress. The first shows an animated picture and a clock,
 * which OnProcess moves on together, and its buttons cancel the recruitment or open the second, a
 * list of job check boxes. Both work on g_clientState.m_partyBookingList: the title takes the
 * minimum level from it, and the job list reads the wanted flags and writes them back on OK.
 * Whoever makes the job list must then call RebuildJobCheckBoxes, as its OnCreate adds no boxes.
 */
#include "windows/hud/uiseekpartywnd.h"

#include "gamedata/msgstringtable.h"
#include "net/packetwriter.h"
#include "platform/clock.h"
#include "platform/random.h"
#include "resource/resmgr.h"
#include "state/clientstate.h"
#include "state/partybookinglist.h"
#include "ui/controls/uibitmapbutton.h"
#include "ui/controls/uicheckbox.h"
#include "ui/controls/uiimage.h"
#include "ui/controls/uistatictext.h"
#include "ui/manager/windowmessages.h"
#include "ui/uihost.h"
#include "ui/window/skinmgr.h"
#include "windows/windowsupport.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::uint16_t kBookingCancelRequest = 0x0806;
constexpr std::uint16_t kBookingJobsRequest = 0x0808;
constexpr int kRecruitingMsg = 1754;
constexpr int kOneJobNeededMsg = 1767;
constexpr int kOwnAdFoldedHeight = 44;
// Indexed by picture type. Types 0 and 1 share a name, as do 2 and 3; the type number in the path
// tells them apart.
constexpr const char* kPictureNames[UISeekPartyWnd::kPictureTypes]
    = { "bibibic", "bibibic", "달기린", "달기린", "boya" };

} // namespace

UISeekPartyWnd::UISeekPartyWnd()
    : m_type(int(plat::RandomU32() % kPictureTypes))
    , m_elapsedMs(plat::Ms32() - g_clientState.m_partyBookingList.m_registerTickMs)
{
}

void UISeekPartyWnd::OnCreate(int width, int height)
{
    const CPartyBookingList& list = g_clientState.m_partyBookingList;
    // The range reaches 15 levels up but is cut at m_maxBaseLevel: a minimum of 90 with a maximum
    // of 99 shows 90~99, not 90~105.
    const int highest = std::min(int(g_clientState.m_maxBaseLevel), list.m_ownMinLevel + 15);
    char title[128];
    std::snprintf(title, sizeof(title), "%s - %d~%d", GetMsgString(kRecruitingMsg), int(list.m_ownMinLevel), highest);
    m_title = MakeBookingLabel(*this, 16, 2, width - 32, 15, title, false);
    MakeCloseButton("", 0);
    MakeMiniButton("", 0);
    m_cancelButton = AddStateButton<UIBitmapButton>(
        *this, kCancelButton, width - 46, height - 24, PlainABNames("유저인터페이스\\btn_cancel"));
    m_rewriteButton = AddStateButton<UIBitmapButton>(
        *this, kRewriteButton, width - 92, height - 24, PlainABNames("유저인터페이스\\btn_rewrite"));
}

const std::string& UISeekPartyWnd::GetTitleText() const
{
    return m_title->GetFullText();
}

void UISeekPartyWnd::SetOwnWantedJobs(std::span<const std::int16_t> jobs)
{
    g_clientState.m_partyBookingList.SetRecruitedJobs(jobs);
}

// For example, 3725000 ms is 3725 s: 3725 / 3600 = 1, 3725 / 60 % 60 = 2 and 3725 % 60 = 5, hence
// 01:02:05. A started second is cut off.
std::string UISeekPartyWnd::FormatElapsed(std::uint32_t ms)
{
    const std::uint32_t seconds = ms / 1000;
    char text[16];
    std::snprintf(text, sizeof(text), "%02u:%02u:%02u", seconds / 3600 % 60, seconds / 60 % 60, seconds % 60);
    return text;
}

// Type 4 with frame 11 gives the folder type_04 and the file seekparty_boya_04_11.bmp. The type
// indexes kPictureNames, so it has to lie in 0 to 4.
std::string UISeekPartyWnd::PictureName(int type, int frame)
{
    char name[160];
    std::snprintf(name, sizeof(name), "유저인터페이스\\basic_interface\\seekparty\\type_0%d\\seekparty_%s_0%d_%d.bmp",
        type, kPictureNames[type], type, frame);
    return name;
}

void UISeekPartyWnd::OnProcess()
{
    const std::uint32_t now = plat::Ms32();
    // The unsigned difference stays right when the 32-bit clock wraps: a last step at 0xFFFFFF00
    // and a clock of 0x400 give 1280 ms.
    if (now - m_lastStepMs <= kStepMs) {
        return;
    }
    // The >= also covers SetPictureType, which leaves the frame as it is: frame 15 of type 2 lies
    // beyond type 0's last frame, 5, and restarts at 0.
    m_frame = m_frame >= kLastFrame[std::size_t(m_type)] ? 0 : m_frame + 1;
    m_elapsedMs += kStepMs;
    m_lastStepMs = now;
    Invalidate();
}

void UISeekPartyWnd::OnDraw()
{
    const int width = GetWidth();
    const int height = GetHeight();
    DrawTitleBar(true, "", 0);
    DrawBox(0, 17, width, height - 38, GetColorChipColor(2, 2));
    if (!m_fold.folded) {
        const std::string picture = PictureName(m_type, m_frame);
        if (InstanceCResMgr().IsExistFromString(ResolveUIImagePath(picture))) {
            DrawBitmap(1, 18, GetUIBitmap(picture), false);
        }
    }
    DrawButtonBar(2, width, 1);
    TextOut(10, height - 20, FormatElapsed(m_elapsedMs), 0, 0, 12, 0);
}

void UISeekPartyWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

std::intptr_t UISeekPartyWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        switch (value1) {
        case kCancelButton:
            // The window itself stays until the server's answer closes it.
            SendWindowTablePacket(kBookingCancelRequest, 2, [](CPacketWriter&) {});
            GetUIHost().DeleteWindow(kJobListWindowId);
            return 0;
        case kMiniButtonId:
            m_fold.Toggle(*this, kOwnAdFoldedHeight);
            // The buttons are placed from the bottom edge and folding changes the height, so they
            // have to follow: at 44 pixels they sit at y 20.
            m_cancelButton->Move(GetWidth() - 46, GetHeight() - 24);
            m_rewriteButton->Move(GetWidth() - 92, GetHeight() - 24);
            return 0;
        case kRewriteButton:
            GetUIHost().MakeWindow(kJobListWindowId);
            if (auto* jobs = dynamic_cast<UIJobListWnd*>(GetUIHost().GetWindow(kJobListWindowId))) {
                jobs->RebuildJobCheckBoxes();
            }
            return 0;
        default:
            break;
        }
        break;
    case kLayoutMsg:
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}

void UIJobListWnd::OnCreate(int width, int height)
{
    MakeBookingLabel(*this, 16, 2, width - 32, 15, "Job List", false);
    MakeCloseButton("", 0);
    AddStateButton<UIBitmapButton>(*this, kOkButton, width - 92, height - 24, PlainABNames("유저인터페이스\\btn_ok"));
}

// Pairs box k with the k-th entry of m_recruitedJobs. SendWantedJobs walks the list the same way,
// so the entries must not change between the two calls, or ticks would land on other jobs.
void UIJobListWnd::RebuildJobCheckBoxes()
{
    // Clearing the pointers keeps a later run from removing the same box twice and leaves places
    // past the last job null.
    for (UICheckBox*& box : m_jobBoxes) {
        if (box) {
            RemoveChild(box, true);
            box = nullptr;
        }
    }
    int k = 0;
    for (const auto& [code, wanted] : g_clientState.m_partyBookingList.m_recruitedJobs) {
        if (std::size_t(k) >= m_jobBoxes.size()) {
            break;
        }
        m_jobBoxes[std::size_t(k)] = MakeCheckBoxEx(UICheckBox::kDefaultId, 120, 15, CPartyBookingList::JobName(code),
            10, 25 + 25 * k, wanted, nullptr, 12, 0, "유저인터페이스\\basic_interface\\grp_online.bmp",
            "유저인터페이스\\basic_interface\\grp_offline.bmp");
        ++k;
    }
}

void UIJobListWnd::SendWantedJobs()
{
    std::array<std::int16_t, 6> jobs { -1, -1, -1, -1, -1, -1 };
    bool any = false;
    std::size_t k = 0;
    for (auto& [code, wanted] : g_clientState.m_partyBookingList.m_recruitedJobs) {
        if (k >= m_jobBoxes.size()) {
            break;
        }
        wanted = m_jobBoxes[k] && m_jobBoxes[k]->GetCheck() != 0;
        if (wanted) {
            // A code keeps its place in the list: with boxes 0 and 2 ticked, places 0 and 2 hold
            // codes and place 1 stays -1.
            jobs[k] = code;
            any = true;
        }
        ++k;
    }
    if (!any) {
        AskPlayer(GetMsgString(kOneJobNeededMsg), kMsgBoxKindOk, false);
        return;
    }
    // Two bytes precede the codes; the sixth is written at 2 + 2 * 5 = 12, which fills the packet
    // to 14.
    SendWindowTablePacket(kBookingJobsRequest, 14, [&jobs](CPacketWriter& packet) {
        for (std::size_t n = 0; n < jobs.size(); ++n) {
            packet.U16(2 + 2 * n, std::uint16_t(jobs[n]));
        }
    });
    // Removes the window itself, so it has to remain the last step.
    GetUIHost().DeleteWindow(kWindowId);
}

void UIJobListWnd::OnDraw()
{
    DrawTitleBar(true, "", 0);
    DrawBox(0, 17, GetWidth(), GetHeight() - 38, GetColorChipColor(2, 2));
    DrawButtonBar(2, GetWidth(), 1);
}

void UIJobListWnd::StoreInfo()
{
    StoreLayoutRecord(*this, m_layoutRecord);
}

std::intptr_t UIJobListWnd::SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
    std::intptr_t value3, std::intptr_t value4)
{
    switch (message) {
    case kButtonMsg:
        if (value1 == kOkButton) {
            SendWantedJobs();
            return 0;
        }
        if (value1 == kCloseButtonId) {
            GetUIHost().DeleteWindow(kWindowId);
            return 0;
        }
        break;
    case kLayoutMsg:
        m_layoutRecord = AttachLayoutRecord(*this, value1, kWindowId);
        return 0;
    default:
        break;
    }
    return UIFrameWnd::SendMsg(sender, message, value1, value2, value3, value4);
}
