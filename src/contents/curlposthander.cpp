/*
 * Performs one multipart POST through libcurl's easy interface. The constructor makes the transfer
 * handle, the form and the header list; AddField fills the form and remembers its first failure;
 * Perform sets the options and blocks until the exchange ends, while WriteReply collects the body
 * into m_reply.
 */
#include "contents/curlposthander.h"

#include <curl/curl.h>

#include <utility>

namespace {

constexpr long kTimeoutSeconds = 3;
constexpr const char* kWebProtocols = "http,https";
constexpr const char* kHeaderLines[] = {
    "Content-Type: multipart/form-data",
    "Expect: 100-continue",
    "Connection: keep-alive",
};

} // namespace

CCURLPostHander::CCURLPostHander(std::string url)
    : m_url(std::move(url))
{
    m_transfer = curl_easy_init();
    if (!m_transfer) {
        return;
    }
    m_form = curl_mime_init(m_transfer);
    for (const char* line : kHeaderLines) {
        // A failed append returns null and leaves the existing list intact, so the old pointer is
        // kept; overwriting it would leak the lines already added.
        if (curl_slist* appended = curl_slist_append(m_headers, line)) {
            m_headers = appended;
        }
    }
}

CCURLPostHander::~CCURLPostHander()
{
    // The transfer refers to the form and the headers without owning them, so it goes first. Both
    // free functions accept null, which covers a constructor that got no handle.
    if (m_transfer) {
        curl_easy_cleanup(m_transfer);
    }
    curl_mime_free(m_form);
    curl_slist_free_all(m_headers);
}

int CCURLPostHander::AddField(const std::string& name, const std::string& value, EFormPart part)
{
    curl_mimepart* field = m_form ? curl_mime_addpart(m_form) : nullptr;
    CURLcode result = field ? curl_mime_name(field, name.c_str()) : CURLE_FAILED_INIT;
    if (result == CURLE_OK) {
        // Contents are passed with their length, so bytes after a NUL are sent too; a file is
        // named by its path.
        result = part == EFormPart::File ? curl_mime_filedata(field, value.c_str())
                                         : curl_mime_data(field, value.data(), value.size());
    }
    // Later failures do not replace the first one, and Perform returns it before any network
    // traffic, so an incomplete form is not posted.
    if (result != CURLE_OK && m_fieldError == 0) {
        m_fieldError = result;
    }
    return result;
}

int CCURLPostHander::Perform()
{
    if (!m_transfer) {
        return CURLE_FAILED_INIT;
    }
    if (m_fieldError != 0) {
        return m_fieldError;
    }
    CURL* transfer = m_transfer;
    curl_easy_setopt(transfer, CURLOPT_URL, m_url.c_str());
    curl_easy_setopt(transfer, CURLOPT_HTTPHEADER, m_headers);
    curl_easy_setopt(transfer, CURLOPT_POST, 1L);
    curl_easy_setopt(transfer, CURLOPT_MIMEPOST, m_form);
    curl_easy_setopt(transfer, CURLOPT_WRITEFUNCTION, &CCURLPostHander::WriteReply);
    curl_easy_setopt(transfer, CURLOPT_WRITEDATA, &m_reply);
    // The first limit covers the whole exchange, connecting included; the second covers connecting
    // alone.
    curl_easy_setopt(transfer, CURLOPT_TIMEOUT, kTimeoutSeconds);
    curl_easy_setopt(transfer, CURLOPT_CONNECTTIMEOUT, kTimeoutSeconds);
    // Addresses come from scripts and settings: no other protocol is ever reached, and the
    // library's signal handling is process-wide, which two workers must not share.
    curl_easy_setopt(transfer, CURLOPT_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(transfer, CURLOPT_REDIR_PROTOCOLS_STR, kWebProtocols);
    curl_easy_setopt(transfer, CURLOPT_NOSIGNAL, 1L);
    return curl_easy_perform(transfer);
}

long CCURLPostHander::GetResponseCode() const
{
    long code = 0;
    if (m_transfer) {
        curl_easy_getinfo(m_transfer, CURLINFO_RESPONSE_CODE, &code);
    }
    return code;
}

std::size_t CCURLPostHander::WriteReply(char* data, std::size_t size, std::size_t count, void* target)
{
    auto* reply = static_cast<std::string*>(target);
    // Dividing the limit avoids an overflow in size * count below, and the test for 0 avoids a
    // division by zero.
    if (!reply || (size != 0 && count > kMaxWebReplyBytes / size)) {
        return 0;
    }
    const std::size_t bytes = size * count;
    // The text never grows past the limit here, so the subtraction cannot wrap. With 1048000 bytes
    // held, 576 more fit and a block of 577 is refused.
    if (bytes > kMaxWebReplyBytes - reply->size()) {
        return 0;
    }
    reply->append(data, bytes);
    return bytes;
}
