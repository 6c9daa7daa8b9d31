/*
 * Checks which addresses a control that hands pages to the user's browser will open, and what it
 * logs when it may not. A recording launcher takes the place of process starts, so the command
 * lines can be read back. The availability flag belongs to no control object, so both tests set it
 * first.
 */
#include "platform/browsercontrol.h"
#include "platform/shell.h"
#include "support/recordingprocesslauncher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ExternalBrowserControl, OnlyWebAddressesReachXdgOpenAsOneArgument)
{
    RecordingProcessLauncher launcher;
    ScopedProcessLauncher scoped(launcher);
    plat::SetBrowserAvailable(true);
    plat::ExternalBrowserControl control;
    struct Case {
        const char* url;
        bool opened;
    };
    // The second address holds an ampersand, which a shell would act on; the -x case would read as
    // an option to xdg-open.
    const Case cases[] = {
        {"http://www.example.com/", true},
        {"https://sns.example.com:3000/signin?AID=1&AuthToken=abc", true},
        {"javascript:alert(1)", false},
        {"file:///etc/passwd", false},
        {"-x", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        EXPECT_EQ(control.Navigate(c.url), c.opened) << c.url;
        if (c.opened) {
            expected.push_back(c.url);
        }
    }
    plat::SetBrowserAvailable(false);
    const auto starts = launcher.Starts();
    ASSERT_EQ(starts.size(), expected.size());
    for (std::size_t i = 0; i < starts.size(); ++i) {
        // Two elements prove the address stays one argument, unsplit and unchanged.
        EXPECT_EQ(starts[i].argv, (std::vector<std::string>{"xdg-open", expected[i]}));
    }
    // The page lives in the user's browser: nothing here to watch or show.
    EXPECT_TRUE(control.LocationUtf8().empty());
    control.SetVisible(true);
    EXPECT_FALSE(control.IsVisible());
    EXPECT_FALSE(control.IsCursorOverPage());
}

TEST(ExternalBrowserControl, HeadlessOpensNothingAndLogsNoToken)
{
    RecordingProcessLauncher launcher;
    ScopedProcessLauncher scoped(launcher);
    plat::SetBrowserAvailable(false);
    plat::ExternalBrowserControl control;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(control.Navigate("https://sns.example.com:3000/signin?AID=-2147483648&AuthToken=SECRETTOKEN"));
    const std::string logged = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(launcher.Starts().empty());
    // The host may be logged, but nothing from the query, where the token and the id travel.
    EXPECT_NE(logged.find("sns.example.com"), std::string::npos);
    EXPECT_EQ(logged.find("SECRETTOKEN"), std::string::npos);
    EXPECT_EQ(logged.find("AID="), std::string::npos);
}

} // namespace
