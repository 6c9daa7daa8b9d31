#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The files of the sample data set, collected before anything is written: loose files of the
// install root (ASCII names with '/', so the set never depends on the file system's name
// encoding) and entries of the main archive (the names the program asks for: "data\..." with
// backslashes, Korean folders as CP949 bytes). Both lists are sorted by name, which makes the
// written set the same byte for byte on every run. Each file has one writer: a name added a
// second time (ignoring ASCII case, as the program's look-ups do) is kept as a conflict that
// names both writers, and the set is not written.
class CSampleFiles {
public:
    using Bytes = std::vector<std::uint8_t>;

    // Names the source group that adds the files that follow, for the conflicts.
    void SetWriter(std::string writer) { m_writer = std::move(writer); }

    void AddDisk(const std::string& path, Bytes bytes);
    void AddDiskText(const std::string& path, std::string_view text);
    void AddArchive(const std::string& name, Bytes bytes);
    void AddArchiveText(const std::string& name, std::string_view text);

    const std::map<std::string, Bytes>& Disk() const { return m_disk; }
    const std::map<std::string, Bytes>& Archive() const { return m_archive; }
    // One line per name added more than once: the name and its two writers.
    const std::vector<std::string>& Conflicts() const { return m_conflicts; }

    // The archive as it is written: a version 2 table with every entry deflated.
    Bytes BuildArchive() const;
    // Writes the loose files and the archive (kArchiveName) under `root`, creating folders as
    // needed. False, with the reason in `error`, when a file cannot be written.
    bool WriteTo(const std::filesystem::path& root, std::string& error) const;

    static constexpr const char* kArchiveName = "data.vxa";

private:
    // The writer of each name so far, by the name with ASCII letters lower-cased.
    using Writers = std::map<std::string, std::string>;
    void Claim(Writers& writers, const std::string& name);

    std::map<std::string, Bytes> m_disk;
    std::map<std::string, Bytes> m_archive;
    Writers m_diskWriters;
    Writers m_archiveWriters;
    std::string m_writer;
    std::vector<std::string> m_conflicts;
};
