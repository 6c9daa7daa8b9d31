/*
 * Fills the setup settings from the machine part of the settings store. LoadSetupSettings tries up
 * to three times: it reads what is there, then runs the setup program and reads again, then writes
 * defaults and reads those. Whether setup was done is judged by the presence of two keys, not by
 * the values, so each value has its own rule for being absent. The small readers leave their
 * target alone when a value is missing or of the wrong type.
 */
#include "appbase/setupsettings.h"

#include "platform/device3d.h"
#include "platform/registry.h"
#include "platform/shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <optional>

SSetupSettings g_setupSettings;

namespace {

std::optional<std::uint32_t> Number(const char* name)
{
    return plat::Registry().QueryNumber32(plat::RegRoot::Machine, kProgramKey, name);
}

void ReadNumber(const char* name, std::uint32_t& out)
{
    if (const auto value = Number(name)) {
        out = *value;
    }
}

// Registry texts may come without a terminator or with zero padding: cut at the field size,
// then at the first zero byte.
void ReadText(const char* name, std::size_t maxBytes, std::string& out)
{
    const auto value = plat::Registry().QueryValue(plat::RegRoot::Machine, kProgramKey, name);
    if (!value || value->type != plat::RegType::Text) {
        return;
    }
    std::string text = value->data.substr(0, maxBytes);
    // A text without a zero byte is kept whole, since find then returns npos and substr takes
    // everything.
    out = text.substr(0, text.find('\0'));
}

void ReadGuid(const char* name, std::array<std::uint8_t, 16>& out)
{
    const auto value = plat::Registry().QueryValue(plat::RegRoot::Machine, kProgramKey, name);
    // The size must be exactly 16 bytes, because the copy takes that many from the stored data.
    if (value && value->type == plat::RegType::Binary && value->data.size() == out.size()) {
        std::memcpy(out.data(), value->data.data(), out.size());
    }
}

// Built from the array's range and not from a C string, so zero bytes inside the id are kept.
std::string Bytes(const std::array<std::uint8_t, 16>& guid)
{
    return std::string(guid.begin(), guid.end());
}

bool IsRunnableFile(const std::string& path)
{
    struct stat info { };
    // Directories often carry the execute permission too, so the test for a regular file is needed
    // beside access().
    return !path.empty() && stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

} // namespace

plat::DeviceInfo DefaultDevice()
{
    const std::vector<plat::DeviceInfo> devices = plat::ListDevices();
    // The first device listed is the default; with none, an empty DeviceInfo is returned so that
    // callers need no special case.
    return devices.empty() ? plat::DeviceInfo {} : devices.front();
}

std::string ProgramSubkey(std::string_view subkey)
{
    // Appended rather than joined with `+`: g++ 12 warns falsely about the bounds of a join
    // whose first part has a length it can see.
    std::string key(kProgramKey);
    // No separator is put in between; the subkey is appended exactly as given.
    key += subkey;
    return key;
}

int ReadSetupSettings(SSetupSettings& out)
{
    plat::RegistryStore& store = plat::Registry();
    // Both keys must exist. Otherwise nothing in `out` has been touched when 0 is returned.
    if (!store.KeyExists(plat::RegRoot::Machine, kSetupDoneKey)
        || !store.KeyExists(plat::RegRoot::Machine, kProgramKey)) {
        return 0;
    }
    // When this value is missing the field keeps what it held before, whereas TRILINEARFILTER and
    // NUMSAMPLETYPE below are set to 0 and 2.
    ReadNumber("ISVOODOO", out.isVoodoo);
    if (const auto tips = Number("SHOWTIPSATSTARTUP")) {
        // Any number other than zero is stored as 1.
        out.showTipsAtStartup = *tips != 0 ? 1 : 0;
    }
    out.trilinearFilter = Number("TRILINEARFILTER").value_or(0);
    ReadText("DEVICENAME", SSetupSettings::kDeviceNameBytes, out.deviceName);
    ReadGuid("GUIDDEVICE", out.guidDevice);
    ReadGuid("GUIDDRIVER", out.guidDriver);
    ReadNumber("SOUNDMODE", out.soundMode);
    ReadNumber("SPEAKERTYPE", out.speakerType);
    ReadNumber("DIGITALRATETYPE", out.digitalRateType);
    ReadNumber("DIGITALBITSTYPE", out.digitalBitsType);
    out.numSampleType = Number("NUMSAMPLETYPE").value_or(2);
    ReadText("PROVIDERNAME", SSetupSettings::kProviderNameBytes, out.providerName);
    return 1;
}

bool WriteDefaultSetupSettings()
{
    plat::RegistryStore& store = plat::Registry();
    const plat::DeviceInfo device = DefaultDevice();
    // The chain stops at the first failure; what was written before it stays in the store.
    return store.CreateKey(plat::RegRoot::Machine, kProgramKey)
        && store.CreateKey(plat::RegRoot::Machine, kSetupDoneKey)
        && store.SetNumber32(plat::RegRoot::Machine, kProgramKey, "NUMSAMPLETYPE", 2)
        && store.SetNumber32(plat::RegRoot::Machine, kProgramKey, "TRILINEARFILTER", 0)
        && store.SetValue(
            plat::RegRoot::Machine, kProgramKey, "GUIDDEVICE", plat::RegType::Binary, Bytes(device.deviceGuid))
        && store.SetValue(
            plat::RegRoot::Machine, kProgramKey, "GUIDDRIVER", plat::RegType::Binary, Bytes(device.driverGuid));
}

void LoadSetupSettings(SSetupSettings& out, const std::string& setupProgram)
{
    if (ReadSetupSettings(out)) {
        return;
    }
    if (IsRunnableFile(setupProgram)) {
        const std::string argv[] = { setupProgram };
        // The wait is needed because the store is read again straight away. The program's exit
        // status is not looked at; only the keys it leaves behind count.
        plat::StartProcess(argv, plat::ProcessWait::UntilExit);
        if (ReadSetupSettings(out)) {
            return;
        }
    }
    std::fprintf(stderr, "quenmark: no setup values in the settings store; writing the defaults\n");
    if (!WriteDefaultSetupSettings()) {
        std::fprintf(stderr, "quenmark: the setup defaults could not be written; using them for this run\n");
    }
    // If even the keys could not be created, this read changes nothing and `out` keeps the values
    // it came with.
    ReadSetupSettings(out);
}
