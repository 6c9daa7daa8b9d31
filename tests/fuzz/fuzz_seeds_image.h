#pragma once

#include <filesystem>

// Writes the seeds of the PNG and JPEG decoder target ("image") below the corpus root.
void WriteImageSeeds(const std::filesystem::path& root);
