#pragma once

#include <cstddef>
#include <string>

struct curl_mime;
struct curl_slist;

// The largest reply body a web-service request takes; a longer one fails the transfer.
inline constexpr std::size_t kMaxWebReplyBytes = 1024 * 1024;

// How a form field's value is sent: as the part's bytes, or as the path of a file whose
// bytes and name make the part.
enum class EFormPart { Contents = 4, File = 10 };

// CCURLPostHander makes one HTTP POST with a multipart form: built with the address, filled
// with fields in order, performed once on a worker thread, read, destroyed. Only http and
// https addresses are reached, redirects are reported and not followed, certificates are
// verified, and the whole exchange ends within about 3 s. It never logs its address or
// fields (they may carry the account's token).
class CCURLPostHander {
public:
    explicit CCURLPostHander(std::string url);
    ~CCURLPostHander();
    CCURLPostHander(const CCURLPostHander&) = delete;
    CCURLPostHander& operator=(const CCURLPostHander&) = delete;

    // Appends a form field; the library's result code (0: added). A field that could not be
    // added (a file that cannot be read, say) makes Perform fail with that code.
    int AddField(const std::string& name, const std::string& value, EFormPart part);
    // 0 when the exchange succeeded (whatever the status); 2 without a transfer handle; the
    // library's error code otherwise.
    int Perform();
    // The reply body as it arrived (at most kMaxWebReplyBytes).
    std::string GetReply() const { return m_reply; }
    // The HTTP status of the last exchange; 0 when none arrived.
    long GetResponseCode() const;

    // The transfer's write callback: appends the bytes to the reply text `target`; 0 (which
    // aborts the transfer) without a target or past kMaxWebReplyBytes.
    static std::size_t WriteReply(char* data, std::size_t size, std::size_t count, void* target);

private:
    std::string m_url;
    void* m_transfer = nullptr;
    curl_slist* m_headers = nullptr;
    curl_mime* m_form = nullptr;
    int m_fieldError = 0;
    std::string m_reply;
};
