#include "samplemonster.h"

#include "samplecanvas.h"
#include "samplefiles.h"
#include "samplesound.h"
#include "support/actwriter.h"
#include "support/sprwriter.h"

#include <array>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr std::uint16_t kSprVersion = 0x201;
constexpr std::uint16_t kActVersion = 0x205;

// Palette indexes of the beetle; 0 is the transparent index.
enum : std::uint8_t {
    kClear,
    kOutline,
    kShell,
    kShade,
    kMoss,
    kLimb,
    kEye,
    kMandible,
    kGloss,
    kBelly,
    kBellyShade,
    kColourCount
};

// A dark teal shell with bright moss on it and a near-black rim, so that it stands out on the
// field's grass.
constexpr std::array<std::array<std::uint8_t, 3>, kColourCount> kPalette { {
    { 255, 0, 255 },
    { 18, 24, 20 },
    { 38, 92, 86 },
    { 22, 56, 54 },
    { 148, 186, 64 },
    { 48, 36, 26 },
    { 250, 200, 60 },
    { 150, 96, 44 },
    { 180, 230, 210 },
    { 176, 146, 96 },
    { 130, 104, 66 },
} };

// The canvas in grid cells, the shell's centre on it, and how far below the centre the legs
// stand on the ground, which is the actor's point.
constexpr int kWidth = 52;
constexpr int kHeight = 40;
constexpr int kCentreX = 26;
constexpr int kCentreY = 20;
constexpr int kGroundDrop = 4;
// Half the shell's length and breadth in cells, before the view squeezes depth to 7 tenths.
constexpr int kLength = 12;
constexpr int kBreadth = 9;

struct SPoint {
    int x;
    int y;
};

// Where each direction faces on the screen, in tenths of a cell: 0 towards the viewer (down
// the screen), then clockwise as the program turns an actor.
constexpr std::array<SPoint, SSampleBeetle::kDirections> kFacing { {
    { 0, 10 },
    { -7, 7 },
    { -10, 0 },
    { -7, -7 },
    { 0, -10 },
    { 7, -7 },
    { 10, 0 },
    { 7, 7 },
} };

// How the beetle holds itself in one frame.
struct SPose {
    enum class EBody { Up, Tipping, OnBack };
    int step = 0; // the walk's leg phase, 0 to 3
    int lift = 0; // the body raised on its legs, in cells
    int shift = 0; // the body moved along its facing, in cells
    int reach = 0; // the head stretched out (negative: drawn in)
    bool open = false; // the mandibles apart
    int shake = 0; // a sideways jolt, in cells
    EBody body = EBody::Up;
    bool curled = false; // the legs drawn in, lying on its back
};

// The beetle's axes in one direction: points given along its facing and across it (to its
// left), in cells, land on the canvas with depth squeezed.
class CBeetleAxes {
public:
    CBeetleAxes(int direction, const SPose& pose)
        : m_facing(kFacing[static_cast<std::size_t>(direction)])
        , m_cx(kCentreX + m_facing.x * pose.shift / 10 + pose.shake)
        , m_cy(kCentreY + m_facing.y * pose.shift * 7 / 100 - pose.lift)
        , m_ground(kGroundDrop + pose.lift)
    {
    }

    SPoint At(int along, int across) const
    {
        const SPoint side { -m_facing.y, m_facing.x };
        return { m_cx + (m_facing.x * along + side.x * across) / 10,
            m_cy + (m_facing.y * along + side.y * across) * 7 / 100 };
    }
    SPoint OnGround(int along, int across) const
    {
        const SPoint p = At(along, across);
        return { p.x, p.y + m_ground };
    }
    int CentreX() const { return m_cx; }
    int CentreY() const { return m_cy; }
    bool FacesAway() const { return m_facing.y < 0; }
    // The shell's radii on the screen: longer along the facing.
    int RadiusX() const { return (kBreadth * 10 + (kLength - kBreadth) * std::abs(m_facing.x)) / 10; }
    int RadiusY() const { return (kBreadth * 10 + (kLength - kBreadth) * std::abs(m_facing.y)) * 7 / 100; }

private:
    SPoint m_facing;
    int m_cx;
    int m_cy;
    int m_ground;
};

void Segment(SCanvas& canvas, SPoint from, SPoint to, std::uint8_t index)
{
    canvas.Line(from.x, from.y, to.x, to.y, 1, index);
}

// Three legs a side; the walk swings them in two tripods (front and back of one side with the
// middle of the other), forward and back in turn.
void StandingLegs(SCanvas& canvas, const CBeetleAxes& axes, const SPose& pose)
{
    for (const int side : { -1, 1 }) {
        for (const int pair : { -1, 0, 1 }) {
            const bool firstTripod = (side < 0) == (pair != 0);
            const int swing = (pose.step == 1 ? 2 : pose.step == 3 ? -2 : 0) * (firstTripod ? 1 : -1);
            const int along = pair * kLength / 2;
            const SPoint root = axes.At(along, side * (kBreadth - 2));
            SPoint knee = axes.At(along + pair * 2, side * (kBreadth + 3));
            knee.y -= 1;
            const SPoint foot = axes.OnGround(along + pair * 3 + swing, side * (kBreadth + 5));
            Segment(canvas, root, knee, kLimb);
            Segment(canvas, knee, foot, kLimb);
        }
    }
}

