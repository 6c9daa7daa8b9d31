#pragma once

#include <cstdint>
#include <string>

class CSampleFiles;
struct SSampleManifest;

// The banner that names the sample field for a few seconds after the entry: the map
// information script "System/mapInfo_true.lub" (the field with its banner, the hall without)
// and the banner's picture, a purple ribbon with a gold line along its top and its bottom.
void AddSampleMapBanner(CSampleFiles& files, const SSampleManifest& manifest);

// The ribbon's colour (0xRRGGBB), opaque across its middle, so that a screenshot can find it.
constexpr std::uint32_t kSampleBannerColour = 0x783088;
