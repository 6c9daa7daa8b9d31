#pragma once

#include "gamedata/gamedatahooks.h"
#include "gamedata/msgstringtable.h"
#include "platform/shell.h"
#include "support/numberedmsgtable.h"
#include "support/recordingprocesslauncher.h"
#include "support/tempinstallroot.h"

#include <string>
#include <vector>

// For the tests of the page a service opens when the player quits: a message table whose
// service page (message 3445) is kPage, a browser that may be opened, the programs it would
// start recorded, and the service type the given function answers. Everything goes back to
// the built-in table, no browser and no service hook at the end of the scope.
class QuitPageScope {
public:
    static constexpr const char* kPage = "https://page.example/bye";

    explicit QuitPageScope(int (*serviceType)())
    {
        LoadNumberedMsgTable(m_root, { { 3445, kPage } });
        plat::InstallProcessLauncher(&m_launcher);
        plat::SetBrowserAvailable(true);
        SGameDataHooks hooks;
        hooks.serviceType = serviceType;
        SetGameDataHooks(hooks);
    }
    ~QuitPageScope()
    {
        SetGameDataHooks({});
        plat::SetBrowserAvailable(false);
        plat::InstallProcessLauncher(nullptr);
        LoadMsgStringTable();
    }
    QuitPageScope(const QuitPageScope&) = delete;
    QuitPageScope& operator=(const QuitPageScope&) = delete;

    // The addresses handed to the browser so far, in order.
    std::vector<std::string> OpenedPages() const
    {
        std::vector<std::string> pages;
        for (const RecordingProcessLauncher::Start& start : m_launcher.Starts()) {
            pages.push_back(start.argv.back());
        }
        return pages;
    }

private:
    TempInstallRoot m_root;
    RecordingProcessLauncher m_launcher;
};
