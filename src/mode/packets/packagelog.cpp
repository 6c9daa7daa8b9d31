/*
 * Writes a package's entries and their total to a new text file, named after the package and the
 * date. The folder is created first, then the text is built once, and numbered names are tried
 * until a file can be created.
 */
#include "mode/packets/packagelog.h"

#include "platform/filehandle.h"
#include "platform/fs.h"

#include <cstdio>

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
        text += entry.name;
        text += "\t\t\t";
        text += std::to_string(entry.count);
        text += "\t(";
        text += std::to_string(entry.value);
        text += ")\n";
        // Sums the counts, not the lines: two entries with counts 2 and 3 end in "Unpacked 5
        // Packages".
        total += entry.count;
    }
    text += "============================END============================\n";
    text += "Unpacked ";
    text += std::to_string(total);
    text += " Packages\n";
    return text;
}

} // namespace

bool WritePackageLog(std::string_view packageName, const plat::LocalTime& date, std::span<const SPackageLogEntry> entries)
{
    if (!plat::CreateFolderPath(kPackageLogFolder)) {
        return false;
    }
    char day[48];
    std::snprintf(day, sizeof day, "(%d_%d_%d)", date.year, date.month, date.day);
    std::string stem(kPackageLogFolder);
    stem += '\\';
    // The cut applies to the package name alone, so the date and suffix added later stay whole.
    stem += plat::SafeComponent(packageName.substr(0, kPackageLogNameMax));
    stem += day;
    const std::string text = PackageLogText(entries);
    for (int suffix = 0; suffix <= kPackageLogLastSuffix; ++suffix) {
        std::string name = stem;
        if (suffix != 0) {
            name += '_';
            name += std::to_string(suffix);
        }
        name += ".txt";
        plat::FileHandle file;
        // A failed write returns false at once; only a failed creation moves on to the next
        // suffix, from none through _1 to _999.
        if (file.CreateNew(name)) {
            return file.Write(text.data(), text.size());
        }
    }
    return false;
}
