/*
 * Connects each packet id with the code that answers it. A row of the table holds the id and a
 * small function that decodes the packet with a Read function and passes the result to a handler
 * of the mode, or deals with it on the spot when little is to be done. A separate list names the
 * ids that are dropped on purpose. The address of the map server takes a detour through
 * OnZoneAddressPacket, because its decoding can fail and the hand-off must then not begin.
 */
#include "net/loginmode.h"

#include "appbase/clientinfo.h"
#include "appbase/errormsg.h"
#include "net/charserverrequests.h"
#include "net/qenconnection.h"
#include "net/replycode.h"
#include "state/clientstate.h"

#include <algorithm>
#include <cstdio>

namespace {

using Packet = std::span<const std::uint8_t>;

// Answers of the login servers that the mode reads and drops.
constexpr std::uint16_t kIgnoredIds[]
    = { 0x0069, 0x0187, 0x0283, 0x08E4, 0x09C2, 0x0A4D, 0x0A73, 0x0A79, 0x0A7B, 0x0AE0 };

} // namespace

// Tells whether an id is one of those dropped on purpose. None of them has a row in Routes(), so
// an id is either answered or ignored, never both.
bool CLoginMode::IsIgnored(std::uint16_t id)
{
    return std::find(std::begin(kIgnoredIds), std::end(kIgnoredIds), id) != std::end(kIgnoredIds);
}

