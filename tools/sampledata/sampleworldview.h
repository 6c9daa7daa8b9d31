#pragma once

class CSampleFiles;
struct SSampleManifest;

// The world map of the sample set: one world whose picture shows the field and the hall, the
// world-view scripts that place the two maps on it, and the world map's settings.
void AddSampleWorldView(CSampleFiles& files, const SSampleManifest& manifest);
