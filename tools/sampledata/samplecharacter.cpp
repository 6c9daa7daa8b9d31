#include "samplecharacter.h"

#include "samplecanvas.h"
#include "samplefiles.h"
#include "samplemanifest.h"
#include "support/actwriter.h"
#include "support/imfwriter.h"
#include "support/sprwriter.h"

#include <array>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kSprVersion = 0x201;
constexpr std::uint16_t kActVersion = 0x205;
constexpr int kDirections = 8;
// The player's action groups (standing, walking, sitting, ...), each one action per direction.
constexpr int kActionGroups = 13;
constexpr int kWalkGroup = 1;
constexpr int kSitGroup = 2;
constexpr int kHurtGroup = 6;
constexpr int kDeadGroup = 8;
constexpr int kWalkFrames = 4;
constexpr int kPalettes = 3;

// Palette indexes of the drawings; 0 is the transparent index.
enum : std::uint8_t { kClear = 0, kSkin = 1, kCloth = 2, kTrim = 3, kHair = 4, kDark = 5, kShadow = 6, kWhite = 7 };

// The folders and names the program builds for job 0: the race folder, the sex folders (0 is
// female) and the job's sprite name; the hair numbers of hair styles 0 to 3 by sex. The coin
// thrower of the test server's hostile scenario (job 4215) wears the same body under its job's
// sprite name.
constexpr const char* kRaceFolder = "인간족";
constexpr std::array<const char*, 2> kSexFolders { "여", "남" };
constexpr std::array<const char*, 2> kJobSprites { "초보자", "rebellion" };
constexpr std::array<std::array<const char*, 4>, 2> kHairNumbers { { { "2", "2", "4", "7" }, { "2", "2", "1", "7" } } };

using Colour = std::array<std::uint8_t, 3>;

// The colours of the drawing indexes; variants change the cloth and hair.
std::array<Colour, kWhite + 1> Colours(int variant)
{
    return { {
        { 255, 0, 255 },
        { 240, 200, 160 },
        { static_cast<std::uint8_t>(60 + variant * 60), 110, 170 },
        { 200, 170, 60 },
        { static_cast<std::uint8_t>(90 + variant * 40), 60, 30 },
        { 30, 30, 40 },
        { 0, 0, 0 },
        { 250, 250, 250 },
    } };
}

void SetPalette(SprWriter& writer, int variant)
{
    const auto colours = Colours(variant);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        writer.SetPaletteEntry(i, colours[i][0], colours[i][1], colours[i][2]);
    }
}

// The direction's sideways lean: directions 0 to 7 turn from facing the viewer clockwise.
int Facing(int direction)
{
    constexpr int kLean[kDirections] = { 0, -3, -4, -3, 0, 3, 4, 3 };
    return kLean[direction];
}

// The poses the character's actions are drawn in: standing (and walking in steps), sitting on
// the ground, flinching from a hit, and lying on its back.
enum class EPose { Stand, Sit, Hurt, Lying };

struct SFrame {
    EPose pose;
    int step = 0; // the walk's step, 0 to 3
};

// The frames of an action group: walking steps through four, a hit flinches and straightens
// again, dying sinks to the ground and then lies there (the program holds an action's last
// frame once it has played); sitting and the other groups hold one picture.
std::vector<SFrame> GroupFrames(int group)
{
    switch (group) {
    case kWalkGroup:
        return { { EPose::Stand, 0 }, { EPose::Stand, 1 }, { EPose::Stand, 2 }, { EPose::Stand, 3 } };
    case kSitGroup:
        return { { EPose::Sit } };
    case kHurtGroup:
        return { { EPose::Hurt }, { EPose::Stand } };
    case kDeadGroup:
        return { { EPose::Sit }, { EPose::Lying } };
    default:
        return { { EPose::Stand } };
    }
}

// The grid row where the shoulders start on an upright body's 40 rows.
int ShoulderRow(EPose pose)
{
    return pose == EPose::Sit ? 16 : pose == EPose::Hurt ? 6 : 4;
}

