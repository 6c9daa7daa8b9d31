// The guild emblem service: the addresses from the scripts, a download turned into the emblem
// packets the game reads before anything received, and an upload's form and outcome.
#include "contents/emblemdatamgr.h"

#include "contents/asyncworkmgr.h"
#include "contents/clientworkpools.h"
#include "contents/curlmgr.h"
#include "contents/emblemdatauploadasyncwork.h"
#include "gamedata/guildmgr.h"
#include "gamedata/msgstringtable.h"
#include "net/network.h"
#include "net/qenconnection.h"
#include "nlib/asyncworkmgr.h"
#include "nlib/messagemgr.h"
#include "state/clientstate.h"
#include "support/loopbackhttp.h"
#include "support/mainluascope.h"
#include "support/numberedmsgtable.h"
#include "support/tempinstallroot.h"
#include "windows/contentshooks.h"
#include "windows/windowsupport.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Raises an error when the table or a string under the key is absent, which is how LoadUrls learns
// that a read failed and that the old address must stay.
constexpr const char* kUrlScript = R"(
function GetTableStringValueForC(tableName, key)
    local t = _G[tableName]
    if type(t) ~= "table" or type(t[key]) ~= "string" then
        error("no " .. key)
    end
    return t[key]
end)";

// One emblem packet as read: kind, guild, version and its data bytes.
struct SChunk {
    // 0 opens an emblem, 1 carries data, 2 closes it; -1 marks any other packet.
    int kind;
    std::uint32_t guild;
    std::uint32_t version;
    std::string data;
    bool operator==(const SChunk&) const = default;
};

// Takes the highest byte first and shifts it up, so the byte count must be at most 4: the two
// bytes 6F 00 give 0x6F.
std::uint32_t Little(const std::uint8_t* at, int bytes)
{
    std::uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | at[i];
    }
    return value;
}

// Every packet waiting in the connection's receive queue; other ids come back as kind -1
// with the id as guild.
std::vector<SChunk> ReadAll()
{
    std::vector<SChunk> chunks;
    std::array<std::uint8_t, 4096> buffer {};
    std::uint16_t length = 0;
    while (InstanceCQenConnection().ReadPacket(buffer, &length)) {
        const std::uint32_t id = Little(buffer.data(), 2);
        if (id != CEmblemDataMgr::kEmblemDataPacket) {
            chunks.push_back({ -1, id, 0, {} });
            continue;
        }
        // The length field counts the 14 header bytes too: id at 0, length at 2, kind at 4, guild
        // at 6, version at 10, data from 14. A packet of at most 1024 bytes therefore carries at
        // most 1010 bytes of data.
        EXPECT_EQ(Little(buffer.data() + 2, 2), length);
        EXPECT_LE(length, 1024);
        chunks.push_back({ static_cast<int>(Little(buffer.data() + 4, 2)), Little(buffer.data() + 6, 4),
            Little(buffer.data() + 10, 4),
            std::string(reinterpret_cast<const char*>(buffer.data()) + 14, length - 14u) });
    }
    return chunks;
}

// Repeats every 251 bytes, and 1010 is 4 * 251 + 6, so two full pieces next to each other start at
// different values and a swap of them shows up in the joined text.
std::string Pattern(std::size_t size)
{
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<char>(i * 7 % 251);
    }
    return bytes;
}

