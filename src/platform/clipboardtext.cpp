#include "platform/clipboardtext.h"

#include "platform/codepage.h"

namespace plat {

std::string ClipboardToCodePage(std::string_view utf8, int codePage)
{
    // Line feeds are single bytes in UTF-8 and in every code page we convert to (no trail
    // byte is below 0x40), so the line ends can be fixed after the conversion.
    const std::string bytes = FromUtf8(utf8, codePage);
    std::string pasted;
    pasted.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) {
            pasted.push_back('\r');
        }
        pasted.push_back(bytes[i]);
    }
    return pasted;
}

std::string ClipboardFromCodePage(std::string_view bytes, int codePage)
{
    return ToUtf8(bytes, codePage);
}

} // namespace plat
