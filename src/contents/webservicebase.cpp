/*
 * Picks a web service's base address from the server kind and launch tag, then appends the save
 * and load paths to it.
 */
#include "contents/webservicebase.h"

#include "appbase/clientinfo.h"
#include "state/clientstate.h"

std::optional<std::string> ChooseWebServiceBase(int serverKind, std::string_view launchTag, const SClientInfo& info)
{
    switch (serverKind) {
    case 0:
        // The tag may contain the word anywhere, but the case must match: "dev" selects the live
        // address.
        return launchTag.find("Dev") != std::string_view::npos ? info.webServiceTest : info.webServiceLive;
    case 1:
        return launchTag.find("QmPelume") != std::string_view::npos ? info.webServiceTest : info.webServiceLive;
    case 2:
        return info.webServiceInHouse;
    default:
        return std::nullopt;
    }
}

void ChooseWebServiceUrls(std::string& saveUrl, std::string_view savePath, std::string& loadUrl,
    std::string_view loadPath)
{
    const std::optional<std::string> base
        = ChooseWebServiceBase(GetServerKind(), g_clientState.m_launchTag, GetClientInfo());
    // For an unknown server kind both addresses keep the values the caller passed in, unlike an
    // empty base, which clears them.
    if (!base) {
        return;
    }
    // An empty base means no address: the requests then fail instead of reaching a path alone.
    saveUrl = base->empty() ? std::string() : *base + std::string(savePath);
    loadUrl = base->empty() ? std::string() : *base + std::string(loadPath);
}
