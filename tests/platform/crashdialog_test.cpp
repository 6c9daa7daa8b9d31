/*
 * Tests the crash dialog in two halves. The first runs the dialog loop against a scripted user
 * interface that records what it is shown, and checks the parsing of the message the dialog is
 * started from. The second hands a report to a helper process, here a shell command that saves its
 * standard input to a file, and reads that file back. The helper command and the availability flag
 * outlive a single test, so the fixture resets both afterwards.
 */
#include "platform/crashdialog.h"

#include "platform/codepage.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

using namespace std::string_literals;

// Plays back a fixed list of answers, one per Show, and keeps every caption, text and clipboard
// write in call order for the test to inspect.
class RecordingCrashDialogUi final : public plat::CrashDialogUi {
public:
    explicit RecordingCrashDialogUi(std::vector<std::optional<plat::CrashDialogChoice>> answers)
        : m_answers(std::move(answers))
    {
    }

    // An empty answer stands for a box that could not be shown, which is different from the user
    // choosing Exit.
    std::optional<plat::CrashDialogChoice> Show(const std::string& captionUtf8, const std::string& textUtf8) override
    {
        captions.push_back(captionUtf8);
        texts.push_back(textUtf8);
        // Exit once the script runs out, since a dialog that shows itself again after Copy would
        // otherwise have no way to end.
        if (m_next >= m_answers.size()) {
            return plat::CrashDialogChoice::Exit;
        }
        return m_answers[m_next++];
    }

    void CopyToClipboard(const std::string& textUtf8) override { clipboard.push_back(textUtf8); }

    std::vector<std::string> captions;
    std::vector<std::string> texts;
    std::vector<std::string> clipboard;

private:
    std::vector<std::optional<plat::CrashDialogChoice>> m_answers;
    std::size_t m_next = 0;
};

plat::CrashDialogMessage SampleMessage()
{
    plat::CrashDialogMessage message;
    message.codePage = 949;
    message.caption = "Error Handler";
    message.intro = "Unexpected!\r\nIt ends.";
    // "Job : " followed by a CP949 job name.
    message.report = "Module Name: /opt/q/quenmark\r\n\r\nJob : \xB1\xE2\xBB\xE7\r\n";
    return message;
}

TEST(CrashDialog, CopyPutsTheWholeReportOnTheClipboardAndShowsTheBoxAgain)
{
    const plat::CrashDialogMessage message = SampleMessage();
    RecordingCrashDialogUi ui(
        { plat::CrashDialogChoice::Copy, plat::CrashDialogChoice::Copy, plat::CrashDialogChoice::Exit });
    EXPECT_TRUE(plat::RunCrashDialog(message, ui));

    ASSERT_EQ(ui.texts.size(), 3u);
    const std::string reportUtf8 = plat::ToUtf8(message.report, 949);
    // The clipboard gets the report alone, converted to UTF-8 but with its CRLF line ends kept,
    // whereas the box text below has plain line feeds and the intro in front.
    EXPECT_EQ(ui.clipboard, std::vector<std::string>(2, reportUtf8));
    EXPECT_EQ(ui.captions[0], "Error Handler");
    EXPECT_EQ(ui.texts[0], "Unexpected!\nIt ends.\n\nModule Name: /opt/q/quenmark\n\nJob : \xEA\xB8\xB0\xEC\x82\xAC\n");
    EXPECT_EQ(ui.texts[2], ui.texts[0]);
}

TEST(CrashDialog, ExitEndsAtOnceAndAMissingBoxIsReported)
{
    RecordingCrashDialogUi exits({ plat::CrashDialogChoice::Exit });
    EXPECT_TRUE(plat::RunCrashDialog(SampleMessage(), exits));
    EXPECT_EQ(exits.texts.size(), 1u);
    EXPECT_TRUE(exits.clipboard.empty());

    RecordingCrashDialogUi noBox({ std::nullopt });
    EXPECT_FALSE(plat::RunCrashDialog(SampleMessage(), noBox));
}

TEST(CrashDialog, BoxShowsOnlyTheHeadOfALongReport)
{
    plat::CrashDialogMessage message = SampleMessage();
    message.report.clear();
    for (int i = 0; i < 600; ++i) {
        message.report += "0x00000000004011d6\t/opt/q/quenmark\r\n";
    }
    // One Copy is enough: the second Show finds no answer left and returns Exit.
    RecordingCrashDialogUi ui({ plat::CrashDialogChoice::Copy });
    plat::RunCrashDialog(message, ui);
    const std::string& text = ui.texts[0];
    // The intro's line, the gap, 40 report lines and the "..." line.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1 + 2 + 40 + 1);
    EXPECT_TRUE(text.ends_with("quenmark\n...\n"));
    // The report is pure ASCII, so its UTF-8 form has the same bytes and can be compared without
    // converting.
    EXPECT_EQ(ui.clipboard[0], message.report);
}

