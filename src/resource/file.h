#pragma once

#include "platform/filehandle.h"

#include <cstdint>
#include <string>
#include <string_view>

// CFile is the file object every reader creates on the stack. Read mode loads the whole
// file into memory (through CFileMgr) and reads from there; write mode creates a file on
// the disk and writes through its handle. Sizes and offsets are 32-bit: files of 4 GiB or
// more are not supported. Belongs to the thread that made it.
class CFile {
public:
    static constexpr std::uint32_t kModeRead = 0;
    // Any mode with bit 0 set writes; a non-zero mode with bit 0 clear is invalid.
    static constexpr std::uint32_t kModeWrite = 0x1001;

    CFile() = default;
    ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    // Read mode: the name goes behind "data\" when dataFolder is set (MakeDataPath), then
    // is looked up in the archives and on the disk (diskOnly: the disk only). Write mode:
    // the name is used as given and the file created or truncated; a failure shows an error
    // box with the name. False when the file cannot be opened.
    bool Open(std::string_view name, std::uint32_t mode, bool dataFolder = true, bool diskOnly = false);
    // Copies the next `length` bytes. False, and the position unchanged, when fewer remain.
    bool Read(void* destination, std::uint32_t length);
    // Origin 0 = from the start, 1 = from the current position, 2 = from the end. In read
    // mode a position past the end is clamped to the size and the result is false.
    bool Seek(std::uint32_t distance, int origin);
    // The current position inside the loaded file, then moves past `length` bytes; null
    // (and nothing moved) when fewer remain. Lets large readers walk the file in place.
    const std::uint8_t* Advance(std::uint32_t length);
    // False unless the file was opened for writing and all bytes were written.
    bool Write(const void* source, std::uint32_t length);
    bool Close();

    std::uint32_t GetSize() const { return m_size; }
    std::uint32_t GetPosition() const { return m_position; }
    const std::string& GetName() const { return m_name; }

    // True when the name behind "data\" exists in an archive (unless diskOnly) or on disk.
    static bool IsFileExist(std::string_view name, bool diskOnly);
    // "data\" + name. A drive letter ("C:") makes the name absolute again: everything
    // before the letter is dropped; so does a rooted name ("/...") behind a "\": everything
    // before its "/" is dropped. Runs of "/" become one; "\" and case stay as given.
    static std::string MakeDataPath(std::string_view name);

private:
    plat::FileHandle m_handle;
    std::uint8_t* m_block = nullptr;
    std::uint32_t m_position = 0;
    std::uint32_t m_size = 0;
    std::string m_name;
};
