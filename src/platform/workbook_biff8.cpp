// The records of a written workbook: a globals substream (BOF, code page, one BOUNDSHEET per
// sheet, the shared string table, EOF) and per sheet a substream with its dimensions and its
// cells (RK for integers, NUMBER, LABEL for 8-bit texts, LABELSST for 16-bit texts).
#include "platform/workbook.h"
#include "platform/workbook_biff8_records.h"

#include "nlib/bytewriter.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <map>
#include <string>

namespace plat {

namespace {

using namespace biff8;

constexpr std::uint16_t kUtf16CodePage = 1200;
// A text of any cell fits one record whole, so no string is ever split across records.
constexpr std::size_t kMaxTextUnits = 4000;
// The office programs expect a workbook stream outside the container's small-stream area;
// the bytes after the last EOF are ignored.
constexpr std::size_t kMinStreamBytes = 4096;

void PutRecord(NByteWriter& out, std::uint16_t id, const std::vector<std::uint8_t>& data)
{
    out.U16(id);
    out.U16(std::uint16_t(data.size()));
    out.Bytes(data);
}

std::vector<std::uint8_t> Bof(std::uint16_t kind)
{
    NByteWriter bof;
    bof.U16(kVersion);
    bof.U16(kind);
    bof.U16(0x0DBB); // build
    bof.U16(0x07CC); // year
    bof.U32(0);      // file history flags
    bof.U32(0x0006); // lowest version that can read it
    return bof.Take();
}

void PutText8(NByteWriter& out, const std::string& text)
{
    out.U16(std::uint16_t(text.size()));
    out.U8(0);
    out.Text(text);
}

void PutText16(NByteWriter& out, const std::u16string& text)
{
    out.U16(std::uint16_t(text.size()));
    out.U8(1);
    for (const char16_t unit : text) {
        out.U16(unit);
    }
}

void PutCellHeader(NByteWriter& out, int row, int column)
{
    out.U16(std::uint16_t(row));
    out.U16(std::uint16_t(column));
    out.U16(0); // cell format
}

// The 16-bit texts of every sheet, numbered in order of first use.
struct SSharedStrings {
    std::map<std::u16string, std::uint32_t> index;
    std::vector<const std::u16string*> inOrder;
    std::uint32_t uses = 0;

