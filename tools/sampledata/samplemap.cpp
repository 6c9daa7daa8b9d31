#include "samplemap.h"

#include "samplefiles.h"
#include "samplemanifest.h"
#include "samplepaint.h"
#include "samplevideo.h"
#include "support/attrwriter.h"
#include "support/bmpwriter.h"
#include "support/gndwriter.h"
#include "support/jpegwriter.h"
#include "support/modelwriter.h"
#include "support/tgawriter.h"
#include "support/worldwriter.h"

#include <array>
#include <cstdio>
#include <string>

namespace {

constexpr float kTileSize = 10.0f;
constexpr int kWaterFrames = 32;
constexpr int kTextureSide = 64;
constexpr const char* kHouseModel = "sample\\house.rsm";
constexpr const char* kPostModel = "sample\\post.rsm";
constexpr const char* kScreenModel = "sample\\screen.rsm";

// Ground heights grow downwards: the pond's floor lies below the ground, the water between.
constexpr float kPondFloor = 3.0f;
constexpr float kWaterLevel = 1.0f;

// Rectangles in ground cells: [first, last) columns and rows.
struct SCellRect {
    int column0, row0, column1, row1;
    bool Contains(int column, int row) const
    {
        return column >= column0 && column < column1 && row >= row0 && row < row1;
    }
};

constexpr SCellRect kPond { 26, 8, 32, 13 };
constexpr SCellRect kPath { 19, 0, 21, 40 };
// The wall, in attribute cells.
constexpr SCellRect kWall { 50, 20, 52, 60 };

// What differs between the two maps: the field has the pond, the path, the wall and the
// houses; the hall is a bare floor.
struct SMapShape {
    std::string name;
    int attrWidth;
    int attrHeight;
    bool field;
};

enum ETexture : std::int16_t { kGrassTexture = 0, kPathTexture = 1 };
enum ELightmap : std::uint16_t { kFullLight = 0, kShaded = 1 };

// Appends a surface of the whole texture and returns its index. Every face gets a surface of
// its own: the ground keeps one set of corners per surface, so a surface named by several
// faces would be drawn at the last of them only.
std::int32_t AddSurface(SGndFile& ground, std::int16_t texture, std::uint16_t lightmap)
{
    ground.surfaces.push_back(
        SGndSurface { { 0, 1, 0, 1 }, { 0, 0, 1, 1 }, texture, lightmap, { 255, 255, 255, 255 } });
    return static_cast<std::int32_t>(ground.surfaces.size() - 1);
}

// Light map 0 is full light; light map 1 darkens towards one corner, with a warm tint.
std::vector<SGndFile::Lightmap> Lightmaps()
{
    SGndFile::Lightmap full {};
    std::fill(full.begin(), full.begin() + 64, 255);
    SGndFile::Lightmap shaded {};
    for (std::size_t i = 0; i < 64; ++i) {
        shaded[i] = static_cast<std::uint8_t>(255 - (i % 8 + i / 8) * 8);
        shaded[64 + i * 3] = 24;
        shaded[64 + i * 3 + 1] = 16;
    }
    return { full, shaded };
}

GndWriter Ground(const SMapShape& shape)
{
    GndWriter writer;
    SGndFile& ground = writer.ground;
    ground.versionMajor = 1;
    ground.versionMinor = 7;
    ground.width = shape.attrWidth / 2;
    ground.height = shape.attrHeight / 2;
    ground.tileSize = kTileSize;
    ground.textureNames = { "sample\\grass.bmp", "sample\\path.jpg" };
    ground.lightmaps = Lightmaps();
    const auto cellAt = [&ground](int column, int row) -> SGndCell& {
        return ground.cells[static_cast<std::size_t>(column + row * ground.width)];
    };
    for (int row = 0; row < ground.height; ++row) {
        for (int column = 0; column < ground.width; ++column) {
            SGndCell cell;
            if (!shape.field) {
                cell.topSurface = AddSurface(ground, kPathTexture, kFullLight);
            } else if (kPond.Contains(column, row)) {
                std::fill(std::begin(cell.heights), std::end(cell.heights), kPondFloor);
                cell.topSurface = AddSurface(ground, kGrassTexture, kShaded);
            } else {
                cell.topSurface
                    = AddSurface(ground, kPath.Contains(column, row) ? kPathTexture : kGrassTexture, kFullLight);
            }
            ground.cells.push_back(cell);
        }
    }
    // The pond's banks: a wall wherever a cell's edge and its neighbour's differ in height.
    for (int row = 0; row < ground.height; ++row) {
        for (int column = 0; column < ground.width; ++column) {
            SGndCell& cell = cellAt(column, row);
            if (row + 1 < ground.height && cellAt(column, row + 1).heights[0] != cell.heights[2]) {
                cell.frontSurface = AddSurface(ground, kGrassTexture, kShaded);
            }
            if (column + 1 < ground.width && cellAt(column + 1, row).heights[0] != cell.heights[1]) {
                cell.rightSurface = AddSurface(ground, kGrassTexture, kShaded);
            }
        }
    }
    return writer;
}

// Attribute cells follow the ground's heights; the wall blocks (1), the pond cannot be walked
// into (5).
AttrWriter Attributes(const SMapShape& shape)
{
    AttrWriter writer = AttrWriter::Grid(shape.attrWidth, shape.attrHeight);
    for (int row = 0; shape.field && row < shape.attrHeight; ++row) {
        for (int column = 0; column < shape.attrWidth; ++column) {
            CAttrCell& cell = writer.Cell(column, row);
            if (kPond.Contains(column / 2, row / 2)) {
                cell.h00 = cell.h10 = cell.h01 = cell.h11 = kPondFloor;
                cell.type = 5;
            } else if (kWall.Contains(column, row)) {
                cell.type = 1;
            }
        }
    }
    return writer;
}

// The texture coordinates of a whole texture, corner by corner from (0, 0).
constexpr std::array<std::uint16_t, 4> kWholeTexture { 0, 1, 2, 3 };

// Appends a box standing from `bottom` to `top` above the ground (the model's y grows
// downwards), x and z from -half to +half: four sides and a roof. Each quad covers texture
// coordinates 0 to 3, the front side (towards the camera's default view) `front` with its
// own texture.
void AddBox(SRsmNode& node, float halfX, float halfZ, float bottom, float top, std::uint16_t sideTexture,
    std::uint16_t roofTexture, std::uint16_t frontTexture, std::array<std::uint16_t, 4> front)
{
    const auto first = static_cast<std::uint16_t>(node.vertices.size());
    for (const float y : { 0.0f - bottom, 0.0f - top }) {
        for (const auto& [x, z] :
            { std::pair { -halfX, -halfZ }, { halfX, -halfZ }, { halfX, halfZ }, { -halfX, halfZ } }) {
            node.vertices.push_back({ x, y, z });
        }
    }
    const auto quad = [&](int a, int b, int c, int d, std::uint16_t texture, std::array<std::uint16_t, 4> uv) {
        const auto at = [first](int vertex) { return static_cast<std::uint16_t>(first + vertex); };
        node.faces.push_back({ { at(a), at(b), at(c) }, { uv[0], uv[1], uv[2] }, texture, 0, { 1 } });
        node.faces.push_back({ { at(a), at(c), at(d) }, { uv[0], uv[2], uv[3] }, texture, 0, { 1 } });
    };
    for (int side = 0; side < 4; ++side) {
        const int next = (side + 1) % 4;
        quad(side, next, next + 4, side + 4, side == 0 ? frontTexture : sideTexture, side == 0 ? front : kWholeTexture);
    }
    quad(4, 5, 6, 7, roofTexture, kWholeTexture);
}

// A node of two textures whose faces map the whole of either.
SRsmNode TwoTextureNode()
{
    SRsmNode node;
    node.textureIndexes = { 0, 1 };
    node.texCoords = { { 0xFFFFFFFFu, 0, 0 }, { 0xFFFFFFFFu, 1, 0 }, { 0xFFFFFFFFu, 1, 1 }, { 0xFFFFFFFFu, 0, 1 } };
    return node;
}

SRsmFile OneNodeModel(std::vector<std::string> textures, SRsmNode node)
{
    SRsmFile model;
    model.major = 1;
    model.minor = 4;
    model.animLength = 0;
    model.textures = std::move(textures);
    model.mainNode = "box";
    node.name = "box";
    model.nodes.push_back(std::move(node));
    return model;
}

// A box standing on the ground, walls and roof on two textures.
SRsmFile BoxModel(float half, float height)
{
    SRsmNode node = TwoTextureNode();
    AddBox(node, half, half, 0, height, 0, 1, 0, kWholeTexture);
    return OneNodeModel({ "sample\\wall.bmp", "sample\\roof.bmp" }, std::move(node));
}

// The video screen (SSampleScreen): a board whose front shows the clip and a post under it, the
// rest in the wall texture. The front shows the whole picture upright, its first row along the
// board's top edge.
SRsmFile ScreenModel()
{
    using S = SSampleScreen;
    SRsmNode node = TwoTextureNode();
    // The front's corners run bottom left, bottom right, top right, top left.
    AddBox(node, S::kHalfWidth, S::kHalfDepth, S::kBottom, S::kTop, 1, 1, 0, { 3, 2, 1, 0 });
    AddBox(node, S::kHalfDepth, S::kHalfDepth, 0, S::kBottom, 1, 1, 1, kWholeTexture);
    return OneNodeModel({ kSampleClipName, "sample\\wall.bmp" }, std::move(node));
}

SWorldModel PlacedModel(const std::string& name, const char* model, float x, float z, float turn)
{
    SWorldModel placed;
    placed.name = name;
    placed.modelName = model;
    placed.nodeName = "box";
    placed.position[0] = x;
    placed.position[2] = z;
    placed.rotation[1] = turn;
    std::fill(std::begin(placed.scale), std::end(placed.scale), 1.0f);
    return placed;
}

WorldWriter World(const SMapShape& shape)
{
    WorldWriter writer;
    writer.unusedName = shape.name;
    SWorldFile& world = writer.world;
    world.versionMajor = 2;
    world.versionMinor = 0;
    world.groundFileName = shape.name + ".gnd";
    world.attrFileName = shape.name + ".gat";
    world.waterLevel = kWaterLevel;
    const float half = kTileSize * static_cast<float>(shape.attrWidth / 2) / 2;
    world.bounds[0] = static_cast<std::int32_t>(-half);
    world.bounds[1] = static_cast<std::int32_t>(half);
    world.bounds[2] = static_cast<std::int32_t>(-half);
    world.bounds[3] = static_cast<std::int32_t>(half);
    // The start lies near the map's centre: a house and a post close to it, the second house
    // far enough away to be placed by the loader's second pass.
    if (!shape.field) {
        return writer;
    }
    world.models = { PlacedModel("house", kHouseModel, 30, 30, 0), PlacedModel("post", kPostModel, -40, 20, 45),
        PlacedModel("house_far", kHouseModel, 180, -170, 90),
        PlacedModel("screen", kScreenModel, SSampleScreen::kX, SSampleScreen::kZ, 0) };
    return writer;
}

void AddTextures(CSampleFiles& files)
{
    const std::string folder = "data\\texture\\";
    files.AddArchive(folder + "sample\\grass.bmp",
        WriteBmp24(kTextureSide, kTextureSide, samplepaint::Speckle(kTextureSide, kTextureSide, 0x4E8A3A, 18, 1)));
    files.AddArchive(folder + "sample\\path.jpg",
        WriteJpeg444(kTextureSide, kTextureSide, samplepaint::Speckle(kTextureSide, kTextureSide, 0xA08A60, 14, 2)));
    files.AddArchive(folder + "sample\\wall.bmp",
        WriteBmp24(
            kTextureSide, kTextureSide, samplepaint::Checker(kTextureSide, kTextureSide, 8, 0xB0A090, 0x9A8A7A)));
    files.AddArchive(folder + "sample\\roof.bmp",
        WriteBmp24(kTextureSide, kTextureSide, samplepaint::Panel(kTextureSide, kTextureSide, 0x8A3A2A)));
    for (int frame = 0; frame < kWaterFrames; ++frame) {
        char name[32];
        std::snprintf(name, sizeof(name), "water0%02d.jpg", frame);
        files.AddArchive(folder + "워터\\" + name,
            WriteJpeg444(32, 32, samplepaint::Speckle(32, 32, 0x2A5A9A, 12, 100 + static_cast<unsigned>(frame))));
    }
    samplepaint::Pixels marker = samplepaint::Panel(32, 32, 0xFFFFFF);
    for (std::uint32_t& pixel : marker) {
        pixel = (pixel & 0x00FFFFFF) == 0xFFFFFF ? pixel : 0x40FFFFFF;
    }
    files.AddArchive(folder + "grid.tga", WriteTga(32, 32, 32, marker));
}

void AddMapFiles(CSampleFiles& files, const SMapShape& shape)
{
    const std::string stem = "data\\" + shape.name;
    files.AddArchive(stem + ".rsw", World(shape).Build());
    files.AddArchive(stem + ".gnd", Ground(shape).Build());
    files.AddArchive(stem + ".gat", Attributes(shape).Build());
}

} // namespace

void AddSampleMap(CSampleFiles& files, const SSampleManifest& manifest)
{
    AddMapFiles(files, { manifest.mapName, manifest.attrWidth, manifest.attrHeight, true });
    AddMapFiles(files, { manifest.hallName, manifest.hallSize, manifest.hallSize, false });
    files.AddArchive(std::string("data\\model\\") + kHouseModel, WriteRsm(BoxModel(5, 12)));
    files.AddArchive(std::string("data\\model\\") + kPostModel, WriteRsm(BoxModel(1, 20)));
    files.AddArchive(std::string("data\\model\\") + kScreenModel, WriteRsm(ScreenModel()));
    AddTextures(files);
}