// An upright body: standing on its legs (apart in the walk's steps 1 and 3), sitting with its
// legs crossed in front and its hands on its knees, or flinching with its arms thrown up and
// its knees giving way.
SCanvas BodyImage(EPose pose, int direction, int step)
{
    SCanvas canvas(24, 40);
    const int lean = Facing(direction);
    const int shoulders = ShoulderRow(pose);
    const int waist = shoulders + (pose == EPose::Sit ? 16 : 18);
    canvas.Fill(6, shoulders, 18, waist + 2, kCloth);
    canvas.Fill(6, waist, 18, waist + 2, kTrim);
    canvas.Fill(12 + lean, shoulders + 2, 14 + lean, waist - 2, kTrim);
    if (pose == EPose::Sit) {
        canvas.Fill(2, waist + 2, 22, 40, kDark);
        canvas.Fill(3, shoulders + 1, 6, waist + 3, kSkin);
        canvas.Fill(18, shoulders + 1, 21, waist + 3, kSkin);
    } else if (pose == EPose::Hurt) {
        canvas.Fill(4, waist + 2, 8, 38, kDark);
        canvas.Fill(16, waist + 2, 20, 38, kDark);
        canvas.Fill(3, 0, 6, shoulders + 4, kSkin);
        canvas.Fill(18, 0, 21, shoulders + 4, kSkin);
    } else {
        const int stride = step % 2 == 0 ? 0 : (step == 1 ? 2 : -2);
        canvas.Fill(7 + stride, waist + 2, 11 + stride, 38, kDark);
        canvas.Fill(13 - stride, waist + 2, 17 - stride, 38, kDark);
        canvas.Fill(3, shoulders + 1, 6, shoulders + 14, kSkin);
        canvas.Fill(18, shoulders + 1, 21, shoulders + 14, kSkin);
    }
    return canvas;
}

SCanvas HeadImage(int direction, int hairStyle)
{
    SCanvas canvas(20, 20);
    const int lean = Facing(direction);
    canvas.Ellipse(10, 11, 7, 7, kSkin);
    canvas.Fill(3, 2, 17, 6 + hairStyle, kHair);
    const bool back = direction >= 3 && direction <= 5;
    if (back) {
        canvas.Ellipse(10, 10, 7, 6, kHair);
    } else {
        canvas.Fill(7 + lean, 10, 9 + lean, 12, kDark);
        canvas.Fill(11 + lean, 10, 13 + lean, 12, kDark);
    }
    return canvas;
}

// The sample headgear: a flat-topped hat in the trim colour with a dark band, wider than the
// head so it reads at a glance.
SCanvas HatImage()
{
    SCanvas canvas(24, 10);
    canvas.Fill(5, 0, 19, 6, kTrim);
    canvas.Fill(5, 5, 19, 7, kDark);
    canvas.Fill(0, 7, 24, 10, kTrim);
    return canvas;
}

// Where the sprites keep their pictures. The body: the four walking steps of each direction,
// then the sitting and the flinching picture of each direction, then the one lying down. The
// head and the hat: one picture of each direction, then the one lying down.
constexpr int kSitImages = kDirections * kWalkFrames;
constexpr int kHurtImages = kSitImages + kDirections;
constexpr int kBodyLyingImage = kHurtImages + kDirections;
constexpr int kHeadOrHatLyingImage = kDirections;

// Lying down, each layer's picture is its upright one turned a quarter to the left, and so is
// where it sits against its anchor: the head lies to the left of the body.
using SPoint = std::array<int, 2>;

SPoint TurnLeft(SPoint point)
{
    return { point[1], -point[0] };
}

SCanvas LyingBody()
{
    return TurnedLeft(BodyImage(EPose::Stand, 0, 0));
}

enum class ELayer { Body, Head, Hat };

// How a layer shows one frame: the picture's index in the sprite and the picture (for its
// size), the picture's centre against the actor's point (the body) or the chin (the head and
// the hat), and the layer's anchor point, all in grid cells. The program moves the head by the
// body's anchor minus the head's, so the chin (the head's anchor) lands on the neck, where the
// shoulders start; the hat goes where the head goes.
struct SLayerClip {
    int image;
    SCanvas picture;
    SPoint centre;
    SPoint anchor;
};

