#pragma once

#include <string>
#include <vector>

// The values of the sample data set that other programs must agree with: the test server
// (the map a new character starts on, the port it listens on) and the tests, which read them
// from "sample-manifest.json" instead of repeating them.
// A warp portal: standing by its cell takes the character to the cell (toX, toY) of the
// other map.
struct SSampleWarp {
    int x;
    int y;
    int toX;
    int toY;
    int actorId;
};

struct SSampleManifest {
    static constexpr const char* kFileName = "sample-manifest.json";
    // The local test server's accounts (sampleaccount.h), passwords in the clear: written
    // readable by the owner only.
    static constexpr const char* kServerDataFileName = "testserver-data.json";
    static constexpr const char* kServerKeysFileName = "testserver-keys.json";

    std::string mapName = "sample01"; // without ".rsw"
    std::string mapDisplayName = "Sample Field";
    int attrWidth = 80; // cells of the attribute map, twice the ground's
    int attrHeight = 80;
    int startX = 40;
    int startY = 40;
    // The server's direction 4 is south: the character faces the camera's default view.
    int startDirection = 4;
    // The second, indoor map, reached by the warp portal on the first one.
    std::string hallName = "sample02";
    std::string hallDisplayName = "Sample Hall";
    int hallSize = 20; // attribute cells a side
    // The field's portal stands a few cells down and left of the start, in view of the camera,
    // clear of the windows and far enough from the cells around the start that its light does
    // not reach what happens there; the way back lands two cells from it.
    SSampleWarp fieldToHall { 34, 36, 10, 4, 110000001 };
    SSampleWarp hallToField { 10, 17, 36, 38, 110000002 };
    int job = 0;
    std::vector<int> sexes { 0, 1 };
    std::vector<int> hairStyles { 1, 2 };
    std::string address = "127.0.0.1";
    int port = 6900;
    // The test server's web service, on the same address.
    int webPort = 6903;
    // The web service's sign-in with the social network: the game's browser watches for this
    // port, so it is the same in every run.
    int snsPort = 3000;

    std::string ToJson() const;
    // The web service's base address, "http://address:port", without a closing '/'.
    std::string WebServiceBase() const;
    // Where the game's browser starts the social network's sign-in.
    std::string SnsLinkUrl() const;
    // The two warp portals as the test server's scenario lists them.
    std::string WarpsJson() const;
};
