/*
 * Handles the captcha packets: uploading a picture, previewing one, and the macro detector that
 * makes a player answer one. Pictures arrive as a start packet with a size and a four-byte key,
 * followed by pieces that carry the same key. The start handler prepares a window through
 * BeginCaptchaPicture, and AddCaptchaPiece then adds the pieces whose key matches. For the
 * detector, an answer state shows the window and a verdict ends the check. The picture lives in
 * the window, so pieces that come without one are dropped.
 */
#include "appbase/timescheduler.h"
#include "appmode/captchauploadschedule.h"
#include "gamedata/msgstringtable.h"
#include "mode/game/contentwindows.h"
#include "mode/game/gamemode.h"
#include "mode/game/gamemodehost.h"
#include "mode/packets/gamepackettable.h"
#include "mode/packets/handlerids.h"
#include "mode/packets/packetview.h"
#include "net/qenconnection.h"
#include "platform/clock.h"
#include "ui/window/uiwindow.h"

#include <cstdint>
#include <iterator>
#include <memory>

namespace {

constexpr std::uint32_t kCaptchaRed = 0x0000FF;
constexpr int kCaptchaUploadWnd = 284;
constexpr int kMacroDetectorWnd = 285;
constexpr int kCaptchaReporterWnd = 286;
constexpr int kCaptchaPreviewWnd = 288;
constexpr int kCaptchaRegisterClosedMsg = 2881;
constexpr int kCaptchaRefusedMsg = 2882;
constexpr int kCaptchaUploadedMsg = 2880;
// Indexed by the result itself: 0 gives 2877, 2 gives 2879. OnRecvMacroReportResult takes its
// upper bound from the size of this array.
constexpr int kMacroReportResultMsgs[] = { 2877, 2878, 2879 };
// Indexed by verdict 0 or 1; verdict 2 has its own message and must not be looked up here.
constexpr int kMacroVerdictEndMsgs[] = { 2869, 2870 };
constexpr int kMacroVerdictReleasedMsg = 2871;
constexpr const char* kCaptchaWrongIdText = "wrong captcha ID.";
// In both kinds of piece packet the key fills bytes 4 to 7, and the rest of the packet from 8 is
// picture data.
constexpr std::size_t kCaptchaPieceAt = 8;

using PictureKey = ICaptchaPictureWindow::PictureKey;

// The two start packets differ in layout: the detector's has size at 2 and key at 4, the preview's
// a result at 2, size at 6 and key at 8.
const SGamePacketRow kCaptchaRows[] = {
    { 0x0A53, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvCaptchaUploadKey(p.Array<4>(2), p.I32(6)); } },
    { 0x0A55, [](CGameMode& mode, const CPacketView&) { mode.OnRecvCaptchaUploaded(); } },
    { 0x0A57, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMacroReportResult(p.I32(2)); } },
    { 0x0A58, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMacroPictureStart(p.U16(2), p.Array<4>(4)); } },
    { 0x0A59,
        [](CGameMode& mode, const CPacketView& p) {
            mode.OnRecvMacroPicturePiece(p.Array<4>(4), p.Tail(kCaptchaPieceAt));
        } },
    { 0x0A5B, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMacroAnswerState(p.U8(2), p.I32(3)); } },
    { 0x0A5D, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMacroVerdict(p.I32(2)); } },
    { 0x0A6A,
        [](CGameMode& mode, const CPacketView& p) {
            mode.OnRecvCaptchaPreviewStart(p.I32(2), p.U16(6), p.Array<4>(8));
        } },
    { 0x0A6B,
        [](CGameMode& mode, const CPacketView& p) {
            mode.OnRecvCaptchaPreviewPiece(p.Array<4>(4), p.Tail(kCaptchaPieceAt));
        } },
    { 0x0A6D, [](CGameMode& mode, const CPacketView& p) { mode.OnRecvMacroSuspects(p); } },
};

