/*
 * Checks the helpers that read web replies: one parses text into an optional document, and the
 * others pull members out of it with a fallback. Every document used here comes from the parser or
 * is built in place, so parsing, reading and writing are tested together. The last test changes a
 * process-wide code page and puts it back at its end.
 */
#include "contents/webjson.h"

#include "platform/codepage.h"

#include <json/writer.h>

#include <gtest/gtest.h>

#include <string>

TEST(WebJson, MalformedRepliesParseToNothing)
{
    // The 100000 open brackets test nesting depth: the parser has to give up with an empty result,
    // not throw or exhaust the stack. The last entry is exactly eight bytes long, with a lone 0xFF
    // inside the string and no closing brace.
    const std::string malformed[] = { "", "{", "[1,2", "{\"Type\":}", "nul", std::string(100000, '['),
        std::string("{\"a\":\"\xFF\"", 8) };
    for (const std::string& reply : malformed) {
        // The message is cut to 20 bytes so that a failure on the bracket case stays readable.
        EXPECT_FALSE(ParseWebReply(reply).has_value()) << reply.substr(0, 20);
    }
    const std::optional<Json::Value> parsed = ParseWebReply(R"({"Type":1,"data":{"WhisperBlockList":["a"]}})");
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ((*parsed)["data"]["WhisperBlockList"][0].asString(), "a");
}

TEST(WebJson, MembersAreReadWithoutThrowing)
{
    const std::optional<Json::Value> reply = ParseWebReply(R"({"Type":2,"Text":"x","Count":"3","Big":3000000000})");
    ASSERT_TRUE(reply.has_value());
    struct SCase {
        const char* member;
        int value;
        bool wrongType;
    };
    // An absent member gives the fallback without raising the flag. The string "3" is not
    // converted, and 3000000000 is above the int maximum of 2147483647, so both give -7 and raise
    // it.
    for (const SCase c : { SCase { "Type", 2, false }, SCase { "Missing", -7, false }, SCase { "Count", -7, true },
             SCase { "Big", -7, true } }) {
        bool wrongType = false;
        EXPECT_EQ(JsonInt(*reply, c.member, -7, wrongType), c.value) << c.member;
        EXPECT_EQ(wrongType, c.wrongType) << c.member;
    }
    bool wrongType = false;
    EXPECT_EQ(JsonInt(Json::Value("text"), "Type", 5, wrongType), 5) << "not an object";
    EXPECT_FALSE(wrongType);
    EXPECT_EQ(JsonText(*reply, "Text"), "x");
    EXPECT_EQ(JsonText(*reply, "Type"), "");
    EXPECT_EQ(JsonText(*reply, "Missing"), "");
    EXPECT_EQ(JsonText(Json::Value(Json::arrayValue), "Text"), "");

    EXPECT_TRUE(JsonIsEmpty(Json::Value()));
    EXPECT_TRUE(JsonIsEmpty(Json::Value(Json::arrayValue)));
    EXPECT_TRUE(JsonIsEmpty(Json::Value(Json::objectValue)));
    EXPECT_FALSE(JsonIsEmpty((*reply)));
    // The number 0 is a value, unlike null or a container without elements.
    EXPECT_FALSE(JsonIsEmpty(Json::Value(0)));
}

TEST(WebJson, CodePageTextsSurviveAWrittenDocumentOneValueAtATime)
{
    const int previous = plat::AnsiCodePage();
    plat::SetAnsiCodePage(949);
    Json::Value document;
    document["Name"] = JsonTextValue("\xB0\xA1\xB3\xAA Bob");
    const std::string written = Json::StyledWriter().write(document);
    const std::optional<Json::Value> back = ParseWebReply(written);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(JsonText(*back, "Name"), "\xB0\xA1\xB3\xAA Bob");
    // The raw string keeps the backslash, so the JSON parser decodes the escape and not the C++
    // compiler. U+AC00 is the byte pair B0 A1 in code page 949.
    const std::optional<Json::Value> escaped = ParseWebReply(R"({"Name":"\uac00"})");
    ASSERT_TRUE(escaped.has_value());
    EXPECT_EQ(JsonText(*escaped, "Name"), "\xB0\xA1") << "a \\u escape in a reply";
    plat::SetAnsiCodePage(previous);
}
