/*
 * Turns the manifest's fields into JSON text and web addresses by plain string joining. ToJson
 * writes the whole document and takes its warp list from WarpsJson, which can also be called
 * alone. Nothing is cached: each call reads the fields as they stand, so a changed port or map
 * name shows in the next text.
 */
#include "samplemanifest.h"

namespace {

// The separator goes before each element but the first, so { 0, 1 } gives "[0, 1]" and an empty
// list gives "[]".
std::string JsonList(const std::vector<int>& values)
{
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        out += (i ? ", " : "") + std::to_string(values[i]);
    }
    return out + "]";
}

// A warp holds cells but no map names, so the caller supplies both: x and y are cells of the first
// map, toX and toY of the second.
std::string JsonWarp(const std::string& from, const SSampleWarp& warp, const std::string& to)
{
    return "{\"map\": \"" + from + "\", \"x\": " + std::to_string(warp.x) + ", \"y\": " + std::to_string(warp.y)
        + ", \"to\": \"" + to + "\", \"to_x\": " + std::to_string(warp.toX) + ", \"to_y\": " + std::to_string(warp.toY)
        + ", \"actor_id\": " + std::to_string(warp.actorId) + "}";
}

} // namespace

std::string SSampleManifest::WarpsJson() const
{
    // The names swap for the way back: by default sample01 (34, 36) leads to sample02 (10, 4), and
    // sample02 (10, 17) to sample01 (36, 38).
    return "[" + JsonWarp(mapName, fieldToHall, hallName) + ", " + JsonWarp(hallName, hallToField, mapName) + "]";
}

std::string SSampleManifest::WebServiceBase() const
{
    return "http://" + address + ":" + std::to_string(webPort);
}

std::string SSampleManifest::SnsLinkUrl() const
{
    return "http://" + address + ":" + std::to_string(snsPort) + "/sns/link";
}

// Every text here is ASCII chosen by the tool, so no JSON escaping is needed.
std::string SSampleManifest::ToJson() const
{
    std::string out = "{\n";
    out += "  \"map\": \"" + mapName + "\",\n";
    out += "  \"map_display_name\": \"" + mapDisplayName + "\",\n";
    out += "  \"attr_width\": " + std::to_string(attrWidth) + ",\n";
    out += "  \"attr_height\": " + std::to_string(attrHeight) + ",\n";
    out += "  \"start\": {\"x\": " + std::to_string(startX) + ", \"y\": " + std::to_string(startY)
        + ", \"direction\": " + std::to_string(startDirection) + "},\n";
    out += "  \"character\": {\"job\": " + std::to_string(job) + ", \"sexes\": " + JsonList(sexes)
        + ", \"hair_styles\": " + JsonList(hairStyles) + "},\n";
    out += "  \"hall\": {\"map\": \"" + hallName + "\", \"display_name\": \"" + hallDisplayName
        + "\", \"attr_size\": " + std::to_string(hallSize) + "},\n";
    out += "  \"warps\": " + WarpsJson() + ",\n";
    out += "  \"address\": \"" + address + "\",\n";
    out += "  \"port\": " + std::to_string(port) + ",\n";
    out += "  \"web_port\": " + std::to_string(webPort) + ",\n";
    out += "  \"sns_port\": " + std::to_string(snsPort) + ",\n";
    out += "  \"server_data\": \"" + std::string(kServerDataFileName) + "\",\n";
    // The last member has no comma after it, as JSON requires.
    out += "  \"server_keys\": \"" + std::string(kServerKeysFileName) + "\"\n";
    return out + "}\n";
}
