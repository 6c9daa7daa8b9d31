// The web-service base address that the server kind and the launch tag choose.
#include "contents/webservicebase.h"

#include "appbase/clientinfo.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(WebServiceBase, TheServerKindAndTheLaunchTagChooseTheHost)
{
    // Three different addresses, so that a mixed-up choice shows in the comparison.
    SClientInfo info;
    info.webServiceLive = "https://live:3000";
    info.webServiceTest = "https://test:3000";
    info.webServiceInHouse = "http://inhouse:3000";
    struct Case {
        int kind;
        const char* tag;
        std::optional<std::string> base;
    };
    // The tag matters for kind 0 alone: "xDevy" holds "Dev" in its middle and moves the choice
    // from live to test. Kinds 1 and 2 keep their host whatever the tag, and kinds 3 and 5 have
    // none.
    const Case cases[] = {
        { 0, "", info.webServiceLive },
        { 0, "xDevy", info.webServiceTest },
        { 0, "QmPelume", info.webServiceLive },
        { 1, "QmPelume", info.webServiceTest },
        { 1, "Dev", info.webServiceLive },
        { 2, "Dev", info.webServiceInHouse },
        { 3, "", std::nullopt },
        { 5, "Dev", std::nullopt },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseWebServiceBase(c.kind, c.tag, info), c.base) << c.kind << " " << c.tag;
    }
    // Comparing with a string also proves the optional is filled: a known kind without a setting
    // differs from an unknown kind.
    EXPECT_EQ(ChooseWebServiceBase(0, "", SClientInfo {}), std::string()) << "no setting: an empty base";
}

} // namespace
