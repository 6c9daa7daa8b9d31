/*
 * Checks how action files are read and how the loaded resource answers for indices the file does
 * not hold. The ActFile tests parse byte vectors directly, most through Read, which passes no
 * function for image sizes, so offsets are converted only where the file itself stores the size.
 * The ActResTest tests write files under sprite/ and load them through the resource manager, which
 * brings in the sprite beside the action file and the message boxes. Which fields a file holds
 * depends on its version, so the helpers fill them all and the tests check what each version
 * yields.
 */
#include "3dlib/actfile.h"
#include "3dlib/actres.h"
#include "spriteresfixture.h"
#include "support/actwriter.h"
#include "support/bytewriter.h"
#include "support/sprwriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Bytes = std::vector<std::uint8_t>;
using Motion = ActWriter::SMotion;
using Clip = ActWriter::SClip;

// Colours, zooms and angle differ from the values used when a version does not store them, so a
// field that was skipped or read from the wrong place shows.
Clip MakeClip(std::int32_t x, std::int32_t y, std::int32_t image = 0)
{
    Clip clip;
    clip.x = x;
    clip.y = y;
    clip.imageIndex = image;
    clip.mirror = 1;
    clip.red = 10;
    clip.green = 20;
    clip.blue = 30;
    clip.alpha = 40;
    clip.zoomX = 2.0f;
    // Unlike zoomX, because versions before 0x204 store a single zoom: there both zooms read as
    // 2.0, and from 0x204 on the second one is 0.5.
    clip.zoomY = 0.5f;
    clip.angle = 90;
    clip.kind = 0;
    // The stored size, present only in version 0x205. Half of 33 counts as 17 and half of 20 as 10
    // when offsets are converted.
    clip.width = 33;
    clip.height = 20;
    return clip;
}

Motion MakeMotion(std::vector<Clip> clips, std::int32_t eventId = 3)
{
    Motion motion;
    motion.clips = std::move(clips);
    motion.eventId = eventId;
    // Three different numbers, so that swapped fields would be noticed.
    motion.attachPoints = { { 11, 12, 13 } };
    return motion;
}

// One action of one motion of one clip (x 100, y 60) in the version's layout, plus an event.
Bytes OneClipFile(std::uint16_t version, Clip clip)
{
    // The event and the delay are always handed over, but versions without these sections read
    // back as no names and a delay of 4.0.
    return ActWriter(version).AddAction({ MakeMotion({ clip }) }).AddEvent("atk").SetDelay(0, 6.5f).Build();
}

// Without a size function, clips of versions before 0x205 keep their offsets as stored.
EActReadResult Read(const Bytes& bytes, SActFile& out)
{
    return ReadActFile(bytes, nullptr, out);
}

} // namespace

// A version 0x100 file written byte by byte from the format description.
TEST(ActFile, ReadsLiteralOldFile)
{
    // The header takes 16 bytes: two of magic, two of version, two of action count and ten unused
    // here. Then come the motion count, two boxes of four numbers, the clip count and one clip of
    // x, y, image and mirror, with nothing after it.
    const Bytes bytes = ByteWriter()
                            .Bytes("AC")
                            .U16(0x100)
                            .U16(1)
                            .Zeros(10)
                            .I32(1) // motions
                            .I32(1)
                            .I32(2)
                            .I32(3)
                            .I32(4)
                            .I32(5)
                            .I32(6)
                            .I32(7)
                            .I32(8)
                            .I32(1) // clips
                            .I32(-5)
                            .I32(7)
                            .I32(2)
                            .U32(1)
                            .Data();
    SActFile file;
    ASSERT_EQ(Read(bytes, file), EActReadResult::Ok);
    ASSERT_EQ(file.actions.size(), 1u);
    const CMotion& motion = file.actions[0][0];
    EXPECT_EQ(motion.box1, (std::array<std::int32_t, 4> { 1, 2, 3, 4 }));
    EXPECT_EQ(motion.box2, (std::array<std::int32_t, 4> { 5, 6, 7, 8 }));
    const CSprClip& clip = motion.GetClip(0);
    EXPECT_EQ(clip.x, -5);
    EXPECT_EQ(clip.y, 7);
    EXPECT_EQ(clip.imageIndex, 2);
    EXPECT_EQ(clip.mirror, 1u);
    // This version stores no colours, so each of the four channels is filled with 255.
    EXPECT_EQ(clip.red + clip.green + clip.blue + clip.alpha, 4 * 255);
    EXPECT_EQ(clip.zoomX, 1.0f);
    EXPECT_EQ(clip.zoomY, 1.0f);
    EXPECT_EQ(clip.angle, 0);
    EXPECT_EQ(clip.kind, 0);
    EXPECT_EQ(motion.eventId, -1);
    EXPECT_TRUE(motion.attachPoints.empty());
    EXPECT_TRUE(file.eventNames.empty());
    EXPECT_EQ(file.delays, std::vector<float> { 4.0f });
}

