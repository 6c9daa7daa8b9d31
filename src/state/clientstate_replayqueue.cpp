// The replay snapshot's entry-queue and shortcut sections, and the state a playback starts
// from.
#include "state/clientstate.h"

#include "state/clientstatehooks.h"
#include "state/entryqueuelink.h"
#include "state/replayfield.h"

namespace {

// Writes and reads the entry-queue and shortcut sections of the replay snapshot, and sets the
// state a playback starts from. The queue's data is fetched from and handed to the object behind
// the entryQueue hook, which may be unset, while the shortcuts are members of CClientState and
// pass through EncodeReplayShortcuts and DecodeReplayShortcuts. PrepareReplayPlayback has to run
// before the snapshot's sections are read, since it overwrites a value that one of them can
// restore.
constexpr std::uint16_t kQueueBegin = 6500;
constexpr std::uint16_t kQueueSelected = 6511;
constexpr std::uint16_t kQueueFlag = 6512;
constexpr std::uint16_t kQueueFirstText = 6513;
constexpr std::uint16_t kQueueSecondText = 6514;
constexpr std::uint16_t kQueueWndValue = 6515;
constexpr std::uint16_t kStandByText = 6516;
// These two tags are numbered after the text's 6516 but written before it: the order in the data
// counts, not the number.
constexpr std::uint16_t kStandByFirst = 6517;
constexpr std::uint16_t kStandBySecond = 6518;
// The zeroed buffers the texts pass through.
constexpr std::uint16_t kQueueTextBuffer = 48;
constexpr std::uint16_t kStandByTextBuffer = 100;

constexpr std::uint16_t kShortcutBegin = 7000;
constexpr std::uint16_t kShortcutBank = 7100;
constexpr std::uint16_t kSpareShortcuts = 7101;

void WriteText(std::vector<std::uint8_t>& out, std::uint16_t tag, const std::string& text)
{
    WriteReplayField(out, tag, EReplayFieldKind::Text, 0, { {}, &text });
}

std::string TakeText(std::span<const std::uint8_t> payload, std::uint16_t buffer)
{
    std::string text;
    ApplyReplayField(EReplayFieldKind::BufferedText, buffer, { {}, &text }, payload);
    return text;
}

} // namespace

std::vector<std::uint8_t> CClientState::MakeReplayEntryQueueSection() const
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kQueueBegin, {});
    if (const IEntryQueueLink* queue = ClientStateHooks().entryQueue) {
        // An absent value gets no block at all, so on reading Select is not called and the queue
        // keeps its own selection, which a stored default would replace.
        if (const std::optional<int> selected = queue->SelectedId()) {
            MakeReplayValueBlock(out, kQueueSelected, std::int32_t { *selected });
        }
        MakeReplayValueBlock(out, kQueueFlag, queue->Flag());
        if (const std::string text = queue->FirstText(); !text.empty()) {
            WriteText(out, kQueueFirstText, text);
        }
        if (const std::string text = queue->SecondText(); !text.empty()) {
            WriteText(out, kQueueSecondText, text);
        }
        if (const std::optional<int> value = queue->QueueWndValue()) {
            MakeReplayValueBlock(out, kQueueWndValue, std::int32_t { *value });
        }
        // The stand-by window's values come before its text: restoring the text hands all
        // three to the window.
        if (const std::optional<IEntryQueueLink::SStandBy> standBy = queue->StandByWnd()) {
            MakeReplayValueBlock(out, kStandByFirst, std::int32_t { standBy->first });
            MakeReplayValueBlock(out, kStandBySecond, std::int32_t { standBy->second });
            WriteText(out, kStandByText, standBy->text);
        }
    }
    MakeReplayBlock(out, kQueueBegin + 1, {});
    return out;
}

int CClientState::ReadReplayEntryQueueSection(std::span<const std::uint8_t> data)
{
    // With no queue link the callback ignores the blocks, yet the section is still walked and its
    // result returned.
    IEntryQueueLink* queue = ClientStateHooks().entryQueue;
    // These live outside the callback because each arrives in a block of its own and must last
    // until the kStandByText block uses both. If their blocks are absent, the window gets 0.
    std::int32_t standByFirst = 0;
    std::int32_t standBySecond = 0;
    return ReplayReadResult(ReadReplaySection(data, kQueueBegin, [&](std::uint16_t tag, auto payload) {
        if (!queue) {
            return;
        }
        std::int32_t value = 0;
        switch (tag) {
        case kQueueSelected:
            if (TakeReplayInteger(payload, value)) {
                queue->Select(value);
            }
            break;
        case kQueueFlag:
            if (std::uint8_t flag = 0; TakeReplayInteger(payload, flag)) {
                queue->SetFlag(flag);
            }
            break;
        case kQueueFirstText: queue->SetFirstText(TakeText(payload, kQueueTextBuffer)); break;
        case kQueueSecondText: queue->SetSecondText(TakeText(payload, kQueueTextBuffer)); break;
        case kQueueWndValue:
            if (TakeReplayInteger(payload, value)) {
                queue->SetQueueWndValue(value);
            }
            break;
        case kStandByFirst: TakeReplayInteger(payload, standByFirst); break;
        case kStandBySecond: TakeReplayInteger(payload, standBySecond); break;
        case kStandByText:
            queue->SetStandByWnd(standByFirst, standBySecond, TakeText(payload, kStandByTextBuffer));
            break;
        default: break;
        }
    }));
}

std::vector<std::uint8_t> CClientState::MakeReplayShortcutSection() const
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kShortcutBegin, {});
    // Bank 0 is the one bank that goes into the snapshot.
    MakeReplayBlock(out, kShortcutBank, EncodeReplayShortcuts(m_shortcutBanks[0]));
    MakeReplayBlock(out, kSpareShortcuts, EncodeReplayShortcuts(m_spareShortcuts));
    MakeReplayBlock(out, kShortcutBegin + 1, {});
    return out;
}

int CClientState::ReadReplayShortcutSection(std::span<const std::uint8_t> data)
{
    return ReplayReadResult(ReadReplaySection(data, kShortcutBegin, [&](std::uint16_t tag, auto payload) {
        if (tag == kShortcutBank) {
            // DecodeReplayShortcuts keeps what the entries hold beyond a short payload, so the
            // clear has to come first; run afterwards it would undo the restored bank. It sits
            // inside the branch, so a section without this block leaves the bank alone.
            ClearShortcutSlots();
            DecodeReplayShortcuts(payload, m_shortcutBanks[0]);
        } else if (tag == kSpareShortcuts) {
            ClearByteBlock14();
            DecodeReplayShortcuts(payload, m_spareShortcuts);
        }
    }));
}

bool CClientState::PrepareReplayPlayback()
{
    m_loginProgressFlags.fill(1);
    m_loginWndShown = 1;
    // The companion section sets this member again through tag 5305, so this reset must come
    // before that section is read, or the restored job is lost.
    m_petInfo.job = -1;
    m_loginResetValues.fill(0);
    return true;
}
