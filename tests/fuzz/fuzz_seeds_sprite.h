#pragma once

#include <filesystem>

// Writes the seeds of the sprite ("spr") and action ("act") file targets below the corpus root.
void WriteSpriteSeeds(const std::filesystem::path& root);
