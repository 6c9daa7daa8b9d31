/*
 * Reads come from a memory block that CFileMgr loaded, writes go through a disk handle, and after
 * Open at most one of the two is live. Read and Seek try the handle first and fall back to the
 * block; Advance needs the block and Write needs the handle. In read mode m_position never exceeds
 * m_size, and the range checks rely on that.
 */
#include "resource/file.h"

#include "resource/errorbox.h"
#include "resource/filemgr.h"

#include <cstring>

CFile::~CFile()
{
    Close();
}

std::string CFile::MakeDataPath(std::string_view name)
{
    std::string path = "data\\";
    path += name;
    // The prefix goes on first and is cut off again when the name proves absolute: "C:\a.spr"
    // becomes "data\C:\a.spr" with the colon at 6, so erasing 5 characters leaves "C:\a.spr".
    const std::size_t colon = path.find(':');
    if (colon != std::string::npos && colon > 0) {
        path.erase(0, colon - 1);
    } else if (const std::size_t rooted = path.find("\\/"); rooted != std::string::npos) {
        // This platform's absolute names begin with "/": one behind a folder ("texture\" + a
        // picture the program names by its disk path) leaves the data folder as a drive does.
        path.erase(0, rooted + 1);
    }
    std::size_t slashes = 0;
    // The search resumes at the same index after an erase, so "///" shrinks to "/" and not to
    // "//".
    while (path.size() >= 2 && (slashes = path.find("//", slashes)) != std::string::npos) {
        path.erase(slashes, 1);
    }
    return path;
}

bool CFile::IsFileExist(std::string_view name, bool diskOnly)
{
    return CFileMgr::IsExist(MakeDataPath(name), diskOnly);
}

bool CFile::Open(std::string_view name, std::uint32_t mode, bool dataFolder, bool diskOnly)
{
    Close();
    m_position = 0;
    if (mode == kModeRead) {
        m_name = dataFolder ? MakeDataPath(name) : std::string(name);
        std::uint32_t size = 0;
        m_block = CFileMgr::LoadFile(m_name, size, diskOnly);
        m_size = m_block ? size : 0;
        return m_block != nullptr;
    }
    if ((mode & 1) == 0) {
        return false;
    }
    m_name = name;
    if (!m_handle.Create(m_name)) {
        ShowErrorBox(m_name);
        return false;
    }
    m_size = 0;
    return true;
}

bool CFile::Read(void* destination, std::uint32_t length)
{
    if (m_handle.IsOpen()) {
        return m_handle.Read(destination, length);
    }
    // Subtracting avoids the overflow that m_position + length could meet: with size 100 and
    // position 90, 10 bytes pass and 11 fail.
    if (!m_block || length > m_size - m_position) {
        return false;
    }
    if (length > 0) {
        std::memcpy(destination, m_block + m_position, length);
    }
    m_position += length;
    return true;
}

bool CFile::Seek(std::uint32_t distance, int origin)
{
    if (m_handle.IsOpen()) {
        const plat::SeekOrigin from = origin == 0 ? plat::SeekOrigin::Begin
            : origin == 1                         ? plat::SeekOrigin::Current
                                                  : plat::SeekOrigin::End;
        return m_handle.Seek(distance, from);
    }
    if (!m_block) {
        return false;
    }
    // 64 bits keep the sum from wrapping: position 10 plus 0xFFFFFFFF would become 9 in 32 bits
    // and pass as valid.
    std::uint64_t target = distance;
    if (origin == 1) {
        target += m_position;
    } else if (origin == 2) {
        target += m_size;
    }
    if (target > m_size) {
        m_position = m_size;
        return false;
    }
    m_position = static_cast<std::uint32_t>(target);
    return true;
}

const std::uint8_t* CFile::Advance(std::uint32_t length)
{
    if (!m_block || length > m_size - m_position) {
        return nullptr;
    }
    // The pointer aims into m_block, so it dies with the next Open, Close or destruction.
    const std::uint8_t* at = m_block + m_position;
    m_position += length;
    return at;
}

bool CFile::Write(const void* source, std::uint32_t length)
{
    return m_handle.IsOpen() && m_handle.Write(source, length);
}

bool CFile::Close()
{
    if (m_handle.IsOpen()) {
        m_handle.Close();
    }
    if (m_block) {
        CFileMgr::FreeFile(m_block);
        m_block = nullptr;
    }
    m_size = 0;
    m_position = 0;
    return true;
}