TEST(ActFile, EachVersionReadsItsLayout)
{
    // One row for each version, with the values expected from the same source clip.
    struct SCase {
        std::uint16_t version;
        std::int32_t eventId;
        std::size_t attachPoints;
        float zoomY;
        std::size_t events;
        float delay;
        std::int32_t x; // 0x205 converts with its stored size; older ones have no sprite here
    };
    // Read downwards, the rows show what each version adds: 0x201 the event id and names, 0x202
    // the delays, 0x203 the attach points, 0x204 a second zoom and 0x205 the image size.
    const SCase cases[] = {
        { 0x200, -1, 0, 2.0f, 0, 4.0f, 100 }, { 0x201, 3, 0, 2.0f, 1, 4.0f, 100 }, { 0x202, 3, 0, 2.0f, 1, 6.5f, 100 },
        { 0x203, 3, 1, 2.0f, 1, 6.5f, 100 }, { 0x204, 3, 1, 0.5f, 1, 6.5f, 100 },
        { 0x205, 3, 1, 0.5f, 1, 6.5f, 33 }, // (100 - 17 * 2) / 2
    };
    for (const SCase& c : cases) {
        SActFile file;
        ASSERT_EQ(Read(OneClipFile(c.version, MakeClip(100, 60)), file), EActReadResult::Ok) << c.version;
        const CMotion& motion = file.actions.at(0).at(0);
        const CSprClip& clip = motion.GetClip(0);
        EXPECT_EQ(motion.eventId, c.eventId) << c.version;
        ASSERT_EQ(motion.attachPoints.size(), c.attachPoints) << c.version;
        if (c.attachPoints > 0) {
            EXPECT_EQ(motion.attachPoints[0].x, 11);
            EXPECT_EQ(motion.attachPoints[0].y, 12);
            EXPECT_EQ(motion.attachPoints[0].attribute, 13);
            EXPECT_EQ(motion.attachPointCount, 1);
        }
        EXPECT_EQ(clip.zoomX, 2.0f);
        EXPECT_EQ(clip.zoomY, c.zoomY) << c.version;
        EXPECT_EQ(clip.red, 10);
        EXPECT_EQ(clip.alpha, 40);
        EXPECT_EQ(clip.angle, 90);
        EXPECT_EQ(file.eventNames.size(), c.events) << c.version;
        EXPECT_EQ(file.delays.at(0), c.delay) << c.version;
        EXPECT_EQ(clip.x, c.x) << c.version;
    }
}

TEST(ActFile, OffsetConversion)
{
    SActFile file;
    Clip clip = MakeClip(5, 9);
    clip.zoomX = clip.zoomY = 1.0f;
    ASSERT_EQ(Read(OneClipFile(0x205, clip), file), EActReadResult::Ok);
    // At zoom 1 half the image is taken off: 5 - 17 = -12 across and 9 - 10 = -1 down.
    EXPECT_EQ(file.actions[0][0].GetClip(0).x, 5 - 17);
    EXPECT_EQ(file.actions[0][0].GetClip(0).y, 9 - 10);
    // A clip with image -1 shows nothing, so its offset is left alone even though a size is
    // stored.
    clip.imageIndex = -1;
    ASSERT_EQ(Read(OneClipFile(0x205, clip), file), EActReadResult::Ok);
    EXPECT_EQ(file.actions[0][0].GetClip(0).x, 5);

    // Zooms that cannot divide, and results outside 32 bits, leave the clip as read.
    for (const float zoom :
        { 0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 1e-30f }) {
        CSprClip odd;
        // Large enough that dividing by 1e-30 leaves the 32-bit range. The other three zooms are
        // zero or not finite. Only zoomX is bad, yet y must stay as well: a clip is converted
        // whole or not at all.
        odd.x = 2000000000;
        odd.y = 7;
        odd.zoomX = zoom;
        EXPECT_FALSE(AdjustClipOffset(odd, 10, 10)) << zoom;
        EXPECT_EQ(odd.x, 2000000000);
        EXPECT_EQ(odd.y, 7);
    }
    // The sprite's sizes are asked only for 0x200-0x204 clips that show an image.
    int asked = 0;
    // The size depends on the arguments, so the results also show that the clip's kind and image
    // index arrive: kind 0 and image 2 give 10 x 6.
    const ActImageSizeFn size = [&asked](std::int32_t kind, std::int32_t index, std::int32_t& w, std::int32_t& h) {
        ++asked;
        w = 10 + kind;
        h = 4 + index;
        return true;
    };
    clip.imageIndex = 2;
    ASSERT_EQ(ReadActFile(OneClipFile(0x204, clip), size, file), EActReadResult::Ok);
    // 5 - 10 / 2 = 0 across and 9 - 6 / 2 = 6 down.
    EXPECT_EQ(file.actions[0][0].GetClip(0).x, 0);
    EXPECT_EQ(file.actions[0][0].GetClip(0).y, 6);
    ASSERT_EQ(ReadActFile(OneClipFile(0x100, clip), size, file), EActReadResult::Ok);
    ASSERT_EQ(ReadActFile(OneClipFile(0x205, clip), size, file), EActReadResult::Ok);
    // Only the 0x204 read asked. Version 0x100 is not converted, and 0x205 brings its own size.
    EXPECT_EQ(asked, 1);
}

