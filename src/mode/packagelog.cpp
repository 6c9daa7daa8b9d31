/*
 * Writes a text log of unpacked packages. WritePackageLog makes the folder, builds the file stem
 * from package name and date, has PackageLogText lay out the entries, and puts the text in the
 * first name for which CreateNew succeeds.
 */
#include "mode/packagelog.h"

#include "platform/filehandle.h"
#include "platform/fs.h"

namespace {

constexpr std::string_view kPackageLogFolder = "PackageItemTest";
constexpr std::size_t kPackageLogNameMax = 259;
constexpr int kPackageLogLastSuffix = 999;

std::string PackageLogText(std::span<const SPackageLogEntry> entries)
{
    std::string text = "============================START============================\n";
    // The counts are 32-bit each; their sum is not.
    std::int64_t total = 0;
    for (const SPackageLogEntry& entry : entries) {
        text += entry.name + "\t\t\t" + std::to_string(entry.count) + "\t(" + std::to_string(entry.value) + ")\n";
        // Counts of 2 and 3 give the closing line "Unpacked 5 Packages"; an empty list gives 0.
        total += entry.count;
    }
    text += "============================END============================\n";
    text += "Unpacked " + std::to_string(total) + " Packages\n";
    return text;
}

} // namespace

bool WritePackageLog(std::string_view packageName, const plat::LocalTime& date, std::span<const SPackageLogEntry> entries)
{
    if (!plat::CreateFolderPath(kPackageLogFolder)) {
        return false;
    }
    const std::string stem = std::string(kPackageLogFolder) + "\\"
        + plat::SafeComponent(packageName.substr(0, kPackageLogNameMax)) + "(" + std::to_string(date.year) + "_"
        + std::to_string(date.month) + "_" + std::to_string(date.day) + ")";
    const std::string text = PackageLogText(entries);
    // The bare stem is tried first, then _1 up to _999, so 1000 failures to create end in false; a
    // failed write is returned at once and no further name is tried.
    for (int suffix = 0; suffix <= kPackageLogLastSuffix; ++suffix) {
        const std::string name = suffix == 0 ? stem + ".txt" : stem + "_" + std::to_string(suffix) + ".txt";
        plat::FileHandle file;
        if (file.CreateNew(name)) {
            return file.Write(text.data(), text.size());
        }
    }
    return false;
}
