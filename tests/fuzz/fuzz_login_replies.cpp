// Every reader of the login servers' answers takes the input as one framed packet: whatever
// its id and length, lists stay within the client's capacity, every record is whole, a map
// name that reaches the hand-off is a plain name, and nothing is read past the end.
#include "net/charserverreplies.h"
#include "net/handoffreplies.h"
#include "net/loginreplies.h"
#include "net/replycode.h"
#include "platform/fs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span<const std::uint8_t> packet(data, size);
    const auto check = [](bool holds) {
        if (!holds) {
            std::abort();
        }
    };

    const std::span<const std::uint8_t> key = ReadPasswordKey(packet);
    check(key.empty() || (key.data() == data + 4 && key.size() == size - 4));
    const SLoginAccepted accepted = ReadLoginAccepted(packet);
    check(accepted.servers.size() <= SServerRecord::kMaxRecords);
    check(accepted.servers.size() <= size / SServerRecord::kSize);
    for (const SServerRecord& server : accepted.servers) {
        check(server.name.size() <= SServerRecord::kNameBytes
            && server.addressText.size() <= SServerRecord::kAddressTextBytes);
    }
    check(ReadLoginRefusal(packet).text.size() <= 20);
    ReadBillingInfo(packet);
    check(ReadServerNotice(packet).size() <= size);
    const SOtpLoginResult otp = ReadOtpLoginResult(packet);
    check(otp.token.length <= kMaxLoginTokenBytes && otp.text.size() <= 20);
    ReadReplyCode(packet);

    for (const SCharacterList& list : { ReadCharacterList(packet), ReadCharacterPage(packet) }) {
        check(list.records.size() <= kMaxCharacterRecords);
        check(list.records.size() * SCharacterRecord::kSize <= size);
    }
    ReadPagedListHead(packet);
    CapPageCount(ReadPageCount(packet));
    ReadCharacterRecordPacket(packet);
    ReadDeleteReply(packet);
    const SMapStateList mapStates = ReadMapStateList(packet);
    check(mapStates.enterable.size() <= kMaxMapStateEntries);
    ReadSecondPasswordState(packet);
    ReadSecondPasswordReply(packet);
    check(ReadBlockedCharacters(packet).size() <= kMaxBlockedCharacters);
    ReadShutdownNotice(packet);

    if (const auto zone = ReadZoneServerAddress(packet)) {
        check(!zone->mapName.empty() && plat::SafeComponent(zone->mapName) == zone->mapName);
    }
    const SMapServerAccepted mapAccepted = ReadMapServerAccepted(packet);
    check(mapAccepted.position.x < 1024 && mapAccepted.position.y < 1024 && mapAccepted.position.direction < 16);
    return 0;
}
