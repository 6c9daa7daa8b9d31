#pragma once

#include <json/value.h>

#include <optional>
#include <string>
#include <string_view>

// Reading and writing the web services' JSON documents. Texts are converted one value at a
// time: to UTF-8 before they enter a document, back to the install's ANSI code page as each
// is read out (converting a whole document would corrupt the writer's \u escapes). Reading
// never throws: replies are outside input.

// The parsed reply; nothing when it is not well-formed JSON (or nests too deep).
std::optional<Json::Value> ParseWebReply(std::string_view bytes);
// A finished request's reply and its integer "Type" (missing reads 0). Nothing when the
// transfer did not complete, when the reply (read up to its first zero byte) is not JSON, or
// when "Type" is not an integer.
std::optional<int> ParseTypedReply(bool transferred, const std::string& reply, Json::Value& parsed);
// The named integer member of an object; `fallback` when the value is not an object or the
// member is missing, and also when the member is not an integer, which sets `wrongType`.
int JsonInt(const Json::Value& value, const char* member, int fallback, bool& wrongType);
// The named text member, converted to the ANSI code page; empty when missing or not a text.
std::string JsonText(const Json::Value& value, const char* member);
// A text value itself, converted to the ANSI code page; empty when it is not a text.
std::string JsonAsText(const Json::Value& value);
// True for null and for an array or object without elements.
bool JsonIsEmpty(const Json::Value& value);
// A text value for a document, from ANSI code-page bytes.
Json::Value JsonTextValue(std::string_view ansi);
// The document as the services store it: the styled writer's indented layout, members in
// byte order of their names, non-ASCII texts as \u escapes.
std::string WriteWebDocument(const Json::Value& document);