    std::uint32_t Add(const std::u16string& text)
    {
        ++uses;
        const auto [found, added] = index.emplace(text, std::uint32_t(inOrder.size()));
        if (added) {
            inOrder.push_back(&found->first);
        }
        return found->second;
    }
};

std::optional<std::vector<std::uint8_t>> WriteSheet(const Workbook::Sheet& sheet, SSharedStrings& strings)
{
    NByteWriter out;
    PutRecord(out, kBofRecord, Bof(kWorksheetKind));
    NByteWriter dimensions;
    const auto& cells = sheet.Cells();
    int firstRow = 0;
    int lastRow = -1;
    int firstColumn = 0;
    int lastColumn = -1;
    for (const auto& [place, cell] : cells) {
        if (cell.Kind() == Workbook::CellKind::Empty) {
            continue;
        }
        firstRow = lastRow < 0 ? place.first : std::min(firstRow, place.first);
        firstColumn = lastColumn < 0 ? place.second : std::min(firstColumn, place.second);
        lastRow = std::max(lastRow, place.first);
        lastColumn = std::max(lastColumn, place.second);
    }
    dimensions.U32(std::uint32_t(firstRow));
    dimensions.U32(std::uint32_t(lastRow + 1));
    dimensions.U16(std::uint16_t(firstColumn));
    dimensions.U16(std::uint16_t(lastColumn + 1));
    dimensions.U16(0);
    PutRecord(out, kDimensionsRecord, dimensions.Take());

    for (const auto& [place, cell] : cells) {
        NByteWriter record;
        PutCellHeader(record, place.first, place.second);
        switch (cell.Kind()) {
        case Workbook::CellKind::Empty:
            continue;
        case Workbook::CellKind::Integer:
            // An RK value holding an integer: the value above the two flag bits.
            record.U32(std::uint32_t(cell.GetInteger()) << 2 | 2u);
            PutRecord(out, kRkRecord, record.Take());
            break;
        case Workbook::CellKind::Number: {
            const auto bits = std::bit_cast<std::uint64_t>(cell.GetNumber());
            record.U32(std::uint32_t(bits));
            record.U32(std::uint32_t(bits >> 32));
            PutRecord(out, kNumberRecord, record.Take());
            break;
        }
        case Workbook::CellKind::Text8:
            if (cell.GetText8().size() > kMaxTextUnits) {
                return std::nullopt;
            }
            PutText8(record, cell.GetText8());
            PutRecord(out, kLabelRecord, record.Take());
            break;
        case Workbook::CellKind::Text16:
            if (cell.GetText16().size() > kMaxTextUnits) {
                return std::nullopt;
            }
            record.U32(strings.Add(cell.GetText16()));
            PutRecord(out, kLabelSstRecord, record.Take());
            break;
        }
    }
    PutRecord(out, kEofRecord, {});
    return out.Take();
}

// The shared string table, continued in CONTINUE records between whole strings.
void PutSharedStrings(NByteWriter& out, const SSharedStrings& strings)
{
    NByteWriter record;
    record.U32(strings.uses);
    record.U32(std::uint32_t(strings.inOrder.size()));
    std::uint16_t id = kSstRecord;
    for (const std::u16string* text : strings.inOrder) {
        NByteWriter one;
        PutText16(one, *text);
        if (record.Data().size() + one.Data().size() > kMaxRecordData) {
            PutRecord(out, id, record.Take());
            record = {};
            id = kContinueRecord;
        }
        record.Bytes(one.Data());
    }
    PutRecord(out, id, record.Take());
}

} // namespace

std::optional<std::vector<std::uint8_t>> WriteBiff8Stream(const std::vector<Workbook::Sheet>& sheets)
{
    SSharedStrings strings;
    std::vector<std::vector<std::uint8_t>> substreams;
    for (const Workbook::Sheet& sheet : sheets) {
        std::optional<std::vector<std::uint8_t>> substream = WriteSheet(sheet, strings);
        if (!substream) {
            return std::nullopt;
        }
        substreams.push_back(std::move(*substream));
    }

    NByteWriter globals;
    PutRecord(globals, kBofRecord, Bof(kGlobalsKind));
    NByteWriter codePage;
    codePage.U16(kUtf16CodePage);
    PutRecord(globals, kCodePageRecord, codePage.Take());
    std::vector<std::size_t> offsetPlaces;
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        const std::string name = "Sheet" + std::to_string(i + 1);
        NByteWriter boundSheet;
        boundSheet.U32(0); // the sheet's BOF offset, filled in below
        boundSheet.U8(0);  // visible
        boundSheet.U8(0);  // a worksheet
        boundSheet.U8(std::uint8_t(name.size()));
        boundSheet.U8(0);
        boundSheet.Text(name);
        offsetPlaces.push_back(globals.Data().size() + 4);
        PutRecord(globals, kBoundSheetRecord, boundSheet.Take());
    }
    PutSharedStrings(globals, strings);
    PutRecord(globals, kEofRecord, {});

    std::vector<std::uint8_t> stream = globals.Take();
    for (std::size_t i = 0; i < substreams.size(); ++i) {
        const auto offset = std::uint32_t(stream.size());
        for (int b = 0; b < 4; ++b) {
            stream[offsetPlaces[i] + std::size_t(b)] = std::uint8_t(offset >> (8 * b));
        }
        stream.insert(stream.end(), substreams[i].begin(), substreams[i].end());
    }
    if (stream.size() < kMinStreamBytes) {
        stream.resize(kMinStreamBytes, 0);
    }
    return stream;
}

} // namespace plat