// Lying on its back the legs point up, kicking, or drawn in once it is still.
void RaisedLegs(SCanvas& canvas, const CBeetleAxes& axes, const SPose& pose)
{
    for (const int side : { -1, 1 }) {
        for (const int pair : { -1, 0, 1 }) {
            const int along = pair * kLength / 2;
            const SPoint root = axes.At(along, side * (kBreadth - 3));
            SPoint knee = axes.At(along, side * (kBreadth + 1));
            knee.y -= 4;
            SPoint tip = axes.At(along + pair, side * (pose.curled ? kBreadth - 3 : kBreadth - 1));
            tip.y -= pose.curled ? 5 : 9;
            Segment(canvas, root, knee, kLimb);
            Segment(canvas, knee, tip, kLimb);
        }
    }
}

void Head(SCanvas& canvas, const CBeetleAxes& axes, const SPose& pose)
{
    const int front = kLength + pose.reach;
    for (const int side : { -1, 1 }) {
        SPoint feeler = axes.At(front + 9, side * 6);
        feeler.y -= 3;
        Segment(canvas, axes.At(front + 5, side * 2), feeler, kLimb);
        Segment(canvas, axes.At(front + 5, side * 2), axes.At(front + 8, side * (pose.open ? 4 : 1)), kMandible);
    }
    const SPoint head = axes.At(front + 2, 0);
    canvas.Ellipse(head.x, head.y, 5, 4, kLimb);
    if (!axes.FacesAway()) {
        for (const int side : { -1, 1 }) {
            const SPoint eye = axes.At(front + 3, side * 3);
            canvas.Fill(eye.x, eye.y, eye.x + 2, eye.y + 2, kEye);
        }
    }
}

// The domed shell: its dark side under it, the front plate, the seam between the wing cases,
// moss and a gleam.
void Shell(SCanvas& canvas, const CBeetleAxes& axes)
{
    const int cx = axes.CentreX();
    const int cy = axes.CentreY();
    const int rx = axes.RadiusX();
    const int ry = axes.RadiusY();
    canvas.Ellipse(cx, cy + 3, rx, ry, kShade);
    canvas.Ellipse(cx, cy, rx, ry, kShell);
    const SPoint plate = axes.At(kLength * 6 / 10, 0);
    canvas.Ellipse(plate.x, plate.y, rx * 5 / 10, ry * 5 / 10, kShade);
    Segment(canvas, axes.At(kLength * 2 / 10, 0), axes.At(-kLength + 1, 0), kShade);
    canvas.Fill(cx - 6, cy - 2, cx - 2, cy, kMoss);
    canvas.Fill(cx - 5, cy, cx - 3, cy + 1, kMoss);
    canvas.Fill(cx + 2, cy - 3, cx + 6, cy - 1, kMoss);
    canvas.Fill(cx + 1, cy + 2, cx + 4, cy + 4, kMoss);
    canvas.Fill(cx - 4, cy - ry + 2, cx - 1, cy - ry + 3, kGloss);
}

void Belly(SCanvas& canvas, const CBeetleAxes& axes, int dx, int dy)
{
    const int cx = axes.CentreX() + dx;
    const int cy = axes.CentreY() + dy;
    const int rx = axes.RadiusX() - 1;
    const int ry = axes.RadiusY() - 1;
    canvas.Ellipse(cx, cy, rx, ry, kBelly);
    for (const int row : { -ry / 2, 0, ry / 2 }) {
        canvas.Fill(cx - rx / 2, cy + row, cx + rx / 2, cy + row + 1, kBellyShade);
    }
}

// Lying on its back it shows its length across the screen, or lies facing the viewer.
int LyingDirection(int direction)
{
    return direction % 4 == 0 ? 0 : direction < 4 ? 2 : 6;
}

SCanvas BeetleImage(int direction, const SPose& pose)
{
    SCanvas canvas(kWidth, kHeight);
    const CBeetleAxes axes(pose.body == SPose::EBody::OnBack ? LyingDirection(direction) : direction, pose);
    switch (pose.body) {
    case SPose::EBody::Up:
        if (axes.FacesAway()) {
            Head(canvas, axes, pose);
        }
        StandingLegs(canvas, axes, pose);
        Shell(canvas, axes);
        if (!axes.FacesAway()) {
            Head(canvas, axes, pose);
        }
        break;
    case SPose::EBody::Tipping:
        StandingLegs(canvas, axes, pose);
        canvas.Ellipse(axes.CentreX(), axes.CentreY() + 3, axes.RadiusX(), axes.RadiusY(), kShade);
        Belly(canvas, axes, 2, 1);
        canvas.Ellipse(axes.CentreX() - 3, axes.CentreY() - 2, axes.RadiusX() - 1, axes.RadiusY() - 2, kShell);
        break;
    case SPose::EBody::OnBack:
        canvas.Ellipse(axes.CentreX(), axes.CentreY() + 2, axes.RadiusX(), axes.RadiusY(), kShell);
        Belly(canvas, axes, 0, 0);
        RaisedLegs(canvas, axes, pose);
        break;
    }
    canvas.Outline(kOutline);
    return canvas;
}

