/*
 * Drives ReadSetupSettings and LoadSetupSettings against a registry kept in a file under a
 * temporary install root. ReadSetupSettings returns 1 only once both the program key and the
 * setup-done key exist, and 0 before that. LoadSetupSettings reads first, then runs the setup
 * program and waits for it if the values are absent, and finally writes defaults if there are
 * still none. A recording launcher stands in for real processes, so the tests see what would have
 * been started.
 */
#include "appbase/setupsettings.h"
#include "platform/registry.h"
#include "support/recordingprocesslauncher.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

namespace {

class SetupSettingsTest : public ::testing::Test {
protected:
    // Each test gets a new root, so its store starts without keys and nothing reaches the real
    // settings.
    void SetUp() override { plat::UseRegistryFile(root.Path() / "registry.json"); }
    void TearDown() override { plat::UseRegistryFile(root.Path() / "unused.json"); }

    TempInstallRoot root;
};

} // namespace

TEST_F(SetupSettingsTest, ValuesAreReadWithTheirDefaultsAndLimits)
{
    SSetupSettings settings;
    EXPECT_EQ(ReadSetupSettings(settings), 0);
    plat::RegistryStore& store = plat::Registry();
    ASSERT_TRUE(store.CreateKey(plat::RegRoot::Machine, kProgramKey));
    EXPECT_EQ(ReadSetupSettings(settings), 0); // the setup program has not run
    ASSERT_TRUE(store.CreateKey(plat::RegRoot::Machine, kSetupDoneKey));
    // Any non-zero number turns the tips on: 7 is read back as 1. The sound mode is stored under a
    // lower-case name to show that value names match without regard to case.
    store.SetNumber32(plat::RegRoot::Machine, kProgramKey, "SHOWTIPSATSTARTUP", 7);
    store.SetNumber32(plat::RegRoot::Machine, kProgramKey, "soundmode", 2);
    store.SetValue(plat::RegRoot::Machine, kProgramKey, "DEVICENAME", plat::RegType::Text, std::string(50, 'd'));
    // The explicit length 7 keeps the zero byte in the stored value; reading stops at it and gives
    // "abc".
    store.SetValue(
        plat::RegRoot::Machine, kProgramKey, "PROVIDERNAME", plat::RegType::Text, std::string("abc\0def", 7));
    store.SetValue(plat::RegRoot::Machine, kProgramKey, "GUIDDEVICE", plat::RegType::Binary, std::string(16, '\x7'));
    store.SetValue(plat::RegRoot::Machine, kProgramKey, "GUIDDRIVER", plat::RegType::Binary, "short");

    EXPECT_EQ(ReadSetupSettings(settings), 1);
    EXPECT_EQ(settings.showTipsAtStartup, 1u);
    EXPECT_EQ(settings.soundMode, 2u);
    EXPECT_EQ(settings.numSampleType, 2u);
    EXPECT_EQ(settings.trilinearFilter, 0u);
    EXPECT_EQ(settings.deviceName, std::string(40, 'd'));
    EXPECT_EQ(settings.providerName, "abc");
    EXPECT_EQ(settings.guidDevice[15], 7);
    EXPECT_EQ(settings.guidDriver[0], 0); // a value of the wrong size is ignored
}

TEST_F(SetupSettingsTest, SetupProgramRunsAtMostOnceThenTheDefaultsAreWritten)
{
    RecordingProcessLauncher launcher;
    ScopedProcessLauncher scoped(launcher);
    const std::string program = (root.Path() / "setup").string();
    {
        // The inner scope closes the file before its mode is changed and it is offered for
        // launching.
        std::ofstream(program) << "#!/bin/sh\n";
    }
    chmod(program.c_str(), 0755);

    SSetupSettings settings;
    // 9 is a marker: finding 2 afterwards proves that the defaults replaced what the caller passed
    // in.
    settings.numSampleType = 9;
    LoadSetupSettings(settings, program); // the recorded program writes nothing
    ASSERT_EQ(launcher.Starts().size(), 1u);
    EXPECT_EQ(launcher.Starts()[0].argv[0], program);
    EXPECT_EQ(launcher.Starts()[0].wait, plat::ProcessWait::UntilExit);
    EXPECT_EQ(settings.numSampleType, 2u);
    EXPECT_EQ(plat::Registry().QueryNumber32(plat::RegRoot::Machine, kProgramKey, "TRILINEARFILTER"), 0u);

    LoadSetupSettings(settings, program); // the values exist now: nothing is started
    EXPECT_EQ(launcher.Starts().size(), 1u);
}

TEST_F(SetupSettingsTest, MissingSetupProgramGoesStraightToTheDefaults)
{
    RecordingProcessLauncher launcher;
    ScopedProcessLauncher scoped(launcher);
    SSetupSettings settings;
    LoadSetupSettings(settings, (root.Path() / "nothing-here").string());
    EXPECT_TRUE(launcher.Starts().empty());
    EXPECT_EQ(ReadSetupSettings(settings), 1);
    // The defaults name the platform's device, so the 3-D device starts on a fresh machine.
    EXPECT_EQ(settings.guidDevice, DefaultDevice().deviceGuid);
    EXPECT_NE(settings.guidDevice, (std::array<std::uint8_t, 16> {}));
}

TEST_F(SetupSettingsTest, TipsShowAtStartUnlessTheStoreSaysZero)
{
    plat::RegistryStore& store = plat::Registry();
    ASSERT_TRUE(store.CreateKey(plat::RegRoot::Machine, kProgramKey));
    ASSERT_TRUE(store.CreateKey(plat::RegRoot::Machine, kSetupDoneKey));
    // A fresh object, so the 1 comes from the read and not from an earlier test step.
    SSetupSettings absent;
    EXPECT_EQ(ReadSetupSettings(absent), 1);
    EXPECT_EQ(absent.showTipsAtStartup, 1u);

    store.SetNumber32(plat::RegRoot::Machine, kProgramKey, "SHOWTIPSATSTARTUP", 0);
    SSetupSettings off;
    ReadSetupSettings(off);
    EXPECT_EQ(off.showTipsAtStartup, 0u);
}
