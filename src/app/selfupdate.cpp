/*
 * Replaces the program with a downloaded copy at start-up and starts it. ApplySelfUpdate takes the
 * copy through a fixed order of steps: presence, signing key, file owner and modes, signature, the
 * player's consent, rename, start. A step that fails before the start returns NoUpdate, so the
 * present program carries on. Refusals and a failed rename leave a line on stderr, while a missing
 * copy and a declined prompt are silent.
 */
#include "app/selfupdate.h"

#include "appbase/setupsettings.h"
#include "nlib/leadingint.h"
#include "platform/msgbox.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/signature.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <optional>

namespace {

// The update signing key: a Text value of 64 hex digits.
std::optional<std::vector<std::uint8_t>> UpdatePublicKey()
{
    const auto value = plat::Registry().QueryValue(plat::RegRoot::Machine, kProgramKey, kUpdateKeyValue);
    // Two digits per key byte, so 32 bytes need exactly 64 characters; a value with a line end or
    // spaces around it is turned down.
    if (!value || value->type != plat::RegType::Text || value->data.size() != 2 * plat::kEd25519PublicKeyBytes) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> key;
    for (std::size_t i = 0; i < value->data.size(); i += 2) {
        const int high = HexDigit(value->data[i]);
        const int low = HexDigit(value->data[i + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // The first digit is the high half: "3f" gives 3 and 15, and 3 << 4 | 15 is 63.
        key.push_back(static_cast<std::uint8_t>(high << 4 | low));
    }
    return key;
}

void Refuse(const std::filesystem::path& copy, const char* why)
{
    std::fprintf(stderr, "quenmark: the update copy %s is ignored: %s\n", copy.c_str(), why);
}

// Reads the whole file through one descriptor opened without following links, checking that
// descriptor's owner and modes, so the checked file is the read one.
std::optional<std::vector<std::uint8_t>> ReadTrustedFile(const std::filesystem::path& path, const char*& why)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = "it cannot be opened (or is a link)";
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> bytes;
    struct stat info { };
    // The tests run in order and the first that fails sets the reason, so a file with several
    // problems reports one.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        why = "it is not a regular file";
    } else if (info.st_uid != geteuid()) {
        why = "it is not owned by this user";
    } else if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0) {
        why = "it is writable by group or others";
    } else if ((info.st_mode & S_IXUSR) == 0) {
        why = "it is not executable";
    } else {
        bytes.emplace(static_cast<std::size_t>(info.st_size));
        std::size_t done = 0;
        // One read may return fewer bytes than asked for, so the loop goes on from where the last
        // one ended. A return of 0 before the size is reached means the file shrank, and it is
        // refused instead of being checked with a tail of zeros.
        while (done < bytes->size()) {
            const ssize_t got = read(fd, bytes->data() + done, bytes->size() - done);
            if (got <= 0) {
                why = "it cannot be read";
                bytes.reset();
                break;
            }
            done += static_cast<std::size_t>(got);
        }
    }
    // Every branch above falls through to here, so the descriptor is closed on success and on
    // refusal alike.
    close(fd);
    return bytes;
}

std::optional<std::vector<std::uint8_t>> ReadSignature(const std::filesystem::path& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // The spare byte exposes a file that is too long: 65 or more bytes read as 65 and fail the
    // test below, as does anything shorter than 64.
    std::vector<std::uint8_t> signature(plat::kEd25519SignatureBytes + 1);
    const ssize_t got = read(fd, signature.data(), signature.size());
    close(fd);
    if (got != static_cast<ssize_t>(plat::kEd25519SignatureBytes)) {
        return std::nullopt;
    }
    signature.resize(plat::kEd25519SignatureBytes);
    return signature;
}

std::string Prompt(int serviceType, const std::string& ownName)
{
    const char* format
        = serviceType == 12 ? "%s foi modificada. Clique em Ok para continuar." : "%s is changed. Press ok to restart";
    // The 64 spare characters cover the fixed text and the terminator. For the name "game" the
    // buffer is 68 long and the English text takes 36. A wording with more than 63 fixed
    // characters would be cut off, while the resize below would still use its full length.
    std::string text(ownName.size() + 64, '\0');
    text.resize(static_cast<std::size_t>(std::snprintf(text.data(), text.size(), format, ownName.c_str())));
    return text;
}

} // namespace

EUpdateResult ApplySelfUpdate(const SSelfUpdate& update)
{
    struct stat info { };
    // lstat looks at the link and not its target, so a dangling link counts as a copy and gets a
    // reported refusal.
    if (lstat(update.updateCopy.c_str(), &info) != 0) {
        return EUpdateResult::NoUpdate;
    }
    const auto key = UpdatePublicKey();
    if (!key) {
        Refuse(update.updateCopy, "no update signing key is set (a 64-hex-digit UpdatePublicKey setting)");
        return EUpdateResult::NoUpdate;
    }
    const char* why = "";
    const auto program = ReadTrustedFile(update.updateCopy, why);
    if (!program) {
        Refuse(update.updateCopy, why);
        return EUpdateResult::NoUpdate;
    }
    // The suffix is added to the whole name, not put in place of its extension: "game.new" is
    // checked against "game.new.sig".
    const std::filesystem::path signaturePath = update.updateCopy.string() + ".sig";
    const auto signature = ReadSignature(signaturePath);
    // The order matters: a missing signature ends the test before it is dereferenced.
    if (!signature || !plat::VerifyEd25519(*program, *signature, *key)) {
        Refuse(update.updateCopy, "its signature is missing or does not match the update signing key");
        return EUpdateResult::NoUpdate;
    }

    const std::string text = Prompt(update.serviceType, update.executable.filename().string());
    const plat::MessageStyle style { plat::MessageButtons::OkCancel, plat::MessageIcon::Info };
    if (plat::ShowMessageBox(text, "Alert", style) != plat::MessageResult::Ok) {
        return EUpdateResult::NoUpdate;
    }
    // A rename works only within one file system, so the copy has to lie on the same one as the
    // executable. When it fails, the old executable is still in place.
    if (std::rename(update.updateCopy.c_str(), update.executable.c_str()) != 0) {
        std::perror("quenmark: the update copy cannot replace the executable");
        return EUpdateResult::NoUpdate;
    }
    // This comes after the rename, so a command that names the executable's path starts the new
    // program. It is detached because this process is about to end.
    plat::StartProcess(update.restartArgv, plat::ProcessWait::Detach);
    return EUpdateResult::Restarted;
}