TEST(ActFile, CountsAndEdges)
{
    // One clip more than the 1000 that a motion keeps.
    std::vector<Clip> many(1001, MakeClip(1, 1));
    // Marks the last clip that is kept, so the check at index 999 proves that the cut falls after
    // it.
    many[999].x = 999;
    Motion big = MakeMotion(many);
    // Follows the oversized motion. It reads correctly only if the bytes of the dropped clip are
    // still skipped.
    Motion after = MakeMotion({ MakeClip(42, 1) }, 7);
    const Bytes bytes = ActWriter(0x203)
                            .AddAction({ MakeMotion(std::vector<Clip>(3)), MakeMotion(std::vector<Clip>(7)),
                                MakeMotion(std::vector<Clip>(5)) })
                            .AddAction({})
                            .AddAction({ big, after })
                            .Build();
    SActFile file;
    ASSERT_EQ(Read(bytes, file), EActReadResult::Ok);
    // The largest count in the file as declared, not the 1000 clips that are kept.
    EXPECT_EQ(file.maxClipCount, 1001);
    SActFile small;
    ASSERT_EQ(Read(ActWriter(0x100)
                       .AddAction({ MakeMotion(std::vector<Clip>(3)), MakeMotion(std::vector<Clip>(7)) })
                       .AddAction({ MakeMotion(std::vector<Clip>(5)) })
                       .Build(),
                  small),
        EActReadResult::Ok);
    // The largest count sits in neither the first nor the last motion, so a maximum taken from
    // either end would be wrong.
    EXPECT_EQ(small.maxClipCount, 7);
    const CMotion& capped = file.actions[2][0];
    EXPECT_EQ(capped.clips.size(), 1000u);
    EXPECT_EQ(capped.declaredClipCount, 1001);
    EXPECT_EQ(capped.GetClip(999).x, 999);
    EXPECT_EQ(capped.GetClip(1000).imageIndex, -1); // the empty clip
    EXPECT_EQ(file.actions[2][1].GetClip(0).x, 42);
    EXPECT_EQ(file.actions[2][1].eventId, 7);
}

