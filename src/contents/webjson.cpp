#include "contents/webjson.h"

#include "contents/curlmgr.h"

#include <json/reader.h>

#include <exception>
#include <memory>

std::optional<Json::Value> ParseWebReply(std::string_view bytes)
{
    try {
        const Json::CharReaderBuilder builder;
        const std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
        Json::Value root;
        std::string errors;
        if (!reader->parse(bytes.data(), bytes.data() + bytes.size(), &root, &errors)) {
            return std::nullopt;
        }
        return root;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

int JsonInt(const Json::Value& value, const char* member, int fallback, bool& wrongType)
{
    if (!value.isObject() || !value.isMember(member)) {
        return fallback;
    }
    const Json::Value& found = value[member];
    if (!found.isInt()) {
        wrongType = true;
        return fallback;
    }
    return found.asInt();
}

std::string JsonText(const Json::Value& value, const char* member)
{
    if (!value.isObject() || !value.isMember(member) || !value[member].isString()) {
        return {};
    }
    const char* begin = nullptr;
    const char* end = nullptr;
    value[member].getString(&begin, &end);
    return CCURLMgr::Utf8ToAnsi(std::string_view(begin, static_cast<std::size_t>(end - begin)));
}

bool JsonIsEmpty(const Json::Value& value)
{
    return value.isNull() || ((value.isArray() || value.isObject()) && value.empty());
}

Json::Value JsonTextValue(std::string_view ansi)
{
    return Json::Value(CCURLMgr::AnsiToUtf8(ansi));
}
