/*
 * Runs ApplySelfUpdate on a temporary folder holding an old program, a new copy beside it and the
 * copy's signature file. The fixture builds that folder and points the registry at a file inside
 * it, and each test sets the public key there if its case needs one. Message boxes and process
 * starts go to recorders, so a test can queue the user's answer beforehand and afterwards check
 * the prompt, the restart and the bytes left in the executable.
 */
#include "app/selfupdate.h"
#include "appbase/setupsettings.h"
#include "platform/registry.h"
#include "support/recordingmessagesink.h"
#include "support/recordingprocesslauncher.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

// The second test vector of RFC 8032: the one-byte program 0x72 signed by this key.
constexpr const char* kPublicKeyHex = "3d4017c3e843895a92b70aa74d1b7ebc9c982ccf2ec4968cc0cd55f12af4660c";
// The two literals join into 128 hex digits, which decode to the 64 bytes of the signature file.
constexpr const char* kSignatureHex = "92a009a9f0d4cab8720e820b5f642540a2b27b5416503f8fb3762223ebdb69da"
                                      "085ac1e43e15996e458f3613d0f11d8c387b2eaeb4302aeeb00d291612bb0c00";

// Takes two digits per step, so "92a0" gives the two bytes 0x92 and 0xA0. The input needs an even
// length, and std::stoi throws on a pair that doesn't start with a hex digit.
std::string FromHex(const std::string& hex)
{
    std::string bytes;
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    return bytes;
}

class SelfUpdateTest : public ::testing::Test {
public:
    // Sets no key, so a test that wants the copy accepted calls SetKey itself. The table test also
    // calls this again before each case to restore the files.
    void SetUp() override
    {
        plat::UseRegistryFile(root.Path() / "registry.json");
        update.executable = root.Path() / "quenmark";
        update.updateCopy = root.Path() / "quenmark.new";
        update.restartArgv = { update.executable.string(), "--headless" };
        Write(update.executable, "old program", 0755);
        Write(update.updateCopy, "\x72", 0755);
        // The signature's name is the copy's full name plus ".sig", and the file holds raw bytes,
        // not hex.
        Write(update.updateCopy.string() + ".sig", FromHex(kSignatureHex), 0644);
    }
    void TearDown() override { plat::UseRegistryFile(root.Path() / "unused.json"); }

    // The temporary stream closes at the end of its statement, so the bytes are written before
    // chmod, which sets the exact mode whatever the umask is.
    static void Write(const std::filesystem::path& path, const std::string& bytes, mode_t mode)
    {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
        chmod(path.c_str(), mode);
    }
    static void SetKey(const std::string& hex)
    {
        plat::Registry().CreateKey(plat::RegRoot::Machine, kProgramKey);
        plat::Registry().SetValue(plat::RegRoot::Machine, kProgramKey, kUpdateKeyValue, plat::RegType::Text, hex);
    }
    std::string Executable() const
    {
        std::ifstream in(update.executable, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // Members are destroyed in reverse order, so each scoped hook goes before the recorder it
    // refers to, and the folder goes last.
    TempInstallRoot root;
    RecordingMessageSink boxes;
    ScopedMessageSink scopedBoxes { boxes };
    RecordingProcessLauncher launcher;
    ScopedProcessLauncher scopedLauncher { launcher };
    SSelfUpdate update;
};

} // namespace

TEST_F(SelfUpdateTest, SignedCopyReplacesTheProgramAfterOkAndRestartsIt)
{
    SetKey(kPublicKeyHex);
    // The answer has to be queued first, because the prompt is raised and answered inside
    // ApplySelfUpdate.
    boxes.QueueAnswer(plat::MessageResult::Ok);
    EXPECT_EQ(ApplySelfUpdate(update), EUpdateResult::Restarted);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].caption, "Alert");
    EXPECT_EQ(boxes.Boxes()[0].text, "quenmark is changed. Press ok to restart");
    EXPECT_EQ(boxes.Boxes()[0].style.buttons, plat::MessageButtons::OkCancel);
    EXPECT_EQ(Executable(), "\x72");
    EXPECT_FALSE(std::filesystem::exists(update.updateCopy));
    ASSERT_EQ(launcher.Starts().size(), 1u);
    EXPECT_EQ(launcher.Starts()[0].argv, update.restartArgv);
    EXPECT_EQ(launcher.Starts()[0].wait, plat::ProcessWait::Detach);
}

TEST_F(SelfUpdateTest, CancelAndTheOtherServicesPrompt)
{
    SetKey(kPublicKeyHex);
    update.serviceType = 12;
    EXPECT_EQ(ApplySelfUpdate(update), EUpdateResult::NoUpdate); // nobody answers: Cancel
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "quenmark foi modificada. Clique em Ok para continuar.");
    EXPECT_EQ(Executable(), "old program");
    EXPECT_TRUE(launcher.Starts().empty());
}

TEST_F(SelfUpdateTest, UntrustedCopiesAreIgnoredWithoutAPrompt)
{
    struct SCase {
        const char* what;
        void (*prepare)(SelfUpdateTest&);
    };
    // Each case spoils one condition of an otherwise acceptable update. The malformed key has the
    // usual 64 characters, but 'g' is no hex digit.
    const SCase cases[] = {
        { "no key set", [](SelfUpdateTest&) {} },
        { "malformed key", [](SelfUpdateTest&) { SetKey(std::string(64, 'g')); } },
        { "wrong signature",
            [](SelfUpdateTest& t) {
                SetKey(kPublicKeyHex);
                // The signature still covers 0x72, so the changed byte no longer matches it.
                Write(t.update.updateCopy, "\x73", 0755);
            } },
        { "no signature",
            [](SelfUpdateTest& t) {
                SetKey(kPublicKeyHex);
                std::filesystem::remove(t.update.updateCopy.string() + ".sig");
            } },
        { "writable by others",
            [](SelfUpdateTest& t) {
                SetKey(kPublicKeyHex);
                // 0757 is the usual 0755 plus the write bit for others; contents and signature
                // still match.
                chmod(t.update.updateCopy.c_str(), 0757);
            } },
        { "not executable",
            [](SelfUpdateTest& t) {
                SetKey(kPublicKeyHex);
                chmod(t.update.updateCopy.c_str(), 0644);
            } },
        { "a link",
            [](SelfUpdateTest& t) {
                SetKey(kPublicKeyHex);
                const auto target = t.root.Path() / "elsewhere";
                // The rename keeps bytes and mode, so the link itself is the only difference.
                std::filesystem::rename(t.update.updateCopy, target);
                std::filesystem::create_symlink(target, t.update.updateCopy);
            } },
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.prepare(*this);
        EXPECT_EQ(ApplySelfUpdate(update), EUpdateResult::NoUpdate);
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(Executable(), "old program");
        // Leaving registry.json before deleting it lets the next SetUp start without the key of
        // this case.
        plat::UseRegistryFile(root.Path() / "unused.json");
        std::filesystem::remove(root.Path() / "registry.json");
        // This removes a link itself and not its target, so "elsewhere" is deleted separately.
        std::filesystem::remove(update.updateCopy);
        std::filesystem::remove(root.Path() / "elsewhere");
    }
    EXPECT_TRUE(launcher.Starts().empty());
}

TEST_F(SelfUpdateTest, NoCopyNoQuestion)
{
    std::filesystem::remove(update.updateCopy);
    EXPECT_EQ(ApplySelfUpdate(update), EUpdateResult::NoUpdate);
    EXPECT_TRUE(boxes.Boxes().empty());
}