TEST(ActFile, RefusesBrokenFiles)
{
    const Bytes good = OneClipFile(0x203, MakeClip(1, 2));
    // Returns a changed copy, so each case starts from the same valid file and has a single fault.
    auto withI32 = [&good](std::size_t offset, std::int32_t value) {
        Bytes bytes = good;
        std::memcpy(bytes.data() + offset, &value, 4);
        return bytes;
    };
    // Offsets in the 0x203 file: motion count at 16, clip count at 16 + 4 + 32 = 52, the clip
    // (32 bytes) and the event id follow, then the attach point count at 92.
    Bytes magic = good;
    magic[0] = 'C';
    magic[1] = 'A';
    Bytes newer = good;
    // The low byte of the version: 0x203 becomes 0x206.
    newer[2] = 0x06;
    Bytes lyingActions = good;
    // The low byte of the action count, now 200 in a file that holds one action.
    lyingActions[4] = 200;
    struct SCase {
        const char* what;
        Bytes bytes;
        EActReadResult expected;
    };
    // A negative count, or one larger than the bytes left could fill, must end the read with
    // Malformed. The same goes for a file that stops inside its header or within its last fields.
    const SCase cases[] = {
        { "magic CA", magic, EActReadResult::IllegalFormat },
        { "one byte", Bytes { 'A' }, EActReadResult::IllegalFormat },
        { "version 0x206", newer, EActReadResult::UnsupportedVersion },
        { "header only", Bytes(good.begin(), good.begin() + 10), EActReadResult::Malformed },
        { "truncated", Bytes(good.begin(), good.end() - 3), EActReadResult::Malformed },
        { "lying action count", lyingActions, EActReadResult::Malformed },
        { "negative motions", withI32(16, -1), EActReadResult::Malformed },
        { "huge motions", withI32(16, 0x7FFFFFFF), EActReadResult::Malformed },
        { "negative clips", withI32(52, -2), EActReadResult::Malformed },
        { "lying clips", withI32(52, 5000), EActReadResult::Malformed },
        { "negative attach points", withI32(92, -1), EActReadResult::Malformed },
        { "lying attach points", withI32(92, 99), EActReadResult::Malformed },
    };
    for (const SCase& c : cases) {
        SActFile file;
        EXPECT_EQ(Read(c.bytes, file), c.expected) << c.what;
    }
    // Lying event counts.
    Bytes events = ActWriter(0x201).AddAction({}).AddEvent("a").Build();
    // The action has no motions, so after the 16 header bytes there is only its motion count of 4
    // bytes, and the event count is at 20.
    const std::size_t eventCountAt = 16 + 4;
    std::int32_t lying = 1000;
    std::memcpy(events.data() + eventCountAt, &lying, 4);
    SActFile file;
    EXPECT_EQ(Read(events, file), EActReadResult::Malformed);
}

class ActResTest : public SpriteResources { };

TEST_F(ActResTest, AccessorsAnswerOutsideTheFile)
{
    // Only action 1 has motions. The other four are empty, and the last one has its own delay.
    WriteData("sprite/edge.act",
        ActWriter(0x202)
            .AddAction({})
            .AddAction({ MakeMotion({ MakeClip(1, 1) }), MakeMotion({ MakeClip(2, 2), MakeClip(3, 3) }) })
            .AddAction({})
            .AddAction({})
            .AddAction({})
            .AddEvent("effect.wav")
            .SetDelay(4, 2.5f)
            .Build());
    CActRes* act = Get<CActRes>("edge.act");
    ASSERT_NE(act, nullptr);
    EXPECT_EQ(act->GetActionCount(), 5);
    // An action without motions still reports one, the shared empty motion, so a caller that steps
    // through motions by count has something to show.
    EXPECT_EQ(act->GetMotionCount(0), 1);
    EXPECT_EQ(&act->GetMotion(0, 0), &CMotion::EmptyMotion());
    EXPECT_EQ(act->GetMotionCount(1), 2);
    // An index past the end falls back to motion 0 and does not wrap: 5 modulo 2 would give motion
    // 1, whose first clip has x 2.
    EXPECT_EQ(act->GetMotion(1, 5).GetClip(0).x, act->GetMotion(1, 0).GetClip(0).x);
    // Motion 0 holds one clip and motion 1 holds two, so the count tells that a negative index
    // also leads to motion 0.
    EXPECT_EQ(act->GetMotion(1, -1).declaredClipCount, 1);
    EXPECT_EQ(act->GetMotionCount(99), 1);
    EXPECT_TRUE(act->GetAction(99).empty());
    EXPECT_EQ(act->GetDelay(4), 2.5f);
    // Past the last action, the default delay answers.
    EXPECT_EQ(act->GetDelay(5), 4.0f);
    EXPECT_EQ(act->GetEventName(0), "effect.wav");
    EXPECT_EQ(act->GetEventName(1), "");
    EXPECT_EQ(act->GetEventName(-1), "");

    // Growing keeps the delays already there and gives the new actions 4.0, but it drops the event
    // names.
    act->SetActionCount(7);
    EXPECT_EQ(act->GetActionCount(), 7);
    EXPECT_EQ(act->GetDelay(4), 2.5f);
    EXPECT_EQ(act->GetDelay(6), 4.0f);
    EXPECT_TRUE(act->EventNames().empty());
    CMotion motion;
    // The same limit as in reading: 1000 clips are stored, while the number asked for is
    // remembered.
    motion.SetClipCount(1200);
    EXPECT_EQ(motion.clips.size(), 1000u);
    EXPECT_EQ(motion.declaredClipCount, 1200);
    EXPECT_EQ(motion.eventId, -1);
}