// Fills the client state that goes into the service's forms, and collects message boxes and sent
// packets through hooks. The connection, the hooks and the client state are process-wide, so the
// destructor empties each of them before the next test.
class CEmblemDataMgrTest : public ::testing::Test {
protected:
    CEmblemDataMgrTest()
    {
        LoadNumberedMsgTable(root);
        InstanceCQenConnection().ResetQueues();
        SetWindowMsgBoxHook([this](const SWindowMsgBox& box) {
            boxes.emplace_back(box.text);
            return 0;
        });
        SetWindowPacketSender([this](std::span<const std::uint8_t> packet) { sent.emplace_back(packet.begin(), packet.end()); });
        g_clientState.m_accountId = 2000001;
        g_clientState.m_worldName = "Lumen";
        const std::string token = "0123456789abcdef";
        std::copy(token.begin(), token.end(), g_clientState.m_login.webToken.begin());
        EXPECT_TRUE(CEmblemDataMgr::CreateInstance());
    }
    ~CEmblemDataMgrTest() override
    {
        CEmblemDataMgr::DestroyInstance();
        // Only tests that created this manager have it to destroy. The managers go down in the
        // reverse of the order StartWorks creates them in.
        if (g_AsyncWorkMgr) {
            CAsyncWorkMgr::DestroyInstance();
        }
        NMessageMgr::DestroyInstance();
        CCURLMgr::DestroyInstance();
        // Both hooks capture this fixture, so they must be removed before it is gone.
        SetWindowMsgBoxHook(nullptr);
        SetWindowPacketSender(nullptr);
        InstanceCQenConnection().ResetQueues();
        g_clientState.m_accountId = 0;
        g_clientState.m_worldName.clear();
        g_clientState.m_login.webToken = {};
    }
    // The server must already listen, since its port goes into the scripted addresses. A fatal
    // check here leaves only this helper, and the test body runs on.
    void StartWorks(const LoopbackHttpServer& server)
    {
        ASSERT_EQ(lua.Run(std::string("EmblemDataUrl = { Upload = '") + server.Url("/emblem/up") + "', Download = '"
                      + server.Url("/emblem/down") + "' }" + kUrlScript),
            "");
        g_EmblemDataMgr->LoadUrls();
        ASSERT_TRUE(CCURLMgr::CreateInstance());
        ASSERT_TRUE(NMessageMgr::CreateInstance());
        ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2, kClientWorkPools));
        ASSERT_TRUE(g_AsyncWorkMgr->Start());
    }
    // Drains finished works until `done` holds (bounded).
    bool DrainUntil(const std::function<bool()>& done)
    {
        // At most 500 rounds of 10 ms, about five seconds. Results are handed over by
        // ProcessClientWorks on this thread, so sleeping alone would not bring them in.
        for (int i = 0; i < 500 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            ProcessClientWorks(1000);
        }
        return done();
    }

    TempInstallRoot root;
    MainLuaScope lua;
    std::vector<std::string> boxes;
    std::vector<Bytes> sent;
};

TEST_F(CEmblemDataMgrTest, AddressesComeFromTheScriptsAndAFailedReadKeepsTheOldOne)
{
    EXPECT_FALSE(CEmblemDataMgr::CreateInstance()) << "only one";
    EXPECT_EQ(EmblemUpload(), g_EmblemDataMgr);
    ASSERT_EQ(lua.Run(std::string("EmblemDataUrl = { Upload = 'http://up', Download = 'http://down' }") + kUrlScript), "");
    g_EmblemDataMgr->LoadUrls();
    EXPECT_EQ(g_EmblemDataMgr->GetUploadUrl(), "http://up");
    EXPECT_EQ(g_EmblemDataMgr->GetDownloadUrl(), "http://down");
    // This replaces the whole table but leaves the lookup function of the first script in place.
    // The Upload read now fails and keeps its address while Download still changes, so each
    // address is handled alone.
    ASSERT_EQ(lua.Run("EmblemDataUrl = { Download = 'http://other' }"), "");
    g_EmblemDataMgr->LoadUrls();
    EXPECT_EQ(g_EmblemDataMgr->GetUploadUrl(), "http://up");
    EXPECT_EQ(g_EmblemDataMgr->GetDownloadUrl(), "http://other");
    CEmblemDataMgr::DestroyInstance();
    EXPECT_EQ(EmblemUpload(), nullptr);
}

