#include "gamedata/msgstringtable.h"
#include "ui/text/itemidtoken.h"
#include "ui/text/itemlink.h"
#include "ui/text/tagmgr.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

void Check(bool holds)
{
    if (!holds) {
        __builtin_trap();
    }
}

// Names a body by the fields it decodes to, without any item table.
std::optional<std::string> NameByFields(std::string_view body)
{
    const std::optional<SItemLinkFields> fields = ItemLinkFieldsFromNumbers(ParseItemLinkBody(body));
    if (!fields || fields->itemId == 0) {
        return std::nullopt;
    }
    return "<" + std::to_string(fields->itemId) + ">";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    LoadMsgStringTable();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's size, so that any read past the end is seen.
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::int32_t number = 0;
    std::memcpy(&number, text.data(), std::min(sizeof number, size));
    Check(CTagMgr::DecodeBase62(CTagMgr::EncodeBase62(number)) == number);
    CTagMgr::DecodeBase62(text);
    CTagMgr::HasLinkTag(text);
    CTagMgr::GetNaviLinkPayload(text);
    std::string name;
    int x = 0;
    int y = 0;
    CTagMgr::ParseNaviLink(text, name, x, y);
    Check(CTagMgr::FormatNaviLink(text, true).size() <= CTagMgr::kMaxNaviTextBytes);
    Check(CTagMgr::FormatNaviLink(text, false).size() <= CTagMgr::kMaxNaviTextBytes);
    CTagMgr::ConvertNaviLinkToText(text);
    CTagMgr::ExpandMsgTags(text);
    CTagMgr::FormatMsgStr(text, number);
    std::vector<std::string> pieces;
    CTagMgr::SplitMsgArgs(text, pieces);
    Check(pieces.size() <= size + 1);
    CTagMgr::StripNoReplyTag(text);

    // A body that decodes writes a body that decodes to the same fields, when that fits.
    if (const std::optional<SItemLinkFields> fields = ItemLinkFieldsFromNumbers(ParseItemLinkBody(text))) {
        if (const std::optional<std::string> written = WriteItemLinkBody(*fields)) {
            const std::vector<std::int32_t> again = ParseItemLinkBody(*written);
            Check(again.empty() || ItemLinkFieldsFromNumbers(again) == fields);
        }
    }
    ConvertItemLinks(text, &NameByFields);

    SItemIdToken token;
    for (std::size_t pos = 0; pos < size; ++pos) {
        if (ParseItemIdToken(text, pos, token)) {
            Check(token.length <= size - pos);
        }
    }
    return 0;
}
