/*
 * Builds the byte records that describe window events in a replay and hands them to the recorder.
 * Each Make function lays out its payload in a RecordBuilder, and MakeRecord then puts the
 * six-byte header before it. Building does not depend on a recording being active; Write checks
 * that and passes the finished bytes to the window manager's hook.
 */
#include "ui/window/windowreplayrecord.h"

#include "ui/manager/uiwindowmgr.h"
#include "ui/uisupport.h"

#include <algorithm>
#include <limits>

namespace windowreplay {

namespace {

constexpr std::size_t kTextField = 100;

class RecordBuilder {
public:
    void U8(std::uint8_t value) { m_bytes.push_back(value); }
    void U16(std::uint16_t value)
    {
        // Low byte first, whatever the machine's own order: 2222 is 0x08AE and is stored as AE 08.
        U8(std::uint8_t(value));
        U8(std::uint8_t(value >> 8));
    }
    void I32(std::int32_t value)
    {
        // The shifts work on the unsigned bit pattern, so a negative value keeps its two's
        // complement form: -1 becomes four FF bytes.
        const auto bits = std::uint32_t(value);
        for (int i = 0; i < 4; ++i) {
            U8(std::uint8_t(bits >> (8 * i)));
        }
    }
    void Bytes(std::span<const std::uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    // A zero-filled field with at most its size copied.
    void TextField(std::string_view text, std::size_t size)
    {
        const std::size_t copied = std::min(text.size(), size);
        m_bytes.insert(m_bytes.end(), text.begin(), text.begin() + std::ptrdiff_t(copied));
        m_bytes.insert(m_bytes.end(), size - copied, 0);
    }
    std::vector<std::uint8_t>& Bytes() { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
};

} // namespace

std::vector<std::uint8_t> MakeRecord(std::uint16_t subKind, std::span<const std::uint8_t> payload)
{
    // The length field counts the header too, so the largest payload is 65535 - 6 = 65529 bytes.
    if (payload.size() > std::numeric_limits<std::uint16_t>::max() - kHeaderBytes) {
        return {};
    }
    RecordBuilder record;
    record.U16(kPseudoPacketId);
    record.U16(subKind);
    record.U16(std::uint16_t(kHeaderBytes + payload.size()));
    record.Bytes(payload);
    // Bytes() returns a reference to the member, which would be copied without the move.
    return std::move(record.Bytes());
}

std::vector<std::uint8_t> MakeWindowEvent(std::int32_t windowId, std::span<const std::int32_t, 4> values)
{
    RecordBuilder payload;
    payload.I32(windowId);
    for (const std::int32_t value : values) {
        payload.I32(value);
    }
    return MakeRecord(kWindowEventKind, payload.Bytes());
}

std::vector<std::uint8_t> MakeShopTitle(std::int32_t windowId, std::int32_t value, std::string_view text)
{
    RecordBuilder payload;
    payload.I32(windowId);
    payload.I32(value);
    payload.TextField(text, kTextField);
    return MakeRecord(kShopTitleKind, payload.Bytes());
}

std::vector<std::uint8_t> MakeQuestEvent(std::int32_t windowId, std::span<const std::int32_t, 5> values)
{
    RecordBuilder payload;
    payload.I32(windowId);
    for (std::size_t i = 1; i < values.size(); ++i) {
        payload.I32(values[i]);
    }
    // The first value goes last: values a, b, c, d, e are stored after the window id as b, c, d,
    // e, a.
    payload.I32(values[0]);
    return MakeRecord(kQuestEventKind, payload.Bytes());
}

bool IsRecording()
{
    const SWindowMgrHooks* hooks = CurrentWindowMgrHooks();
    // Both hooks are tested here, so Write can call recordReplayEvent without testing it again.
    return hooks && hooks->isReplayRecording && hooks->recordReplayEvent && hooks->isReplayRecording();
}

std::size_t Write(std::span<const std::uint8_t> record, char stampMode)
{
    // An empty record, as MakeRecord gives for an oversized payload, is dropped here and counts as
    // 0 bytes.
    if (record.empty() || !IsRecording()) {
        return 0;
    }
    CurrentWindowMgrHooks()->recordReplayEvent(record, stampMode);
    return record.size();
}

} // namespace windowreplay
