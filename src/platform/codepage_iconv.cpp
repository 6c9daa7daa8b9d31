#include "platform/codepage.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <map>
#include <utility>

namespace plat {
namespace {

constexpr int kDefaultAnsiCodePage = 1252;
// Not a code page of the program's texts: the key of the UTF-16 converters below.
constexpr int kUtf16Key = 1200;
constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

std::atomic<int> g_ansiCodePage{kDefaultAnsiCodePage};

std::string IconvName(int codePage)
{
    switch (codePage) {
    case kUtf16Key:
        return "UTF-16LE";
    case 932:
    case 936:
    case 949:
    case 950:
    case 874:
        return "CP" + std::to_string(codePage);
    default:
        if (codePage >= 1250 && codePage <= 1258) {
            return "CP" + std::to_string(codePage);
        }
        return "CP1252";
    }
}

// iconv descriptors carry shift state, so each thread keeps its own, opened on first use
// and closed when the thread ends.
class DescriptorCache {
public:
    ~DescriptorCache()
    {
        for (auto& entry : m_open) {
            iconv_close(entry.second);
        }
    }

    // A descriptor in its initial state, or (iconv_t)-1 when the conversion is unknown.
    iconv_t Get(int codePage, bool toUtf8)
    {
        const auto key = std::make_pair(codePage, toUtf8);
        auto found = m_open.find(key);
        if (found == m_open.end()) {
            const std::string name = IconvName(codePage);
            iconv_t cd = toUtf8 ? iconv_open("UTF-8", name.c_str()) : iconv_open(name.c_str(), "UTF-8");
            found = m_open.emplace(key, cd).first;
        }
        if (found->second != reinterpret_cast<iconv_t>(-1)) {
            iconv(found->second, nullptr, nullptr, nullptr, nullptr);
        }
        return found->second;
    }

private:
    std::map<std::pair<int, bool>, iconv_t> m_open;
};

thread_local DescriptorCache t_descriptors;

// The length of the UTF-8 sequence a lead byte announces; 1 for a stray byte.
std::size_t Utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    if (lead >= 0xE0) {
        return lead <= 0xEF ? 3 : 1;
    }
    return lead >= 0xC2 ? 2 : 1;
}

// One character of UTF-8 that the converter rejected: the lead byte and the continuation
// bytes that follow it, so a broken sequence never swallows the next good character.
std::size_t SkipUtf8Character(std::string_view rest)
{
    const std::size_t limit = std::min(rest.size(), Utf8SequenceLength(static_cast<unsigned char>(rest[0])));
    std::size_t length = 1;
    while (length < limit && (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

// Runs one whole conversion. A byte the converter rejects is replaced by `replacement`
// and skipped by the length `skipLength` gives; the converter is flushed at the end, because some code
// pages hold a base letter back until they know whether a tone mark follows.
template <class SkipLength>
std::string Convert(iconv_t cd, std::string_view input, std::string_view replacement, SkipLength skipLength)
{
    std::string output;
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return output;
    }
    output.resize(input.size() * 4 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    char* out = output.data();
    std::size_t outLeft = output.size();

    auto grow = [&] {
        const std::size_t used = output.size() - outLeft;
        output.resize(output.size() * 2);
        out = output.data() + used;
        outLeft = output.size() - used;
    };
    auto emit = [&](std::string_view text) {
        while (outLeft < text.size()) {
            grow();
        }
        std::copy(text.begin(), text.end(), out);
        out += text.size();
        outLeft -= text.size();
    };

    while (inLeft > 0) {
        if (iconv(cd, &in, &inLeft, &out, &outLeft) != static_cast<std::size_t>(-1)) {
            break;
        }
        if (errno == E2BIG) {
            grow();
            continue;
        }
        // EILSEQ: an invalid or unconvertible sequence; EINVAL: a sequence cut by the end. Some
        // converters (glibc's CP949 with a few unassigned pairs) take the bad sequence before
        // they refuse it, which can use the input up.
        const std::size_t skip
            = errno == EINVAL || inLeft == 0 ? inLeft : skipLength(std::string_view(in, inLeft));
        emit(replacement);
        in += skip;
        inLeft -= skip;
    }
    while (iconv(cd, nullptr, nullptr, &out, &outLeft) == static_cast<std::size_t>(-1) && errno == E2BIG) {
        grow();
    }
    output.resize(output.size() - outLeft);
    return output;
}

} // namespace

int AnsiCodePage() { return g_ansiCodePage.load(std::memory_order_relaxed); }

void SetAnsiCodePage(int codePage)
{
    const int effective = codePage == kAnsiCodePage || codePage == 1145 ? kDefaultAnsiCodePage : codePage;
    g_ansiCodePage.store(effective, std::memory_order_relaxed);
}

int EffectiveCodePage(int codePage)
{
    if (codePage == kAnsiCodePage) {
        return AnsiCodePage();
    }
    return codePage == 1145 ? kDefaultAnsiCodePage : codePage;
}

std::string ToUtf8(std::string_view bytes, int codePage)
{
    iconv_t cd = t_descriptors.Get(EffectiveCodePage(codePage), true);
    return Convert(cd, bytes, kReplacementUtf8, [](std::string_view) { return std::size_t{1}; });
}

std::string FromUtf8(std::string_view utf8, int codePage)
{
    iconv_t cd = t_descriptors.Get(EffectiveCodePage(codePage), false);
    return Convert(cd, utf8, "?", SkipUtf8Character);
}

bool IsValidUtf8(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        const std::size_t length = Utf8SequenceLength(lead);
        if (length == 1 || i + length > text.size()) {
            return false;
        }
        const auto second = static_cast<unsigned char>(text[i + 1]);
        // Reject overlong forms, surrogates and values above U+10FFFF.
        if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90)
            || (lead == 0xF4 && second > 0x8F)) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

bool IsLeadByte(int codePage, std::uint8_t byte)
{
    switch (EffectiveCodePage(codePage)) {
    case 936:
    case 949:
    case 950:
        return byte >= 0x81 && byte <= 0xFE;
    case 932:
        return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
    default:
        return false;
    }
}

std::size_t CharNext(int codePage, std::string_view text, std::size_t pos)
{
    if (pos >= text.size()) {
        return text.size();
    }
    const bool pair = IsLeadByte(codePage, static_cast<std::uint8_t>(text[pos])) && pos + 1 < text.size();
    return pos + (pair ? 2 : 1);
}

std::string Utf16ToUtf8(std::u16string_view text)
{
    static_assert(std::endian::native == std::endian::little);
    const std::string_view bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return Convert(t_descriptors.Get(kUtf16Key, true), bytes, "?", [](std::string_view) { return std::size_t { 2 }; });
}

std::u16string Utf8ToUtf16(std::string_view utf8)
{
    const std::string bytes
        = Convert(t_descriptors.Get(kUtf16Key, false), utf8, std::string_view("?\0", 2), SkipUtf8Character);
    std::u16string text(bytes.size() / 2, u'\0');
    std::memcpy(text.data(), bytes.data(), text.size() * 2);
    return text;
}

} // namespace plat
