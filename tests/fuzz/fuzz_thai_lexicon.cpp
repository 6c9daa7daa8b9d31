#include "appbase/thailexicon.h"
#include "fuzznames.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    CThaiLexicon lexicon;
    if (!lexicon.LoadBytes(std::span<const std::uint8_t>(data, size))) {
        return 0;
    }
    // The input's own tail is a text too, so that the fuzzer can steer a walk deep.
    const std::size_t tail = size < 16 ? size : 16;
    const std::string_view own(reinterpret_cast<const char*>(data + size - tail), tail);
    for (const std::string_view text : kFuzzLexiconWords) {
        lexicon.IsWord(text);
        lexicon.LongestMatch(text);
    }
    lexicon.IsWord(own);
    lexicon.LongestMatch(own);
    return 0;
}
