#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// The character record of the character server: 155 bytes, little-endian, kept as its bytes
// and written and read field by field at the offsets below (never by casting a struct over
// them). The login mode holds the records of the account and the selected record; the
// character creation window builds one for the creation request.
struct SCharacterRecord {
    static constexpr std::size_t kSize = 155;
    static constexpr std::size_t kNameBytes = 24;
    static constexpr std::size_t kMapNameBytes = 16;

    // Field offsets.
    static constexpr std::size_t kCharacterId = 0; // 4
    static constexpr std::size_t kBaseExp = 4; // 8
    static constexpr std::size_t kStatusPoints = 48; // 2, signed
    static constexpr std::size_t kHp = 50; // 4
    static constexpr std::size_t kMaxHp = 54; // 4
    static constexpr std::size_t kSp = 58; // 2, signed
    static constexpr std::size_t kMaxSp = 60; // 2, signed
    static constexpr std::size_t kJob = 64; // 2, signed
    static constexpr std::size_t kLook1 = 66; // 2, signed: the hair style
    static constexpr std::size_t kBodyStyle = 68; // 2, signed
    static constexpr std::size_t kBaseLevel = 72; // 2, signed
    static constexpr std::size_t kSkillPoints = 74; // 2, signed
    static constexpr std::size_t kHeadBottom = 76; // 2, signed: the lower head accessory
    static constexpr std::size_t kLook5 = 78; // 2, signed
    static constexpr std::size_t kLook6 = 80; // 2, signed
    static constexpr std::size_t kLook7 = 82; // 2, signed
    static constexpr std::size_t kLook8 = 84; // 2, signed: the hair colour
    static constexpr std::size_t kLook9 = 86; // 2, signed: the body palette
    static constexpr std::size_t kName = 88; // 24, NUL-padded
    static constexpr std::size_t kStats = 112; // 6 bytes
    static constexpr std::size_t kSlot = 118; // 1
    static constexpr std::size_t kMapName = 122; // 16, NUL-padded: the last map, "<name>.gat"
    static constexpr std::size_t kDeleteTime = 138; // 4, seconds since 1970, 0 for none
    static constexpr std::size_t kRobe = 142; // 4
    static constexpr std::size_t kSlotMovesLeft = 146; // 4
    static constexpr std::size_t kRenamesLeft = 150; // 4
    static constexpr std::size_t kSex = 154; // 1

    std::array<std::uint8_t, kSize> bytes {};

    template <class T> void Set(std::size_t offset, T value)
    {
        static_assert(std::is_integral_v<T>);
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            bytes[offset + i] = std::uint8_t(std::uint64_t(value) >> (8 * i));
        }
    }
    template <class T> T Get(std::size_t offset) const
    {
        static_assert(std::is_integral_v<T>);
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            value |= std::uint64_t(bytes[offset + i]) << (8 * i);
        }
        return T(value);
    }
    // The name field: at most 23 bytes, always terminated, the rest zero.
    void SetName(std::string_view name)
    {
        name = name.substr(0, name.find('\0'));
        name = name.substr(0, kNameBytes - 1);
        std::memset(&bytes[kName], 0, kNameBytes);
        std::memcpy(&bytes[kName], name.data(), name.size());
    }
    std::string GetName() const
    {
        const char* field = reinterpret_cast<const char*>(&bytes[kName]);
        return std::string(field, strnlen(field, kNameBytes));
    }
};
static_assert(sizeof(SCharacterRecord) == SCharacterRecord::kSize);
