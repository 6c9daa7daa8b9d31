/*
 * Turns the constants of SSampleAccount and the manifest's start position into the test server's
 * two JSON files, nesting one character in one account and handing the finished texts to
 * CSampleFiles.
 */
#include "sampleaccount.h"

#include "samplefiles.h"
#include "samplemanifest.h"
#include "sampleskills.h"

#include <string>

// Every text here is ASCII chosen by the tool, so no JSON escaping is needed.
void AddSampleAccount(CSampleFiles& files, const SSampleManifest& manifest)
{
    using A = SSampleAccount;
    // Map, cell and direction come from the manifest, so a changed map name moves the character
    // along with it.
    const std::string character = std::string("{\"char_id\": ") + std::to_string(A::kCharacterId)
        + ", \"slot\": 0, \"name\": \"" + A::kCharacterName + "\", \"job\": " + std::to_string(manifest.job)
        + ", \"looks\": [" + std::to_string(A::kHairStyle) + ", 0, 0, 0, 0, 0, 0, 0, 0], \"map\": \""
        + manifest.mapName + "\", \"x\": " + std::to_string(manifest.startX) + ", \"y\": "
        + std::to_string(manifest.startY) + ", \"direction\": " + std::to_string(manifest.startDirection)
        + ", \"sex\": " + std::to_string(A::kSex) + "}";
    // The leading std::string is needed: a literal and kName are both plain pointers, which +
    // cannot join.
    const std::string account = std::string("{\"name\": \"") + A::kName + "\", \"password\": \"" + A::kPassword
        + "\", \"account_id\": " + std::to_string(A::kAccountId) + ", \"sex\": " + std::to_string(A::kSex)
        + ", \"characters\": [" + character + "]}";
    // SampleSkillsScenarioJson() lands directly inside the outermost object, after a comma, so it
    // must return bare "key": value members without enclosing braces.
    files.AddDiskText(SSampleManifest::kServerDataFileName,
        "{\"accounts\": [" + account + "], \"map\": {\"warps\": " + manifest.WarpsJson() + ", \"actors\": ["
            + SampleSkillMonstersJson(manifest) + "]}, " + SampleSkillsScenarioJson() + "}\n");
    files.AddDiskText(SSampleManifest::kServerKeysFileName,
        std::string("{\"main\": \"") + A::kPasswordKeyHex + "\", \"second\": \"" + A::kPasswordKey2Hex + "\"}\n");
}