// One action of each direction: its frames, the delay between them (in 24 ms ticks: the
// standing beetle breathes slowly), and the frame that plays a sound (-1: none). The program
// strikes on an attack's second-to-last frame.
struct SBeetleAction {
    int first;
    std::vector<SPose> frames;
    float delay;
    int soundFrame;
    const char* wave;
};

std::vector<SBeetleAction> BeetleActions()
{
    using EBody = SPose::EBody;
    return {
        { SSampleBeetle::kStand, { SPose {}, SPose { .lift = 1 } }, 16.0f, -1, nullptr },
        { SSampleBeetle::kWalk,
            { SPose { .step = 0 }, SPose { .step = 1, .lift = 1 }, SPose { .step = 2 },
                SPose { .step = 3, .lift = 1 } },
            4.0f, -1, nullptr },
        { SSampleBeetle::kAttack,
            { SPose { .shift = -1, .reach = -2, .open = true },
                SPose { .lift = 1, .shift = -2, .reach = -3, .open = true }, SPose { .shift = 2, .reach = 3 },
                SPose {} },
            3.0f, 2, SSampleBeetle::kAttackWave },
        { SSampleBeetle::kHurt,
            { SPose { .shift = -2, .open = true }, SPose { .shift = -2, .open = true, .shake = 1 },
                SPose { .shift = -1 } },
            3.0f, 1, SSampleBeetle::kHurtWave },
        { SSampleBeetle::kDie,
            { SPose { .shift = -2, .open = true }, SPose { .body = EBody::Tipping }, SPose { .body = EBody::OnBack },
                SPose { .body = EBody::OnBack, .curled = true } },
            5.0f, 1, SSampleBeetle::kDieWave },
    };
}

// Each picture stands with the shell's ground point on the actor's point.
constexpr int kClipY = (kHeight / 2 - (kCentreY + kGroundDrop)) * kPixelScale;

} // namespace

void AddSampleMonster(CSampleFiles& files)
{
    SprWriter spr(kSprVersion);
    for (std::size_t i = 0; i < kPalette.size(); ++i) {
        spr.SetPaletteEntry(i, kPalette[i][0], kPalette[i][1], kPalette[i][2]);
    }
    ActWriter act(kActVersion);
    int image = 0;
    int event = 0;
    for (const SBeetleAction& action : BeetleActions()) {
        if (action.wave) {
            act.AddEvent(action.wave);
        }
        for (int direction = 0; direction < SSampleBeetle::kDirections; ++direction) {
            std::vector<ActWriter::SMotion> motions;
            for (std::size_t frame = 0; frame < action.frames.size(); ++frame) {
                const SCanvas picture = Scaled(BeetleImage(direction, action.frames[frame]));
                spr.AddPaletteImage(picture.width, picture.height, picture.indexes);
                motions.push_back(CanvasMotion(image++, picture, 0, kClipY, { 0, 0, 0 }));
                if (action.wave && static_cast<int>(frame) == action.soundFrame) {
                    motions.back().eventId = event;
                }
            }
            act.AddAction(std::move(motions));
            act.SetDelay(static_cast<std::size_t>(action.first + direction), action.delay);
        }
        event += action.wave ? 1 : 0;
    }
    const std::string stem = std::string("data\\sprite\\몬스터\\") + SSampleBeetle::kSpriteName;
    files.AddArchive(stem + ".spr", spr.Build());
    files.AddArchive(stem + ".act", act.Build());

    using samplesound::EWave;
    using samplesound::GlideWaveFile;
    // A click and a snap of the jaws; a squeak; a squeal falling into a low buzz.
    files.AddArchive(std::string("data\\wav\\") + SSampleBeetle::kAttackWave,
        GlideWaveFile({ { 12, 2000, 1500, EWave::Square, 0.8 }, { 110, 900, 350, EWave::Saw, 0.3 } }));
    files.AddArchive(std::string("data\\wav\\") + SSampleBeetle::kHurtWave,
        GlideWaveFile({ { 150, 1100, 1900, EWave::Square, 0.15 } }));
    files.AddArchive(std::string("data\\wav\\") + SSampleBeetle::kDieWave,
        GlideWaveFile({ { 90, 1500, 900, EWave::Square, 0.2 }, { 380, 600, 110, EWave::Saw, 0.35 } }));
}