TEST(CrashDialog, MessageParsing)
{
    // The s suffix keeps the whole literal; a plain C string would end at the first NUL, right
    // after the code page.
    const auto good = plat::ParseCrashDialogMessage("1252\0Caption\0Intro\0Report\r\nwith lines"s);
    ASSERT_TRUE(good);
    EXPECT_EQ(good->codePage, 1252);
    EXPECT_EQ(good->caption, "Caption");
    EXPECT_EQ(good->intro, "Intro");
    EXPECT_EQ(good->report, "Report\r\nwith lines");

    // In order: empty input, a missing report field, an empty code page, a code page with a
    // trailing letter, and a number too large for a 32-bit int.
    for (const std::string& bad : { ""s, "1252\0Caption\0Intro"s, "\0Caption\0Intro\0Report"s,
             "12x\0Caption\0Intro\0Report"s, "99999999999\0C\0I\0R"s }) {
        EXPECT_FALSE(plat::ParseCrashDialogMessage(bad)) << testing::PrintToString(bad);
    }
}

TEST(CrashDialog, RequestIsTheFirstArgument)
{
    const char* request[] = { "--crash-dialog" };
    // The flag counts in first place only, so the same word after another option does not start
    // the dialog.
    const char* game[] = { "--root", "--crash-dialog" };
    EXPECT_TRUE(plat::IsCrashDialogRequest(request));
    EXPECT_FALSE(plat::IsCrashDialogRequest(game));
    EXPECT_FALSE(plat::IsCrashDialogRequest({}));
}

class CrashDialogHandOff : public testing::Test {
protected:
    void TearDown() override
    {
        // Both settings are global to the process; left in place, they would let a later test
        // start this test's helper.
        plat::SetCrashDialogAvailable(false);
        plat::SetCrashDialogCommand({});
    }

    void UseHelper(const std::string& shellLine)
    {
        const std::vector<std::string> argv = { "/bin/sh", "-c", shellLine };
        ASSERT_TRUE(plat::SetCrashDialogCommand(argv));
    }

    std::string Received() const
    {
        std::ifstream file(m_received, std::ios::binary);
        std::stringstream bytes;
        bytes << file.rdbuf();
        return bytes.str();
    }

    TempInstallRoot m_root;
    // Has to stay below m_root, because members are initialised in declaration order and this path
    // is built from it.
    std::string m_received = (m_root.Path() / "received").string();
};

TEST_F(CrashDialogHandOff, HelperReceivesTheReportThroughAPipe)
{
    std::string report = "Module Name: x\r\n";
    report.append(40000, 'r'); // more than a pipe holds at once
    UseHelper("cat > '" + m_received + "'");
    plat::SetCrashDialogAvailable(true);

    EXPECT_TRUE(plat::ShowCrashDialog(949, "Caption", "Intro", report));
    // Reading the file right after the call works only if ShowCrashDialog waits for the helper to
    // finish. The parse also shows that both ends agree on the message format.
    const auto message = plat::ParseCrashDialogMessage(Received());
    ASSERT_TRUE(message);
    EXPECT_EQ(message->codePage, 949);
    EXPECT_EQ(message->caption, "Caption");
    EXPECT_EQ(message->intro, "Intro");
    EXPECT_EQ(message->report, report);
}

TEST_F(CrashDialogHandOff, NothingStartsWhileNoDialogIsAvailable)
{
    UseHelper("cat > '" + m_received + "'");
    EXPECT_FALSE(plat::ShowCrashDialog(949, "Caption", "Intro", "report"));
    // The shell creates the file as soon as it sets up the redirection, so a missing file means
    // that the helper was not started at all.
    EXPECT_FALSE(std::filesystem::exists(m_received));
}

TEST_F(CrashDialogHandOff, HelperThatFailsOrStopsReadingIsReported)
{
    plat::SetCrashDialogAvailable(true);
    UseHelper("exit 3");
    // The helper exits without reading, so writing this much meets a pipe with no reader. That has
    // to come back as a failure and not end the test process through SIGPIPE.
    EXPECT_FALSE(plat::ShowCrashDialog(949, "Caption", "Intro", std::string(200000, 'r')));
    const std::vector<std::string> missing = { "/nonexistent/helper" };
    // Setting a path that does not exist succeeds; the failure shows when the helper is to be
    // started.
    ASSERT_TRUE(plat::SetCrashDialogCommand(missing));
    EXPECT_FALSE(plat::ShowCrashDialog(949, "Caption", "Intro", "report"));
}

TEST_F(CrashDialogHandOff, CommandBeyondItsStorageIsRefused)
{
    EXPECT_FALSE(plat::SetCrashDialogCommand(std::vector<std::string>(9, "x")));
    // Two arguments are few enough, so these are refused for their 6000 characters, while the nine
    // above are refused for their number.
    EXPECT_FALSE(plat::SetCrashDialogCommand(std::vector<std::string>(2, std::string(3000, 'x'))));
}

} // namespace
