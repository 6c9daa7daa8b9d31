// Random bytes framed into map-server packets as the game pump frames them; every packet is
// read through the handlers' field view at the offsets the handlers use (names, map names,
// trailing texts, record counts, packed cells and walks), and a map-server move's map name is
// checked as the move checks it. Nothing is read past a packet, texts stay inside their
// fields, decoded cells stay inside 0..1023 and a map name that passes is a plain name.
#include "mode/packets/packetview.h"
#include "mode/packets/wireencodings.h"
#include "net/handoffreplies.h"
#include "net/packetframer.h"
#include "net/packetqueue.h"
#include "platform/fs.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

void Check(bool holds)
{
    if (!holds) {
        std::abort();
    }
}

void ReadPacket(const CPacketView& packet)
{
    const std::size_t size = packet.Size();
    for (std::size_t offset = 0; offset <= size + 4; offset += 3) {
        Check(packet.Name(offset).size() <= CPacketView::kNameBytes);
        Check(packet.MapName(offset).size() <= CPacketView::kMapNameBytes);
        Check(packet.TrailingText(offset, false).size() == (offset < size ? size - offset : 0));
        Check(packet.TrailingText(offset, true).size() <= (offset < size ? size - offset : 0));
        Check(packet.RecordCount(offset, 1 + offset % 40) * (1 + offset % 40) <= size);
        std::int32_t v[6] {};
        DecodeMoveData(packet.Array<6>(offset), v[0], v[1], v[2], v[3], v[4], v[5]);
        for (int i = 0; i < 4; ++i) {
            Check(v[i] >= 0 && v[i] <= 1023);
        }
        Check(v[4] <= 15 && v[5] <= 15);
        DecodePosDir(packet.Array<3>(offset), v[0], v[1], v[2]);
        Check(v[0] <= 1023 && v[1] <= 1023 && v[2] <= 15);
        (void)packet.F32(offset);
        (void)packet.I16(offset);
    }
    if (const auto mapName = MapNameFromServer(packet.MapName(2))) {
        Check(!mapName->empty() && plat::SafeComponent(*mapName) == *mapName);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CPacketQueue received;
    if (!received.Write(std::span(data, size))) {
        return 0;
    }
    std::vector<std::uint8_t> buffer(65536);
    for (;;) {
        std::size_t length = 0;
        if (FramePacket(received, buffer, length) != EFrameResult::Packet) {
            break;
        }
        Check(length >= 2 && length <= buffer.size());
        ReadPacket(CPacketView(std::span<const std::uint8_t>(buffer.data(), length)));
    }
    return 0;
}
