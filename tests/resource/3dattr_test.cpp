/*
 * Checks the ground grid read from GAT files: parsing, height and type lookups, walkability,
 * height ranges and ray hits. AttrWriter or ByteWriter builds the bytes of a file; the fixture
 * writes them below data/ and loads them through a CResMgr, while some tests fill a C3dAttr
 * directly or call ParseAttrFile on the bytes. Two recorders stand in for message boxes, one for
 * texts and one for numbers, so a test can check what would have been shown. World positions are
 * centred on the grid, with cells 5 units wide.
 */
#include "resource/3dattr.h"
#include "resource/raytriangle.h"
#include "resource/resmgr.h"
#include "support/errorboxrecorder.h"
#include "support/attrwriter.h"
#include "support/bytewriter.h"
#include "support/tempinstallroot.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Kept outside the fixture because the callback that fills it captures nothing. SetUp clears it,
// so numbers do not carry over from one test to the next.
std::vector<int> s_numberBoxes;

const char* const kBadMagicText
    = "Block Attr 이 지원되지 않는 옛버젼의 GAT 파일입니다. 새 버젼의 TALMERIX 에서 교정하세요";

class AttrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        s_numberBoxes.clear();
        SetErrorNumberBox([](int number) { s_numberBoxes.push_back(number); });
        // Without this registration the manager has no prototype from which to make a C3dAttr for
        // a .gat name.
        m_mgr.RegisterType("gat", "", PrototypeOf<C3dAttr>());
    }
    void TearDown() override
    {
        // Resources are unloaded while the number box is still redirected and the temporary root
        // still exists.
        m_mgr.UnloadAll();
        SetErrorNumberBox(nullptr);
    }

    // Writes the file and loads it through the manager.
    C3dAttr* LoadBytes(const std::vector<std::uint8_t>& bytes, const char* name = "map.gat")
    {
        // The explicit size is needed because the bytes contain zeros, at which a plain C string
        // would end. The name given to the manager leaves out the data/ folder.
        m_root.WriteFile(std::string("data/") + name, { reinterpret_cast<const char*>(bytes.data()), bytes.size() });
        return m_mgr.GetAs<C3dAttr>(name);
    }

    ErrorBoxRecorder m_boxes;
    TempInstallRoot m_root;
    CResMgr m_mgr;
};

// A 2 x 2 grid: cell (0, 0) rises from 0 on its left edge to 10 on its right edge; cell
// (1, 0) has distinct corners; the bottom row has types 1 and 3.
AttrWriter TwoByTwo()
{
    // A cell's values are h00, h10, h01, h11 and the type. The first digit is the corner's side in
    // x, the second its side in z.
    AttrWriter writer = AttrWriter::Grid(2, 2);
    writer.Cell(0, 0) = { 0.0f, 10.0f, 0.0f, 10.0f, 0 };
    writer.Cell(1, 0) = { 1.0f, 2.0f, 3.0f, 4.0f, 2 };
    writer.Cell(0, 1) = { -7.0f, 0.0f, 0.0f, 0.0f, 1 };
    writer.Cell(1, 1) = { 0.0f, 0.0f, 0.0f, 20.0f, 3 };
    return writer;
}

} // namespace

TEST_F(AttrTest, LoadsTheLiteralFileOfTheFormat)
{
    // "VXAT", 1.2, width 1, height 1, then one cell: four heights and the type.
    ByteWriter file;
    // The header takes 4 + 1 + 1 + 4 + 4 = 14 bytes and the cell 20.
    file.Bytes("VXAT").U8(1).U8(2).I32(1).I32(1).F32(1.5f).F32(2.5f).F32(3.5f).F32(4.5f).I32(5);
    const C3dAttr* attr = LoadBytes(file.Data());
    ASSERT_NE(attr, nullptr);
    EXPECT_EQ(attr->GetColumnCount(), 1);
    EXPECT_EQ(attr->GetRowCount(), 1);
    EXPECT_EQ(attr->GetCellSize(), 5);
    const CAttrCell* cell = attr->GetCell(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->h00, 1.5f);
    EXPECT_EQ(cell->h10, 2.5f);
    EXPECT_EQ(cell->h01, 3.5f);
    EXPECT_EQ(cell->h11, 4.5f);
    EXPECT_EQ(cell->type, 5);
    EXPECT_EQ(attr->GetCell(1, 0), nullptr);
    EXPECT_EQ(attr->GetCell(0, -1), nullptr);
    EXPECT_TRUE(m_boxes.Boxes().empty());
}

