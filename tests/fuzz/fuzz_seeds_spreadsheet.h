#pragma once

#include <filesystem>

// Writes the seeds of the packed entry-queue file ("bex") and spreadsheet ("xls") targets below
// the corpus root.
void WriteSpreadsheetSeeds(const std::filesystem::path& root);
