#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The my-style looks of every character played on this machine, "savedata\LikeListInfoFile.lua":
// plain text that only the program reads and writes (Lua never runs it). One record is eleven
// lines ending in CR LF:
//   characterName:<name>      at most 23 bytes
//   slotNum:<n>               the my-style slot, 0 to 2
//   headPaletteNum:<n>  headStyle:<n>  bodyStyle:<n>  bodyPaletteNum:<n>
//   topAccNum:<n>  midAccNum:<n>  bottomAccNum:<n>   accessory view numbers, not item ids
//   Robe:<n>
//   *                         ends the record
// Numbers are signed decimal.
struct SLikeListRecord {
    std::string name;
    int slotNum = 0;
    int headPalette = 0;
    int headStyle = 0;
    int bodyStyle = 0;
    int bodyPalette = 0;
    int topAcc = 0;
    int midAcc = 0;
    int bottomAcc = 0;
    int robe = 0;
    bool operator==(const SLikeListRecord&) const = default;
};

inline constexpr std::string_view kLikeListFileName = "savedata\\LikeListInfoFile.lua";
// Far above three records for any realistic number of characters.
inline constexpr std::size_t kMaxLikeListBytes = 1024 * 1024;

// Reads the records in file order and returns those `taken` accepts. The reader keeps one
// current record: a key line sets one field (a key is matched when a known key contains it,
// the name first), "*" ends the record. After a taken record the numbers go back to 0 and the
// slot to 4 (the name stays); a record not taken leaves its values as the start of the next,
// so a record that lacks a line inherits it. A last record without "*" is not returned, and a
// zero byte ends the text.
std::vector<SLikeListRecord> ParseLikeList(
    std::string_view text, const std::function<bool(const SLikeListRecord&)>& taken);
// The record's eleven lines; the name is cut at its first CR or LF, so it cannot break the
// lines of the file.
std::string FormatLikeListRecord(const SLikeListRecord& record);

// The file's text from the archives or the disk; none when it is missing, unreadable or
// larger than kMaxLikeListBytes (that is logged once).
std::optional<std::string> ReadLikeListFile();
// Replaces the file on the disk (a temporary file renamed over it); false when that fails,
// and the old file stays.
bool WriteLikeListFile(std::string_view text);
