// The browser program, quenmark-browser: the game's browser windows, rendered by WebKitGTK in
// a process of their own. The game starts it on its first browser with its end of a socket as
// descriptor 3 (and "--above <X window>" to keep the windows above the game's) and speaks to
// it in the messages of browserprotocol.h. It ends when the game closes the socket, which the
// kernel also does for a game that was killed.
#include "browser/browsersandbox.h"
#include "browser/browserserver.h"

#include <fcntl.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kGameSocket = 3;

// The address bar is as high as the game asks (22 pixels), below the theme's usual height.
constexpr const char* kCompactEntry = "entry { min-height: 0; padding-top: 0; padding-bottom: 0; }";

void OnDownload(WebKitWebContext*, WebKitDownload* download, gpointer)
{
    webkit_download_cancel(download);
}

std::uint32_t AboveWindow(int argc, char** argv)
{
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--above") == 0) {
            return static_cast<std::uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    const int flags = fcntl(kGameSocket, F_GETFL);
    if (flags < 0) {
        std::fprintf(stderr, "quenmark-browser: the game starts this program; it is not started alone\n");
        return 2;
    }
    // Nothing this program starts (WebKit's own processes) holds the game's socket open.
    fcntl(kGameSocket, F_SETFD, FD_CLOEXEC);
    fcntl(kGameSocket, F_SETFL, flags | O_NONBLOCK);

    // The windows are placed on the screen and kept above the game's X window, which only X
    // allows; no accessibility bus is used.
    gdk_set_allowed_backends("x11");
    setenv("NO_AT_BRIDGE", "1", 1);
    if (!gtk_init_check(&argc, &argv)) {
        std::fprintf(stderr, "quenmark-browser: no X display; the game's browsers stay closed\n");
        return 1;
    }
    GtkCssProvider* css = gtk_css_provider_new();
    gtk_css_provider_load_from_data(css, kCompactEntry, -1, nullptr);
    gtk_style_context_add_provider_for_screen(
        gdk_screen_get_default(), GTK_STYLE_PROVIDER(css), GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
    g_object_unref(css);

    // Nothing the pages keep (cookies, caches) is written to the disk.
    WebKitWebContext* context = webkit_web_context_new_ephemeral();
    const plat::BrowserSandboxCheck sandbox = plat::CheckBrowserSandbox();
    if (!sandbox.usable) {
        std::fprintf(stderr, "quenmark-browser: pages run without WebKit's sandbox here: %s\n", sandbox.whyNot.c_str());
    }
    webkit_web_context_set_sandbox_enabled(context, sandbox.usable);
    g_signal_connect(context, "download-started", G_CALLBACK(OnDownload), nullptr);
    {
        plat::BrowserServer server(kGameSocket, context, AboveWindow(argc, argv));
        gtk_main();
    }
    g_object_unref(context);
    return 0;
}
