#pragma once

#include <filesystem>
#include <string_view>

// A fresh temporary folder made the install root for one test: fixtures are written into
// it by their disk names (UTF-8, "/"), and it is removed with everything in it on
// destruction, when the previous install root comes back.
class TempInstallRoot {
public:
    TempInstallRoot();
    ~TempInstallRoot();
    TempInstallRoot(const TempInstallRoot&) = delete;
    TempInstallRoot& operator=(const TempInstallRoot&) = delete;

    // The root as an absolute path without links, as plat::InstallRoot() reports it.
    const std::filesystem::path& Path() const { return m_path; }
    // Writes a file below the root, making its folders; `relative` is the disk name, so
    // Korean names are written as u8"..." literals.
    void WriteFile(const std::filesystem::path& relative, std::string_view bytes = {}) const;
    void MakeFolder(const std::filesystem::path& relative) const;

private:
    std::filesystem::path m_previous;
    std::filesystem::path m_path;
};
