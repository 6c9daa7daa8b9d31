// The records of a workbook stream: the globals (BOF, BOUNDSHEET, the shared string table with
// its continuations, EOF) and per worksheet its DIMENSIONS and cells (RK, MULRK, NUMBER,
// LABEL, RSTRING, LABELSST and a FORMULA's cached number). Every length, count and index is
// checked against the bytes: a broken globals substream refuses the file, a broken cell or
// sheet record is skipped.
#include "platform/workbook.h"
#include "platform/workbook_biff8_records.h"

#include "nlib/bytereader.h"

#include <algorithm>
#include <bit>

namespace plat {

namespace {

using namespace biff8;



struct SRecord {
    std::uint16_t id = 0;
    std::span<const std::uint8_t> data;
};

// Walks the records from an offset; a record whose length runs past the stream ends the walk
// and marks it broken.
class RecordWalker {
public:
    RecordWalker(std::span<const std::uint8_t> stream, std::size_t offset)
        : m_stream(stream)
        , m_pos(offset)
        , m_broken(offset > stream.size())
    {
    }

    std::optional<SRecord> Next()
    {
        if (m_broken || m_stream.size() - m_pos < 4) {
            m_broken = true;
            return std::nullopt;
        }
        const std::uint16_t id = std::uint16_t(m_stream[m_pos] | m_stream[m_pos + 1] << 8);
        const std::size_t length = std::size_t(m_stream[m_pos + 2] | m_stream[m_pos + 3] << 8);
        if (m_stream.size() - m_pos - 4 < length) {
            m_broken = true;
            return std::nullopt;
        }
        SRecord record { id, m_stream.subspan(m_pos + 4, length) };
        m_pos += 4 + length;
        return record;
    }
    // The id of the next record without moving; 0 at the end.
    std::uint16_t PeekId() const
    {
        return m_stream.size() - m_pos >= 2 ? std::uint16_t(m_stream[m_pos] | m_stream[m_pos + 1] << 8) : 0;
    }

private:
    std::span<const std::uint8_t> m_stream;
    std::size_t m_pos;
    bool m_broken;
};

bool IsBof(const SRecord& record, std::uint16_t kind)
{
    NByteReader reader(record.data.data(), record.data.size());
    const std::uint16_t version = reader.ReadU16();
    const std::uint16_t type = reader.ReadU16();
    return record.id == kBofRecord && !reader.Failed() && version == kVersion && type == kind;
}

// The bytes of a record and its CONTINUE records as one sequence of segments: a string's
// characters may go on in the next segment after a fresh option byte.
class ContinuedReader {
public:
    explicit ContinuedReader(std::vector<std::span<const std::uint8_t>> segments)
        : m_segments(std::move(segments))
    {
    }

    bool ReadBytes(void* out, std::size_t n)
    {
        auto* to = static_cast<std::uint8_t*>(out);
        while (n > 0) {
            if (!NextSegmentIfDone()) {
                return false;
            }
            const std::span<const std::uint8_t> segment = m_segments[m_segment];
            const std::size_t take = std::min(n, segment.size() - m_pos);
            std::copy_n(segment.begin() + std::ptrdiff_t(m_pos), take, to);
            to += take;
            m_pos += take;
            n -= take;
        }
        return true;
    }
    bool Skip(std::size_t n)
    {
        while (n > 0) {
            if (!NextSegmentIfDone()) {
                return false;
            }
            const std::size_t take = std::min<std::size_t>(n, m_segments[m_segment].size() - m_pos);
            m_pos += take;
            n -= take;
        }
        return true;
    }
    template <class T> bool Read(T& value)
    {
        std::uint8_t bytes[sizeof(T)];
        if (!ReadBytes(bytes, sizeof(T))) {
            return false;
        }
        value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i) {
            value |= T(T(bytes[i]) << (8 * i));
        }
        return true;
    }

