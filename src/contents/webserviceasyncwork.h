#pragma once

#include "contents/asyncworkresult.h"
#include "nlib/asyncwork.h"

#include <cstdint>
#include <source_location>
#include <string>

class CCURLPostHander;

// CWebServiceAsyncWork is what every web-service work shares: the address, the account, its
// token and the world of the request, and the reply, status and result of the one transfer.
// A derived work adds its own fields, builds its form in Execute and hands the outcome to its
// manager in OnComplete. Filled on the main thread, executed once on a worker, completed on
// the main thread.
class CWebServiceAsyncWork : public NAsyncWork {
public:
    void Reset() override { }
    const SAsyncWorkResult& GetResult() const { return m_result; }

protected:
    // `resultFile` names the work in its result record, for diagnosis.
    CWebServiceAsyncWork(const char* poolName, const char* resultFile);

    // Starts a new request: stores its common fields (texts in the install's ANSI code page;
    // the token is secret and goes only into the form) and forgets the previous reply, status
    // and result.
    void BeginRequest(std::string url, std::uint32_t accountId, std::string authToken, std::string worldName);
    // Performs the filled form. A completed exchange (whatever its status) keeps the reply as
    // it arrived and its status, and sets the result ok with `goodWord`; otherwise the result
    // is "fail". True when the exchange completed.
    bool Transfer(CCURLPostHander& post, const char* goodWord = "good",
        std::source_location where = std::source_location::current());

    std::string AccountIdText() const { return std::to_string(m_accountId); }
    std::string WorldNameUtf8() const;

    std::string m_url;
    std::uint32_t m_accountId = 0;
    std::string m_authToken;
    std::string m_worldName;
    std::string m_reply;
    int m_status = 500;
    SAsyncWorkResult m_result;

private:
    const char* m_resultFile;
};
