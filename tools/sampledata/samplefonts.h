#pragma once

#include <string>

class CSampleFiles;

// The nine service fonts the Korean service loads at start-up ("System/Font/*.eot"): each an
// uncompressed embedded-font wrapper around an installed free font, NanumGothic, or DejaVu Sans
// where that is missing (both licences allow embedding and redistribution). False, with the
// reason in `error`, when neither is installed or its file cannot be read.
bool AddSampleFonts(CSampleFiles& files, std::string& error);
