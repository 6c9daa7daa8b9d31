#pragma once

#include "samplemanifest.h"

#include <filesystem>
#include <string>

class CSampleFiles;

// Collects every file of the sample data set for the manifest's values. False, with the
// reason in `error`, when a source (an installed font) is missing or a file has two writers.
bool BuildSampleDataSet(const SSampleManifest& manifest, CSampleFiles& files, std::string& error);

// Builds the set and writes it under `root`.
bool WriteSampleDataSet(const SSampleManifest& manifest, const std::filesystem::path& root, std::string& error);
