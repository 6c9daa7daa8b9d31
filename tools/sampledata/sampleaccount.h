#pragma once

class CSampleFiles;
struct SSampleManifest;

// The account the sample data set brings for the local test server. Its name and password
// live here and nowhere in the client; the set writes them, with one character standing on
// the sample map's start cell, into the server's data file beside the set
// (SSampleManifest::kServerDataFileName), which scripts/run and the end-to-end test hand to
// the server.
struct SSampleAccount {
    static constexpr const char* kName = "sampler";
    static constexpr const char* kPassword = "sample-pass";
    static constexpr unsigned kAccountId = 2000001;
    static constexpr unsigned kCharacterId = 150001;
    static constexpr const char* kCharacterName = "Sample Hero";
    static constexpr int kSex = 0;
    static constexpr int kHairStyle = 1;
    // The password-field cipher keys the set's configuration and the server share, as hex:
    // the login window's road goes through the one-time-password login, whose password
    // field is enciphered.
    static constexpr const char* kPasswordKeyHex = "5e0b3c9a71d2468f0a1b2c3d4e5f60718293a4b5c6d7e8f90123456789abcdef";
    static constexpr const char* kPasswordKey2Hex = "f1e2d3c4b5a697887766554433221100";
};

// The test server's data file: {"accounts": [...]} in the server's own account format; and its
// key file: {"main": hex, "second": hex}.
void AddSampleAccount(CSampleFiles& files, const SSampleManifest& manifest);
