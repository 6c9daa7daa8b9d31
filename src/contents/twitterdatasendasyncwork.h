#pragma once

#include "contents/webserviceasyncwork.h"

#include <cstdint>
#include <string>

// One social-network post sent to the web service as a multipart form: the screenshot file,
// the text, the account id and its token. Made by the "TwitterData_Send" pool; filled and
// posted on the main thread, executed once on a worker, completed on the main thread, where it
// hands its result to the social-network manager.
class CTwitterDataSendAsyncWork final : public CWebServiceAsyncWork {
public:
    static constexpr const char* kPoolName = "TwitterData_Send";

    CTwitterDataSendAsyncWork();

    // Texts in the install's ANSI code page; the token is secret and goes only into the form.
    void SetRequest(std::uint32_t accountId, std::string authToken, std::string uploadUrl, std::string text,
        std::string imagePath);
    // Fields "image" (the file), "tweet", "AID", "AuthToken" and "submit", in this order. A
    // completed exchange is a success whatever the reply; one attempt only.
    bool Execute() override;
    void OnComplete() override;

private:
    std::string m_text;
    std::string m_imagePath;
};
