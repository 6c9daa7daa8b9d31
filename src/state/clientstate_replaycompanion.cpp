// The replay snapshot's companion and memorial dungeon sections.
#include "state/clientstate.h"

#include "state/clientstatehooks.h"
#include "state/replayfield.h"

namespace {

using Field = SReplayField<CClientState>;
constexpr auto kInt = EReplayFieldKind::Integer;

template <class Get>
constexpr Field Int(std::uint16_t tag, Get get)
{
    return MakeReplayField<CClientState>(tag, kInt, get);
}

template <std::size_t I, class Get>
constexpr Field IntAt(std::uint16_t tag, Get get)
{
    return MakeReplayElement<CClientState, I>(tag, kInt, get);
}

constexpr std::uint16_t kCompanionBegin = 5000;
constexpr auto kHomunStats = [](auto& s) -> auto& { return s.m_homun.m_stats; };
constexpr auto kHomunInfo53 = [](auto& s) -> auto& { return s.m_homun.m_info53; };
constexpr auto kHomunFurther = [](auto& s) -> auto& { return s.m_homun.m_furtherValues; };
constexpr auto kMercStats = [](auto& s) -> auto& { return s.m_merc.m_stats; };
constexpr auto kMercFurther = [](auto& s) -> auto& { return s.m_merc.m_furtherValues; };
constexpr auto kPetInfo27 = [](auto& s) -> auto& { return s.m_pet.m_info27; };
constexpr auto kPetFurther = [](auto& s) -> auto& { return s.m_pet.m_furtherValues; };
constexpr auto kFourthUnit = [](auto& s) -> auto& { return s.m_fourthUnitValues; };

constexpr Field kCompanionFields[] = {
    Int(5101, [](auto& s) -> auto& { return s.m_homun.m_id; }),
    MakeReplayField<CClientState>(5102, EReplayFieldKind::Array, [](auto& s) -> auto& { return s.m_homun.m_name; }),
    IntAt<0>(5103, kHomunStats),
    IntAt<1>(5104, kHomunStats),
    IntAt<2>(5105, kHomunStats),
    IntAt<3>(5106, kHomunStats),
    IntAt<4>(5107, kHomunStats),
    IntAt<5>(5108, kHomunStats),
    IntAt<6>(5109, kHomunStats),
    IntAt<7>(5110, kHomunStats),
    Int(5111, [](auto& s) -> auto& { return s.m_homun.m_state; }),
    Int(5112, [](auto& s) -> auto& { return s.m_homun.m_info27; }),
    IntAt<0>(5113, kHomunInfo53),
    IntAt<1>(5114, kHomunInfo53),
    IntAt<2>(5115, kHomunInfo53),
    IntAt<3>(5116, kHomunInfo53),
    Int(5117, [](auto& s) -> auto& { return s.m_homun.m_info31; }),
    Int(5118, [](auto& s) -> auto& { return s.m_homun.m_info33; }),
    Int(5119, [](auto& s) -> auto& { return s.m_homun.m_info61; }),
    Int(5120, [](auto& s) -> auto& { return s.m_homun.m_info65; }),
    Int(5121, [](auto& s) -> auto& { return s.m_homun.m_info29; }),
    Int(5122, [](auto& s) -> auto& { return s.m_homun.m_furtherValue; }),
    Int(5123, [](auto& s) -> auto& { return s.m_homun.m_info26; }),
    IntAt<0>(5124, kHomunFurther),
    IntAt<1>(5125, kHomunFurther),
    IntAt<2>(5126, kHomunFurther),
    IntAt<3>(5127, kHomunFurther),
    IntAt<4>(5128, kHomunFurther),
    IntAt<5>(5129, kHomunFurther),
    IntAt<6>(5130, kHomunFurther),
    IntAt<7>(5131, kHomunFurther),
    IntAt<8>(5132, kHomunFurther),
    Int(5133, [](auto& s) -> auto& { return s.m_homun.m_info29Copy; }),
    Int(5134, [](auto& s) -> auto& { return s.m_homun.m_info71; }),
    Int(5201, [](auto& s) -> auto& { return s.m_merc.m_id; }),
    MakeReplayField<CClientState>(5202, EReplayFieldKind::Array, [](auto& s) -> auto& { return s.m_merc.m_name; }),
    IntAt<0>(5203, kMercStats),
    IntAt<1>(5204, kMercStats),
    IntAt<2>(5205, kMercStats),
    IntAt<3>(5206, kMercStats),
    IntAt<4>(5207, kMercStats),
    IntAt<5>(5208, kMercStats),
    IntAt<6>(5209, kMercStats),
    IntAt<7>(5210, kMercStats),
    Int(5211, [](auto& s) -> auto& { return s.m_merc.m_info48; }),
    Int(5212, [](auto& s) -> auto& { return s.m_merc.m_info52; }),
    Int(5213, [](auto& s) -> auto& { return s.m_merc.m_furtherValue; }),
    Int(5214, [](auto& s) -> auto& { return s.m_merc.m_info46; }),
    Int(5215, [](auto& s) -> auto& { return s.m_merc.m_info56; }),
    Int(5216, [](auto& s) -> auto& { return s.m_merc.m_info60; }),
    Int(5217, [](auto& s) -> auto& { return s.m_merc.m_info68; }),
    Int(5218, [](auto& s) -> auto& { return s.m_merc.m_info70; }),
    Int(5219, [](auto& s) -> auto& { return s.m_merc.m_info74; }),
    Int(5220, [](auto& s) -> auto& { return s.m_merc.m_info78; }),
    Int(5221, [](auto& s) -> auto& { return s.m_merc.m_info64; }),
    IntAt<0>(5222, kMercFurther),
    IntAt<1>(5223, kMercFurther),
    IntAt<2>(5224, kMercFurther),
    IntAt<3>(5225, kMercFurther),
    IntAt<4>(5226, kMercFurther),
    IntAt<5>(5227, kMercFurther),
    IntAt<6>(5228, kMercFurther),
    IntAt<7>(5229, kMercFurther),
    Int(5301, [](auto& s) -> auto& { return s.m_pet.m_id; }),
    Int(5302, [](auto& s) -> auto& { return s.m_pet.m_info26; }),
    MakeReplayField<CClientState>(5303, EReplayFieldKind::Array, [](auto& s) -> auto& { return s.m_pet.m_name; }),
    Int(5304, [](auto& s) -> auto& { return s.m_pet.m_stateValue; }),
    Int(5305, [](auto& s) -> auto& { return s.m_pet.m_petValue; }),
    IntAt<0>(5306, kPetInfo27),
    IntAt<1>(5307, kPetInfo27),
    IntAt<2>(5308, kPetInfo27),
    IntAt<0>(5309, kPetFurther),
    IntAt<1>(5310, kPetFurther),
    IntAt<0>(5401, kFourthUnit),
    IntAt<1>(5402, kFourthUnit),
    IntAt<2>(5403, kFourthUnit),
    IntAt<3>(5404, kFourthUnit),
    IntAt<4>(5405, kFourthUnit),
};

constexpr std::uint16_t kDungeonBegin = 5500;
constexpr std::uint16_t kDungeonNameBuffer = 260;
constexpr int kDungeonShown = 1;
constexpr int kMemorialDunWnd = 137;
constexpr Field kDungeonFields[] = {
    Int(5510, [](auto& s) -> auto& { return s.m_memorialDungeon.m_state; }),
    Int(5511, [](auto& s) -> auto& { return s.m_memorialDunWndX; }),
    Int(5512, [](auto& s) -> auto& { return s.m_memorialDunWndY; }),
    Int(5513, [](auto& s) -> auto& { return s.m_memorialDungeon.m_value02CD67; }),
    Int(5514, [](auto& s) -> auto& { return s.m_memorialDungeon.m_furtherValue; }),
    MakeReplayField<CClientState>(
        5515, EReplayFieldKind::BufferedText, [](auto& s) -> auto& { return s.m_memorialDungeon.m_name; }, kDungeonNameBuffer),
    Int(5516, [](auto& s) -> auto& { return s.m_memorialDungeon.m_value02CB63; }),
    Int(5517, [](auto& s) -> auto& { return s.m_memorialDungeon.m_value02CD63; }),
    Int(5518, [](auto& s) -> auto& { return s.m_memorialDungeon.m_value02CD67Second; }),
};

} // namespace

