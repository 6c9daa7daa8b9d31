/*
 * Serves one video to libavformat through callbacks, either from memory or from an open
 * descriptor. A factory builds the source, OpenIo makes a context whose opaque pointer is that
 * source, and Read and Seek then share one position. Since the context points back at the source,
 * it must not be used after the source is destroyed.
 */
#include "platform/video/videosource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace plat {
namespace {

constexpr int kIoBufferBytes = 32 * 1024;

} // namespace

VideoSource::VideoSource(const std::uint8_t* bytes, int fd, std::uint64_t size)
    : m_bytes(bytes)
    , m_fd(fd)
    , m_size(size)
{
}

VideoSource::~VideoSource()
{
    if (m_fd >= 0) {
        close(m_fd);
    }
}

std::unique_ptr<VideoSource> VideoSource::FromMemory(std::span<const std::uint8_t> bytes)
{
    return std::unique_ptr<VideoSource>(new VideoSource(bytes.data(), -1, bytes.size()));
}

std::unique_ptr<VideoSource> VideoSource::FromFile(const std::filesystem::path& path)
{
    // Without O_NONBLOCK, opening a pipe named like a video would wait for a writer before the
    // check below could refuse it; reads of a regular file ignore the flag.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return nullptr;
    }
    struct stat info { };
    // fstat looks at the descriptor already open, so the file checked is the file read even if the
    // path is replaced meanwhile. The size found here stays the bound for Read and Seek.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size < 0) {
        close(fd);
        return nullptr;
    }
    return std::unique_ptr<VideoSource>(new VideoSource(nullptr, fd, std::uint64_t(info.st_size)));
}

AVIOContext* VideoSource::OpenIo()
{
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    if (!buffer) {
        return nullptr;
    }
    AVIOContext* io
        = avio_alloc_context(buffer, kIoBufferBytes, 0, this, &VideoSource::Read, nullptr, &VideoSource::Seek);
    // The context takes the buffer only on success; on failure it is still ours to free.
    if (!io) {
        av_free(buffer);
        return nullptr;
    }
    m_position = 0;
    m_readFailed = false;
    return io;
}

void VideoSource::FreeIo(AVIOContext*& io)
{
    if (io) {
        // libavformat may have swapped the buffer since OpenIo, so the one the context holds now
        // is freed, before the context itself.
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
}

int VideoSource::Read(void* self, std::uint8_t* out, int size)
{
    auto& source = *static_cast<VideoSource*>(self);
    const std::uint64_t left = source.m_size - std::min(source.m_position, source.m_size);
    // With 100000 bytes, position 90000 and a request of 32768, count is 10000.
    const auto count = std::size_t(std::min<std::uint64_t>(left, std::uint64_t(std::max(size, 0))));
    if (count == 0) {
        return AVERROR_EOF;
    }
    if (source.m_bytes) {
        std::memcpy(out, source.m_bytes + source.m_position, count);
        source.m_position += count;
        return int(count);
    }
    ssize_t got = -1;
    do {
        got = pread(source.m_fd, out, count, off_t(source.m_position));
    } while (got < 0 && errno == EINTR);
    if (got < 0) {
        source.m_readFailed = true;
        return AVERROR(EIO);
    }
    if (got == 0) {
        return AVERROR_EOF; // the file shrank under us
    }
    // pread may return fewer bytes than asked, so the position moves by what arrived.
    source.m_position += std::uint64_t(got);
    return int(got);
}

std::int64_t VideoSource::Seek(void* self, std::int64_t offset, int whence)
{
    auto& source = *static_cast<VideoSource*>(self);
    const auto size = std::int64_t(source.m_size);
    std::int64_t base = 0;
    // AVSEEK_FORCE is a flag that can be combined with whence, so it is masked off first.
    switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
        return size;
    case SEEK_SET:
        break;
    case SEEK_CUR:
        base = std::int64_t(source.m_position);
        break;
    case SEEK_END:
        base = size;
        break;
    default:
        return AVERROR(EINVAL);
    }
    // Within [0, size], without overflowing on a wild offset.
    if (offset < -base || offset > size - base) {
        return AVERROR(EINVAL);
    }
    // With size 1000, SEEK_END and offset -100 give 900; offset 0 gives 1000, where the next Read
    // reports the end.
    source.m_position = std::uint64_t(base + offset);
    return base + offset;
}

} // namespace plat
