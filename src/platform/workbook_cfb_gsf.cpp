// The compound document around a written workbook stream, made by libgsf in memory.
#include "platform/workbook.h"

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

} // namespace

std::optional<std::vector<std::uint8_t>> WrapInCompoundDocument(std::span<const std::uint8_t> workbookStream)
{
    static std::once_flag initialized;
    std::call_once(initialized, [] { gsf_init(); });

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