std::vector<std::uint8_t> CClientState::MakeReplayCompanionSection() const
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kCompanionBegin, {});
    WriteReplayFields<CClientState>(out, kCompanionFields, *this);
    MakeReplayBlock(out, kCompanionBegin + 1, {});
    return out;
}

int CClientState::ReadReplayCompanionSection(std::span<const std::uint8_t> data)
{
    return ReplayReadResult(ReadReplaySection(data, kCompanionBegin,
        [&](std::uint16_t tag, auto payload) { ApplyReplayFields<CClientState>(kCompanionFields, *this, tag, payload); }));
}

std::vector<std::uint8_t> CClientState::MakeReplayDungeonSection() const
{
    std::vector<std::uint8_t> out;
    MakeReplayBlock(out, kDungeonBegin, {});
    WriteReplayFields<CClientState>(out, kDungeonFields, *this);
    MakeReplayBlock(out, kDungeonBegin + 1, {});
    return out;
}

int CClientState::ReadReplayDungeonSection(std::span<const std::uint8_t> data)
{
    const std::int64_t read = ReadReplaySection(data, kDungeonBegin,
        [&](std::uint16_t tag, auto payload) { ApplyReplayFields<CClientState>(kDungeonFields, *this, tag, payload); });
    if (read >= 0 && m_memorialDungeon.m_state == kDungeonShown && ClientStateHooks().makeWindow) {
        ClientStateHooks().makeWindow(kMemorialDunWnd);
    }
    return ReplayReadResult(read);
}
