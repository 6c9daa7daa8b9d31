/*
 * Swaps the process-wide install root for a new temporary folder and puts the previous one back on
 * destruction. The old root is read before anything changes, and failures are reported as test
 * failures rather than thrown where the code checks for them itself.
 */
#include "support/tempinstallroot.h"

#include "platform/fs.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <system_error>

TempInstallRoot::TempInstallRoot()
    : m_previous(plat::InstallRoot())
{
    // mkdtemp replaces the X characters in place, so it needs a string it can write to.
    std::string pattern = (std::filesystem::temp_directory_path() / "quen-root-XXXXXX").native();
    if (!mkdtemp(pattern.data())) {
        ADD_FAILURE() << "cannot make a temporary folder from " << pattern;
        return;
    }
    m_path = std::filesystem::canonical(pattern);
    if (!plat::SetInstallRoot(m_path)) {
        ADD_FAILURE() << "cannot make " << m_path << " the install root";
    }
}

TempInstallRoot::~TempInstallRoot()
{
    plat::SetInstallRoot(m_previous);
    // The path is empty when no folder was made. The error_code overload keeps a failed removal
    // from throwing out of the destructor.
    if (!m_path.empty()) {
        std::error_code error;
        std::filesystem::remove_all(m_path, error);
    }
}

void TempInstallRoot::WriteFile(const std::filesystem::path& relative, std::string_view bytes) const
{
    const std::filesystem::path path = m_path / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        ADD_FAILURE() << "cannot write the fixture " << path;
    }
}

void TempInstallRoot::MakeFolder(const std::filesystem::path& relative) const
{
    std::filesystem::create_directories(m_path / relative);
}