    // A string of the shared string table; nullopt when the bytes end inside it.
    std::optional<Workbook::Cell> ReadString()
    {
        std::uint16_t length = 0;
        std::uint8_t options = 0;
        if (!Read(length) || !Read(options)) {
            return std::nullopt;
        }
        std::uint16_t runs = 0;
        std::uint32_t extension = 0;
        if (((options & 0x08) && !Read(runs)) || ((options & 0x04) && !Read(extension))) {
            return std::nullopt;
        }
        bool wide = options & kWideString;
        std::u16string text;
        text.reserve(length);
        std::size_t segment = m_segment;
        while (text.size() < length) {
            if (!NextSegmentIfDone()) {
                return std::nullopt;
            }
            if (m_segment != segment) {
                // Characters cut by a continuation go on after an option byte of their own.
                segment = m_segment;
                std::uint8_t cut = 0;
                if (!Read(cut)) {
                    return std::nullopt;
                }
                wide = cut & kWideString;
                continue;
            }
            if (wide) {
                std::uint16_t unit = 0;
                if (!Read(unit)) {
                    return std::nullopt;
                }
                text += char16_t(unit);
            } else {
                std::uint8_t unit = 0;
                if (!Read(unit)) {
                    return std::nullopt;
                }
                text += char16_t(unit);
            }
        }
        if (!Skip(std::size_t(runs) * 4) || !Skip(extension)) {
            return std::nullopt;
        }
        Workbook::Cell cell;
        if (wide) {
            cell.SetText16(text);
        } else {
            cell.SetText8(std::string(text.begin(), text.end()));
        }
        return cell;
    }

private:
    // Moves to the next segment when this one is used up; false at the end of the bytes.
    bool NextSegmentIfDone()
    {
        while (m_segment < m_segments.size() && m_pos >= m_segments[m_segment].size()) {
            ++m_segment;
            m_pos = 0;
        }
        return m_segment < m_segments.size();
    }

