/*
 * Loads whole text files into heap buffers and passes them to the parsers. A '#' table keeps its
 * buffer in the caller's owner list, because the fields point into that memory; a number list
 * drops its buffer on return, as the numbers are plain values. Both loaders empty the caller's
 * output first, so a failed open leaves it empty.
 */
#include "gamedata/texttablereader.h"

#include "gamedata/gamedatahooks.h"
#include "platform/msgbox.h"
#include "resource/file.h"

TableBufferList g_tableTextBuffers;

namespace {

constexpr std::size_t kReservedReaderFields = 4096;

// The whole file behind its localized name as one NUL-terminated buffer; null when it does
// not open.
TableTextBuffer ReadTableFile(std::string_view name, std::size_t& sizeBytes)
{
    CFile file;
    if (!file.Open(LocalizedPath(name), CFile::kModeRead, true, false)) {
        return nullptr;
    }
    sizeBytes = file.GetSize();
    auto buffer = std::make_unique<char[]>(sizeBytes + 1);
    // An empty file skips the read and still succeeds, giving a one-byte buffer that holds only
    // the terminator.
    if (sizeBytes > 0 && !file.Read(buffer.get(), static_cast<std::uint32_t>(sizeBytes))) {
        return nullptr;
    }
    buffer[sizeBytes] = '\0';
    return buffer;
}

} // namespace

bool LoadHashDelimitedTable(
    TableBufferList& owner, std::vector<const char*>& fields, std::string_view name, HashTableMode mode)
{
    fields.clear();
    if (fields.capacity() < kReservedReaderFields) {
        fields.reserve(kReservedReaderFields);
    }
    std::size_t sizeBytes = 0;
    TableTextBuffer buffer = ReadTableFile(name, sizeBytes);
    if (!buffer) {
        return false;
    }
    SplitHashDelimitedText(buffer.get(), sizeBytes, mode, fields);
    // Moving the pointer leaves the characters where they are, so the entries of fields stay valid
    // even when owner grows.
    owner.push_back(std::move(buffer));
    return true;
}

bool ReadIntegerList(std::vector<std::int32_t>& numbers, std::string_view name)
{
    numbers.clear();
    std::size_t sizeBytes = 0;
    const TableTextBuffer buffer = ReadTableFile(name, sizeBytes);
    if (!buffer) {
        plat::ShowMessageBox("Can't open file", "ErrorMessage", plat::MessageStyle {});
        return false;
    }
    ParseIntegerList(std::string_view(buffer.get(), sizeBytes), numbers);
    numbers.shrink_to_fit();
    return true;
}

void FreeTableTextBuffers()
{
    g_tableTextBuffers.clear();
}
