/*
 * Runs the form-posting class against servers on the loopback interface and compares transfer
 * codes, gathered replies and the form parts that arrived. The fixture creates the CCURLMgr
 * instance before each test and destroys it afterwards, once the test's own senders and servers
 * have gone out of scope. A test scripts the server's replies, adds fields, calls Perform and only
 * then reads the reply, the response code and the requests the server recorded. The last test
 * skips the network and calls the write callback directly at its limits.
 */
#include "contents/curlmgr.h"
#include "contents/curlposthander.h"

#include "support/loopbackhttp.h"
#include "support/loopbackpeer.h"

#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <string>
#include <vector>

namespace {

// The codes of the transfer library the tests expect, by their meaning.
constexpr int kUnsupportedProtocol = 1;
constexpr int kCouldNotConnect = 7;
constexpr int kWriteAborted = 23;
constexpr int kReadError = 26;
constexpr int kTimedOut = 28;
constexpr int kPeerFailedVerification = 60;

constexpr const char* kToken = "TOKEN-5f2a9c1d7e";

class CCURLPostHanderTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(CCURLMgr::CreateInstance()); }
    void TearDown() override { CCURLMgr::DestroyInstance(); }
};

bool HasLine(const SHttpRequest& request, std::string_view line)
{
    return std::find(request.headerLines.begin(), request.headerLines.end(), line) != request.headerLines.end();
}

SHttpReply Reply(int status, std::string body, std::vector<std::string> extraHeaderLines = {})
{
    SHttpReply reply;
    reply.status = status;
    reply.body = std::move(body);
    reply.extraHeaderLines = std::move(extraHeaderLines);
    return reply;
}

// The monotonic clock ignores changes to the wall clock; only the difference between two readings
// means anything.
double MonotonicSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

std::string WriteTempFile(const std::string& name, const std::string& bytes)
{
    const std::string path = ::testing::TempDir() + name;
    // The stream is a temporary that flushes and closes at the end of this statement, so the file
    // is complete before its path is handed out. Binary mode keeps the bytes unchanged.
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
}

} // namespace

TEST_F(CCURLPostHanderTest, PostsTheFieldsInOrderWithTheFileAndGathersAPiecewiseReply)
{
    ::testing::internal::CaptureStderr();
    SHttpReply piecewise = Reply(200, "first|second|third");
    piecewise.pieces = 3;
    LoopbackHttpServer server({ piecewise });
    ASSERT_TRUE(server.IsOk());
    // The explicit length keeps the zero byte at index 2; built from the literal alone, the string
    // would end after BM.
    const std::string emblem("BM\0\x01\xFFpixels", 10);
    const std::string path = WriteTempFile("emblem_upload.bmp", emblem);

    CCURLPostHander post(server.Url("/emblem/upload"));
    EXPECT_EQ(post.AddField("AID", "2000001", EFormPart::Contents), 0);
    EXPECT_EQ(post.AddField("AuthToken", kToken, EFormPart::Contents), 0);
    // A zero byte and bytes above 0x7F inside a value show whether fields are sent by length
    // instead of as terminated text.
    EXPECT_EQ(post.AddField("WorldName", std::string("\xB0\xA1 x\0y", 6), EFormPart::Contents), 0);
    EXPECT_EQ(post.AddField("Img", path, EFormPart::File), 0);
    ASSERT_EQ(post.Perform(), 0);
    EXPECT_EQ(post.GetReply(), "first|second|third");
    EXPECT_EQ(post.GetResponseCode(), 200);

    const std::vector<SHttpRequest> requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    const SHttpRequest& request = requests[0];
    EXPECT_EQ(request.method, "POST");
    EXPECT_EQ(request.path, "/emblem/upload");
    EXPECT_TRUE(HasLine(request, "Expect: 100-continue"));
    EXPECT_TRUE(HasLine(request, "Connection: keep-alive"));
    EXPECT_EQ(std::count_if(request.headerLines.begin(), request.headerLines.end(),
                  [](const std::string& line) { return line.starts_with("Content-Type:"); }),
        1);
    const auto contentType = std::find_if(request.headerLines.begin(), request.headerLines.end(),
        [](const std::string& line) { return line.starts_with("Content-Type:"); });
    ASSERT_NE(contentType, request.headerLines.end());
    EXPECT_TRUE(contentType->starts_with("Content-Type: multipart/form-data; boundary=")) << *contentType;

    ASSERT_EQ(request.parts.size(), 4u);
    const std::vector<std::pair<std::string, std::string>> expected {
        { "AID", "2000001" }, { "AuthToken", kToken }, { "WorldName", std::string("\xB0\xA1 x\0y", 6) }, { "Img", emblem }
    };
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(request.parts[i].name, expected[i].first);
        EXPECT_EQ(request.parts[i].bytes, expected[i].second) << expected[i].first;
    }
    EXPECT_EQ(request.parts[3].fileName, "emblem_upload.bmp");
    EXPECT_EQ(request.parts[0].fileName, "");
    EXPECT_EQ(::testing::internal::GetCapturedStderr().find(kToken), std::string::npos) << "the token is never logged";
}