TEST_F(CEmblemDataMgrTest, ADeliveredEmblemIsReadWholeBeforeWhatWasWaiting)
{
    struct Case {
        std::size_t size;
        // Expected sizes of the leading data pieces; any after them must be full.
        std::vector<std::size_t> pieces;
    };
    // The short remainder travels first and full pieces follow: 2500 is 480 + 2 * 1010, and 1011
    // is 1 + 1010. An empty emblem sends just the opening and closing packets.
    const Case cases[] = {
        { 2500, { 480, 1010, 1010 } },
        { 1010, { 1010 } },
        { 1011, { 1, 1010 } },
        { 0, {} },
        { CGuildMgr::kEmblemBufferBytes, { 840, 1010 } }, // 60 full pieces follow the first
    };
    SAsyncWorkResult good;
    good.ok = true;
    for (const Case& c : cases) {
        const Bytes waiting { 0x6F, 0x00 }; // a two-byte packet received before the completion
        InstanceCQenConnection().InjectReceived(waiting);
        const std::string emblem = Pattern(c.size);
        g_EmblemDataMgr->OnDownloadResult(good, 200, emblem, 1234, 7);
        const std::vector<SChunk> read = ReadAll();
        ASSERT_GE(read.size(), 3u) << c.size;
        EXPECT_EQ(read.front(), (SChunk { 0, 1234, 7, {} })) << c.size;
        EXPECT_EQ(read[read.size() - 2], (SChunk { 2, 1234, 7, {} })) << c.size;
        EXPECT_EQ(read.back(), (SChunk { -1, 0x6F, 0, {} })) << c.size;
        std::string joined;
        for (std::size_t i = 1; i + 2 < read.size(); ++i) {
            EXPECT_EQ(read[i].kind, 1);
            if (i - 1 < c.pieces.size()) {
                EXPECT_EQ(read[i].data.size(), c.pieces[i - 1]) << c.size << " piece " << i;
            } else {
                EXPECT_EQ(read[i].data.size(), CEmblemDataMgr::kMaxChunkBytes) << c.size << " piece " << i;
            }
            joined += read[i].data;
        }
        EXPECT_EQ(joined, emblem) << c.size;
    }
}

TEST_F(CEmblemDataMgrTest, OnlyADeliveredReplyWithinTheLimitInjectsAnything)
{
    SAsyncWorkResult good;
    good.ok = true;
    SAsyncWorkResult failed;
    struct Case {
        const char* what;
        const SAsyncWorkResult& result;
        int status;
        std::size_t size;
    };
    // One byte above the buffer size is the first size refused; the test before this one delivers
    // exactly that buffer size.
    const Case cases[] = {
        { "not found", good, 404, 100 },
        { "redirect", good, 302, 100 },
        { "failed transfer", failed, 500, 0 },
        { "above the limit", good, 200, CGuildMgr::kEmblemBufferBytes + 1 },
    };
    for (const Case& c : cases) {
        g_EmblemDataMgr->OnDownloadResult(c.result, c.status, Pattern(c.size), 5, 1);
        // Not even an opening packet may appear, since nothing would follow to close it.
        EXPECT_EQ(InstanceCQenConnection().ReceiveQueue().GetSize(), 0u) << c.what;
    }
}

