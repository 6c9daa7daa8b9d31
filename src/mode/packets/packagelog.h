#pragma once

#include "platform/clock.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// One item an opened package gave: its name, the count and the 16-bit value the server sends
// with it.
struct SPackageLogEntry {
    std::string name;
    std::int32_t count = 0;
    int value = 0;
};

// Writes the log of one opened package as a new text file in "PackageItemTest\" under the
// install root, named after the package and the day ("name(Y_M_D).txt", then "_1" to "_999"
// while a name is taken). The package name comes from the item table, which the server's data
// fills, so it becomes one safe file name inside the folder; the file is created exclusively, so
// no existing file or link is ever written through. False, silently, when the folder or a free
// name cannot be had or the write fails.
bool WritePackageLog(std::string_view packageName, const plat::LocalTime& date, std::span<const SPackageLogEntry> entries);