TEST_F(CCURLPostHanderTest, OutsideAddressesBadRepliesAndBrokenServersFailCleanly)
{
    constexpr int kAnyFailure = -1;
    struct SCase {
        const char* what;
        std::string url; // empty: the loopback server's, at /x
        std::vector<SHttpReply> script;
        LoopbackHttpServer::ETransport transport;
        bool missingFile;
        int performCode;
        long responseCode;
    };
    using T = LoopbackHttpServer::ETransport;
    const SHttpReply redirect = Reply(302, "moved", { "Location: /elsewhere" });
    const SHttpReply huge = Reply(200, std::string(2 * kMaxWebReplyBytes, 'x'));
    // A response code of 0 means no HTTP answer was read: the scheme is refused, the handshake
    // fails or the file cannot be read. The oversized reply still reports 200 because its status
    // line arrives before the body passes the cap.
    const std::vector<SCase> cases {
        { "a local file", "file:///etc/hostname", {}, T::Plain, false, kUnsupportedProtocol, 0 },
        { "ftp", "ftp://127.0.0.1:9/x", {}, T::Plain, false, kUnsupportedProtocol, 0 },
        { "dict", "dict://127.0.0.1:9/x", {}, T::Plain, false, kUnsupportedProtocol, 0 },
        { "a redirect", "", { redirect }, T::Plain, false, 0, 302 },
        { "a 404", "", { Reply(404, "no") }, T::Plain, false, 0, 404 },
        { "a 2 MiB reply", "", { huge }, T::Plain, false, kWriteAborted, 200 },
        { "a self-signed certificate", "", {}, T::Tls, false, kPeerFailedVerification, 0 },
        { "a missing file", "", {}, T::Plain, true, kAnyFailure, 0 },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        LoopbackHttpServer server(c.script, c.transport);
        ASSERT_TRUE(server.IsOk());
        CCURLPostHander post(c.url.empty() ? server.Url("/x") : c.url);
        post.AddField("AID", "1", EFormPart::Contents);
        // Perform still runs after the failed AddField: it must report an error and send nothing,
        // not post the form without its image.
        if (c.missingFile) {
            EXPECT_NE(post.AddField("Img", ::testing::TempDir() + "no_such_file.bmp", EFormPart::File), 0);
        }
        const int code = post.Perform();
        if (c.performCode == kAnyFailure) {
            EXPECT_NE(code, 0);
        } else {
            EXPECT_EQ(code, c.performCode);
        }
        EXPECT_EQ(post.GetResponseCode(), c.responseCode);
        EXPECT_LE(post.GetReply().size(), kMaxWebReplyBytes);
        if (c.url.empty() && c.transport == T::Plain) {
            EXPECT_EQ(server.Requests().size(), c.missingFile ? 0u : 1u) << "redirects are not followed";
        }
        if (c.missingFile) {
            EXPECT_EQ(code, kReadError);
        }
    }
}

TEST_F(CCURLPostHanderTest, ARefusedConnectionAndASilentServerFailWithinTheTimeOut)
{
    // Opening a listener to learn its port and then closing it gives an address where nothing
    // accepts, so the connection is refused.
    LoopbackPeer closed;
    const std::string refusedUrl = "http://127.0.0.1:" + std::to_string(closed.Port()) + "/x";
    closed.CloseListener();
    CCURLPostHander refused(refusedUrl);
    EXPECT_EQ(refused.Perform(), kCouldNotConnect);

    SHttpReply never;
    never.never = true;
    LoopbackHttpServer silent({ never });
    ASSERT_TRUE(silent.IsOk());
    CCURLPostHander post(silent.Url("/x"));
    post.AddField("AID", "1", EFormPart::Contents);
    const double start = MonotonicSeconds();
    EXPECT_EQ(post.Perform(), kTimedOut);
    const double elapsed = MonotonicSeconds() - start;
    // The bounds accept a time-out from 2.5 up to 4.5 seconds: the lower one rules out an early
    // failure for another reason, the upper one a wait that goes on too long.
    EXPECT_GE(elapsed, 2.5);
    EXPECT_LT(elapsed, 4.5);
}

TEST_F(CCURLPostHanderTest, TheWriteCallbackRefusesWithoutATargetAndPastTheCap)
{
    char bytes[8] = {};
    std::string reply;
    // Returning fewer bytes than offered is how a write callback makes the library abort the
    // transfer.
    EXPECT_EQ(CCURLPostHander::WriteReply(bytes, 1, 8, nullptr), 0u);
    EXPECT_EQ(CCURLPostHander::WriteReply(bytes, 1, 8, &reply), 8u);
    // Four bytes of room are left: a block of eight is refused whole, with nothing appended, and a
    // block of four then lands exactly on the cap, which is still allowed.
    reply.assign(kMaxWebReplyBytes - 4, 'x');
    EXPECT_EQ(CCURLPostHander::WriteReply(bytes, 1, 8, &reply), 0u);
    EXPECT_EQ(reply.size(), kMaxWebReplyBytes - 4);
    EXPECT_EQ(CCURLPostHander::WriteReply(bytes, 1, 4, &reply), 4u);
    // SIZE_MAX / 2 times 4 wraps round to SIZE_MAX - 3, and adding that to the full reply's size
    // wraps again to four below the cap. A check on the plain sum would pass it, so the refusal
    // has to come from testing the factors.
    EXPECT_EQ(CCURLPostHander::WriteReply(bytes, SIZE_MAX / 2, 4, &reply), 0u) << "no overflowing product";
}
