#pragma once

class CSampleFiles;
struct SSampleManifest;

// The start-up configuration, the text tables of the archive, the map property numbers, the
// default music, the patch notice and the manifest itself.
void AddSampleTables(CSampleFiles& files, const SSampleManifest& manifest);
