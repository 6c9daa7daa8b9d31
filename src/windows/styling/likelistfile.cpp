/*
 * Converts between the like list's text and its records, and reads and writes the file as a whole.
 * The text has one "key:value" per line, and a '*' closes a record. ParseLikeList collects values
 * in one working record and hands it to the caller's taken function at each '*';
 * FormatLikeListRecord writes the same layout. File access and parsing are separate, so the caller
 * passes the text from one to the other.
 */
#include "windows/styling/likelistfile.h"

#include "appbase/language.h"
#include "nlib/leadingint.h"
#include "platform/fs.h"
#include "resource/file.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::size_t kLikeListNameBytes = 23;

// The number keys in the order the reader tries them.
constexpr std::array<std::string_view, 9> kLikeListNumberKeys { "slotNum", "headPaletteNum", "headStyle",
    "bodyPaletteNum", "topAccNum", "midAccNum", "bottomAccNum", "Robe", "bodyStyle" };

// The pointers must stay in the order of kLikeListNumberKeys, because the key's position there
// selects the field here.
int* LikeListField(SLikeListRecord& record, std::size_t key)
{
    const std::array<int*, 9> fields { &record.slotNum, &record.headPalette, &record.headStyle, &record.bodyPalette,
        &record.topAcc, &record.midAcc, &record.bottomAcc, &record.robe, &record.bodyStyle };
    return fields[key];
}

// Gives the text's size when no line end follows, so a last line without a break still has its
// value read.
std::size_t LineEnd(std::string_view text, std::size_t from)
{
    const std::size_t end = text.find_first_of("\r\n", from);
    return end == std::string_view::npos ? text.size() : end;
}

} // namespace

std::vector<SLikeListRecord> ParseLikeList(
    std::string_view text, const std::function<bool(const SLikeListRecord&)>& taken)
{
    // The file is read as one zero-terminated text: a zero byte ends it.
    text = text.substr(0, text.find('\0'));
    std::vector<SLikeListRecord> records;
    SLikeListRecord current;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char byte = text[i];
        if (byte == '\r' || byte == '\n') {
            lineStart = i + 1;
        } else if (byte == ':') {
            const std::string_view key = text.substr(lineStart, i - lineStart);
            const std::size_t valueEnd = LineEnd(text, i + 1);
            const std::string_view value = text.substr(i + 1, valueEnd - i - 1);
            // The key read is searched for inside the known name, not the reverse, so a part such
            // as "Name" matches too, and so does an empty key.
            if (std::string_view("characterName").find(key) != std::string_view::npos) {
                current.name = CutAtCharacter(value, kLikeListNameBytes);
                // The name may hold any byte but a line end; the scan goes on after it.
                i = valueEnd - 1;
                continue;
            }
            // The first key that contains the text wins, so "Num" sets slotNum. Unlike a name, a
            // number's value is not skipped: a '*' later on that line still closes the record.
            for (std::size_t k = 0; k < kLikeListNumberKeys.size(); ++k) {
                if (kLikeListNumberKeys[k].find(key) != std::string_view::npos) {
                    *LikeListField(current, k) = ReadLeadingInt(value);
                    break;
                }
            }
        } else if (byte == '*') {
            // When taken refuses the record, current is not reset, so its values carry over into
            // the lines that follow.
            if (taken(current)) {
                records.push_back(current);
                // The next record starts from the defaults but inherits the name and gets slot 4,
                // which hold until its own lines replace them.
                SLikeListRecord next;
                next.name = current.name;
                next.slotNum = 4;
                current = next;
            }
        }
    }
    // Values after the last '*' belong to no closed record and are dropped.
    return records;
}

std::string FormatLikeListRecord(const SLikeListRecord& record)
{
    // Cut at the first line end, so a name with a break in it cannot add lines of its own to the
    // file.
    const std::string_view name = std::string_view(record.name).substr(0, LineEnd(record.name, 0));
    std::string text;
    const auto line
        = [&text](std::string_view key, std::string_view value) { text.append(key).append(value).append("\r\n"); };
    line("characterName:", name);
    line("slotNum:", std::to_string(record.slotNum));
    line("headPaletteNum:", std::to_string(record.headPalette));
    line("headStyle:", std::to_string(record.headStyle));
    line("bodyStyle:", std::to_string(record.bodyStyle));
    line("bodyPaletteNum:", std::to_string(record.bodyPalette));
    line("topAccNum:", std::to_string(record.topAcc));
    line("midAccNum:", std::to_string(record.midAcc));
    line("bottomAccNum:", std::to_string(record.bottomAcc));
    line("Robe:", std::to_string(record.robe));
    line("*", "");
    return text;
}

std::optional<std::string> ReadLikeListFile()
{
    CFile file;
    if (!file.Open(kLikeListFileName, CFile::kModeRead, false)) {
        return std::nullopt;
    }
    // Checked before the buffer is allocated. The static flag limits the message to one per run,
    // however often the file is read.
    if (file.GetSize() > kMaxLikeListBytes) {
        static bool told = false;
        if (!told) {
            told = true;
            std::fprintf(stderr, "quenmark: %s is larger than %zu bytes and is not read\n", kLikeListFileName.data(),
                kMaxLikeListBytes);
        }
        return std::nullopt;
    }
    std::string text(file.GetSize(), '\0');
    if (!file.Read(text.data(), file.GetSize())) {
        return std::nullopt;
    }
    return text;
}

bool WriteLikeListFile(std::string_view text)
{
    // The span only views the text's bytes, so no copy is made for the call.
    return plat::WriteWholeFile(
        kLikeListFileName, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}
