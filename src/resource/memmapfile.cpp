/*
 * Serves byte ranges of an open file from a single mapped view, or from a heap buffer once mapping
 * has failed. GetData reuses the view if it holds the whole request; otherwise it releases it and
 * maps another, halving the window after each failure. m_window carries the mode: non-zero means
 * mapping, zero means plain reads until the next Open.
 */
#include "resource/memmapfile.h"

#include <algorithm>

const std::uint8_t* CMemMapFile::lcSystemMapper::Map(plat::FileHandle& file, std::uint64_t offset, std::uint64_t length)
{
    if (length > SIZE_MAX) {
        return nullptr;
    }
    return file.Map(offset, static_cast<std::size_t>(length));
}

void CMemMapFile::lcSystemMapper::Unmap(const std::uint8_t* view, std::uint64_t length)
{
    plat::FileHandle::Unmap(view, static_cast<std::size_t>(length));
}

CMemMapFile::CMemMapFile()
    : CMemMapFile(std::make_unique<lcSystemMapper>(), kFirstWindowBytes, plat::FileHandle::MapGranularity())
{
}

// A granularity of 0 becomes 1, as GetData takes offsets modulo this value.
CMemMapFile::CMemMapFile(
    std::unique_ptr<lcMapper> mapper, std::uint64_t firstWindowBytes, std::uint64_t granularityBytes)
    : m_mapper(std::move(mapper))
    , m_firstWindow(firstWindowBytes)
    , m_window(firstWindowBytes)
    , m_granularity(granularityBytes > 0 ? granularityBytes : 1)
{
}

CMemMapFile::~CMemMapFile()
{
    Close();
}

bool CMemMapFile::Open(std::string_view name)
{
    Close();
    // Reopening tries mapping again at the full first size, even if the previous file ended in
    // plain reads.
    m_window = m_firstWindow;
    if (!m_file.OpenRead(name)) {
        return false;
    }
    m_fileSize = m_file.Size();
    if (m_fileSize == 0) {
        m_window = 0;
        return false;
    }
    return true;
}

void CMemMapFile::ReleaseView()
{
    if (m_view && m_window != 0) {
        m_mapper->Unmap(m_view, m_viewLength);
    }
    m_view = nullptr;
    m_viewStart = 0;
    m_viewLength = 0;
}

void CMemMapFile::Close()
{
    ReleaseView();
    m_file.Close();
    m_fileSize = 0;
    m_readBuffer.clear();
    m_readBuffer.shrink_to_fit();
}

const std::uint8_t* CMemMapFile::GetData(std::uint64_t offset, std::uint64_t length)
{
    // Comparing with m_fileSize - offset avoids the overflow that offset + length could have; the
    // additions further down rely on this check.
    if (!m_file.IsOpen() || offset > m_fileSize || length > m_fileSize - offset) {
        return nullptr;
    }
    if (length == 0) {
        // Nothing to map (the offset may be the end of the file); any readable address does.
        static const std::uint8_t kNoBytes = 0;
        return &kNoBytes;
    }
    if (m_window != 0) {
        if (m_view && offset >= m_viewStart && offset + length <= m_viewStart + m_viewLength) {
            return m_view + (offset - m_viewStart);
        }
        ReleaseView();
        // The view starts on a granularity boundary: with 65536, offset 70000 maps from 65536 and
        // the result points 4464 bytes into the view.
        const std::uint64_t start = offset - offset % m_granularity;
        while (m_window != 0 && m_window >= length) {
            // The view always covers the whole request, even where rounding the start down
            // to the granularity pushes its end past one window.
            const std::uint64_t wanted = std::max(m_window, offset + length - start);
            // With a window and granularity of 65536, offset 65000 and length 2000 want 67000
            // bytes from 0; the end of the file cuts that if it comes sooner.
            const std::uint64_t viewLength = std::min(wanted, m_fileSize - start);
            if (const std::uint8_t* view = m_mapper->Map(m_file, start, viewLength)) {
                m_view = view;
                m_viewStart = start;
                m_viewLength = viewLength;
                return m_view + (offset - start);
            }
            m_window /= 2;
        }
        m_window = 0;
    }
    if (length > SIZE_MAX) {
        return nullptr;
    }
    if (m_readBuffer.size() < length) {
        m_readBuffer.resize(static_cast<std::size_t>(length));
    }
    if (!m_file.ReadAt(offset, m_readBuffer.data(), static_cast<std::size_t>(length))) {
        return nullptr;
    }
    return m_readBuffer.data();
}
