/*
 * Rebuilds the manager's cool-time records and gauges from a replay block, dropping the old
 * records first even when the block yields none.
 */
#include "mode/game/cooltimerrestore.h"

#include "nlib/bytereader.h"
#include "nlib/replayblock.h"
#include "world/cooltimermgr.h"

namespace {

constexpr std::size_t kRecordBytes = 20;

} // namespace

int RestoreCooltimersFromReplay(std::span<const std::uint8_t> block, CCooltimerMgr& manager)
{
    manager.Records().clear();
    int restored = 0;
    ReadReplaySection(block, kCooltimeBlockTag, [&](std::uint16_t tag, std::span<const std::uint8_t> payload) {
        if (tag != kCooltimeRecordTag || payload.size() < kRecordBytes) {
            return;
        }
        NByteReader reader(payload.first(kRecordBytes));
        SCooltimeRecord record;
        record.id = reader.ReadU32();
        record.endTime = reader.ReadU32();
        record.third = reader.ReadU32();
        record.duration = reader.ReadU32();
        record.fifth = reader.ReadU32();
        if (record.endTime != kCooltimeNotRestored) {
            // With end time 5000, duration 3000 and 1000 left, the gauge gets 4000 as its time and
            // 2000 as the part already run.
            manager.AddCooltimer(static_cast<int>(record.id), record.duration, record.endTime - record.fifth,
                record.duration - record.fifth);
            ++restored;
        }
        // Kept even without a gauge, so the list can be longer than the returned count.
        manager.Records().push_back(record);
    });
    return restored;
}
