/*
 * Moves single values between their owner's storage and the payload of a replay block, by the
 * rules of their kind. WriteReplayField and ApplyReplayField mirror each other, so a change to one
 * kind's width handling belongs in both. Views and refs must carry the member their kind uses, as
 * the text pointer is not checked.
 */
#include "state/replayfield.h"

#include <cstring>

void WriteReplayField(
    std::vector<std::uint8_t>& out, std::uint16_t tag, EReplayFieldKind kind, std::uint16_t width, SReplayFieldView value)
{
    if (kind == EReplayFieldKind::FixedText) {
        std::vector<std::uint8_t> field(width, 0);
        // With width 24, a 5-byte text is followed by 19 zeros; a text of 24 bytes or more leaves
        // no zero at all.
        std::copy_n(value.text->begin(), std::min<std::size_t>(width, value.text->size()), field.begin());
        MakeReplayBlock(out, tag, field);
        return;
    }
    if (kind == EReplayFieldKind::Text || kind == EReplayFieldKind::BufferedText) {
        MakeReplayBlock(out, tag, { reinterpret_cast<const std::uint8_t*>(value.text->data()), value.text->size() });
        return;
    }
    const std::size_t written = kind == EReplayFieldKind::Integer && width != 0
        ? std::min<std::size_t>(width, value.bytes.size())
        : value.bytes.size();
    MakeReplayBlock(out, tag, value.bytes.first(written));
}

bool ApplyReplayField(
    EReplayFieldKind kind, std::uint16_t width, SReplayFieldRef value, std::span<const std::uint8_t> payload)
{
    switch (kind) {
    case EReplayFieldKind::Integer: {
        const std::size_t accepted = width != 0 ? std::min<std::size_t>(width, value.bytes.size()) : value.bytes.size();
        // Refused before anything is copied, so the value stays as it was.
        if (payload.size() > accepted) {
            return false;
        }
        if (!payload.empty()) {
            std::memcpy(value.bytes.data(), payload.data(), payload.size());
        }
        return true;
    }
    case EReplayFieldKind::Array: {
        // A payload shorter than the block leaves the remaining bytes unchanged.
        if (const std::size_t kept = std::min(payload.size(), value.bytes.size()); kept > 0) {
            std::memcpy(value.bytes.data(), payload.data(), kept);
        }
        return true;
    }
    case EReplayFieldKind::Text:
        value.text->assign(payload.begin(), payload.end());
        return true;
    case EReplayFieldKind::BufferedText:
    case EReplayFieldKind::FixedText: {
        // The test for width 0 keeps the subtraction from wrapping to a huge size; such a field
        // restores as empty text.
        const std::size_t room = kind == EReplayFieldKind::FixedText ? width : (width > 0 ? width - 1u : 0u);
        const auto kept = payload.first(std::min<std::size_t>(payload.size(), room));
        value.text->assign(kept.begin(), std::find(kept.begin(), kept.end(), std::uint8_t { 0 }));
        return true;
    }
    }
    return false;
}
