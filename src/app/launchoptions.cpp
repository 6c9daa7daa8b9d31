/*
 * Walks the arguments once from left to right, taking the program's own options and keeping the
 * rest for the game. Options that need a value consume the next argument as well, by stepping the
 * index past it. The first malformed option ends the walk with nullopt and a reason in `error`; a
 * repeated option keeps its last value.
 */
#include "app/launchoptions.h"

#include <charconv>
#include <string_view>

std::optional<SLaunchOptions> ParseLaunchOptions(std::span<const char* const> args, std::string& error)
{
    SLaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string_view arg = args[i];
        auto value = [&](std::filesystem::path& out) {
            // A missing or an empty value is refused, and i moves on only on success.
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
        } else if (arg == "--quit-after-ms" || arg == "--max-frames") {
            std::uint32_t number = 0;
            const std::string_view text = i + 1 < args.size() ? std::string_view(args[i + 1]) : std::string_view();
            const auto [end, failure] = std::from_chars(text.data(), text.data() + text.size(), number);
            // The whole text must be digits that fit 32 bits: 500 passes, while 500ms, -1 and
            // 4294967296 are refused.
            if (text.empty() || failure != std::errc() || end != text.data() + text.size()) {
                error = std::string(arg) + " needs a whole number";
                return std::nullopt;
            }
            ++i;
            (arg == "--max-frames" ? options.maxFrames : options.quitAfterMs) = number;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg.starts_with("--")) {
            error = "unknown option " + std::string(arg);
            return std::nullopt;
        } else {
            // The blank goes in only after earlier text, so a and b become "a b"; an argument with
            // a single dash, such as -w, also lands here.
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
    return "usage: quenmark [--root DIR] [--registry FILE] [--headless] [--quit-after-ms N] [--max-frames N] "
           "[game arguments]";
}
