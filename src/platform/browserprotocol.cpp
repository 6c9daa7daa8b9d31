/*
 * Turns messages into length-prefixed frames and cuts them back out of a byte stream. Feed appends
 * arriving bytes to a buffer, and Next decodes one frame at m_start, moving m_start only when the
 * frame is whole. Callers therefore call Next until it returns nothing, then check Failed to tell
 * a broken stream from an incomplete frame.
 */
#include "platform/browserprotocol.h"

#include "nlib/bytereader.h"

#include <algorithm>

namespace plat {
namespace {

// Writes the lowest byte first whatever the machine's byte order: 0x0115 becomes 15 01 00 00.
void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        out.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

// Accepts the two ranges 1-8 and 64-69. A kind added after Destroy or AddressEntered is refused
// until the bound here moves with it.
bool IsKnownKind(std::uint8_t kind)
{
    return (kind >= std::uint8_t(BrowserMessageKind::Create) && kind <= std::uint8_t(BrowserMessageKind::Destroy))
        || (kind >= std::uint8_t(BrowserMessageKind::Location)
            && kind <= std::uint8_t(BrowserMessageKind::AddressEntered));
}

} // namespace

void AppendBrowserMessage(std::vector<std::uint8_t>& out, const BrowserMessage& message)
{
    // The body header is 1 + 4 + 16 = 21 bytes, which leaves 65536 - 21 = 65515 for text. A text
    // of 3 bytes gives a body length of 24 and a frame of 28.
    const std::size_t textBytes = std::min(message.text.size(), kMaxBrowserBodyBytes - kBrowserBodyHeaderBytes);
    AppendU32(out, static_cast<std::uint32_t>(kBrowserBodyHeaderBytes + textBytes));
    out.push_back(static_cast<std::uint8_t>(message.kind));
    AppendU32(out, message.page);
    for (const std::int32_t value : message.values) {
        AppendU32(out, static_cast<std::uint32_t>(value));
    }
    out.insert(out.end(), message.text.begin(), message.text.begin() + static_cast<std::ptrdiff_t>(textBytes));
}

void BrowserMessageReader::Feed(std::span<const std::uint8_t> bytes)
{
    if (m_failed) {
        return;
    }
    // Bytes already taken are dropped once they pass a frame's largest body (or all of them
    // once nothing is left to take), so the buffer keeps at most that much behind what is
    // still to be read.
    if (m_start > 0 && m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
    } else if (m_start > kMaxBrowserBodyBytes) {
        m_buffer.erase(m_buffer.begin(), m_buffer.begin() + static_cast<std::ptrdiff_t>(m_start));
        m_start = 0;
    }
    m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
}

std::optional<BrowserMessage> BrowserMessageReader::Next()
{
    if (m_failed) {
        return std::nullopt;
    }
    // Each call parses afresh from m_start, so a frame that is still incomplete is simply read
    // again after the next Feed.
    NByteReader reader(std::span<const std::uint8_t>(m_buffer).subspan(m_start));
    const std::uint32_t bodyBytes = reader.ReadU32();
    if (reader.Failed()) {
        return std::nullopt;
    }
    // Tested before waiting for the body; otherwise a bad length could keep the reader buffering
    // for up to 4 GB.
    if (bodyBytes < kBrowserBodyHeaderBytes || bodyBytes > kMaxBrowserBodyBytes) {
        m_failed = true;
        return std::nullopt;
    }
    if (!reader.Has(bodyBytes)) {
        return std::nullopt;
    }
    const std::uint8_t kind = reader.ReadU8();
    if (!IsKnownKind(kind)) {
        m_failed = true;
        return std::nullopt;
    }
    BrowserMessage message;
    message.kind = static_cast<BrowserMessageKind>(kind);
    message.page = reader.ReadU32();
    for (std::int32_t& value : message.values) {
        value = reader.ReadI32();
    }
    const std::span<const std::uint8_t> text = reader.ReadSpan(bodyBytes - kBrowserBodyHeaderBytes);
    message.text.assign(text.begin(), text.end());
    // The length field does not count its own 4 bytes.
    m_start += 4 + bodyBytes;
    return message;
}

} // namespace plat