TEST_F(ActResTest, ConvertsOffsetsWithTheSpritesImageSizes)
{
    // Stored at half width, the 10 x 8 image counts as 10 wide.
    g_spriteHalfWidth = 1;
    // Eighty palette indices for 10 x 8 pixels. This is the only image, so index 0 exists and
    // index 4 does not.
    const Bytes sprite = SprWriter(0x201).AddPaletteImage(10, 8, std::vector<std::uint8_t>(80, 1)).Build();
    Clip clip = MakeClip(20, 12);
    clip.zoomX = clip.zoomY = 2.0f;
    Clip none = clip;
    none.imageIndex = 4; // the sprite has no such image
    for (const std::uint16_t version : { 0x200, 0x203, 0x204 }) {
        // The number is written in decimal, so 0x200 gives body512.act. The sprite's name is built
        // the same way and must match apart from its ending.
        const std::string name = "body" + std::to_string(version) + ".act";
        WriteData("sprite/" + name, ActWriter(version).AddAction({ MakeMotion({ clip, none }) }).Build());
        WriteData("sprite/body" + std::to_string(version) + ".spr", sprite);
    }
    // Its copy without a sprite file beside it keeps the offsets as read.
    WriteData("sprite/lonely.act", ActWriter(0x204).AddAction({ MakeMotion({ clip }) }).Build());
    for (const int version : { 0x200, 0x203, 0x204 }) {
        // Drops what the earlier rounds loaded, including the previous act, whose pointer must not
        // be used after this.
        InstanceCResMgr().UnloadAll();
        const CActRes* act = Get<CActRes>("body" + std::to_string(version) + ".act");
        ASSERT_NE(act, nullptr) << version;
        EXPECT_EQ(act->GetMotion(0, 0).GetClip(0).x, 5) << version; // (20 - 5 * 2) / 2
        EXPECT_EQ(act->GetMotion(0, 0).GetClip(0).y, 2) << version; // (12 - 4 * 2) / 2
        // The sprite has no size for image 4, so this clip keeps its offset while its neighbour is
        // converted.
        EXPECT_EQ(act->GetMotion(0, 0).GetClip(1).x, 20) << version;
    }
    s_boxes.clear();
    const CActRes* lonely = Get<CActRes>("lonely.act");
    // A missing sprite does not fail the action file; it only shows a box and leaves the offsets
    // unconverted.
    ASSERT_NE(lonely, nullptr);
    EXPECT_EQ(lonely->GetMotion(0, 0).GetClip(0).x, 20);
    EXPECT_EQ(s_boxes, std::vector<std::string> { "Spr :: Cannot find File : sprite\\lonely.spr" });
}

TEST_F(ActResTest, FailuresShowTheirBoxes)
{
    Bytes magic = OneClipFile(0x100, MakeClip(0, 0));
    magic[0] = 'C';
    magic[1] = 'A';
    WriteData("sprite/magic.act", magic);
    Bytes newer = OneClipFile(0x205, MakeClip(0, 0));
    newer[2] = 0x06;
    WriteData("sprite/newer.act", newer);
    const Bytes good = OneClipFile(0x205, MakeClip(0, 0));
    // A single byte short is enough to make the last section incomplete.
    WriteData("sprite/short.act", Bytes(good.begin(), good.end() - 1));
    struct SCase {
        const char* name;
        std::vector<std::string> boxes;
    };
    // A wrong magic and a truncated file give the same two texts, the message and then the path.
    // An unknown version shows one text without a path, and it too yields no resource.
    const SCase cases[] = {
        { "gone.act", { "Cannot find File : sprite\\gone.act" } },
        { "magic.act", { "Illegal file format", "sprite\\magic.act" } },
        { "newer.act", { "Unsupported Version. Content may be corrupted" } },
        { "short.act", { "Illegal file format", "sprite\\short.act" } },
    };
    for (const SCase& c : cases) {
        // Cleared for each case, so the comparison sees only the boxes of this load.
        s_boxes.clear();
        EXPECT_EQ(Get<CActRes>(c.name), nullptr) << c.name;
        EXPECT_EQ(s_boxes, c.boxes) << c.name;
    }
}
