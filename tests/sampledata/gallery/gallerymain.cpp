// scripts/gallery's program: the sample road with the window gallery's walk, every picture
// written into the folder given (--out), only the windows named where --only names some (ids,
// or class names of windows and controls). Exit code 0 when every window was made and drawn
// inside the screen, 1 when a problem was found (listed on standard error and in the index),
// 2 when the road could not be set up.
#include "galleryrun.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

bool ParseOptions(int argc, char** argv, SGalleryOptions& options)
{
    options.out = "gallery";
    bool only = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        if (word == "--out" && i + 1 < argc) {
            options.out = argv[++i];
            only = false;
        } else if (word == "--only") {
            only = true;
        } else if (only && !word.empty() && word[0] != '-') {
            char* end = nullptr;
            const long id = std::strtol(word.c_str(), &end, 10);
            if (*end == '\0') {
                options.onlyIds.insert(int(id));
            } else {
                options.onlyClasses.insert(word);
            }
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    SGalleryOptions options;
    if (!ParseOptions(argc, argv, options)) {
        std::cerr << "usage: gallery [--out DIR] [--only ID|CLASS...]\n";
        return 2;
    }
    std::error_code failed;
    std::filesystem::create_directories(options.out, failed);
    options.out = std::filesystem::absolute(options.out, failed);
    // The pictures of an earlier run go, so that the folder shows this run alone.
    for (const auto& item : std::filesystem::directory_iterator(options.out, failed)) {
        const std::filesystem::path extension = item.path().extension();
        if (item.is_regular_file() && (extension == ".png" || extension == ".txt" || extension == ".html")) {
            std::filesystem::remove(item.path(), failed);
        }
    }
    if (failed) {
        std::cerr << "gallery: cannot make " << options.out << ": " << failed.message() << "\n";
        return 2;
    }
    CGalleryWalk walk(options, AllGalleryScenes());
    const SGalleryRun run = RunGallery(walk);
    if (!run.prepared) {
        std::cerr << "gallery: " << run.context << "\n";
        return 2;
    }
    if (!run.finished) {
        std::cerr << "gallery: " << run.context;
        return 1;
    }
    for (const std::string& problem : walk.Problems()) {
        std::cerr << "gallery: " << problem << "\n";
    }
    std::cout << "gallery: " << walk.Entries().size() << " pictures in " << (options.out / "index.html").string()
              << ", " << walk.Problems().size() << " problems\n";
    return walk.Problems().empty() ? 0 : 1;
}
