#pragma once

#include <string>

// Whether WebKit's sandbox can run here: WebKit starts each page's process inside bubblewrap,
// which needs namespaces that containers and some kernels refuse (as root in a container,
// say). Asked once by the browser program before its first page.
namespace plat {

struct BrowserSandboxCheck {
    bool usable = false;
    // Why not, for a line on stderr.
    std::string whyNot;
};

BrowserSandboxCheck CheckBrowserSandbox();

} // namespace plat
