/*
 * Turns the extensionless script name into a native path resolved for writing.
 */
#include "state/userkeysfile.h"

#include "platform/fs.h"

std::string UserKeysFilePath()
{
    std::string name(kUserKeysFile);
    name.append(".lua");
    const auto path = plat::ResolvePath(name, plat::PathUse::Write);
    return path ? path->string() : std::string();
}
