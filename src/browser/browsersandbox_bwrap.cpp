/*
 * Decides once whether pages can be sandboxed by running `true` in bubblewrap: exit status 0 means
 * usable, and each failure leaves a reason.
 */
#include "browser/browsersandbox.h"

#include <glib.h>

namespace plat {

// A trial run of bubblewrap with the namespaces WebKit asks it for.
BrowserSandboxCheck CheckBrowserSandbox()
{
    BrowserSandboxCheck check;
    gchar* bwrap = g_find_program_in_path("bwrap");
    // Returning here leaks nothing, as no path was allocated.
    if (!bwrap) {
        check.whyNot = "bubblewrap (bwrap) is not installed";
        return check;
    }
    gchar* argv[] = { bwrap, const_cast<gchar*>("--unshare-all"), const_cast<gchar*>("--die-with-parent"),
        const_cast<gchar*>("--ro-bind"), const_cast<gchar*>("/"), const_cast<gchar*>("/"), const_cast<gchar*>("--dev"),
        const_cast<gchar*>("/dev"), const_cast<gchar*>("--proc"), const_cast<gchar*>("/proc"),
        const_cast<gchar*>("true"), nullptr };
    gchar* errors = nullptr;
    gint status = 0;
    GError* error = nullptr;
    // Waits for the child to end. False means it could not be started: `error` is then set and
    // `errors` stays null, which g_free accepts.
    const gboolean ran = g_spawn_sync(
        nullptr, argv, nullptr, G_SPAWN_STDOUT_TO_DEV_NULL, nullptr, nullptr, nullptr, &errors, &status, &error);
    if (!ran) {
        check.whyNot = error->message;
        g_error_free(error);
    } else if (!g_spawn_check_wait_status(status, nullptr)) {
        // Trims in place and returns the same pointer, so `errors` can still be freed below.
        check.whyNot = g_strstrip(errors);
        if (check.whyNot.empty()) {
            check.whyNot = "bubblewrap failed";
        }
    } else {
        check.usable = true;
    }
    g_free(errors);
    g_free(bwrap);
    return check;
}

} // namespace plat
