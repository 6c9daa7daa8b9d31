#include "platform/keymap.h"

#include <string_view>

namespace plat {

char ShiftedCharacter(char character, bool shift, bool capsLock)
{
    if (character >= 'a' && character <= 'z') {
        return shift != capsLock ? static_cast<char>(character - 'a' + 'A') : character;
    }
    if (!shift) {
        return character;
    }
    constexpr std::string_view plain = "`1234567890-=[]\\;',./";
    constexpr std::string_view shifted = "~!@#$%^&*()_+{}|:\"<>?";
    const auto at = plain.find(character);
    return at == std::string_view::npos ? character : shifted[at];
}

} // namespace plat