TEST_F(AttrTest, HeightIsInterpolatedBetweenTheCornersOfTheCell)
{
    const C3dAttr* attr = LoadBytes(TwoByTwo().Build());
    ASSERT_NE(attr, nullptr);
    // The grid covers -5 to 5 on both axes.
    EXPECT_EQ(attr->GetHeight(-5.0f, -5.0f), 0.0f); // corner (0, 0) of cell 0
    // (5 + 5) / 5 = 2 is one past the last column, so the right edge no longer belongs to the grid
    // and the height is 0.
    EXPECT_EQ(attr->GetHeight(5.0f, 0.0f), 0.0f); // column 2 lies outside
    EXPECT_FLOAT_EQ(attr->GetHeight(-2.5f, -2.5f), 5.0f); // the centre of cell 0
    EXPECT_FLOAT_EQ(attr->GetHeight(0.0f, -5.0f), 1.0f); // corner (c, r) of cell (1, 0)
    EXPECT_FLOAT_EQ(attr->GetHeight(2.5f, -2.5f), 2.5f); // the mean of 1, 2, 3 and 4
    // In cell (1, 1) the point lies 4 / 5 = 0.8 along both axes. Only the corner h11 is raised,
    // and its weight is 0.8 * 0.8 = 0.64.
    EXPECT_FLOAT_EQ(attr->GetHeight(4.0f, 4.0f), 0.64f * 20.0f);
    EXPECT_EQ(attr->GetHeight(0.0f, 100.0f), 0.0f);
    EXPECT_EQ(attr->GetHeight(std::numeric_limits<float>::quiet_NaN(), 0.0f), 0.0f);
    // Far beyond the range of an int, so the position has to count as outside and not turn into
    // some valid cell index.
    EXPECT_EQ(attr->GetHeight(1e30f, -1e30f), 0.0f);
}

TEST_F(AttrTest, WalkabilityByCellType)
{
    // One row with a cell for each type, so the column number is also the type.
    AttrWriter writer = AttrWriter::Grid(6, 1);
    for (int type = 0; type < 6; ++type) {
        writer.Cell(type, 0).type = type;
    }
    const C3dAttr* attr = LoadBytes(writer.Build());
    ASSERT_NE(attr, nullptr);
    // Types 1 and 5 block; so does a cell outside the grid, as the checks after the loop show.
    const bool walkable[] = { true, false, true, true, true, false };
    for (int type = 0; type < 6; ++type) {
        EXPECT_EQ(attr->IsWalkable(type, 0), walkable[type]) << "type " << type;
    }
    EXPECT_FALSE(attr->IsWalkable(6, 0));
    EXPECT_FALSE(attr->IsWalkable(-1, 0));
    EXPECT_FALSE(attr->IsWalkable(0, 1));
}

TEST_F(AttrTest, CellTypeOutsideTheGridShowsBothCoordinatesAndAnswersBlocked)
{
    const C3dAttr* attr = LoadBytes(TwoByTwo().Build());
    ASSERT_NE(attr, nullptr);
    // (2.5 + 5) / 5 = 1.5 gives column 1 and (-2.5 + 5) / 5 = 0.5 gives row 0, the cell of type 2.
    // No box appears for a position inside the grid.
    EXPECT_EQ(attr->GetCellType(2.5f, -2.5f), 2);
    EXPECT_EQ(attr->GetCellType(-2.5f, 2.5f), 1);
    EXPECT_TRUE(s_numberBoxes.empty());

    EXPECT_EQ(attr->GetCellType(-100.0f, 0.0f), 1);
    // Each coordinate gets a box of its own, x before z.
    EXPECT_EQ(s_numberBoxes, (std::vector<int> { -100, 0 }));
    s_numberBoxes.clear();
    EXPECT_EQ(attr->GetCellType(0.7f, 5.9f), 1); // row 2; the values are truncated
    EXPECT_EQ(s_numberBoxes, (std::vector<int> { 0, 5 }));
    s_numberBoxes.clear();
    EXPECT_EQ(attr->GetCellType(std::numeric_limits<float>::quiet_NaN(), 3e9f), 1);
    // Neither a NaN nor 3e9 fits an int, and both are shown as INT_MIN.
    EXPECT_EQ(s_numberBoxes, (std::vector<int> { INT_MIN, INT_MIN }));
}

