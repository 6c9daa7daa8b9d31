#pragma once

#include "contents/asyncworkmgr.h"
#include "contents/webjson.h"

#include <json/value.h>

#include <cstdint>
#include <string>
#include <utility>

// CLinkedUserDataMgr is what the account-bound and the character-bound settings managers
// share: the two service addresses, the account and world of the applied load, whether a load
// was applied since the login window, and the saves posted and not completed yet (the
// shut-down waits for them). Nothing is saved while not loaded, so local defaults never
// overwrite what the service holds. Main thread only.
class CLinkedUserDataMgr {
public:
    bool IsLoaded() const { return m_loaded; }
    int GetOutstandingSaves() const { return m_outstandingSaves; }
    // A posted save completed, whatever its outcome (a failed save is neither retried nor
    // reported).
    void OnSaveComplete();

    const std::string& GetSaveUrl() const { return m_saveUrl; }
    const std::string& GetLoadUrl() const { return m_loadUrl; }

protected:
    CLinkedUserDataMgr() = default;
    ~CLinkedUserDataMgr() = default;

    // Forgets the applied load.
    void ForgetLoad();
    // Writes {"data": data} and posts it as the last request field of a work of `Work`, after
    // `fields`; counts the save only when a work was posted.
    template <class Work, class... Fields> void PostSave(const Json::Value& data, Fields&&... fields)
    {
        if (!g_AsyncWorkMgr) {
            return;
        }
        Json::Value document(Json::objectValue);
        document["data"] = data;
        if (g_AsyncWorkMgr->Request<Work>(Work::kPoolName, std::forward<Fields>(fields)..., WriteWebDocument(document))) {
            ++m_outstandingSaves;
        }
    }

    std::uint32_t m_accountId = 0;
    std::string m_worldName = "unknown";
    bool m_loaded = false;
    int m_outstandingSaves = 0;
    std::string m_saveUrl;
    std::string m_loadUrl;
};
