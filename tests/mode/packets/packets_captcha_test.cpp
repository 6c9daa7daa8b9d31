#include "appbase/timescheduler.h"
#include "appmode/modemgr.h"
#include "contentpacketfixture.h"
#include "mode/game/contentwindows.h"
#include "ui/window/uiwindow.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Every captcha window family at once, recording the typed calls into the host log. Its
// picture behaves as the real windows' does: clearing forgets the key too, and every beginning
// starts the received bytes afresh.
class CaptchaTestWindow final : public UIWindow,
                                public ICaptchaPictureWindow,
                                public IMacroDetectorWindow,
                                public ICaptchaRegisterWindow,
                                public IMacroReporterWindow {
public:
    explicit CaptchaTestWindow(CRecordingGameHost& host)
        : m_host(host)
    {
    }
    PictureKey GetPictureKey() const override { return key; }
    void SetPictureKey(const PictureKey& newKey) override { key = newKey; }
    void ClearImage() override
    {
        picture.clear();
        // Forgetting the key here makes call order matter: a handler that stored the new key
        // before clearing would lose it, and the pieces that follow would be dropped.
        key = {};
        m_host.Log("clear image");
    }
    void BeginImage(std::uint16_t sizeBytes) override
    {
        picture.clear();
        m_host.Log("begin image " + std::to_string(sizeBytes));
    }
    void AddImageData(std::span<const std::uint8_t> data) override
    {
        // Appends, so a picture delivered in several pieces grows in the order of arrival.
        picture.insert(picture.end(), data.begin(), data.end());
    }
    void SetAnswerState(std::uint8_t state, std::int32_t value) override
    {
        m_host.Log("answer state " + std::to_string(state) + " " + std::to_string(value));
    }
    void SetUploadState(int state) override { m_host.Log("upload state " + std::to_string(state)); }
    std::span<const std::uint8_t> GetPictureBytes() const override { return picture; }
    void AddSuspect(std::uint32_t accountId) override { m_host.Log("suspect " + std::to_string(accountId)); }

    // Public, so tests can preset a key or an old picture and read back what the handlers left.
    PictureKey key {};
    std::vector<std::uint8_t> picture;

private:
    CRecordingGameHost& m_host;
};

class CaptchaPacketsTest : public ContentPacketFixture {
protected:
    // A piece carries its key before the data, and the data has no length of its own: it runs to
    // the packet's end.
    static ByteWriter Piece(std::uint16_t id, std::array<std::uint8_t, 4> key, std::string_view data)
    {
        ByteWriter body;
        for (const std::uint8_t b : key) {
            body.U8(b);
        }
        return ListPacket(id, body.Bytes(data));
    }
    static ByteWriter Start(std::uint16_t size, std::array<std::uint8_t, 4> key)
    {
        ByteWriter packet;
        packet.U16(0x0A58).U16(size);
        for (const std::uint8_t b : key) {
            packet.U8(b);
        }
        return packet;
    }
    std::string Picture() const { return std::string(window.picture.begin(), window.picture.end()); }

    CaptchaTestWindow window { host };
};

TEST_F(CaptchaPacketsTest, DetectorPictureArrivesUnderItsKey)
{
    host.windowObjects[285] = &window;
    // Leftover bytes, which must be gone before the first piece arrives; otherwise the picture
    // below would begin with "old".
    window.picture = { 'o', 'l', 'd' };
    DeliverPacket(Start(300, { 1, 2, 3, 4 }));
    // The window is cleared, then hidden, and stays so while the picture comes in. It is the
    // answer state packet that shows it.
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 285", "clear image", "hide 285", "begin image 300" }));
    // From here on the window counts as open, which the pieces need and which also makes a further
    // announcement have no effect.
    Open(285, &window);
    DeliverPacket(Piece(0x0A59, { 1, 2, 3, 4 }, "abc"));
    DeliverPacket(Piece(0x0A59, { 1, 2, 3, 5 }, "xyz"));
    DeliverPacket(Piece(0x0A6B, { 1, 2, 3, 4 }, "xyz"));
    EXPECT_EQ(Picture(), "abc") << "a key differing in one byte and the preview's pieces are dropped";

    host.log.clear();
    // Neither the size nor the key 9,9,9,9 is taken over, and nothing is logged.
    DeliverPacket(Start(10, { 9, 9, 9, 9 }));
    EXPECT_TRUE(host.log.empty()) << "an open detector keeps its picture";
    EXPECT_EQ(Picture(), "abc");

    DeliverPacket(ByteWriter().U16(0x0A5B).U8(2).I32(-7));
    EXPECT_EQ(host.log, (std::vector<std::string> { "show 285", "answer state 2 -7" }));
}