TEST_F(AttrTest, HeightRangeCoversTheCellsInsideTheGrid)
{
    const C3dAttr* attr = LoadBytes(TwoByTwo().Build());
    ASSERT_NE(attr, nullptr);
    float lowest = 0.0f;
    float highest = 0.0f;
    attr->GetHeightRange(0, 0, 1, 1, lowest, highest);
    // The lowest corner is in cell (0, 1) and the highest in cell (1, 1), so the range must take
    // in both rows and columns.
    EXPECT_EQ(lowest, -7.0f);
    EXPECT_EQ(highest, 20.0f);
    attr->GetHeightRange(1, -5, 9, 0, lowest, highest); // only cell (1, 0) is inside
    EXPECT_EQ(lowest, 1.0f);
    EXPECT_EQ(highest, 4.0f);
    attr->GetHeightRange(2, 2, 5, 5, lowest, highest);
    // With no cell inside, the lowest value stays above the highest. A caller can recognise an
    // empty range by that.
    EXPECT_EQ(lowest, 999999.0f);
    EXPECT_EQ(highest, -999999.0f);
    // The bounds have to be cut to the grid before any walk over them; a loop up to INT_MAX would
    // otherwise run for billions of steps.
    attr->GetHeightRange(INT_MIN, INT_MIN, INT_MAX, INT_MAX, lowest, highest);
    EXPECT_EQ(lowest, -7.0f);
}

TEST_F(AttrTest, CellToWorldUsesIntegerHalvesAndIsHalfACellOffOnOddSizes)
{
    C3dAttr attr;
    attr.SetSize(3, 3);
    attr.GetCell(0, 0)->type = 7;
    float x = 0.0f;
    float z = 0.0f;
    // The halved size is an integer, 3 / 2 = 1, so cell 0 is placed at (0 - 1) * 5 = -5. For size
    // 2 the half is also 1, which gives the same -5 below.
    attr.CellToWorld(0, 0, x, z);
    EXPECT_EQ(x, -5.0f);
    EXPECT_EQ(z, -5.0f);
    // The lookups put cell 0 at -7.5 to -2.5, so -7 still finds it, which CellToWorld
    // places half a cell further on.
    EXPECT_EQ(attr.GetCellType(-7.0f, -7.0f), 7);
    attr.CellToWorld(2, 1, x, z);
    EXPECT_EQ(x, 5.0f);
    EXPECT_EQ(z, 0.0f);

    attr.SetSize(2, 2);
    attr.CellToWorld(0, 0, x, z);
    EXPECT_EQ(x, -5.0f);
    EXPECT_EQ(attr.GetCell(1, 1)->type, 0);
    EXPECT_EQ(attr.GetCell(2, 0), nullptr);
}

TEST_F(AttrTest, RayHitsTheNearerTriangleOfTheCell)
{
    C3dAttr attr;
    attr.SetSize(2, 2);
    *attr.GetCell(0, 0) = { 2.0f, 2.0f, 2.0f, 2.0f, 0 };
    *attr.GetCell(1, 0) = { 0.0f, 0.0f, 0.0f, 4.0f, 0 };
    // Cell (0, 0) spans x and z from -5 to 0.
    EXPECT_FLOAT_EQ(attr.IntersectRay(SRay { { -2.5f, 10.0f, -2.5f }, { 0.0f, -1.0f, 0.0f } }, 0, 0), 8.0f);
    // The result counts in lengths of the direction vector, not in world units: the ray falls 8
    // units at 2 per step, which gives 4.
    EXPECT_FLOAT_EQ(attr.IntersectRay(SRay { { -1.0f, 10.0f, -1.0f }, { 0.0f, -2.0f, 0.0f } }, 0, 0), 4.0f);
    // Cell (1, 0) spans x 0 to 5; its second triangle holds the raised corner.
    EXPECT_FLOAT_EQ(
        attr.IntersectRay(SRay { { 4.0f, 10.0f, -1.0f }, { 0.0f, -1.0f, 0.0f } }, 1, 0), 10.0f - 0.6f * 4.0f);
    // The ray comes down at x 2.5, beside cell (0, 0), and 999999 stands for no hit. The level ray
    // on the next line runs above the flat cell and gets the same answer.
    EXPECT_EQ(attr.IntersectRay(SRay { { 2.5f, 10.0f, -2.5f }, { 0.0f, -1.0f, 0.0f } }, 0, 0), 999999.0f);
    EXPECT_EQ(attr.IntersectRay(SRay { { -2.5f, 10.0f, -2.5f }, { 1.0f, 0.0f, 0.0f } }, 0, 0), 999999.0f);
    // A cell outside the grid answers 0 instead of 999999, so a caller that looks for the nearest
    // hit must check the cell first.
    EXPECT_EQ(attr.IntersectRay(SRay { { -2.5f, 10.0f, -2.5f }, { 0.0f, -1.0f, 0.0f } }, 2, 0), 0.0f);
}