TEST_F(CEmblemDataMgrTest, DownloadsPostTheirFormAndTwoCompletionsNeverInterleave)
{
    SHttpReply emblem;
    emblem.body = Pattern(2500);
    emblem.pieces = 3;
    SHttpReply missing;
    missing.status = 404;
    missing.body = "gone";
    LoopbackHttpServer server({ emblem, emblem, missing });
    ASSERT_TRUE(server.IsOk());
    StartWorks(server);

    g_EmblemDataMgr->RequestDownload(11, 3);
    // This guild id is above 2147483647, so a signed 32-bit conversion on the way would show as
    // another number in the form.
    g_EmblemDataMgr->RequestDownload(4000000000u, 9);
    // The queue size is in bytes: each emblem needs five packets with 14 header bytes each plus
    // 2500 data bytes, so 2570, and two make 5140.
    ASSERT_TRUE(DrainUntil([] { return InstanceCQenConnection().ReceiveQueue().GetSize() >= 2u * (5 * 14 + 2500); }));
    const std::vector<SChunk> read = ReadAll();
    ASSERT_EQ(read.size(), 10u);
    for (std::size_t sequence = 0; sequence < 2; ++sequence) {
        // The two works may finish in either order, so the guild is taken from each sequence's
        // opening packet.
        const std::uint32_t guild = read[sequence * 5].guild;
        std::string joined;
        for (std::size_t i = 0; i < 5; ++i) {
            EXPECT_EQ(read[sequence * 5 + i].kind, i == 0 ? 0 : i == 4 ? 2 : 1);
            EXPECT_EQ(read[sequence * 5 + i].guild, guild) << "one guild's sequence is whole";
            joined += read[sequence * 5 + i].data;
        }
        EXPECT_EQ(joined, emblem.body);
    }

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    for (const SHttpRequest& request : requests) {
        EXPECT_EQ(request.path, "/emblem/down");
        std::vector<std::string> names;
        for (const SHttpFormPart& part : request.parts) {
            names.push_back(part.name);
        }
        EXPECT_EQ(names, (std::vector<std::string> { "AID", "AuthToken", "WorldName", "GDID", "Version" }));
        ASSERT_EQ(request.parts.size(), 5u);
        EXPECT_EQ(request.parts[0].bytes, "2000001");
        EXPECT_EQ(request.parts[1].bytes, "0123456789abcdef");
        EXPECT_EQ(request.parts[2].bytes, "Lumen");
        // Requests can arrive in either order too; the guild id found decides which version must
        // go with it.
        const bool first = request.parts[3].bytes == "11";
        EXPECT_EQ(request.parts[3].bytes, first ? "11" : "4000000000");
        EXPECT_EQ(request.parts[4].bytes, first ? "3" : "9");
    }

    // The third answer is a 404: nothing arrives.
    g_EmblemDataMgr->RequestDownload(12, 1);
    ASSERT_TRUE(DrainUntil([&server] { return server.Requests().size() == 3u; }));
    // The server has the request before the client has handled the answer, so another half second
    // of draining gives a wrong injection time to show.
    for (int round = 0; round < 50; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ProcessClientWorks(1000);
    }
    EXPECT_EQ(InstanceCQenConnection().ReceiveQueue().GetSize(), 0u);
}