SLayerClip LayerClip(ELayer layer, const SFrame& frame, int direction)
{
    const bool lying = frame.pose == EPose::Lying;
    if (layer == ELayer::Body) {
        // An upright body stands on the actor's cell: its picture's centre half its height
        // above.
        const SPoint upright { 0, -20 };
        const SPoint neck { 0, ShoulderRow(frame.pose) - 40 };
        if (lying) {
            const SCanvas picture = LyingBody();
            const SPoint centre { 0, -picture.height / 2 };
            const SPoint turnedNeck = TurnLeft({ neck[0] - upright[0], neck[1] - upright[1] });
            return { kBodyLyingImage, picture, centre, { centre[0] + turnedNeck[0], centre[1] + turnedNeck[1] } };
        }
        const int image = frame.pose == EPose::Sit ? kSitImages + direction
            : frame.pose == EPose::Hurt            ? kHurtImages + direction
                                                   : direction * kWalkFrames + frame.step;
        return { image, BodyImage(frame.pose, direction, frame.step), upright, neck };
    }
    // The head's picture is centred eight grid rows above the chin, the hat's twenty.
    const SCanvas upright = layer == ELayer::Head ? HeadImage(direction, 0) : HatImage();
    const SPoint centre { 0, layer == ELayer::Head ? -8 : -20 };
    if (lying) {
        return { kHeadOrHatLyingImage, TurnedLeft(upright), TurnLeft(centre), { 0, 0 } };
    }
    return { direction, upright, centre, { 0, 0 } };
}

// Every action group in every direction, each frame as its pose shows it.
CSampleFiles::Bytes LayerActions(ELayer layer)
{
    ActWriter act(kActVersion);
    for (int group = 0; group < kActionGroups; ++group) {
        for (int direction = 0; direction < kDirections; ++direction) {
            std::vector<ActWriter::SMotion> motions;
            for (const SFrame& frame : GroupFrames(group)) {
                const SLayerClip clip = LayerClip(layer, frame, direction);
                motions.push_back(CanvasMotion(clip.image, Scaled(clip.picture), clip.centre[0] * kPixelScale,
                    clip.centre[1] * kPixelScale, { clip.anchor[0] * kPixelScale, clip.anchor[1] * kPixelScale, 0 },
                    layer == ELayer::Head));
            }
            act.AddAction(std::move(motions));
        }
    }
    return act.Build();
}

void AddPicture(SprWriter& spr, const SCanvas& picture)
{
    const SCanvas canvas = Scaled(picture);
    spr.AddPaletteImage(canvas.width, canvas.height, canvas.indexes);
}

CSampleFiles::Bytes BodySprite(int variant)
{
    SprWriter spr(kSprVersion);
    SetPalette(spr, variant);
    for (int direction = 0; direction < kDirections; ++direction) {
        for (int step = 0; step < kWalkFrames; ++step) {
            AddPicture(spr, BodyImage(EPose::Stand, direction, step));
        }
    }
    for (const EPose pose : { EPose::Sit, EPose::Hurt }) {
        for (int direction = 0; direction < kDirections; ++direction) {
            AddPicture(spr, BodyImage(pose, direction, 0));
        }
    }
    AddPicture(spr, LyingBody());
    // One 32-bit picture too, so both kinds of image are read.
    spr.AddColorImage(2, 2, { 0xFF000000, 0x80FFFFFF, 0x80FFFFFF, 0xFF000000 });
    return spr.Build();
}

// A head or the hat: its upright picture of each direction, then lying down.
template <typename UprightPicture> CSampleFiles::Bytes UprightAndLyingSprite(UprightPicture upright)
{
    SprWriter spr(kSprVersion);
    SetPalette(spr, 0);
    for (int direction = 0; direction < kDirections; ++direction) {
        AddPicture(spr, upright(direction));
    }
    AddPicture(spr, TurnedLeft(upright(0)));
    return spr.Build();
}

// A palette file: 256 entries of red, green, blue and a zero byte.
CSampleFiles::Bytes PaletteFile(int variant)
{
    CSampleFiles::Bytes bytes(1024, 0);
    const auto colours = Colours(variant);
    for (std::size_t i = 0; i < colours.size(); ++i) {
        std::copy(colours[i].begin(), colours[i].end(), bytes.begin() + static_cast<std::ptrdiff_t>(i * 4));
    }
    return bytes;
}

// The body layer under the head layer in every motion of every action.
CSampleFiles::Bytes ImfFile()
{
    SImfFile imf;
    for (int layer = 0; layer < 2; ++layer) {
        std::vector<std::vector<SImfMotion>> actions;
        for (int action = 0; action < kActionGroups * kDirections; ++action) {
            actions.emplace_back(GroupFrames(action / kDirections).size(), SImfMotion { layer, 0, 0 });
        }
        imf.layers.push_back(std::move(actions));
    }
    return WriteImfFile(1.01f, imf);
}

// Where a simple sprite's pictures sit against the actor's or the pointer's point.
enum class EAnchor {
    Centre, // shadows, digits, the portal's ring
    Feet, // figures standing on their cell
    TopLeft, // the pointer's tip
};

