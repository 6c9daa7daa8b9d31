/*
 * Turns reply bytes into JSON values and reads members out with a fallback instead of an
 * exception. ParseTypedReply builds on ParseWebReply and JsonInt, and the text functions pass each
 * value through CCURLMgr's code-page conversions.
 */
#include "contents/webjson.h"

#include "contents/curlmgr.h"

#include <json/reader.h>
#include <json/writer.h>

#include <exception>
#include <memory>
#include <utility>

std::optional<Json::Value> ParseWebReply(std::string_view bytes)
{
    // The reader reports bad syntax by its return value but throws when the nesting passes its
    // limit; both end as no document.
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

std::optional<int> ParseTypedReply(bool transferred, const std::string& reply, Json::Value& parsed)
{
    if (!transferred) {
        return std::nullopt;
    }
    std::optional<Json::Value> document = ParseWebReply(std::string_view(reply.c_str()));
    if (!document) {
        return std::nullopt;
    }
    bool wrongType = false;
    // The flag tells a missing "Type", which is accepted as 0, from one of the wrong type. The
    // caller's value is replaced only after this check, so a failure leaves it untouched.
    const int type = JsonInt(*document, "Type", 0, wrongType);
    if (wrongType) {
        return std::nullopt;
    }
    parsed = std::move(*document);
    return type;
}

int JsonInt(const Json::Value& value, const char* member, int fallback, bool& wrongType)
{
    if (!value.isObject() || !value.isMember(member)) {
        return fallback;
    }
    const Json::Value& found = value[member];
    // The test covers the range too: 3000000000 doesn't fit an int and counts as a wrong type.
    if (!found.isInt()) {
        wrongType = true;
        return fallback;
    }
    return found.asInt();
}

std::string JsonText(const Json::Value& value, const char* member)
{
    if (!value.isObject() || !value.isMember(member)) {
        return {};
    }
    return JsonAsText(value[member]);
}

std::string JsonAsText(const Json::Value& value)
{
    if (!value.isString()) {
        return {};
    }
    // Taking both ends keeps the full length of a text that contains zero bytes.
    const char* begin = nullptr;
    const char* end = nullptr;
    value.getString(&begin, &end);
    return CCURLMgr::Utf8ToAnsi(std::string_view(begin, static_cast<std::size_t>(end - begin)));
}

bool JsonIsEmpty(const Json::Value& value)
{
    // Numbers, booleans and texts are never empty here, not even 0 or "".
    return value.isNull() || ((value.isArray() || value.isObject()) && value.empty());
}

Json::Value JsonTextValue(std::string_view ansi)
{
    return Json::Value(CCURLMgr::AnsiToUtf8(ansi));
}

std::string WriteWebDocument(const Json::Value& document)
{
    return Json::StyledWriter().write(document);
}
