#pragma once

#include "platform/device3d.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// The machine's setup values: display device, sound output and a few switches, written by the
// setup program into the settings store under the machine root and read once at start-up.
// The 3-D device, the sound manager and the options read the record afterwards.
struct SSetupSettings {
    std::uint32_t isVoodoo = 0;
    std::uint32_t showTipsAtStartup = 1; // absent: 1; any non-zero value is stored as 1
    std::uint32_t trilinearFilter = 0;
    std::string deviceName; // at most kDeviceNameBytes
    std::array<std::uint8_t, 16> guidDevice {}; // all zero: none chosen, the default device
    std::array<std::uint8_t, 16> guidDriver {};
    std::uint32_t soundMode = 0;
    std::uint32_t speakerType = 0;
    std::uint32_t digitalRateType = 0;
    std::uint32_t digitalBitsType = 0;
    std::uint32_t numSampleType = 2;
    std::string providerName; // at most kProviderNameBytes

    static constexpr std::size_t kDeviceNameBytes = 40;
    static constexpr std::size_t kProviderNameBytes = 1024;
};

extern SSetupSettings g_setupSettings;

// The program's key under the machine root, and the key whose existence says the setup
// program has run.
inline constexpr const char* kProgramKey = "Software\\Holvane Soft\\Quenmark";
inline constexpr const char* kSetupDoneKey = "Software\\Holvane Soft\\RenewSetup";
// A key below the program's key; `subkey` begins with its backslash.
std::string ProgramSubkey(std::string_view subkey);

// Reads the values present into `out` (missing ones keep their defaults; texts are cut at
// their size and end at their first zero byte). 1 when both keys exist, 0 when either is
// missing.
int ReadSetupSettings(SSetupSettings& out);

// The device the setup defaults name: the platform's first 3-D device.
plat::DeviceInfo DefaultDevice();

// Makes both keys and writes the setup defaults (NUMSAMPLETYPE 2, TRILINEARFILTER 0, the
// default device's device and driver ids). False when the store could not be written.
bool WriteDefaultSetupSettings();

// Start-up's setup step: when the values are missing, runs the setup program `setupProgram`
// (when it exists; empty for none) once and waits for it; when they are still missing,
// writes the defaults. Never loops. Fills `out` in every case.
void LoadSetupSettings(SSetupSettings& out, const std::string& setupProgram);
