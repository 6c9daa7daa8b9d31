/*
 * Saves manager state into replay sections and restores it from them. A section is an opening
 * block, its entries, and a closing block whose tag is the opening tag plus one; the three writers
 * clear the buffer first and then build one section. Windows, the option value and the marker have
 * a section each, and every reader walks its own through ReadReplaySection and returns what
 * SectionResult makes of the outcome.
 */
#include "nlib/bytereader.h"
#include "nlib/replayblock.h"
#include "ui/manager/uiwindowmgr.h"
#include "ui/window/uiwindow.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr int kRecordedFlag = 7;
constexpr int kRestoreMsg = 123;
// A window's tag is this base plus its id, so id 8 is written under base + 8. The reader takes ids
// 0 to 349.
constexpr std::uint16_t kFirstWindowTag = UIWindowMgr::kWindowBlockBegin + 100;
constexpr std::uint16_t kLastWindowTag = kFirstWindowTag + 349;

// Any negative outcome becomes -1, and a count beyond the int range is capped: 3000000000 gives
// 2147483647.
int SectionResult(std::int64_t used)
{
    return used < 0 ? -1 : int(std::min<std::int64_t>(used, INT32_MAX));
}

} // namespace

void UIWindowMgr::WriteWindowBlock(std::vector<std::uint8_t>& out)
{
    out.clear();
    MakeReplayBlock(out, kWindowBlockBegin, {});
    const Snapshot pass(*this);
    for (UIWindow* window : pass.Windows()) {
        const int id = window->GetId();
        if (IsTopLevel(window) && id >= 0 && GetWindowOption(kRecordedFlag, id)) {
            MakeReplayBlock(out, std::uint16_t(kFirstWindowTag + id), window->GetReplayData());
        }
    }
    MakeReplayBlock(out, kWindowBlockBegin + 1, {});
}

void UIWindowMgr::WriteOptionBlock(std::vector<std::uint8_t>& out)
{
    out.clear();
    MakeReplayBlock(out, kOptionBlockBegin, {});
    const auto value = std::uint32_t(m_replayUiOption);
    // Lowest byte first, whatever the machine's own order: 0x01020304 is stored as 04 03 02 01.
    const std::uint8_t bytes[4]
        = { std::uint8_t(value), std::uint8_t(value >> 8), std::uint8_t(value >> 16), std::uint8_t(value >> 24) };
    MakeReplayBlock(out, kOptionValueTag, bytes);
    MakeReplayBlock(out, kOptionBlockBegin + 1, {});
}

void UIWindowMgr::WriteMarkerBlock(std::vector<std::uint8_t>& out)
{
    out.clear();
    MakeReplayBlock(out, kMarkerBlockBegin, {});
    MakeReplayBlock(out, kMarkerBlockBegin + 1, {});
}

int UIWindowMgr::ReadWindowBlock(std::span<const std::uint8_t> block)
{
    return SectionResult(
        ReadReplaySection(block, kWindowBlockBegin, [this](std::uint16_t tag, std::span<const std::uint8_t> payload) {
            // Only windows the recorder writes are made: a file from elsewhere opens no others.
            if (tag < kFirstWindowTag || tag > kLastWindowTag || !GetWindowOption(kRecordedFlag, tag - kFirstWindowTag)) {
                return;
            }
            UIWindow* window = MakeWindow(tag - kFirstWindowTag);
            // An entry without data still opens its window; it just gets no restore message.
            if (window && !payload.empty()) {
                // The message carries a writable address and a size. The copy dies after the send,
                // so a handler must not keep the pointer.
                std::vector<std::uint8_t> copy(payload.begin(), payload.end());
                window->SendMsg(nullptr, kRestoreMsg, reinterpret_cast<std::intptr_t>(copy.data()),
                    std::intptr_t(copy.size()), 0, 0);
            }
        }));
}

int UIWindowMgr::ReadOptionBlock(std::span<const std::uint8_t> block)
{
    return SectionResult(
        ReadReplaySection(block, kOptionBlockBegin, [this](std::uint16_t tag, std::span<const std::uint8_t> payload) {
            // An entry of another tag or size is skipped, and the option keeps its old value.
            if (tag == kOptionValueTag && payload.size() == sizeof(std::int32_t)) {
                m_replayUiOption = NByteReader(payload).ReadI32();
            }
        }));
}

int UIWindowMgr::ReadMarkerBlock(std::span<const std::uint8_t> block)
{
    // The marker's entries carry nothing to restore; only the section's outcome matters.
    return SectionResult(ReadReplaySection(block, kMarkerBlockBegin, [](std::uint16_t, std::span<const std::uint8_t>) { }));
}