TEST_F(CEmblemDataMgrTest, AnUploadSendsTheImageAndActsOnTheServicesAnswer)
{
    // The files are written with a forward slash and requested with a backslash, so the separator
    // has to be translated on the way.
    root.WriteFile("emblem/logo.gif", std::string("GIF89a\x00\x01", 8));
    root.WriteFile("emblem/Logo.Bmp", "BMbmp");
    struct Case {
        const char* what;
        const char* path;
        std::string reply;
        std::vector<Bytes> sent;
        std::size_t boxes;
    };
    // Only Type 1 with a numeric version sends a packet, and Type 3 brings up one box. The other
    // answers leave no trace, yet each must still end the upload so that the next case can start.
    const Case cases[] = {
        { "accepted", "emblem\\logo.gif", R"({"Type": 1, "version": 7})",
            { { 0x46, 0x0B, 0xD2, 0x04, 0x00, 0x00, 0x07, 0x00, 0x00, 0x00 } }, 0 },
        { "refused for now", "emblem\\Logo.Bmp", R"({"Type": 3})", {}, 1 },
        { "unknown type", "emblem\\logo.gif", R"({"Type": 5})", {}, 0 },
        { "version as text", "emblem\\logo.gif", R"({"Type": 1, "version": "7"})", {}, 0 },
        { "type as text", "emblem\\logo.gif", R"({"Type": "2"})", {}, 0 },
        { "not JSON", "emblem\\logo.gif", "<html>busy</html>", {}, 0 },
    };
    std::vector<SHttpReply> script;
    for (const Case& c : cases) {
        SHttpReply reply;
        reply.body = c.reply;
        script.push_back(reply);
    }
    LoopbackHttpServer server(script);
    ASSERT_TRUE(server.IsOk());
    StartWorks(server);

    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        sent.clear();
        boxes.clear();
        ASSERT_TRUE(RequestEmblemUpload(1234, c.path)) << c.what;
        // The upload stays in flight here because its outcome arrives only through DrainUntil.
        EXPECT_TRUE(g_EmblemDataMgr->IsUploading());
        EXPECT_FALSE(RequestEmblemUpload(1234, c.path)) << "one upload at a time";
        ASSERT_TRUE(DrainUntil([] { return !g_EmblemDataMgr->IsUploading(); })) << c.what;
        EXPECT_EQ(sent, c.sent) << c.what;
        EXPECT_EQ(boxes.size(), c.boxes) << c.what;
        if (c.boxes == 1) {
            EXPECT_EQ(boxes[0], GetMsgString(3586));
        }
        ASSERT_EQ(server.Requests().size(), i + 1) << "the refused second request posted nothing";
    }

    const auto requests = server.Requests();
    const std::string types[] = { "GIF", "BMP" };
    // The first two uploads use the two different files. The type is upper-cased, while the file
    // name keeps its case and loses its folder.
    for (std::size_t i = 0; i < 2; ++i) {
        const SHttpRequest& request = requests[i];
        EXPECT_EQ(request.path, "/emblem/up");
        ASSERT_EQ(request.parts.size(), 6u);
        std::vector<std::string> names;
        for (const SHttpFormPart& part : request.parts) {
            names.push_back(part.name);
        }
        EXPECT_EQ(names, (std::vector<std::string> { "AID", "AuthToken", "WorldName", "GDID", "ImgType", "Img" }));
        EXPECT_EQ(request.parts[0].bytes, "2000001");
        EXPECT_EQ(request.parts[1].bytes, "0123456789abcdef");
        EXPECT_EQ(request.parts[2].bytes, "Lumen");
        EXPECT_EQ(request.parts[3].bytes, "1234");
        EXPECT_EQ(request.parts[4].bytes, types[i]);
        EXPECT_EQ(request.parts[5].fileName, i == 0 ? "logo.gif" : "Logo.Bmp");
        EXPECT_EQ(request.parts[5].bytes, i == 0 ? std::string("GIF89a\x00\x01", 8) : "BMbmp");
    }

    // A file that is not there fails without a transfer; the next upload may start at once.
    ASSERT_TRUE(RequestEmblemUpload(1234, "emblem\\gone.gif"));
    // The request is accepted first and the missing file is noticed later, in the work, so the
    // flag must be cleared on that path as well.
    ASSERT_TRUE(DrainUntil([] { return !g_EmblemDataMgr->IsUploading(); }));
    EXPECT_EQ(server.Requests().size(), std::size(cases));
}

TEST_F(CEmblemDataMgrTest, WithoutAWorkNothingIsPostedAndNoUploadIsLeftInFlight)
{
    EXPECT_FALSE(RequestEmblemUpload(1, "emblem\\logo.gif")) << "no work manager";
    // A flag left set would make every later upload be refused as a second one.
    EXPECT_FALSE(g_EmblemDataMgr->IsUploading());
    ASSERT_TRUE(NMessageMgr::CreateInstance());
    ASSERT_TRUE(CAsyncWorkMgr::CreateInstance(2)); // no pools
    EXPECT_FALSE(RequestEmblemUpload(1, "emblem\\logo.gif"));
    EXPECT_FALSE(g_EmblemDataMgr->IsUploading());
}

TEST(EmblemImageType, TheLastThreeCharactersInAsciiUpperCase)
{
    // Takes the last three characters, with no search for a dot.
    EXPECT_EQ(CEmblemDataUploadAsyncWork::ImageType("emblem\\logo.gif"), "GIF");
    EXPECT_EQ(CEmblemDataUploadAsyncWork::ImageType("emblem\\Logo.Bmp"), "BMP");
    // Shorter than three characters, so the whole text is used; the byte E9 is outside ASCII and
    // stays as it is.
    EXPECT_EQ(CEmblemDataUploadAsyncWork::ImageType("a\xE9"), "A\xE9");
    EXPECT_EQ(CEmblemDataUploadAsyncWork::ImageType(""), "");
}

} // namespace