// Resets a picture window for a new stream under the key: pieces of another key go, the
// window hides until the answer state shows it.
void BeginCaptchaPicture(IGameModeHost& host, int windowId, std::uint16_t sizeBytes, const PictureKey& key)
{
    auto* picture = dynamic_cast<ICaptchaPictureWindow*>(host.GetWindow(windowId));
    if (!picture) {
        return;
    }
    // Must run before SetPictureKey, which replaces the key compared here. A restart under the
    // same key skips ClearImage and goes straight to BeginImage.
    if (picture->GetPictureKey() != key) {
        picture->ClearImage();
    }
    host.ShowWindow(windowId, false);
    picture->SetPictureKey(key);
    picture->BeginImage(sizeBytes);
}

void AddCaptchaPiece(IGameModeHost& host, int windowId, const PictureKey& key, std::span<const std::uint8_t> data)
{
    if (!host.HasWindow(windowId)) {
        return;
    }
    auto* picture = dynamic_cast<ICaptchaPictureWindow*>(host.GetWindow(windowId));
    // A piece of an earlier stream may still arrive after a new start; its key no longer matches,
    // so it cannot mix into the new picture.
    if (picture && picture->GetPictureKey() == key) {
        picture->AddImageData(data);
    }
}

} // namespace

std::span<const SGamePacketRow> CaptchaPacketRows()
{
    return kCaptchaRows;
}

void CGameMode::OnRecvCaptchaUploadKey(const std::array<std::uint8_t, 4>& uploadKey, std::int32_t result)
{
    // Result 1 is a refusal and gets a chat line, 0 goes on to the upload, and other values are
    // ignored.
    if (result == 1) {
        m_host.AddChatLineOfKind(GetMsgString(kCaptchaRefusedMsg), kCaptchaRed, 0);
        return;
    }
    if (result != 0) {
        return;
    }
    const std::int64_t nowSec = plat::UnixTime();
    // The picture to upload is held by the register window. If the player closed it before the key
    // arrived there is nothing to send, and the chat says so.
    auto* window = m_host.HasWindow(kCaptchaUploadWnd)
        ? dynamic_cast<ICaptchaRegisterWindow*>(m_host.GetWindow(kCaptchaUploadWnd))
        : nullptr;
    if (!window) {
        m_host.AddChatLineOfKind(GetMsgString(kCaptchaRegisterClosedMsg), kCaptchaRed, 0);
        return;
    }
    const std::span<const std::uint8_t> picture = window->GetPictureBytes();
    // Ties the key from the server to the window's picture and the current time in seconds; the
    // schedule then does the sending over time.
    auto upload = CCaptchaUploadSchedule::Create(nowSec, uploadKey, static_cast<int>(picture.size()), picture);
    // Create can come back empty and the scheduler can be absent; in both cases the upload is
    // dropped without a message. Otherwise ownership moves to the scheduler.
    if (upload && g_TimeScheduler) {
        g_TimeScheduler->AddSchedule(std::move(upload));
    }
}

void CGameMode::OnRecvCaptchaUploaded()
{
    // With the register window gone, the packet has no effect, not even the message box.
    if (!m_host.HasWindow(kCaptchaUploadWnd)) {
        return;
    }
    if (auto* window = dynamic_cast<ICaptchaRegisterWindow*>(m_host.GetWindow(kCaptchaUploadWnd))) {
        window->SetUploadState(0);
    }
    m_host.ShowMsgBox(GetMsgString(kCaptchaUploadedMsg), kBoxTitle, kBoxWidth, kBoxHeight);
}

void CGameMode::OnRecvMacroReportResult(std::int32_t result)
{
    // The result comes from the network and is used as an array index, so both ends are checked:
    // -1 and 3 print nothing.
    if (result >= 0 && result < static_cast<std::int32_t>(std::size(kMacroReportResultMsgs))) {
        m_host.AddChatLineOfKind(GetMsgString(kMacroReportResultMsgs[result]), kCaptchaRed, 0);
    }
}

