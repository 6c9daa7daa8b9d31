/*
 * Handles the server's answers and broadcasts about party bookings. Row lambdas pass a result, an
 * id or the whole packet to a CGameMode method, which updates the shared booking data and then
 * asks the list window to redraw. The data object comes from a hook and may be null, in which case
 * the window steps still run. The register and delete answers also open or close the seek-party
 * window.
 */
#include "gamedata/msgstringtable.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehooks.h"
#include "mode/game/gamemodehost.h"
#include "mode/game/handlerwindows.h"
#include "mode/game/partybookingdata.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "platform/clock.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kBookingRegisterWnd = 168;
constexpr int kBookingListWnd = 169;
constexpr std::size_t kBookingSearchHead = 5;

using BookingJobs = std::array<std::int16_t, SPartyBookingEntry::kJobCount>;

// Reads kJobCount signed 16-bit values in a row, two bytes apart, starting at the given offset.
BookingJobs ReadBookingJobs(const CPacketView& packet, std::size_t at)
{
    BookingJobs jobs {};
    for (std::size_t n = 0; n < jobs.size(); ++n) {
        jobs[n] = packet.I16(at + 2 * n);
    }
    return jobs;
}

// Offsets are relative to the record: the name takes the 24 bytes from 4 to 27, which puts the
// time at 28 and the jobs at 36. The same reader serves search records and the single record at
// offset 2 of an insert.
SPartyBookingEntry ReadBookingEntry(const CPacketView& packet, std::size_t at)
{
    SPartyBookingEntry entry;
    entry.bookingId = packet.I32(at);
    entry.name = packet.Name(at + 4);
    entry.registeredAt = packet.I32(at + 28);
    entry.level = packet.I16(at + 32);
    entry.map = packet.U16(at + 34);
    entry.wantedJobs = ReadBookingJobs(packet, at + 36);
    return entry;
}

// Looked up on each use instead of being kept; callers must test for null.
IPartyBookingData* BookingData()
{
    return GameModeHooks().partyBooking;
}

const SGamePacketRow kPartyBookingRows[] = {
    { 0x0803, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBookingRegisterAck(p.U16(2)); } },
    { 0x0805, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBookingSearchAck(p); } },
    { 0x0807, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBookingDeleteAck(p.I16(2)); } },
    { 0x0809, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBookingInserted(p); } },
    { 0x080A, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBookingJobsUpdated(p); } },
    { 0x080B, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvBookingDeleted(p.I32(2)); } },
};

} // namespace

std::span<const SGamePacketRow> PartyBookingPacketRows()
{
    return kPartyBookingRows;
}

void CGameMode::InvalidateBookingList()
{
    if (UIWindow* list = m_host.GetWindow(kBookingListWnd)) {
        list->Invalidate();
    }
}

void CGameMode::OnRecvBookingRegisterAck(std::uint16_t result)
{
    // Any nonzero result is a refusal. It returns with the register window left open, so the
    // choices in it remain.
    if (result != 0) {
        m_host.ShowMsgBox(GetMsgString(result == 2 ? 1941 : 1826), kBoxTitle, kBoxWidth, kBoxHeight);
        return;
    }
    if (IPartyBookingData* data = BookingData()) {
        data->SetRegisterTime(plat::Ms32());
    }
    m_host.MakeWindow(kSeekPartyWnd);
    // The cast gives null both for a missing window and for one without the interface. Unless both
    // windows qualify, no jobs are passed on and the register window stays.
    auto* own = dynamic_cast<IOwnBookingJobs*>(m_host.GetWindow(kSeekPartyWnd));
    const auto* dialog = dynamic_cast<const IBookingJobChoice*>(m_host.GetWindow(kBookingRegisterWnd));
    if (own && dialog) {
        const BookingJobs chosen = dialog->GetChosenJobs();
        // The first negative job ends the list, so 7, 12, -1, 5 passes on 7 and 12.
        const auto end = std::find_if(chosen.begin(), chosen.end(), [](std::int16_t job) { return job < 0; });
        own->SetOwnWantedJobs(std::span(chosen.begin(), end));
        // Deleted last because dialog points at this window; the jobs were copied out before.
        m_host.DeleteWindow(kBookingRegisterWnd);
    }
}

// The records are copied before a box can run frames (and the pump) again; the list window is
// looked up afresh after it.
void CGameMode::OnRecvBookingSearchAck(const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kBookingSearchHead, SPartyBookingEntry::kWireBytes);
    std::vector<SPartyBookingEntry> entries;
    entries.reserve(count);
    for (std::size_t n = 0; n < count; ++n) {
        entries.push_back(ReadBookingEntry(packet, kBookingSearchHead + n * SPartyBookingEntry::kWireBytes));
    }
    const int moreFlag = packet.U8(4);
    // A packet of just the five head bytes means that nothing was found.
    const bool empty = packet.Size() <= kBookingSearchHead;
    // The search is marked as done even if the list window has been closed meanwhile; the entries
    // are then dropped.
    if (IPartyBookingData* data = BookingData()) {
        data->SetSearched();
    }
    if (!m_host.HasWindow(kBookingListWnd)) {
        return;
    }
    if (empty) {
        m_host.ShowMsgBox(GetMsgString(1827), kBoxTitle, kBoxWidth, kBoxHeight);
        // Fetched again after the box instead of reusing the earlier pointer, as frames may have
        // run in between. The more flag is cleared because an empty result has nothing to follow.
        if (IPartyBookingData* data = BookingData()) {
            data->SetMoreFlag(0);
        }
    } else if (IPartyBookingData* data = BookingData()) {
        data->SetEntries(entries, moreFlag);
    }
    InvalidateBookingList();
}

void CGameMode::OnRecvBookingDeleteAck(std::int16_t result)
{
    // Results 0 and 1 close the seek-party window silently, 2 shows a message and keeps it, and 3
    // shows a message and then closes it. Other values are ignored.
    switch (result) {
    case 0:
    case 1:
        m_host.DeleteWindow(kSeekPartyWnd);
        break;
    case 2:
        m_host.ShowMsgBox(GetMsgString(1828), kBoxTitle, kBoxWidth, kBoxHeight);
        break;
    case 3:
        m_host.ShowMsgBox(GetMsgString(1829), kBoxTitle, kBoxWidth, kBoxHeight);
        m_host.DeleteWindow(kSeekPartyWnd);
        break;
    default:
        break;
    }
}

void CGameMode::OnRecvBookingInserted(const CPacketView& packet)
{
    if (IPartyBookingData* data = BookingData()) {
        data->AddEntry(ReadBookingEntry(packet, 2));
    }
    InvalidateBookingList();
}

void CGameMode::OnRecvBookingJobsUpdated(const CPacketView& packet)
{
    if (IPartyBookingData* data = BookingData()) {
        // The booking id sits at 2 and, being four bytes long, puts the jobs at 6.
        data->SetWantedJobs(packet.I32(2), ReadBookingJobs(packet, 6));
    }
    InvalidateBookingList();
}

void CGameMode::OnRecvBookingDeleted(std::int32_t bookingId)
{
    if (IPartyBookingData* data = BookingData()) {
        data->RemoveEntry(bookingId);
    }
    InvalidateBookingList();
}
