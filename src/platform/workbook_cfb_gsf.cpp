// The compound document around a workbook stream, read and made by libgsf in memory.
#include "platform/workbook.h"

#include "nlib/bytereader.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-utils.h>

#include <memory>
#include <mutex>

namespace plat {

namespace {

struct GObjectReleaser {
    void operator()(void* object) const { g_object_unref(object); }
};

template <class T> using GObjectPtr = std::unique_ptr<T, GObjectReleaser>;

void InitGsf()
{
    static std::once_flag initialized;
    std::call_once(initialized, [] { gsf_init(); });
}

// libgsf loses the directory entries hung beside a document's root entry and never frees them.
// So only documents that keep to the format reach it: sectors of 512 or 4096 bytes (libgsf also
// takes smaller ones, placed after a whole 512-byte header, where the root entry lies elsewhere
// than looked for here) and a root entry that stands alone, with children but no siblings.
bool IsPlainDocument(std::span<const std::uint8_t> file)
{
    constexpr std::uint32_t kNoEntry = 0xFFFFFFFF;
    constexpr std::uint16_t kSmallSectorShift = 9;
    constexpr std::uint16_t kLargeSectorShift = 12;
    NByteReader header(file);
    header.Seek(0x1E);
    const std::uint16_t sectorShift = header.ReadU16();
    header.Seek(0x30);
    const std::uint64_t firstDirectorySector = header.ReadU32();
    if (header.Failed() || (sectorShift != kSmallSectorShift && sectorShift != kLargeSectorShift)) {
        return false;
    }
    // The header fills the first sector, so sector n starts n + 1 sectors in.
    NByteReader root(file);
    if (!root.Seek(std::size_t((firstDirectorySector + 1) << sectorShift) + 0x44)) {
        return false;
    }
    const std::uint32_t left = root.ReadU32();
    const std::uint32_t right = root.ReadU32();
    return !root.Failed() && left == kNoEntry && right == kNoEntry;
}

} // namespace

std::optional<std::vector<std::uint8_t>> ReadWorkbookStream(std::span<const std::uint8_t> file, std::size_t maxBytes)
{
    InitGsf();
    if (!IsPlainDocument(file)) {
        return std::nullopt;
    }
    GObjectPtr<GsfInput> input(gsf_input_memory_new(file.data(), gsf_off_t(file.size()), FALSE));
    if (!input) {
        return std::nullopt;
    }
    GError* error = nullptr;
    GObjectPtr<GsfInfile> document(gsf_infile_msole_new(input.get(), &error));
    g_clear_error(&error);
    if (!document) {
        return std::nullopt;
    }
    GObjectPtr<GsfInput> stream(gsf_infile_child_by_name(document.get(), "Workbook"));
    if (!stream) {
        return std::nullopt;
    }
    const gsf_off_t size = gsf_input_size(stream.get());
    if (size < 0 || std::uint64_t(size) > maxBytes) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    if (!bytes.empty() && !gsf_input_read(stream.get(), bytes.size(), bytes.data())) {
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> WrapInCompoundDocument(std::span<const std::uint8_t> workbookStream)
{
    InitGsf();

    GObjectPtr<GsfOutput> memory(gsf_output_memory_new());
    if (!memory) {
        return std::nullopt;
    }
    bool written = false;
    {
        GObjectPtr<GsfOutfile> document(gsf_outfile_msole_new(memory.get()));
        if (!document) {
            return std::nullopt;
        }
        GObjectPtr<GsfOutput> stream(gsf_outfile_new_child(document.get(), "Workbook", FALSE));
        written = stream && gsf_output_write(stream.get(), workbookStream.size(), workbookStream.data())
            && gsf_output_close(stream.get());
        written = gsf_output_close(GSF_OUTPUT(document.get())) && written;
    }
    if (!written) {
        return std::nullopt;
    }
    const auto size = std::size_t(gsf_output_size(memory.get()));
    const guint8* bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(memory.get()));
    if (!bytes) {
        return std::nullopt;
    }
    // Closing the document closed the memory output too; its bytes live until it is released.
    return std::vector<std::uint8_t>(bytes, bytes + size);
}

} // namespace plat
