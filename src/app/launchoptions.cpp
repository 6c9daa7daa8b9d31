#include "app/launchoptions.h"

#include <string_view>

std::optional<SLaunchOptions> ParseLaunchOptions(std::span<const char* const> args, std::string& error)
{
    SLaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        auto value = [&](std::filesystem::path& out) {
            if (i + 1 >= args.size() || std::string_view(args[i + 1]).empty()) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        if (arg == "--root") {
            if (!value(options.root)) {
                return std::nullopt;
            }
        } else if (arg == "--registry") {
            if (!value(options.registryFile)) {
                return std::nullopt;
            }
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg.starts_with("--")) {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        } else {
            if (!options.gameCommandLine.empty()) {
                options.gameCommandLine += ' ';
            }
            options.gameCommandLine += arg;
        }
    }
    return options;
}

const char* LaunchUsage()
{
    return "usage: quenmark [--root DIR] [--registry FILE] [--headless] [game arguments]";
}