void AddSimpleSprite(
    CSampleFiles& files, const std::string& stem, const std::vector<SCanvas>& images, int actions, EAnchor anchor)
{
    SprWriter spr(kSprVersion);
    SetPalette(spr, 0);
    for (const SCanvas& canvas : images) {
        spr.AddPaletteImage(canvas.width, canvas.height, canvas.indexes);
    }
    ActWriter act(kActVersion);
    for (int action = 0; action < actions; ++action) {
        std::vector<ActWriter::SMotion> motions;
        for (std::size_t image = 0; image < images.size(); ++image) {
            const SCanvas& picture = images[image];
            const int x = anchor == EAnchor::TopLeft ? picture.width / 2 : 0;
            const int y = anchor == EAnchor::TopLeft ? picture.height / 2
                : anchor == EAnchor::Feet            ? -picture.height / 2
                                                     : 0;
            motions.push_back(CanvasMotion(static_cast<int>(image), picture, x, y, { 0, 0, 0 }));
        }
        act.AddAction(std::move(motions));
    }
    files.AddArchive("data\\sprite\\" + stem + ".spr", spr.Build());
    files.AddArchive("data\\sprite\\" + stem + ".act", act.Build());
}

SCanvas Arrow()
{
    SCanvas canvas(16, 16);
    for (int y = 0; y < 12; ++y) {
        canvas.Fill(0, y, y / 2 + 1, y + 1, y == 11 ? kDark : kWhite);
        canvas.Fill(y / 2 + 1, y, y / 2 + 2, y + 1, kDark);
    }
    return canvas;
}

// The digits drawn from a 3 x 5 pattern, three pixels per dot.
std::vector<SCanvas> Digits()
{
    constexpr std::array<std::uint16_t, 10> kPatterns { 0x7B6F, 0x2C97, 0x73E7, 0x72CF, 0x5BC9, 0x79CF, 0x79EF, 0x7249,
        0x7BEF, 0x7BCF };
    std::vector<SCanvas> digits;
    for (const std::uint16_t pattern : kPatterns) {
        SCanvas canvas(9, 15);
        for (int dot = 0; dot < 15; ++dot) {
            if (pattern & (1 << (14 - dot))) {
                canvas.Fill(dot % 3 * 3, dot / 3 * 3, dot % 3 * 3 + 3, dot / 3 * 3 + 3, kWhite);
            }
        }
        digits.push_back(canvas);
    }
    return digits;
}

// The figure an actor shows until its own sprite is known: a plain robed figure, face and
// hands in skin, so a player reads it as "someone stands here".
SCanvas StandIn()
{
    SCanvas canvas(24, 48);
    canvas.Fill(6, 16, 18, 46, kCloth);
    canvas.Fill(5, 44, 19, 48, kDark);
    canvas.Fill(3, 20, 6, 34, kCloth);
    canvas.Fill(18, 20, 21, 34, kCloth);
    canvas.Fill(3, 34, 6, 37, kSkin);
    canvas.Fill(18, 34, 21, 37, kSkin);
    canvas.Ellipse(12, 9, 6, 7, kSkin);
    canvas.Fill(6, 2, 18, 5, kHair);
    canvas.Fill(9, 8, 11, 10, kDark);
    canvas.Fill(13, 8, 15, 10, kDark);
    return canvas;
}

// The shop keeper: the stand-in's figure in an apron of the trim colour with a dark purse.
SCanvas Keeper()
{
    SCanvas canvas = StandIn();
    canvas.Fill(8, 24, 16, 44, kTrim);
    canvas.Fill(10, 30, 14, 34, kDark);
    return canvas;
}

// The warp portal's sprite, a bright ring lying on the ground: the program loads it for the
// portal's job, though it shows a portal through its effect.
SCanvas WarpRing()
{
    SCanvas canvas(64, 32);
    canvas.Ellipse(32, 16, 30, 14, kWhite);
    canvas.Ellipse(32, 16, 26, 11, kCloth);
    canvas.Ellipse(32, 16, 20, 8, kClear);
    return canvas;
}

// The mark a missed hit shows over its target: a white cross in a dark ring. The program
// picks its marks by action (the miss, the critical and the other signs), so every action
// shows it.
SCanvas MissMark()
{
    SCanvas canvas(16, 16);
    canvas.Ellipse(8, 8, 7, 7, kDark);
    canvas.Ellipse(8, 8, 5, 5, kClear);
    canvas.Line(4, 4, 11, 11, 2, kWhite);
    canvas.Line(4, 11, 11, 4, 2, kWhite);
    return canvas;
}
constexpr int kMarkActions = 26;

