#pragma once

class CSampleFiles;

// The tips the tip box opens with on the first entry into the sample map: the tip script
// "System/tipbox.lua" (Lua source, read from the disk) and the pictures its tips show.
void AddSampleTips(CSampleFiles& files);