std::span<const CLoginMode::SPacketRoute> CLoginMode::Routes()
{
    // The functions capture nothing and get all they need from the mode and the packet, which lets
    // the table be a constant. Where several ids share a handler that must tell them apart, as
    // with the character lists and the second password answers, the row passes its id along.
    static constexpr SPacketRoute kRoutes[] = {
        // The account and one-time-password servers.
        { 0x01DC, [](CLoginMode& mode, Packet packet) { mode.OnPasswordKey(ReadPasswordKey(packet)); } },
        { 0x0AC4, [](CLoginMode& mode, Packet packet) { mode.OnLoginAccepted(ReadLoginAccepted(packet)); } },
        { 0x0AC9, [](CLoginMode& mode, Packet packet) { mode.OnLoginAccepted(ReadLoginAccepted(packet)); } },
        { 0x0B07, [](CLoginMode& mode, Packet packet) { mode.OnLoginAccepted(ReadLoginAccepted(packet)); } },
        { 0x006A,
            [](CLoginMode& mode, Packet packet) {
                const SLoginRefusal refusal = ReadLoginRefusal(packet);
                mode.OnLoginRefused(refusal.code, refusal.text);
            } },
        { 0x083E,
            [](CLoginMode& mode, Packet packet) {
                const SLoginRefusal refusal = ReadLoginRefusal(packet);
                mode.OnLoginRefused(refusal.code, refusal.text);
            } },
        { 0x0B02,
            [](CLoginMode& mode, Packet packet) {
                const SLoginRefusal refusal = ReadLoginRefusal(packet);
                mode.OnLoginRefused(refusal.code, refusal.text);
            } },
        { 0x09A5,
            [](CLoginMode& mode, Packet packet) {
                const SLoginRefusal refusal = ReadLoginRefusal(packet);
                // Unlike the other refusals this one closes the connection itself.
                mode.Disconnect();
                // Stored before the call, since OnLoginRefused receives only the code and an empty
                // text.
                mode.m_restrictionSeconds = refusal.restrictionSeconds;
                mode.OnLoginRefused(refusal.code, {});
            } },
        { 0x0081, [](CLoginMode& mode, Packet packet) { mode.OnDisconnectReason(ReadReplyCode(packet)); } },
        { 0x01B5,
            [](CLoginMode& mode, Packet packet) {
                const SBillingInfo billing = ReadBillingInfo(packet);
                mode.OnBillingInfo(billing.first, billing.second);
            } },
        { 0x01BE, [](CLoginMode& mode, Packet) { mode.OnLoginQuestion(); } },
        { 0x01F1,
            [](CLoginMode& mode, Packet packet) {
                // After the notice the player starts again at the login window, with the pending
                // flag cleared first.
                mode.ShowBox(ReadServerNotice(packet));
                LoginSession().rawAccountIdPending = false;
                mode.GoTo(kLoginWindow);
            } },
        { 0x01C7, [](CLoginMode&, Packet) { ErrorMsg("No Packet Encryption !!!"); } },
        { 0x023D, [](CLoginMode& mode, Packet) { mode.ShowMessage(1020); } },
        { 0x0ACA, [](CLoginMode& mode, Packet packet) { mode.OnOtpServerNotice(ReadReplyCode(packet)); } },
        { 0x0AD1, [](CLoginMode& mode, Packet packet) { mode.OnOtpLoginResult(ReadOtpLoginResult(packet)); } },
        { 0x0AE3, [](CLoginMode& mode, Packet packet) { mode.OnOtpLoginResult(ReadOtpLoginResult(packet)); } },

        // The character server.
        { 0x006B, [](CLoginMode& mode, Packet packet) { mode.OnCharacterList(0x006B, ReadCharacterList(packet)); } },
        { 0x028B, [](CLoginMode& mode, Packet packet) { mode.OnCharacterList(0x028B, ReadCharacterList(packet)); } },
        { 0x0448, [](CLoginMode& mode, Packet packet) { mode.OnCharacterList(0x0448, ReadCharacterList(packet)); } },
        { 0x082D, [](CLoginMode& mode, Packet packet) { mode.OnPagedListHead(ReadPagedListHead(packet)); } },
        { 0x09A0,
            [](CLoginMode& mode, Packet packet) {
                const std::uint32_t announced = ReadPageCount(packet);
                // The announced number comes from the server, so it is capped before it decides
                // how many requests are sent.
                const int pages = CapPageCount(announced);
                // The cap is only logged; the loop below goes on with the smaller number.
                if (announced > static_cast<std::uint32_t>(pages)) {
                    std::fprintf(
                        stderr, "quenmark: the character server announces %u pages; %d are asked\n", announced, pages);
                }
                for (int page = 0; page < pages; ++page) {
                    // The request names no page, so one is sent for each page wanted. The answers
                    // arrive as 0x099D, and OnCharacterPage appends them in the order of arrival.
                    mode.Send(BuildCharacterPageRequest());
                }
            } },
        { 0x099D, [](CLoginMode& mode, Packet packet) { mode.OnCharacterPage(ReadCharacterPage(packet)); } },
        { 0x006C,
            [](CLoginMode& mode, Packet packet) {
                const int code = ReadReplyCode(packet);
                mode.Disconnect();
                // Codes 1 and 111 have messages of their own; every other code shows message 9.
                mode.ShowMessage(code == 1 ? 208 : code == 111 ? 1865 : 9);
                LoginSession().rawAccountIdPending = false;
                mode.GoTo(kLoginWindow);
            } },
        { 0x0074,
            [](CLoginMode& mode, Packet) {
                mode.ShowMessage(9);
                mode.Disconnect();
                LoginSession().rawAccountIdPending = false;
                mode.GoTo(kLoginWindow);
            } },
        { 0x006D, [](CLoginMode& mode, Packet packet) { mode.OnCharacterCreated(ReadCharacterRecordPacket(packet)); } },
        { 0x006E,
            [](CLoginMode& mode, Packet packet) {
                // Pairs instead of an array indexed by code, because the codes jump from 3 to 11.
                constexpr std::pair<int, int> kMessages[]
                    = { { 0, 10 }, { 1, 298 }, { 2, 1272 }, { 3, 1355 }, { 11, 1363 }, { 12, 2018 } };
                const int code = ReadReplyCode(packet);
                const auto found = std::find_if(std::begin(kMessages), std::end(kMessages),
                    [code](const std::pair<int, int>& row) { return row.first == code; });
                // A code without a pair, such as 5, shows message 11. The selection is entered
                // again in either case.
                mode.ShowMessage(found != std::end(kMessages) ? found->second : 11);
                mode.GoTo(kCharSelect);
            } },
        { 0x006F, [](CLoginMode& mode, Packet) { mode.OnCharacterDeleted(); } },
        { 0x0070,
            [](CLoginMode& mode, Packet packet) {
                const int code = ReadReplyCode(packet);
                // The service type matters only for code 0, which shows 303 for type 0 and 301 for
                // the others.
                const int korea = GetServiceType() == 0;
                mode.ShowMessage(code == 0 ? (korea ? 303 : 301) : code == 1 ? 1356 : code == 2 ? 1928 : 12);
                mode.GoTo(kCharSelect);
            } },
        { 0x082A, [](CLoginMode& mode, Packet packet) { mode.OnDeleteResult(ReadDeleteReply(packet).result); } },
        { 0x0828, [](CLoginMode& mode, Packet packet) { mode.OnDeleteReserved(ReadDeleteReply(packet)); } },
        { 0x082C, [](CLoginMode& mode, Packet packet) { mode.OnReservationCancelled(ReadDeleteReply(packet)); } },
        { 0x02CA,
            [](CLoginMode& mode, Packet packet) {
                // Indexed directly by the code, 0 to 5, so the order of the entries matters.
                constexpr int kMessages[] = { 1350, 1351, 1352, 1353, 1354, 1364 };
                const int code = ReadReplyCode(packet);
                // The range check guards the index. A code outside it shows no message, but the
                // change of state below still happens.
                if (code >= 0 && code < static_cast<int>(std::size(kMessages))) {
                    mode.ShowMessage(kMessages[code]);
                }
                // The selection needs a live connection; without one the player goes back to the
                // login window.
                mode.GoTo(mode.m_connection.IsConnected() ? kCharSelect : kLoginWindow);
            } },
        { 0x0840, [](CLoginMode& mode, Packet packet) { mode.OnMapStateList(ReadMapStateList(packet)); } },
        { 0x08B9,
            [](CLoginMode& mode, Packet packet) { mode.OnSecondPasswordState(ReadSecondPasswordState(packet)); } },
        { 0x0AE9,
            [](CLoginMode& mode, Packet packet) { mode.OnSecondPasswordState(ReadSecondPasswordState(packet)); } },
        { 0x08BB,
            [](CLoginMode& mode, Packet packet) {
                mode.OnSecondPasswordReply(0x08BB, ReadSecondPasswordReply(packet));
            } },
        { 0x08BD,
            [](CLoginMode& mode, Packet packet) {
                mode.OnSecondPasswordReply(0x08BD, ReadSecondPasswordReply(packet));
            } },
        { 0x08BF,
            [](CLoginMode& mode, Packet packet) {
                mode.OnSecondPasswordReply(0x08BF, ReadSecondPasswordReply(packet));
            } },
        { 0x08C4,
            [](CLoginMode& mode, Packet packet) {
                mode.OnSecondPasswordReply(0x08C4, ReadSecondPasswordReply(packet));
            } },
        { 0x08C6,
            [](CLoginMode& mode, Packet packet) {
                // This packet brings only a code, so the value is filled with 0.
                // OnSecondPasswordReply knows the id and does not store that 0.
                mode.OnSecondPasswordReply(
                    0x08C6, SSecondPasswordReply { static_cast<std::uint16_t>(ReadReplyCode(packet)), 0 });
            } },
        { 0x028E, [](CLoginMode& mode, Packet packet) { mode.OnRenameCheck(ReadReplyCode(packet)); } },
        { 0x0290, [](CLoginMode& mode, Packet packet) { mode.OnRenameResult(ReadReplyCode(packet), false); } },
        { 0x08FD, [](CLoginMode& mode, Packet packet) { mode.OnRenameResult(ReadReplyCode(packet), true); } },
        { 0x08E3, [](CLoginMode& mode, Packet packet) { mode.OnCharacterUpdated(ReadCharacterRecordPacket(packet)); } },
        { 0x08D5,
            [](CLoginMode& mode, Packet packet) {
                // Only code 1 has a message; other codes pass without a trace.
                if (ReadReplyCode(packet) == 1) {
                    mode.ShowMessage(2017);
                }
            } },
        { 0x09A2,
            [](CLoginMode& mode, Packet packet) {
                // Kept before the input state is entered, because message 23 sends it back
                // together with the player's text.
                mode.m_codeRequestValue = static_cast<std::uint32_t>(ReadReplyCode(packet));
                mode.GoTo(kCodeInput);
            } },
        { 0x020D,
            [](CLoginMode&, Packet packet) {
                std::vector<SLoginBlockedCharacter>& blocked = g_clientState.m_login.blockedCharacters;
                // Each packet replaces the whole list, so one without entries leaves it empty.
                blocked.clear();
                for (const SBlockedCharacter& entry : ReadBlockedCharacters(packet)) {
                    blocked.push_back({ entry.characterId, entry.untilText });
                }
            } },
        { 0x0986, [](CLoginMode& mode, Packet packet) { mode.OnShutdownNotice(ReadShutdownNotice(packet)); } },
        { 0x0ADE,
            [](CLoginMode&, Packet packet) {
                const int value = ReadReplyCode(packet);
                // Zero or a negative value keeps the percentage already set.
                if (value > 0) {
                    g_clientState.m_play.weightWarnPercent = value;
                }
            } },
        { 0x0B18,
            [](CLoginMode&, Packet packet) {
                const int value = ReadReplyCode(packet);
                // The largest value stored is 100; from 101 on the old one is kept.
                if (value < 101) {
                    g_clientState.m_inventoryExpansion = value;
                }
            } },
        { 0x0851, [](CLoginMode&, Packet) {} },

        // The hand-off to the map server.
        { 0x0071, [](CLoginMode& mode, Packet packet) { mode.OnZoneAddressPacket(packet); } },
        { 0x0AC5, [](CLoginMode& mode, Packet packet) { mode.OnZoneAddressPacket(packet); } },
        { 0x0073, [](CLoginMode& mode, Packet packet) { mode.OnMapServerAccepted(ReadMapServerAccepted(packet)); } },
        { 0x02EB, [](CLoginMode& mode, Packet packet) { mode.OnMapServerAccepted(ReadMapServerAccepted(packet)); } },
    };
    // The table is static, so the returned span stays valid after the call.
    return kRoutes;
}

// Stands between the two address packets and OnZoneServerAddress, so that the handler only ever
// sees an address that was decoded in full.
void CLoginMode::OnZoneAddressPacket(std::span<const std::uint8_t> packet)
{
    const std::optional<SZoneServerAddress> address = ReadZoneServerAddress(packet);
    if (!address) {
        // A map name that is not a plain file name would load another world: the hand-off is
        // refused like a failed connect.
        std::fprintf(stderr, "quenmark: the character server names a map that is not a plain file name\n");
        // Returns before OnZoneServerAddress, so the session, the character id and the current map
        // name keep their earlier values from this packet's point of view.
        OnConnectFailed();
        return;
    }
    OnZoneServerAddress(*address);
}