// The emotion bubble, growing over its six frames: the emotion list shows the sixth.
std::vector<SCanvas> EmotionBubbles()
{
    constexpr int kFrames = 6;
    std::vector<SCanvas> frames;
    for (int frame = 0; frame < kFrames; ++frame) {
        SCanvas canvas(24, 24);
        canvas.Ellipse(12, 12, 5 + frame, 3 + frame, kWhite);
        canvas.Outline(kDark);
        frames.push_back(canvas);
    }
    return frames;
}

} // namespace

void AddSampleCharacter(CSampleFiles& files, const SSampleManifest& manifest)
{
    const std::string sprites = std::string("data\\sprite\\") + kRaceFolder;
    for (const int sex : manifest.sexes) {
        const std::string sexName = kSexFolders.at(static_cast<std::size_t>(sex));
        for (const std::string jobSprite : kJobSprites) {
            const std::string body = sprites + "\\몸통\\" + sexName + "\\" + jobSprite + "_" + sexName;
            files.AddArchive(body + ".spr", BodySprite(sex));
            files.AddArchive(body + ".act", LayerActions(ELayer::Body));
            files.AddArchive("data\\imf\\" + jobSprite + "_" + sexName + ".imf", ImfFile());
            for (int palette = 0; palette < kPalettes; ++palette) {
                files.AddArchive(
                    "data\\palette\\몸\\" + jobSprite + "_" + sexName + "_" + std::to_string(palette) + ".pal",
                    PaletteFile(palette));
            }
        }
        // The sample headgear (accessory 7) sits on the head.
        const std::string hat = "data\\sprite\\악세사리\\" + sexName + "\\" + sexName + "_sample_hat";
        files.AddArchive(hat + ".spr", UprightAndLyingSprite([](int) { return HatImage(); }));
        files.AddArchive(hat + ".act", LayerActions(ELayer::Hat));
        for (const int hairStyle : manifest.hairStyles) {
            const std::string hair
                = kHairNumbers.at(static_cast<std::size_t>(sex)).at(static_cast<std::size_t>(hairStyle));
            const std::string head = sprites + "\\머리통\\" + sexName + "\\" + hair + "_" + sexName;
            files.AddArchive(head + ".spr",
                UprightAndLyingSprite([hairStyle](int direction) { return HeadImage(direction, hairStyle); }));
            files.AddArchive(head + ".act", LayerActions(ELayer::Head));
            for (int palette = 0; palette < kPalettes; ++palette) {
                files.AddArchive(
                    "data\\palette\\머리\\머리" + hair + "_" + sexName + "_" + std::to_string(palette) + ".pal",
                    PaletteFile(palette));
            }
        }
    }

    SCanvas shadow(32, 16);
    shadow.Ellipse(16, 8, 14, 6, kShadow);
    AddSimpleSprite(files, "shadow", { shadow }, 1, EAnchor::Centre);
    AddSimpleSprite(files, "cursors", { Arrow() }, 16, EAnchor::TopLeft);
    AddSimpleSprite(files, "이팩트\\숫자", Digits(), 1, EAnchor::Centre);
    AddSimpleSprite(files, "이팩트\\msg", { MissMark() }, kMarkActions, EAnchor::Centre);
    AddSimpleSprite(files, "이팩트\\emotion", EmotionBubbles(), kSampleEmotions, EAnchor::Centre);
    // The spark the effects around a character entering the map scatter.
    SCanvas particle(8, 8);
    particle.Ellipse(4, 4, 3, 3, kWhite);
    AddSimpleSprite(files, "이팩트\\particle1", { particle }, 1, EAnchor::Centre);
    // The NPC sprites of the job names in the job name script.
    AddSimpleSprite(files, "npc\\sample_stand_in", { Scaled(StandIn()) }, kActionGroups * kDirections, EAnchor::Feet);
    AddSimpleSprite(files, "npc\\sample_warp", { WarpRing() }, kActionGroups * kDirections, EAnchor::Centre);
    AddSimpleSprite(files, "npc\\sample_keeper", { Scaled(Keeper()) }, kActionGroups * kDirections, EAnchor::Feet);
    // The monster the sample skills are cast at.
    AddSimpleSprite(files, "몬스터\\sample_monster", { Scaled(StandIn()) }, kActionGroups * kDirections, EAnchor::Feet);
}
