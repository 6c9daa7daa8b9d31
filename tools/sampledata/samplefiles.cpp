/*
 * Collects named byte blocks in two sorted maps, loose files and archive entries, and later turns
 * them into files. Each addition first claims its name for the current writer, then stores the
 * bytes; a clash is only recorded, so the caller has to check Conflicts() before WriteTo, which
 * does not.
 */
#include "samplefiles.h"

#include "platform/codepage.h"
#include "support/archivewriter.h"

#include <fstream>

namespace {

constexpr std::uint32_t kArchiveVersion = 0x200;
constexpr std::uint8_t kDeflated = 1;

CSampleFiles::Bytes TextBytes(std::string_view text)
{
    return { text.begin(), text.end() };
}

bool WriteFile(const std::filesystem::path& path, const CSampleFiles::Bytes& bytes, std::string& error)
{
    std::error_code ec;
    // The result is not examined here: without the folder the stream fails to open, and the check
    // below reports it.
    std::filesystem::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so a full disk shows in the stream's state before it is tested.
    out.close();
    if (!out) {
        error = "cannot write " + path.string();
        return false;
    }
    return true;
}

std::string LowerAscii(std::string name)
{
    for (char& c : name) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return name;
}

} // namespace

void CSampleFiles::Claim(Writers& writers, const std::string& name)
{
    // emplace keeps an existing entry, so a third claim is also reported against the first writer.
    // "A/B.txt" and "a/b.txt" share the key "a/b.txt".
    const auto [claimed, isNew] = writers.emplace(LowerAscii(name), m_writer);
    if (!isNew) {
        // Archive names carry their Korean folders as CP949 bytes: shown readable.
        m_conflicts.push_back(
            plat::ToUtf8(name, 949) + " is written by " + claimed->second + " and again by " + m_writer);
    }
}

void CSampleFiles::AddDisk(const std::string& path, Bytes bytes)
{
    Claim(m_diskWriters, path);
    m_disk[path] = std::move(bytes);
}

void CSampleFiles::AddDiskText(const std::string& path, std::string_view text)
{
    AddDisk(path, TextBytes(text));
}

void CSampleFiles::AddArchive(const std::string& name, Bytes bytes)
{
    Claim(m_archiveWriters, name);
    m_archive[name] = std::move(bytes);
}

void CSampleFiles::AddArchiveText(const std::string& name, std::string_view text)
{
    AddArchive(name, TextBytes(text));
}

CSampleFiles::Bytes CSampleFiles::BuildArchive() const
{
    ArchiveWriter writer(kArchiveVersion);
    for (const auto& [name, bytes] : m_archive) {
        writer.Add(name, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), kDeflated);
    }
    return writer.Build();
}

bool CSampleFiles::WriteTo(const std::filesystem::path& root, std::string& error) const
{
    // The archive goes last; a failure stops the run and leaves the files already written.
    for (const auto& [path, bytes] : m_disk) {
        if (!WriteFile(root / path, bytes, error)) {
            return false;
        }
    }
    return WriteFile(root / kArchiveName, BuildArchive(), error);
}