// A detector that is open keeps the picture it is showing.
void CGameMode::OnRecvMacroPictureStart(std::uint16_t sizeBytes, const std::array<std::uint8_t, 4>& key)
{
    // The test for an open window must come first, since MakeWindow could not tell a new detector
    // from one in use.
    if (m_host.HasWindow(kMacroDetectorWnd) || !m_host.MakeWindow(kMacroDetectorWnd)) {
        return;
    }
    BeginCaptchaPicture(m_host, kMacroDetectorWnd, sizeBytes, key);
}

void CGameMode::OnRecvMacroPicturePiece(const std::array<std::uint8_t, 4>& key, std::span<const std::uint8_t> data)
{
    AddCaptchaPiece(m_host, kMacroDetectorWnd, key, data);
}

void CGameMode::OnRecvMacroAnswerState(std::uint8_t state, std::int32_t value)
{
    if (!m_host.HasWindow(kMacroDetectorWnd)) {
        return;
    }
    // Undoes the hiding done by BeginCaptchaPicture: the detector stays out of sight while its
    // picture is loading and appears with the first answer state.
    m_host.ShowWindow(kMacroDetectorWnd, true);
    if (auto* detector = dynamic_cast<IMacroDetectorWindow*>(m_host.GetWindow(kMacroDetectorWnd))) {
        detector->SetAnswerState(state, value);
    }
}

// A verdict of 0 or 1 ends the session once the player closed the box.
void CGameMode::OnRecvMacroVerdict(std::int32_t verdict)
{
    // The test also keeps the index into the two-entry message array in range. The box comes
    // first, then the connection is dropped, then the mode is told to quit.
    if (verdict == 0 || verdict == 1) {
        m_host.ShowMsgBox(GetMsgString(kMacroVerdictEndMsgs[verdict]), kBoxTitle, kBoxWidth, kBoxHeight);
        m_host.Connection().Disconnect();
        SendMsg(MM_QUIT);
    } else if (verdict == 2) {
        // Verdict 2 lets the player go on: the detector closes and the connection stays.
        m_host.DeleteWindow(kMacroDetectorWnd);
        m_host.ShowMsgBox(GetMsgString(kMacroVerdictReleasedMsg), kBoxTitle, kBoxWidth, kBoxHeight);
    }
}

void CGameMode::OnRecvCaptchaPreviewStart(
    std::int32_t result, std::uint16_t sizeBytes, const std::array<std::uint8_t, 4>& key)
{
    if (result == 1) {
        m_host.AddChatLineOfKind(kCaptchaWrongIdText, kCaptchaRed, 0);
        return;
    }
    // Unlike the detector, an open preview does not turn a new start away; the new key takes over
    // the window.
    if (result == 0 && m_host.MakeWindow(kCaptchaPreviewWnd)) {
        BeginCaptchaPicture(m_host, kCaptchaPreviewWnd, sizeBytes, key);
    }
}

void CGameMode::OnRecvCaptchaPreviewPiece(const std::array<std::uint8_t, 4>& key, std::span<const std::uint8_t> data)
{
    AddCaptchaPiece(m_host, kCaptchaPreviewWnd, key, data);
}

void CGameMode::OnRecvMacroSuspects(const CPacketView& packet)
{
    const std::size_t count = packet.RecordCount(kListHeadBytes, 4);
    // Suspects are handed to an open reporter window and kept nowhere else here, so without that
    // window the list is dropped.
    if (count == 0 || !m_host.HasWindow(kCaptchaReporterWnd)) {
        return;
    }
    if (auto* reporter = dynamic_cast<IMacroReporterWindow*>(m_host.GetWindow(kCaptchaReporterWnd))) {
        for (std::size_t n = 0; n < count; ++n) {
            // Ids are four bytes each behind the list head at 4, so the third is read at 12.
            reporter->AddSuspect(packet.U32(kListHeadBytes + 4 * n));
        }
    }
}
