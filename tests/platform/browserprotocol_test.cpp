// The messages between the game and its browser program: every kind through the codec however
// the bytes arrive, and frames a broken peer sends.
#include "platform/browserprotocol.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using plat::BrowserMessage;
using plat::BrowserMessageKind;
using plat::BrowserMessageReader;

// Each message is a kind, an id, four numbers and a text. The values probe the encoding: negative
// coordinates, the largest 32-bit id, UTF-8 text, and a text with a zero inside, whose length of 9
// is given so that the string does not end at that zero.
std::vector<BrowserMessage> AllKinds()
{
    return {
        { BrowserMessageKind::Create, 1, { -20, 30, 620, 768 }, "Quenmark \xEC\xBD\x98" },
        { BrowserMessageKind::Navigate, 1, { 7, 0, 0, 0 }, "http://127.0.0.1:3000/link?AID=1" },
        { BrowserMessageKind::Show, 2, { 1, 0, 0, 0 }, "" },
        { BrowserMessageKind::Size, 2, { 799, 574, 0, 0 }, "" },
        { BrowserMessageKind::Top, 2, { 26, 0, 0, 0 }, "" },
        { BrowserMessageKind::Move, 3, { -5, 9, 0, 0 }, "" },
        { BrowserMessageKind::Stop, 3, {}, "" },
        { BrowserMessageKind::Destroy, 4294967295u, {}, "" },
        { BrowserMessageKind::Location, 1, { 7, 0, 0, 0 }, "http://127.0.0.1:3000/success" },
        { BrowserMessageKind::NewWindow, 1, {}, "http://b.example/" },
        { BrowserMessageKind::Closed, 1, {}, "" },
        { BrowserMessageKind::Resized, 1, { 640, 480, 0, 0 }, "" },
        { BrowserMessageKind::Pointer, 1, { 1, 0, 0, 0 }, "" },
        { BrowserMessageKind::AddressEntered, 1, {}, std::string("with\0zero", 9) },
    };
}

// Takes messages until Next has no complete one left; the reader keeps an unfinished frame for the
// next Feed.
std::vector<BrowserMessage> ReadAll(BrowserMessageReader& reader)
{
    std::vector<BrowserMessage> read;
    while (auto message = reader.Next()) {
        read.push_back(*message);
    }
    return read;
}

TEST(BrowserProtocol, EveryKindArrivesWholeHoweverTheBytesAreCut)
{
    std::vector<std::uint8_t> bytes;
    for (const BrowserMessage& message : AllKinds()) {
        plat::AppendBrowserMessage(bytes, message);
    }
    // Fed whole, the buffer holds all the frames at once. One byte at a time splits the four-byte
    // length itself, and seven makes cuts that fall at shifting places in the frames.
    for (const std::size_t step : { bytes.size(), std::size_t { 1 }, std::size_t { 7 } }) {
        BrowserMessageReader reader;
        std::vector<BrowserMessage> read;
        for (std::size_t at = 0; at < bytes.size(); at += step) {
            // The last piece may be shorter than the step, and subspan must not reach past the
            // end.
            reader.Feed(std::span(bytes).subspan(at, std::min(step, bytes.size() - at)));
            for (BrowserMessage& message : ReadAll(reader)) {
                read.push_back(std::move(message));
            }
        }
        EXPECT_EQ(read, AllKinds()) << "fed " << step << " bytes at a time";
        EXPECT_FALSE(reader.Failed());
    }
}

TEST(BrowserProtocol, ATextTooLongForAFrameIsCut)
{
    // The body limit covers the fixed head too, so a text of the full limit loses
    // kBrowserBodyHeaderBytes bytes. The four length bytes come on top of the limit.
    BrowserMessage message { BrowserMessageKind::Navigate, 1, {}, std::string(plat::kMaxBrowserBodyBytes, 'x') };
    std::vector<std::uint8_t> bytes;
    plat::AppendBrowserMessage(bytes, message);
    EXPECT_EQ(bytes.size(), 4 + plat::kMaxBrowserBodyBytes);
    BrowserMessageReader reader;
    reader.Feed(bytes);
    const auto read = reader.Next();
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text.size(), plat::kMaxBrowserBodyBytes - plat::kBrowserBodyHeaderBytes);
}

// A frame that cannot be: the peer is broken, and nothing it sends afterwards counts.
TEST(BrowserProtocol, MalformedFramesFailTheReaderForGood)
{
    std::vector<std::uint8_t> good;
    plat::AppendBrowserMessage(good, { BrowserMessageKind::Closed, 1, {}, "" });
    struct Case {
        const char* what;
        std::vector<std::uint8_t> frame;
    };
    // A frame starts with its body length, low byte first: 0x01, 0x00, 0x01, 0x00 is 65537. The
    // smallest body is 21 bytes, one for the kind, four for the id and sixteen for the numbers, so
    // 20 is too short. The last two frames have a correct length and are refused for their kind
    // alone.
    const Case cases[] = {
        { "a body shorter than its head", { 20, 0, 0, 0 } },
        { "a body above the limit", { 0x01, 0x00, 0x01, 0x00 } },
        { "a length that lies by billions", { 0xFF, 0xFF, 0xFF, 0xFF } },
        { "an unknown kind", { 21, 0, 0, 0, 9, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
        { "a kind between the requests and the reports",
            { 21, 0, 0, 0, 63, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 } },
    };
    for (const Case& c : cases) {
        BrowserMessageReader reader;
        reader.Feed(c.frame);
        EXPECT_FALSE(reader.Next().has_value()) << c.what;
        EXPECT_TRUE(reader.Failed()) << c.what;
        reader.Feed(good);
        EXPECT_FALSE(reader.Next().has_value()) << c.what;
    }
    // A frame cut short is only not there yet.
    BrowserMessageReader reader;
    reader.Feed(std::span(good).first(good.size() - 1));
    EXPECT_FALSE(reader.Next().has_value());
    EXPECT_FALSE(reader.Failed());
}

} // namespace
