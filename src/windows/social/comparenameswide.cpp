/*
 * Converts names to UTF-8 keys through the platform converter and compares two names by their
 * keys.
 */
#include "windows/social/comparenameswide.h"

#include "platform/codepage.h"

std::string WideNameKey(std::string_view name, int codePage)
{
    return plat::ToUtf8(name, codePage);
}

int CompareNamesWide(std::string_view a, std::string_view b, int codePage)
{
    return WideNameKey(a, codePage).compare(WideNameKey(b, codePage));
}
