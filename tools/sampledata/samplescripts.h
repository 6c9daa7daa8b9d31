#pragma once

class CSampleFiles;
struct SSampleManifest;

// The Lua scripts of the sample data set, all as source text (never precompiled chunks, also
// under the names that end in ".lub") and without the io and os libraries: the table scripts
// that start-up reads from the disk ("System/...") and the data scripts of the archive that
// define what start-up calls.
void AddSampleScripts(CSampleFiles& files, const SSampleManifest& manifest);
