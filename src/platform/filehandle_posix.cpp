/*
 * Wraps one POSIX descriptor, with -1 standing for closed. The opening methods first close what
 * the handle held, so a failed open leaves it closed rather than on the old file. Read, ReadAt and
 * Write loop because one system call may move fewer bytes than asked. A mapping outlives the
 * descriptor it was made from, which is why Unmap is static and needs only the view and its
 * length.
 */
#include "platform/filehandle.h"

#include "platform/fs.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace plat {

FileHandle::~FileHandle()
{
    Close();
}

// Leaves the source at -1, so its destructor does not close the descriptor taken over here.
FileHandle::FileHandle(FileHandle&& other) noexcept
    : m_fd(std::exchange(other.m_fd, -1))
{
}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept
{
    // Without this check a self-move would close the handle's own file.
    if (this != &other) {
        Close();
        m_fd = std::exchange(other.m_fd, -1);
    }
    return *this;
}

bool FileHandle::OpenRead(std::string_view name)
{
    Close();
    const auto path = ResolvePath(name, PathUse::Read);
    if (!path) {
        return false;
    }
    // Not blocking: opening a FIFO would otherwise wait for a writer before the kind check.
    const int fd = ::open(path->c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        return false;
    }
    struct stat info { };
    // Checks the descriptor, not the path, so the answer is about the very file that was opened
    // even if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

bool FileHandle::Create(std::string_view name)
{
    Close();
    const auto path = ResolvePath(name, PathUse::Write);
    if (!path) {
        return false;
    }
    m_fd = ::open(path->c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    return m_fd >= 0;
}

bool FileHandle::CreateNew(std::string_view name)
{
    Close();
    const auto path = ResolvePath(name, PathUse::Write);
    if (!path) {
        return false;
    }
    // O_EXCL makes the existence test and the creation one step, so two programs creating the same
    // name cannot both succeed.
    m_fd = ::open(path->c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    return m_fd >= 0;
}

bool FileHandle::OpenAppend(std::string_view name)
{
    Close();
    const auto path = ResolvePath(name, PathUse::Write);
    if (!path) {
        return false;
    }
    m_fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    return m_fd >= 0;
}

void FileHandle::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

std::uint64_t FileHandle::Size() const
{
    struct stat info { };
    if (m_fd < 0 || ::fstat(m_fd, &info) != 0) {
        return 0;
    }
    return static_cast<std::uint64_t>(info.st_size);
}

bool FileHandle::Read(void* out, std::size_t n)
{
    auto* dst = static_cast<std::uint8_t*>(out);
    while (n > 0) {
        const ssize_t got = ::read(m_fd, dst, n);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        // Zero is the end of the file. Asking for 10 bytes with 4 left stores those 4, moves the
        // position past them and then fails.
        if (got <= 0) {
            return false;
        }
        dst += got;
        n -= static_cast<std::size_t>(got);
    }
    // With n == 0 the loop is skipped, so the result then only tells whether the file is open.
    return m_fd >= 0;
}

bool FileHandle::ReadAt(std::uint64_t offset, void* out, std::size_t n)
{
    auto* dst = static_cast<std::uint8_t*>(out);
    while (n > 0) {
        // pread takes its own offset and leaves the file position alone, so ReadAt does not
        // disturb a sequence of Read calls.
        const ssize_t got = ::pread(m_fd, dst, n, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        dst += got;
        offset += static_cast<std::uint64_t>(got);
        n -= static_cast<std::size_t>(got);
    }
    return m_fd >= 0;
}

bool FileHandle::Write(const void* data, std::size_t n)
{
    const auto* src = static_cast<const std::uint8_t*>(data);
    while (n > 0) {
        const ssize_t put = ::write(m_fd, src, n);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return false;
        }
        src += put;
        n -= static_cast<std::size_t>(put);
    }
    return m_fd >= 0;
}

bool FileHandle::Seek(std::int64_t distance, SeekOrigin origin)
{
    const int whence = origin == SeekOrigin::Begin ? SEEK_SET : origin == SeekOrigin::Current ? SEEK_CUR : SEEK_END;
    // A target before the start of the file fails; one past the end is accepted, and a later Read
    // there fails.
    return m_fd >= 0 && ::lseek(m_fd, static_cast<off_t>(distance), whence) >= 0;
}

const std::uint8_t* FileHandle::Map(std::uint64_t offset, std::size_t length)
{
    // mmap rejects a zero length, so an empty range gives null like any other failure.
    if (m_fd < 0 || length == 0) {
        return nullptr;
    }
    void* view = ::mmap(nullptr, length, PROT_READ, MAP_PRIVATE, m_fd, static_cast<off_t>(offset));
    return view == MAP_FAILED ? nullptr : static_cast<const std::uint8_t*>(view);
}

void FileHandle::Unmap(const std::uint8_t* view, std::size_t length)
{
    if (view) {
        ::munmap(const_cast<std::uint8_t*>(view), length);
    }
}

std::size_t FileHandle::MapGranularity()
{
    const long page = ::sysconf(_SC_PAGESIZE);
    return page > 0 ? static_cast<std::size_t>(page) : 4096;
}

} // namespace plat
