#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

struct AVIOContext;

namespace plat {

// The bytes of one video as libavformat reads them, through a reading context of our own:
// memory read in place (never copied), or a file of the disk read at offsets. libavformat
// opens nothing else for it. Owned by the video's stream; one thread at a time.
class VideoSource {
public:
    // The bytes must outlive the source.
    static std::unique_ptr<VideoSource> FromMemory(std::span<const std::uint8_t> bytes);
    // Null when the path is not a regular file that can be opened for reading.
    static std::unique_ptr<VideoSource> FromFile(const std::filesystem::path& path);
    ~VideoSource();
    VideoSource(const VideoSource&) = delete;
    VideoSource& operator=(const VideoSource&) = delete;

    std::uint64_t Size() const { return m_size; }
    // True when reading the disk failed since the reading context was opened.
    bool ReadFailed() const { return m_readFailed; }
    // A reading context from the first byte (an earlier one must be freed first); null when
    // out of memory. Free it with FreeIo.
    AVIOContext* OpenIo();
    static void FreeIo(AVIOContext*& io);

private:
    VideoSource(const std::uint8_t* bytes, int fd, std::uint64_t size);

    static int Read(void* self, std::uint8_t* out, int size);
    static std::int64_t Seek(void* self, std::int64_t offset, int whence);

    const std::uint8_t* m_bytes; // null for a file
    int m_fd; // -1 for memory
    std::uint64_t m_size;
    std::uint64_t m_position = 0;
    bool m_readFailed = false;
};

} // namespace plat
