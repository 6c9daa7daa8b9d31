/*
 * Hooks fatal errors and turns each into a report in a static buffer, sent to stderr and then to
 * the dialog. OnCrash works from static state alone, because the hook outlives the instance that
 * DestroyInstance deletes.
 */
#include "appbase/unhandledexceptionhandler.h"

#include "appbase/crashcontext.h"
#include "appbase/crashreport.h"
#include "appbase/crashreportbuffer.h"
#include "platform/codepage.h"
#include "platform/crashdialog.h"
#include "platform/crashhook.h"
#include "platform/crashinspect.h"

#include <atomic>
#include <unistd.h>

CUnhandledExceptionHandler* CUnhandledExceptionHandler::s_instance = nullptr;

namespace {

// Static, not on the signal stack, and only ever used by the one thread the crash hook lets
// report.
CCrashReportBuffer g_report;

// Kept apart from the instance, which may be gone when a crash comes.
std::atomic<CUnhandledExceptionHandler::CompletionCallback> g_completion { nullptr };

void WriteToStderr(std::string_view text)
{
    // A short write goes on with the remainder; an error gives up, since nothing more can be done
    // in a crash.
    while (!text.empty()) {
        const ssize_t written = write(STDERR_FILENO, text.data(), text.size());
        if (written <= 0) {
            return;
        }
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

} // namespace

bool CUnhandledExceptionHandler::CreateInstance(CompletionCallback completion)
{
    if (s_instance != nullptr) {
        return false;
    }
    // Comes before the hook, so that a crash right after installation finds the inspection ready.
    plat::PrepareCrashInspection();
    if (!plat::InstallCrashHandler(&CUnhandledExceptionHandler::OnCrash)) {
        return false;
    }
    g_completion = completion;
    s_instance = new CUnhandledExceptionHandler;
    return true;
}

void CUnhandledExceptionHandler::DestroyInstance()
{
    g_completion = nullptr;
    delete s_instance;
    s_instance = nullptr;
}

void CUnhandledExceptionHandler::OnCrash(const plat::CrashInfo& crash)
{
    WriteCrashReport(crash, g_crashContext, g_report);
    // Goes before the dialog, so the report is out even if no dialog can be shown.
    WriteToStderr(g_report.Text());
    plat::ShowCrashDialog(plat::AnsiCodePage(), kDialogCaption, kDialogIntro, g_report.Text());
    // Loaded once, so clearing it meanwhile cannot turn the call into a null one.
    if (const CompletionCallback completion = g_completion.load()) {
        completion();
    }
}