TEST_F(AttrTest, VersionsAndMagic)
{
    struct SCase {
        std::uint8_t major;
        std::uint8_t minor;
        bool readsCells;
    };
    // Versions 1.0 to 1.2 are read. Both parts count: 0.2 is refused although its minor number is
    // known.
    const SCase cases[]
        = { { 1, 0, true }, { 1, 1, true }, { 1, 2, true }, { 1, 3, false }, { 2, 0, false }, { 0, 2, false } };
    int n = 0;
    for (const SCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        m_boxes.Take();
        AttrWriter writer = AttrWriter::Grid(2, 1);
        writer.major = c.major;
        writer.minor = c.minor;
        // A name of its own for each case, so that each one loads its own file.
        const std::string name = "v" + std::to_string(n++) + ".gat";
        const C3dAttr* attr = LoadBytes(writer.Build(), name.c_str());
        ASSERT_NE(attr, nullptr); // an unknown version still loads, empty
        EXPECT_EQ(attr->GetColumnCount(), c.readsCells ? 2 : 0);
        EXPECT_EQ(attr->GetRowCount(), c.readsCells ? 1 : 0);
        EXPECT_EQ(m_boxes.Boxes(),
            c.readsCells ? std::vector<std::string> {} : std::vector<std::string> { "C3dAttr::Unsupported Version" });
    }

    // Drops the box left by the last unsupported version, so that the final check sees only the
    // two failed loads.
    m_boxes.Take();
    AttrWriter wrongMagic = AttrWriter::Grid(1, 1);
    wrongMagic.magic = "VXGN";
    const std::vector<std::uint8_t> bytes = wrongMagic.Build();
    m_root.WriteFile("data/wrong.gat", { reinterpret_cast<const char*>(bytes.data()), bytes.size() });
    C3dAttr attr;
    EXPECT_FALSE(attr.Load("wrong.gat"));
    EXPECT_FALSE(attr.Load("missing.gat"));
    // A missing file shows the same text as a wrong magic.
    EXPECT_EQ(m_boxes.Boxes(), (std::vector<std::string> { kBadMagicText, kBadMagicText }));
}

TEST(AttrFile, SizesTheFileDoesNotHoldAreRejected)
{
    struct SCase {
        const char* what;
        std::int32_t width;
        std::int32_t height;
        std::size_t cellsWritten;
    };
    // 0x10000 * 0x10000 is 2^32, which is 0 in 32 bits, so a size check done in that width would
    // find no cells to be needed and let the file pass.
    const SCase cases[] = {
        { "one cell short", 2, 2, 3 },
        { "w x h overflows 32 bits", 0x10000, 0x10000, 1 },
        { "w x h x 20 overflows 32 bits", 0x7FFFFFFF, 3, 1 },
        { "largest sizes", 0x7FFFFFFF, 0x7FFFFFFF, 1 },
        { "negative width", -1, 1, 1 },
        { "negative height", 1, INT_MIN, 1 },
    };
    for (const SCase& c : cases) {
        AttrWriter writer;
        writer.width = c.width;
        writer.height = c.height;
        // The sizes in the header and the number of cells are set apart from each other, so the
        // file can claim more than it holds.
        writer.cells.resize(c.cellsWritten);
        const SAttrFile file = ParseAttrFile(writer.Build());
        EXPECT_EQ(file.status, SAttrFile::Status::BadSize) << c.what;
        EXPECT_TRUE(file.cells.empty()) << c.what;
    }

    // Every cut through the header or the cells fails; the magic alone is not a file.
    const std::vector<std::uint8_t> whole = TwoByTwo().Build();
    for (std::size_t size = 0; size < whole.size(); ++size) {
        const SAttrFile file = ParseAttrFile({ whole.data(), size });
        EXPECT_NE(file.status, SAttrFile::Status::Ok) << size;
        // Below 4 bytes the magic itself is cut and is reported as bad. From 4 bytes on it is
        // intact, and the failure has to carry another status.
        EXPECT_EQ(file.status == SAttrFile::Status::BadMagic, size < 4) << size;
    }
    const SAttrFile extra = ParseAttrFile([&] {
        auto bytes = whole;
        bytes.push_back(0);
        return bytes;
    }());
    // One byte after the last cell does no harm: the file need only hold enough cells, not exactly
    // that many bytes.
    EXPECT_EQ(extra.status, SAttrFile::Status::Ok);
    EXPECT_EQ(extra.cells.size(), 4u);
}
