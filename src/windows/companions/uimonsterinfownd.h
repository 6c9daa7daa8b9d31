#pragma once

#include "ui/window/uiframewnd.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The monster record a monster-information answer carries (29 bytes, little-endian, laid out
// like its packet, whose first two bytes are the packet id and are not kept):
//   0 u16 lead word, 2 i16 job, 4 i16 level, 6 i16 size, 8 i32 HP, 12 i16 defence,
//   14 u16 race, 16 i16 magic defence, 18 i16 element code, 20..28 nine u8 element values
//   (water ... undead).
struct SMonsterInfo {
    static constexpr std::size_t kBytes = 29;
    std::int16_t job = 0;
    std::int16_t level = 0;
    std::int16_t size = 0;
    std::int32_t hp = 0;
    std::int16_t defence = 0;
    std::uint16_t race = 0;
    std::int16_t magicDefence = 0;
    std::int16_t element = 0;
    std::array<std::uint8_t, 9> elementValues {};

    static SMonsterInfo Decode(std::span<const std::uint8_t, kBytes> bytes);
};

// The monster information window (77): name, level, size, race, element, HP, defences, the
// nine per-element values and the monster's sprite. The packet handler makes a new one for
// every answer and sends it message 79 with a pointer to the 29 record bytes, which the window
// copies. The monster's name comes from the game mode (IGameModeView) by the target id it
// held when the window was made.
//
// Owned by the window manager; main thread only.
class UIMonsterInfoWnd : public UIFrameWnd {
public:
    static constexpr int kWindowId = 77;
    static constexpr int kRecordMsg = 79;

    void OnCreate(int width, int height) override;
    void OnDraw() override;
    // The target's long name (wider than 100 pixels) as a balloon over the name's place.
    void OnMouseHover(int x, int y) override;
    // 79 copies the record (null only redraws), 6 with 167 closes. Others go to
    // UIFrameWnd::SendMsg.
    std::intptr_t SendMsg(UIWindow* sender, int message, std::intptr_t value1, std::intptr_t value2,
        std::intptr_t value3, std::intptr_t value4) override;

    // The texts the window shows for the record's codes: none for values outside the tables.
    static std::optional<int> SizeMsg(int size);
    static std::optional<std::string_view> RaceWord(int race);
    static std::optional<int> ElementMsg(int elementCode);
    // The name up to its first "#".
    static std::string_view NameBeforeHash(std::string_view name);

    const SMonsterInfo& Info() const { return m_info; }
    std::uint32_t GetActorId() const { return m_actorId; }

private:
    SMonsterInfo m_info;
    std::uint32_t m_actorId = 0;
};
