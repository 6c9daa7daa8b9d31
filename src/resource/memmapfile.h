#pragma once

#include "platform/filehandle.h"
#include "resource/memfile.h"

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// CMemMapFile is the CMemFile of an archive on the disk. It maps one read-only view of the
// file at a time; the first view covers the whole file (64-bit address space), so pointers
// normally stay valid for the life of the object. When a view cannot be mapped it tries one
// half the size, down to the request's length, and then switches for good to plain reads
// into a buffer of its own.
//
// The archive must not be changed or truncated while it is open: a mapped file that shrinks
// raises SIGBUS. The patcher runs before the client starts. Not thread-safe: the archive
// reader calls it under its own lock.
class CMemMapFile final : public CMemFile {
public:
    // How views are made; tests substitute one that fails or records.
    class lcMapper {
    public:
        virtual ~lcMapper() = default;
        virtual const std::uint8_t* Map(plat::FileHandle& file, std::uint64_t offset, std::uint64_t length) = 0;
        virtual void Unmap(const std::uint8_t* view, std::uint64_t length) = 0;
    };
    // Maps through plat::FileHandle.
    class lcSystemMapper final : public lcMapper {
    public:
        const std::uint8_t* Map(plat::FileHandle& file, std::uint64_t offset, std::uint64_t length) override;
        void Unmap(const std::uint8_t* view, std::uint64_t length) override;
    };

    // The first view's size: every archive the format can address (4 GiB).
    static constexpr std::uint64_t kFirstWindowBytes = std::uint64_t { 1 } << 32;

    CMemMapFile();
    CMemMapFile(std::unique_ptr<lcMapper> mapper, std::uint64_t firstWindowBytes, std::uint64_t granularityBytes);
    ~CMemMapFile() override;
    CMemMapFile(const CMemMapFile&) = delete;
    CMemMapFile& operator=(const CMemMapFile&) = delete;

    // Opens the file (a name in the program's form) for reading. False when it is missing,
    // or when it is empty so that nothing can be mapped; a file that exists stays readable
    // through GetData either way.
    bool Open(std::string_view name);
    void Close();

    std::uint64_t GetSize() const override { return m_fileSize; }
    const std::uint8_t* GetData(std::uint64_t offset, std::uint64_t length) override;

    // False once mapping has been given up for plain reads.
    bool IsMapping() const { return m_window != 0; }

private:
    void ReleaseView();

    std::unique_ptr<lcMapper> m_mapper;
    plat::FileHandle m_file;
    std::uint64_t m_fileSize = 0;
    std::uint64_t m_firstWindow;
    std::uint64_t m_window;
    std::uint64_t m_granularity;
    const std::uint8_t* m_view = nullptr;
    std::uint64_t m_viewStart = 0;
    std::uint64_t m_viewLength = 0;
    // Plain-read mode only; grows to the largest request.
    std::vector<std::uint8_t> m_readBuffer;
};
