/*
 * Sets up libcurl for the whole process and converts web-service texts between the ANSI code page
 * and UTF-8.
 */
#include "contents/curlmgr.h"

#include "platform/codepage.h"

#include <curl/curl.h>

CCURLMgr* g_CURLMgr = nullptr;

namespace {

// The MIME form interface came in 7.56.0, the protocol lists as texts in 7.85.0.
constexpr unsigned kOldestUsableVersion = 0x075500;

// Without a NUL, find gives npos and substr keeps the whole text; "ab\0cd" gives "ab".
std::string_view UpToNul(std::string_view text)
{
    return text.substr(0, text.find('\0'));
}

} // namespace

CCURLMgr::CCURLMgr()
{
    const curl_version_info_data* version = curl_version_info(CURLVERSION_NOW);
    // The number holds major, minor and patch in one byte each, so 0x075500 is 7.85.0.
    if (!version || version->version_num < kOldestUsableVersion) {
        return;
    }
    m_ok = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
}

CCURLMgr::~CCURLMgr()
{
    if (m_ok) {
        curl_global_cleanup();
    }
}

std::string CCURLMgr::AnsiToUtf8(std::string_view text)
{
    return plat::ToUtf8(UpToNul(text), plat::kAnsiCodePage);
}

std::string CCURLMgr::Utf8ToAnsi(std::string_view text)
{
    return plat::FromUtf8(UpToNul(text), plat::kAnsiCodePage);
}
