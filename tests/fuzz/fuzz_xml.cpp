#include "fuzznames.h"
#include "resource/xmlnode.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void Walk(XMLNode& node, int depth)
{
    node.GetText();
    if (depth == 0) {
        return;
    }
    for (const char* name : kFuzzElementNames) {
        for (XMLNode* child = node.FindChild(name); child; child = child->NextSibling(name)) {
            Walk(*child, depth - 1);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy without a terminator, so that any read past the end is seen.
    const std::vector<char> text(data, data + size);
    XMLNode doc;
    doc.Parse(text.data(), text.data() + text.size());
    Walk(doc, 3);
    return 0;
}
