#pragma once

#include <optional>
#include <string>
#include <string_view>

struct SClientInfo;

// The web services whose hosts are not given by the scripts (the character-bound settings
// and the store backup) choose one of the start-up configuration's three base addresses by
// the server kind and the launch tag: kind 0 takes the test host when the tag contains "Dev"
// and the live host otherwise, kind 1 the test host when it contains "QmPelume" and the live
// host otherwise, kind 2 the in-house host. Other kinds choose nothing (no value), and the
// callers keep their addresses.
std::optional<std::string> ChooseWebServiceBase(int serverKind, std::string_view launchTag, const SClientInfo& info);

// Sets both addresses to the base that the running configuration and the client state's
// launch tag choose, followed by their paths; nothing changes when no base is chosen.
void ChooseWebServiceUrls(std::string& saveUrl, std::string_view savePath, std::string& loadUrl,
    std::string_view loadPath);
