// sampledata --out DIR [--port N] [--map NAME]: writes the sample data set into DIR.
#include "sampledataset.h"

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace {

constexpr const char* kUsage = "usage: sampledata --out DIR [--port N] [--map NAME]\n";

// The map name becomes file names inside and outside the archive: letters, digits and '_'.
bool IsSafeMapName(std::string_view name)
{
    if (name.empty() || name.size() > 32) {
        return false;
    }
    for (const char c : name) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (!letter && !(c >= '0' && c <= '9') && c != '_') {
            return false;
        }
    }
    return true;
}

bool ParsePort(std::string_view text, int& port)
{
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
    return ec == std::errc() && end == text.data() + text.size() && port > 0 && port < 65536;
}

} // namespace

int main(int argc, char** argv)
{
    SSampleManifest manifest;
    std::string out;
    for (int i = 1; i < argc; ++i) {
        const std::string_view option = argv[i];
        if (i + 1 >= argc) {
            std::fputs(kUsage, stderr);
            return 2;
        }
        const std::string_view value = argv[++i];
        bool ok = true;
        if (option == "--out") {
            out = value;
        } else if (option == "--port") {
            ok = ParsePort(value, manifest.port);
        } else if (option == "--map") {
            // The hall keeps its own name, so the two maps never share files.
            ok = IsSafeMapName(value) && value != manifest.hallName;
            manifest.mapName = value;
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "sampledata: bad option %s %s\n%s", argv[i - 1], argv[i], kUsage);
            return 2;
        }
    }
    if (out.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    std::string error;
    if (!WriteSampleDataSet(manifest, out, error)) {
        std::fprintf(stderr, "sampledata: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