TEST_F(CaptchaPacketsTest, APreviewAnnouncedAgainUnderItsKeyStartsAFreshPictureUnderThatKey)
{
    Open(288, &window);
    // The window already holds the key that is about to be announced, together with one old byte.
    window.key = { 5, 6, 7, 8 };
    window.picture = { 'k' };
    DeliverPacket(ByteWriter().U16(0x0A6A).I32(0).U16(64).U8(5).U8(6).U8(7).U8(8));
    EXPECT_EQ(host.log, (std::vector<std::string> { "make 288", "hide 288", "begin image 64" })) << "no clearing";
    EXPECT_EQ(window.key, (ICaptchaPictureWindow::PictureKey { 5, 6, 7, 8 }));
    DeliverPacket(Piece(0x0A6B, { 5, 6, 7, 8 }, "ey"));
    // The old 'k' is gone, as otherwise the picture would read "key". Starting the image drops the
    // bytes but leaves the key in place.
    EXPECT_EQ(Picture(), "ey") << "every announcement starts a fresh picture";

    host.log.clear();
    DeliverPacket(ByteWriter().U16(0x0A6A).I32(1).U16(64).U32(0));
    DeliverPacket(ByteWriter().U16(0x0A6A).I32(2).U16(64).U32(0));
    // Two failing results give a single chat line, and neither of them starts an image.
    EXPECT_EQ(host.log, std::vector<std::string> { Chat("0000FF", "wrong captcha ID.") });
}

TEST_F(CaptchaPacketsTest, UploadKeyStartsAnUploadOnlyWithTheRegisterWindowOpen)
{
    // Uploads are queued as scheduler tasks, so the scheduler must exist before a key arrives. Its
    // task count is what tells whether an upload was started.
    ASSERT_TRUE(CTimeScheduler::CreateInstance());
    DeliverPacket(ByteWriter().U16(0x0A53).U32(0x11223344).I32(0));
    EXPECT_EQ(host.log, std::vector<std::string> { Line(2881) });
    // With the register window closed the key leads to a chat line and no task.
    EXPECT_EQ(g_TimeScheduler->Count(), 0u);

    Open(284, &window);
    // The window's picture bytes are the ones to upload, so it needs some before the key comes.
    window.picture = { 1, 2, 3 };
    host.log.clear();
    DeliverPacket(ByteWriter().U16(0x0A53).U32(0x11223344).I32(0));
    EXPECT_TRUE(host.log.empty());
    EXPECT_EQ(g_TimeScheduler->Count(), 1u);

    DeliverPacket(ByteWriter().U16(0x0A53).U32(0x11223344).I32(1));
    DeliverPacket(ByteWriter().U16(0x0A53).U32(0x11223344).I32(2));
    EXPECT_EQ(host.log, std::vector<std::string> { Line(2882) });
    // Still the one task from the successful reply; failures add none.
    EXPECT_EQ(g_TimeScheduler->Count(), 1u);
    // Discards the queued task without running it, so it cannot reach the window after this test.
    CTimeScheduler::DestroyInstance();

    host.log.clear();
    DeliverPacket(ByteWriter().U16(0x0A55));
    EXPECT_EQ(host.log, (std::vector<std::string> { "upload state 0", Box(2880) }));
}

TEST_F(CaptchaPacketsTest, ReportResultsAndSuspects)
{
    for (const std::int32_t result : { 0, 1, 2, 3, -1 }) {
        DeliverPacket(ByteWriter().U16(0x0A57).I32(result));
    }
    // Five results yield three lines; values outside the known ones, such as -1, are passed over
    // silently.
    EXPECT_EQ(host.log, (std::vector<std::string> { Line(2877), Line(2878), Line(2879) }));

    host.log.clear();
    // Three 4-byte ids and one odd byte, which is too short for a fourth and is ignored.
    const ByteWriter suspects = ListPacket(0x0A6D, ByteWriter().U32(30).U32(10).U32(20).U8(1));
    DeliverPacket(suspects);
    EXPECT_TRUE(host.log.empty()) << "the report window is closed";
    Open(286, &window);
    DeliverPacket(suspects);
    // The ids reach the window in packet order, not sorted.
    EXPECT_EQ(host.log, (std::vector<std::string> { "suspect 30", "suspect 10", "suspect 20" }));
}

TEST_F(CaptchaPacketsTest, VerdictsEndTheSessionOrReleaseThePlayer)
{
    DeliverPacket(ByteWriter().U16(0x0A5D).I32(2));
    EXPECT_EQ(host.log, (std::vector<std::string> { "delete 285", Box(2871) }));
    host.log.clear();
    DeliverPacket(ByteWriter().U16(0x0A5D).I32(3));
    // An unknown verdict leaves the player's session and windows alone.
    EXPECT_TRUE(host.log.empty());

    // Ending the session quits the program's mode manager, so it runs in a child process.
    EXPECT_EXIT(
        {
            DeliverPacket(ByteWriter().U16(0x0A5D).I32(1));
            EXPECT_EQ(host.log, std::vector<std::string> { Box(2870) });
            EXPECT_FALSE(g_modeMgr.IsRunning());
            std::exit(HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

} // namespace
