/*
 * Sets up the language object from the start-up configuration and answers questions about code
 * pages, character-set tags, localized paths and character boundaries. The constructor picks the
 * code page, the user language and the folder; later keyboard changes go through
 * SetKeyboardLanguage, which also tells the attached window. The reading and composition callbacks
 * are empty here, for languages that need them to override. CreateLanguage picks the class by
 * service type.
 */
#include "appbase/language.h"

#include "appbase/languagearb.h"
#include "appbase/languagecodes.h"
#include "appbase/languagetc.h"
#include "appbase/languageth.h"
#include "nlib/hookmembers.h"
#include "platform/codepage.h"
#include "platform/display.h"
#include "resource/file.h"

#include <cstdio>

CLanguage* g_Language = nullptr;

namespace {

constexpr int kVietnameseService = 15;

struct SLanguageFolder {
    std::uint16_t primaryLanguage;
    const char* folder;
};

constexpr SLanguageFolder kLanguageFolders[] = {
    { 7, "german\\" },
    { 16, "italian\\" },
    { 22, "portuguese\\" },
    { 31, "turkish\\" },
};

} // namespace

CLanguage::CLanguage(const SLanguageConfig& config)
    : m_config(config)
{
    // No window is attached yet, so this only stores the language and its code page; AttachWindow
    // hands the page over later.
    SetKeyboardLanguage(config.keyboardLanguage);
    m_languageFolder = "english\\";
    m_userLanguage = 9;
    // The low 10 bits of a Windows language id are its primary language. 0x0407 gives 7 and
    // selects the German folder; 0x0409 gives 9, which has no row, so the English defaults stay.
    const std::uint16_t primary = config.userLanguage & 0x3FF;
    for (const SLanguageFolder& entry : kLanguageFolders) {
        if (entry.primaryLanguage == primary) {
            m_languageFolder = entry.folder;
            m_userLanguage = primary;
        }
    }
    // Has to come after SetKeyboardLanguage, which sets m_codePage itself and would overwrite
    // 1258.
    if (config.serviceType == kVietnameseService) {
        m_codePage = 1258;
    }
}

CLanguage::~CLanguage() = default;

const std::string& CLanguage::GetReadingText()
{
    return m_readingText;
}

int CLanguage::GetReadingLength() const
{
    return m_readingLength;
}

void CLanguage::AddReadingKey(int)
{
}

void CLanguage::UpdateReading(std::string_view)
{
}

std::size_t CLanguage::CharNext(std::string_view text, std::size_t pos) const
{
    return plat::CharNext(m_config.serviceCodePage, text, pos);
}

void CLanguage::OnStartComposition()
{
}

void CLanguage::OnEndComposition()
{
}

void CLanguage::OnCompositionChanged()
{
}

void CLanguage::SetKeyboardLanguage(std::uint16_t languageId)
{
    m_keyboardLanguage = languageId;
    // Without multi-language input the page stays the service's, whatever keyboard layout is
    // active.
    m_codePage = m_config.multiLanguageInput ? CodePageFromLanguage(languageId) : m_config.serviceCodePage;
    if (m_window) {
        m_window->SetInputCodePage(m_codePage);
    }
}

std::string CLanguage::GetCharsetTag(bool useUserLanguage) const
{
    if (!m_config.multiLanguageInput) {
        return {};
    }
    char tag[8];
    // The mask keeps the value to two hexadecimal digits, so a tag is always three characters:
    // character set 129 gives "|81".
    std::snprintf(
        tag, sizeof(tag), "|%02x", CharsetFromLanguage(useUserLanguage ? m_userLanguage : m_keyboardLanguage) & 0xFF);
    return tag;
}

std::string CLanguage::GetLocalizedPath(std::string_view path) const
{
    const int service = m_config.serviceType;
    if (service == 0 || service == 2 || service == 20) {
        return std::string(path);
    }
    const std::string localized = m_languageFolder + std::string(path);
    const bool isTextFile = path.find(".txt") != std::string_view::npos || path.find(".xml") != std::string_view::npos;
    // Text and XML files are looked up through CFile, everything else through the resource hook.
    // An unset hook counts as not found, so the caller gets the plain path back.
    const bool found = isTextFile ? CFile::IsFileExist(localized, false)
                                  : m_hooks.resourceExists && m_hooks.resourceExists(localized);
    return found ? localized : std::string(path);
}

void CLanguage::AttachWindow(plat::Window* window)
{
    m_window = window;
    if (m_window) {
        m_window->SetInputCodePage(m_codePage);
    }
}

bool CLanguage::IsKeyHeld(int virtualKey) const
{
    return m_window && m_window->IsKeyHeld(virtualKey);
}

bool CLanguage::SetClipboardText(std::string_view bytes)
{
    return m_window && m_window->SetClipboardText(bytes);
}

std::string CLanguage::CutAtBoundary(std::string_view bytes, std::size_t limit) const
{
    // Walks whole characters from the start and stops before the one that would end past the
    // limit. Text made of double-byte characters with a limit of 255 is therefore cut at 254
    // bytes.
    std::size_t end = 0;
    while (end < bytes.size()) {
        const std::size_t next = plat::CharNext(m_codePage, bytes, end);
        if (next > limit) {
            break;
        }
        end = next;
    }
    return std::string(bytes.substr(0, end));
}

std::string CutAtCharacter(std::string_view text, std::size_t limit)
{
    // The same walk as CutAtBoundary, but usable before the language object exists.
    const int codePage = g_Language ? g_Language->GetCodePage() : plat::AnsiCodePage();
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = plat::CharNext(codePage, text, end);
        if (next > limit) {
            break;
        }
        end = next;
    }
    return std::string(text.substr(0, end));
}

std::unique_ptr<CLanguage> CreateLanguage(const SLanguageConfig& config)
{
    switch (config.serviceType) {
    case 3:
    case 4:
        return std::make_unique<CLanguageTC>(config);
    case 5:
        return std::make_unique<CLanguageTH>(config);
    case 19:
        return std::make_unique<CLanguageARB>(config);
    default:
        return std::make_unique<CLanguage>(config);
    }
}

namespace {

constexpr NHookMemberList kLanguageHookMembers {
    HookMember("resourceExists", &SLanguageHooks::resourceExists),
    HookMember("focusWindow", &SLanguageHooks::focusWindow),
    HookMember("macroAnswerField", &SLanguageHooks::macroAnswerField),
};
// Breaks the build when SLanguageHooks gains a member that has no row in the list above.
static_assert(kLanguageHookMembers.Count() == AggregateMemberCount<SLanguageHooks>(), "a member without its row");

} // namespace

std::vector<SHookMemberState> ListLanguageHooks(const SLanguageHooks& hooks)
{
    return kLanguageHookMembers.States(hooks);
}
