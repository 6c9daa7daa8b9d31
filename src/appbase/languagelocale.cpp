/*
 * Works out Windows language ids from the environment and the settings store. A locale name is cut
 * down to language and territory and looked up in a fixed table, with English as the answer when
 * nothing matches. The keyboard setting is asked first and falls back to the locale variables,
 * which feed the same lookup. Nothing is cached, so each call reads its source again.
 */
#include "appbase/languagelocale.h"

#include "platform/registry.h"

#include <cstdlib>
#include <string>

namespace {

// The length of the code picks the comparison: two letters match a language in any territory, a
// longer code must match language and territory together.
struct SLocaleLanguage {
    std::string_view code;
    std::uint16_t languageId;
};

// Language codes with a region first where the region changes the id.
constexpr SLocaleLanguage kLocaleLanguages[] = {
    { "zh_TW", 0x0404 },
    { "zh_CN", 0x0804 },
    { "zh_HK", 0x0C04 },
    { "zh_SG", 0x1004 },
    { "zh_MO", 0x1404 },
    { "pt_BR", 0x0416 },
    { "pt_PT", 0x0816 },
    { "ar", 0x0401 },
    { "bg", 0x0402 },
    { "ca", 0x0403 },
    { "zh", 0x0804 },
    { "cs", 0x0405 },
    { "da", 0x0406 },
    { "de", 0x0407 },
    { "el", 0x0408 },
    { "en", 0x0409 },
    { "es", 0x0C0A },
    { "fi", 0x040B },
    { "fr", 0x040C },
    { "he", 0x040D },
    { "hu", 0x040E },
    { "is", 0x040F },
    { "it", 0x0410 },
    { "ja", 0x0411 },
    { "ko", 0x0412 },
    { "nl", 0x0413 },
    { "nb", 0x0414 },
    { "no", 0x0414 },
    { "pl", 0x0415 },
    { "pt", 0x0416 },
    { "ro", 0x0418 },
    { "ru", 0x0419 },
    { "hr", 0x041A },
    { "sk", 0x041B },
    { "sq", 0x041C },
    { "sv", 0x041D },
    { "th", 0x041E },
    { "tr", 0x041F },
    { "id", 0x0421 },
    { "uk", 0x0422 },
    { "be", 0x0423 },
    { "sl", 0x0424 },
    { "et", 0x0425 },
    { "lv", 0x0426 },
    { "lt", 0x0427 },
    { "vi", 0x042A },
    { "mk", 0x042F },
};

constexpr std::uint16_t kEnglish = 0x0409;

} // namespace

std::uint16_t LanguageIdFromLocale(std::string_view locale)
{
    // "language[_territory][.codeset][@modifier]"
    const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
    // The first match wins, so the entries with a region must stay ahead of the bare ones: with
    // "zh" first, "zh_TW" would come out as 0x0804 instead of 0x0404.
    for (const SLocaleLanguage& entry : kLocaleLanguages) {
        const bool withRegion = entry.code.size() > 2;
        // "de_AT.UTF-8" arrives here as "de_AT"; the part before the underscore equals "de" and
        // gives 0x0407. Without an underscore the whole name is compared.
        if (withRegion ? name == entry.code : name.substr(0, name.find('_')) == entry.code) {
            return entry.languageId;
        }
    }
    return kEnglish;
}

std::uint16_t LocaleLanguageId()
{
    // An empty variable counts as unset and the next is tried, but a set LC_ALL decides alone: "C"
    // gives English without a look at LANG.
    for (const char* variable : { "LC_ALL", "LANG" }) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            return LanguageIdFromLocale(value);
        }
    }
    return kEnglish;
}

std::uint16_t KeyboardLanguageSetting()
{
    const auto setting
        = plat::Registry().QueryNumber32(plat::RegRoot::User, "Software\\Holvane\\QuenmarkOnline", "KeyboardLanguage");
    // Only the low 16 bits are the language id, so 0x04190419 gives 0x0419. A stored 0 is still a
    // setting and does not fall back to the locale.
    return setting ? static_cast<std::uint16_t>(*setting & 0xFFFF) : LocaleLanguageId();
}