    std::vector<std::span<const std::uint8_t>> m_segments;
    std::size_t m_segment = 0;
    std::size_t m_pos = 0;
};

// The strings of the shared string table; the first ones only when the table ends early.
std::vector<Workbook::Cell> ReadSharedStrings(const SRecord& sst, RecordWalker& walker)
{
    std::vector<std::span<const std::uint8_t>> segments { sst.data };
    while (walker.PeekId() == kContinueRecord) {
        if (const std::optional<SRecord> next = walker.Next()) {
            segments.push_back(next->data);
        }
    }
    ContinuedReader reader(std::move(segments));
    std::uint32_t total = 0;
    std::uint32_t unique = 0;
    std::vector<Workbook::Cell> strings;
    if (!reader.Read(total) || !reader.Read(unique)) {
        return strings;
    }
    for (std::uint32_t i = 0; i < unique; ++i) {
        std::optional<Workbook::Cell> text = reader.ReadString();
        if (!text) {
            break;
        }
        strings.push_back(std::move(*text));
    }
    return strings;
}

// An inline text (LABEL, RSTRING): its 16-bit length, its option byte and its characters.
std::optional<Workbook::Cell> ReadInlineText(NByteReader& reader)
{
    const std::uint16_t length = reader.ReadU16();
    const std::uint8_t options = reader.ReadU8();
    Workbook::Cell cell;
    if (options & kWideString) {
        std::u16string text(length, u'\0');
        for (char16_t& unit : text) {
            unit = char16_t(reader.ReadU16());
        }
        cell.SetText16(text);
    } else {
        const std::span<const std::uint8_t> bytes = reader.ReadSpan(length);
        cell.SetText8(std::string(bytes.begin(), bytes.end()));
    }
    if (reader.Failed()) {
        return std::nullopt;
    }
    return cell;
}

// An RK value: an integer or a shortened double, either of them possibly divided by 100.
void StoreRk(Workbook::Cell& cell, std::uint32_t rk)
{
    const bool hundredths = rk & 1;
    if (rk & 2) {
        const std::int32_t value = std::int32_t(rk) >> 2;
        if (hundredths) {
            cell.SetNumber(value / 100.0);
        } else if (std::uint32_t(value) <= Workbook::kMaxIntegerCell) {
            cell.SetInteger(value);
        } else {
            cell.SetNumber(value);
        }
        return;
    }
    const double value = std::bit_cast<double>(std::uint64_t(rk & 0xFFFFFFFCu) << 32);
    cell.SetNumber(hundredths ? value / 100 : value);
}

// One cell record into the sheet; a record that is cut or names a place outside the sheet's
// limits is skipped.
void ReadCell(const SRecord& record, const std::vector<Workbook::Cell>& strings, Workbook::Sheet& sheet)
{
    NByteReader reader(record.data.data(), record.data.size());
    const int row = reader.ReadU16();
    const int column = reader.ReadU16();
    if (record.id == kMulRkRecord) {
        const std::size_t count = record.data.size() >= 6 ? (record.data.size() - 6) / 6 : 0;
        NByteReader last(record.data.data() + (record.data.size() >= 2 ? record.data.size() - 2 : 0), 2);
        const int lastColumn = last.ReadU16();
        if (reader.Failed() || last.Failed() || lastColumn < column || std::size_t(lastColumn - column + 1) != count) {
            return;
        }
        for (int at = column; at <= lastColumn; ++at) {
            reader.ReadU16(); // cell format
            const std::uint32_t rk = reader.ReadU32();
            if (Workbook::Cell* cell = sheet.GetCell(row, at)) {
                StoreRk(*cell, rk);
            }
        }
        return;
    }
    reader.ReadU16(); // cell format
    Workbook::Cell value;
    switch (record.id) {
    case kRkRecord:
        StoreRk(value, reader.ReadU32());
        break;
    case kNumberRecord:
        value.SetNumber(reader.ReadF64());
        break;
    case kFormulaRecord: {
        const std::uint64_t bits = reader.ReadU64();
        // A cached result that is not a number (a text, a truth value, an error) has 0xFFFF
        // in its top bytes.
        if (bits >> 48 == 0xFFFF) {
            return;
        }
        value.SetNumber(std::bit_cast<double>(bits));
        break;
    }
    case kLabelRecord:
    case kRStringRecord: {
        std::optional<Workbook::Cell> text = ReadInlineText(reader);
        if (!text) {
            return;
        }
        value = std::move(*text);
        break;
    }
    case kLabelSstRecord: {
        const std::uint32_t index = reader.ReadU32();
        if (index >= strings.size()) {
            return;
        }
        value = strings[index];
        break;
    }
    default:
        return;
    }
    if (reader.Failed() || value.Kind() == Workbook::CellKind::Empty) {
        return;
    }
    if (Workbook::Cell* cell = sheet.GetCell(row, column)) {
        *cell = std::move(value);
    }
}

Workbook::Sheet ReadSheet(std::span<const std::uint8_t> stream, std::uint32_t offset,
    const std::vector<Workbook::Cell>& strings)
{
    Workbook::Sheet sheet;
    RecordWalker walker(stream, offset);
    const std::optional<SRecord> bof = walker.Next();
    if (!bof || !IsBof(*bof, kWorksheetKind)) {
        return sheet;
    }
    while (const std::optional<SRecord> record = walker.Next()) {
        if (record->id == kEofRecord || record->id == kBofRecord) {
            break;
        }
        if (record->id == kDimensionsRecord) {
            NByteReader reader(record->data.data(), record->data.size());
            reader.ReadU32();
            const std::uint32_t rows = reader.ReadU32();
            reader.ReadU16();
            const std::uint16_t columns = reader.ReadU16();
            if (!reader.Failed()) {
                sheet.SetExtent(int(std::min<std::uint32_t>(rows, Workbook::kMaxRow + 1)), columns);
            }
            continue;
        }
        ReadCell(*record, strings, sheet);
    }
    return sheet;
}

} // namespace

std::optional<std::vector<Workbook::Sheet>> ReadBiff8Stream(std::span<const std::uint8_t> stream)
{
    RecordWalker walker(stream, 0);
    const std::optional<SRecord> bof = walker.Next();
    if (!bof || !IsBof(*bof, kGlobalsKind)) {
        return std::nullopt;
    }
    std::vector<std::uint32_t> sheetOffsets;
    std::vector<Workbook::Cell> strings;
    for (;;) {
        const std::optional<SRecord> record = walker.Next();
        if (!record) {
            return std::nullopt;
        }
        if (record->id == kEofRecord) {
            break;
        }
        if (record->id == kBoundSheetRecord) {
            NByteReader reader(record->data.data(), record->data.size());
            const std::uint32_t offset = reader.ReadU32();
            reader.ReadU8(); // visibility
            const std::uint8_t type = reader.ReadU8();
            if (!reader.Failed() && type == kWorksheetType) {
                sheetOffsets.push_back(offset);
            }
        } else if (record->id == kSstRecord) {
            strings = ReadSharedStrings(*record, walker);
        }
    }
    std::vector<Workbook::Sheet> sheets;
    for (const std::uint32_t offset : sheetOffsets) {
        sheets.push_back(ReadSheet(stream, offset, strings));
    }
    return sheets;
}

} // namespace plat
