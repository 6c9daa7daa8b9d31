#pragma once

#include <cstddef>
#include <cstdint>

// The record ids and values of the workbook stream that the reader and the writer share.
namespace plat::biff8 {

inline constexpr std::uint16_t kBofRecord = 0x0809;
inline constexpr std::uint16_t kEofRecord = 0x000A;
inline constexpr std::uint16_t kCodePageRecord = 0x0042;
inline constexpr std::uint16_t kBoundSheetRecord = 0x0085;
inline constexpr std::uint16_t kSstRecord = 0x00FC;
inline constexpr std::uint16_t kContinueRecord = 0x003C;
inline constexpr std::uint16_t kDimensionsRecord = 0x0200;
inline constexpr std::uint16_t kRkRecord = 0x027E;
inline constexpr std::uint16_t kMulRkRecord = 0x00BD;
inline constexpr std::uint16_t kNumberRecord = 0x0203;
inline constexpr std::uint16_t kLabelRecord = 0x0204;
inline constexpr std::uint16_t kRStringRecord = 0x00D6;
inline constexpr std::uint16_t kLabelSstRecord = 0x00FD;
inline constexpr std::uint16_t kFormulaRecord = 0x0006;

inline constexpr std::uint16_t kVersion = 0x0600;
inline constexpr std::uint16_t kGlobalsKind = 0x0005;
inline constexpr std::uint16_t kWorksheetKind = 0x0010;
inline constexpr std::uint8_t kWorksheetType = 0;
// The option bit of a string stored with two bytes a character.
inline constexpr std::uint8_t kWideString = 0x01;
inline constexpr std::size_t kMaxRecordData = 8224;

} // namespace plat::biff8
