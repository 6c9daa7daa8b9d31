#pragma once

#include <filesystem>

// Writes the seeds of the PNG and JPEG decoder target ("image") below the corpus root.
void WriteImageSeeds(const std::filesystem::path& root);
// Writes the seeds of the sound file target ("sound") below the corpus root.
void WriteSoundSeeds(const std::filesystem::path& root);
// Writes the seeds of the video target ("video") below the corpus root.
void WriteVideoSeeds(const std::filesystem::path& root);
