#include "gamedata/serverlistlimits.h"
#include "state/clientstate.h"
#include "state/replayfield.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <list>
#include <span>
#include <string>
#include <vector>

namespace {

// A value of every kind the section tables hold. Every record of a list takes at least one
// block header (6 bytes); one more may be the empty record that ends a broken list.
struct SFuzzOwner {
    std::uint8_t byte = 0;
    std::int16_t half = 0;
    std::int32_t word = 0;
    std::int64_t wide = 0;
    std::int64_t lowHalf = 0;
    std::array<std::uint8_t, 24> name {};
    std::string text;
    std::string buffered;
};

constexpr auto kInt = EReplayFieldKind::Integer;
constexpr SReplayField<SFuzzOwner> kFuzzFields[] = {
    MakeReplayField<SFuzzOwner>(10, kInt, [](auto& o) -> auto& { return o.byte; }),
    MakeReplayField<SFuzzOwner>(11, kInt, [](auto& o) -> auto& { return o.half; }),
    MakeReplayField<SFuzzOwner>(12, kInt, [](auto& o) -> auto& { return o.word; }),
    MakeReplayField<SFuzzOwner>(13, kInt, [](auto& o) -> auto& { return o.wide; }),
    MakeReplayField<SFuzzOwner>(14, kInt, [](auto& o) -> auto& { return o.lowHalf; }, 4),
    MakeReplayField<SFuzzOwner>(15, EReplayFieldKind::Array, [](auto& o) -> auto& { return o.name; }),
    MakeReplayField<SFuzzOwner>(16, EReplayFieldKind::Text, [](auto& o) -> auto& { return o.text; }),
    MakeReplayField<SFuzzOwner>(17, EReplayFieldKind::BufferedText, [](auto& o) -> auto& { return o.buffered; }, 48),
};

void Check(bool condition)
{
    if (!condition) {
        __builtin_trap();
    }
}

} // namespace

// The first byte chooses the reader: the member records and lists, the item lists and slot sets,
// the shortcut banks, or a section of every value kind (base tag 1).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    // A copy of exactly the input's size, so that any read past the end is seen.
    const std::vector<std::uint8_t> bytes(data + 1, data + size);
    switch (data[0] % 5) {
    case 0: {
        SMemberInfo member;
        const int read = CClientState::DecodeReplayMember(bytes, member);
        Check(read >= -1 && read <= static_cast<int>(bytes.size()));
        Check(member.m_name.size() < 260 && member.m_mapName.size() < 260);
        std::list<SMemberInfo> members;
        CClientState::ReadReplayMemberList(bytes, members, kMaxFriends);
        Check(members.size() <= std::min(bytes.size() / 6 + 1, kMaxFriends));
        break;
    }
    case 1: {
        std::list<SItemInfo> items;
        CClientState::ReadReplayItemList(bytes, items, kMaxItemListEntries);
        Check(items.size() <= std::min(bytes.size() / 6 + 1, kMaxItemListEntries));
        break;
    }
    case 2: {
        CClientState::SlotSet slots;
        CClientState::ReadReplayItemSlots(bytes, slots);
        break;
    }
    case 3: {
        std::array<SShortcutEntry, CClientState::kShortcutSlots> bank {};
        CClientState::DecodeReplayShortcuts(bytes, bank);
        Check(CClientState::EncodeReplayShortcuts(bank).size() == bank.size() * 7);
        std::array<SShortcutEntry, 2> spare {};
        CClientState::DecodeReplayShortcuts(bytes, spare);
        break;
    }
    default: {
        SFuzzOwner owner;
        const std::int64_t read = ReadReplaySection(bytes, 1, [&](std::uint16_t tag, auto payload) {
            ApplyReplayFields<SFuzzOwner>(kFuzzFields, owner, tag, payload);
        });
        Check(read >= -1 && read <= static_cast<std::int64_t>(bytes.size()));
        Check(owner.buffered.size() < 48);
        // What was read writes a section that reads back to the same bytes.
        std::vector<std::uint8_t> written;
        MakeReplayBlock(written, 1, {});
        WriteReplayFields<SFuzzOwner>(written, kFuzzFields, owner);
        SFuzzOwner again;
        ReadReplaySection(written, 1, [&](std::uint16_t tag, auto payload) {
            ApplyReplayFields<SFuzzOwner>(kFuzzFields, again, tag, payload);
        });
        std::vector<std::uint8_t> rewritten;
        MakeReplayBlock(rewritten, 1, {});
        WriteReplayFields<SFuzzOwner>(rewritten, kFuzzFields, again);
        Check(rewritten == written);
        break;
    }
    }
    return 0;
}
