#pragma once

#include <string>
#include <vector>

// The values of the sample data set that other programs must agree with: the test server
// (the map a new character starts on, the port it listens on) and the tests, which read them
// from "sample-manifest.json" instead of repeating them.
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
    int startDirection = 0;
    int job = 0;
    std::vector<int> sexes { 0, 1 };
    std::vector<int> hairStyles { 1, 2 };
    std::string address = "127.0.0.1";
    int port = 6900;

    std::string ToJson() const;
};
