// The example host crash_demo, run as a user runs it: it prints the sample the README shows, its figures
// obey the mechanics of an impulse (each car's change of velocity is the impulse over its mass, and the
// two cars' changes of momentum are equal and opposite), what it reads of the wheels and brakes at the
// impact is what the scene commands (car A brakes at 7 m/s^2 with ABS, car B rolls freely), the belted
// occupant of car B moves forward in the car no further than its belts allow, and its pictures show the
// cars moving over the roads of the crossing.
#include <gtest/gtest.h>

#include <png.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "tests/platform/AviFileCheck.h"

namespace {

constexpr double kKmh = 3.6;  // km/h per m/s

// The program's standard output, and its exit status.
struct DemoRun {
    std::string output;
    int status = -1;
};

// The pictures' folder of the run.
std::filesystem::path PictureFolder() {
    return std::filesystem::temp_directory_path() / ("nx_crash_demo_" + std::to_string(::getpid()));
}

DemoRun RunDemo() {
    DemoRun run;
    std::filesystem::remove_all(PictureFolder());
    std::filesystem::create_directories(PictureFolder());
    std::string command = "\"" NX_CRASH_DEMO "\" \"" + PictureFolder().string() + "\"";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.output.append(buffer, n);
    run.status = ::pclose(pipe);
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text block that follows the README's mention of the program.
std::vector<std::string> ReadmeSample() {
    std::ifstream in(NX_README);
    std::vector<std::string> sample;
    bool afterMention = false, inBlock = false;
    for (std::string line; std::getline(in, line);) {
        if (inBlock) {
            if (line == "```") break;
            sample.push_back(line);
        } else if (line.find("examples/crash_demo.c") != line.npos) {
            afterMention = true;
        } else if (afterMention && line == "```text") {
            inBlock = true;
        }
    }
    return sample;
}

class CrashDemo : public ::testing::Test {
protected:
    static void SetUpTestSuite() { run = new DemoRun(RunDemo()); }
    static void TearDownTestSuite() {
        std::filesystem::remove_all(PictureFolder());
        delete run;
        run = nullptr;
    }
    static DemoRun* run;
};
DemoRun* CrashDemo::run = nullptr;

TEST_F(CrashDemo, PrintsWhatTheReadmeShows) {
    ASSERT_EQ(run->status, 0) << run->output;
    std::vector<std::string> sample = ReadmeSample();
    ASSERT_FALSE(sample.empty()) << "no sample of the program in " << NX_README;
    EXPECT_EQ(Lines(run->output), sample) << "the README's sample differs from what the program prints:\n"
                                          << run->output;
}

TEST_F(CrashDemo, EachCarsVelocityChangeIsTheImpulseOverItsMassAndTheMomentumIsKept) {
    ASSERT_EQ(run->status, 0) << run->output;
    std::map<std::string, double> mass;
    struct Change {
        std::string car;
        double deltaV;  // km/h
    };
    struct Contact {
        double impulse = 0;  // N s
        std::vector<Change> changes;
    };
    std::vector<Contact> contacts;
    enum { kNone, kCars, kContacts } table = kNone;
    for (const std::string& line : Lines(run->output)) {
        std::istringstream in(line);
        std::string first;
        in >> first;
        if (first == "car") {
            table = line.find("mass") != line.npos ? kCars : kNone;
        } else if (first == "contact") {
            table = kContacts;
        } else if (table == kCars && (first == "A" || first == "B")) {
            in >> mass[first];
        } else if (table == kContacts && !first.empty() &&
                   std::isdigit(static_cast<unsigned char>(first[0]))) {
            Contact c;
            double time;
            Change change;
            in >> time >> c.impulse >> change.car >> change.deltaV;
            c.changes.push_back(change);
            contacts.push_back(c);
        } else if (table == kContacts && (first == "A" || first == "B") && !contacts.empty()) {
            Change change{first, 0};
            in >> change.deltaV;
            contacts.back().changes.push_back(change);
        }
    }
    ASSERT_EQ(mass.size(), 2u) << run->output;
    ASSERT_FALSE(contacts.empty()) << "the cars collide:\n" << run->output;
    for (const Contact& c : contacts) {
        ASSERT_EQ(c.changes.size(), 2u) << run->output;
        double momentum[2];
        for (int k = 0; k < 2; ++k) {
            const Change& change = c.changes[k];
            double m = mass[change.car];
            ASSERT_GT(m, 0) << change.car;
            // The impulse is printed to 1 N s and the change to 0.1 km/h.
            double tolerance = 0.05 + 0.5 / m * kKmh;
            EXPECT_NEAR(change.deltaV, c.impulse / m * kKmh, tolerance) << "car " << change.car;
            momentum[k] = m * change.deltaV / kKmh;
        }
        double rounding = (mass[c.changes[0].car] + mass[c.changes[1].car]) * 0.05 / kKmh;
        EXPECT_NEAR(momentum[0], momentum[1], rounding) << "equal and opposite changes of momentum";
    }
}

TEST_F(CrashDemo, ReadsTheCommandedBrakingOfEachCarAtTheImpact) {
    ASSERT_EQ(run->status, 0) << run->output;
    struct Reading {
        double deceleration = -1, steer = -1;
        std::string mode, abs;
    };
    std::map<std::string, Reading> readings;
    bool inTable = false;
    for (const std::string& line : Lines(run->output)) {
        std::istringstream in(line);
        std::string first;
        in >> first;
        if (first == "car" || first == "contact") {
            inTable = first == "car" && line.find("commanded") != line.npos;
        } else if (inTable && (first == "A" || first == "B")) {
            Reading& r = readings[first];
            in >> r.deceleration >> r.mode >> r.abs >> r.steer;
        }
    }
    ASSERT_EQ(readings.size(), 2u) << run->output;
    EXPECT_DOUBLE_EQ(readings["A"].deceleration, 7.0) << "A's braking item has fully applied by the impact";
    EXPECT_EQ(readings["A"].mode, "brake");
    EXPECT_EQ(readings["A"].abs, "on");
    EXPECT_EQ(readings["B"].deceleration, 0);
    EXPECT_EQ(readings["B"].abs, "off");
    for (const auto& [car, r] : readings) EXPECT_EQ(r.steer, 0) << "car " << car << " drives straight";
}

// The occupant's line: its mass is that of the sample's parts, and its forward travel in the car is real
// (above 0) and bounded by the belts: even if the whole occupant's kinetic energy relative to the car just
// after the impulse went into the two lap straps alone (no seat friction, no damping, no shoulder belt),
// the pelvis could move no further than delta-v x sqrt(mass / stiffness of both straps). The head is
// jointed to the pelvis through the spine, so it travels at most the spine's length more. Both bounds
// keep the pelvis well inside car B, whose front is 2.5 m ahead of the seat.
TEST_F(CrashDemo, TheBeltedOccupantMovesForwardInTheCarNoFurtherThanItsBeltsAllow) {
    ASSERT_EQ(run->status, 0) << run->output;
    constexpr double kStrapStiffness = 16250;  // N/m, each of the two lap straps
    constexpr double kSpineLength = 0.79;       // m from the pelvis's centre to the head's in the sample
    double mass = 0, pelvis = -1, head = -1, deltaVB = 0;
    bool contacts = false;
    std::vector<std::string> lines = Lines(run->output);
    for (size_t k = 0; k < lines.size(); ++k) {
        const std::string& line = lines[k];
        std::istringstream in(line);
        std::string first;
        in >> first;
        if (first == "contact") contacts = true;
        if (contacts && first == "B" && deltaVB == 0) in >> deltaVB;
        if (std::sscanf(line.c_str(), "Occupant of car B (%lf kg)", &mass) == 1 && k + 1 < lines.size())
            std::sscanf(lines[k + 1].c_str(), "travel relative to the car after the impact: pelvis %lf m, head %lf m",
                        &pelvis, &head);
    }
    double definitionMass = 0;
    std::string dir(NX_README);
    std::ifstream definition(dir.substr(0, dir.rfind('/')) + "/data/multibodies/occupant.def");
    for (std::string line; std::getline(definition, line);) {
        std::istringstream in(line);
        std::string keyword;
        double value = 0;
        if (in >> keyword >> value && keyword == "*mass") definitionMass += value;
    }
    ASSERT_GT(definitionMass, 0) << "the sample occupant's definition is read";
    EXPECT_NEAR(mass, definitionMass, 0.5) << "the printed mass is the sum of the parts' masses";
    ASSERT_GT(deltaVB, 0) << run->output;
    double bound = deltaVB / kKmh * std::sqrt(definitionMass / (2 * kStrapStiffness));
    EXPECT_GT(pelvis, 0) << run->output;
    EXPECT_LT(pelvis, bound) << "the lap straps stop the pelvis within " << bound << " m";
    EXPECT_GT(head, 0) << run->output;
    EXPECT_LT(head, pelvis + kSpineLength) << "the head goes no further than the spine reaches";
}

// The pixels that show the cars' faces: the software renderer fills bodies white over the demo's sky.
struct CarPixels {
    int width = 0, height = 0;
    long count = 0;
    double x = 0, y = 0;  // their centroid, pixels
};

// A PNG file as rows of RGB bytes.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
    const uint8_t* At(int x, int y) const { return &rgb[(size_t(y) * width + x) * 3]; }
};

bool ReadRgbPicture(const std::filesystem::path& file, RgbPicture& out) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, file.string().c_str())) return false;
    image.format = PNG_FORMAT_RGB;
    out.rgb.resize(PNG_IMAGE_SIZE(image));
    bool ok = png_image_finish_read(&image, nullptr, out.rgb.data(), 0, nullptr);
    out.width = int(image.width);
    out.height = int(image.height);
    png_image_free(&image);
    return ok;
}

bool ReadCarPixels(const std::filesystem::path& file, CarPixels& out) {
    RgbPicture picture;
    if (!ReadRgbPicture(file, picture)) return false;
    out.width = picture.width;
    out.height = picture.height;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            const uint8_t* p = picture.At(x, y);
            if (p[0] == 255 && p[1] == 255 && p[2] == 255) {
                ++out.count;
                out.x += x;
                out.y += y;
            }
        }
    if (out.count) out.x /= double(out.count), out.y /= double(out.count);
    return true;
}

class CrashDemoPictures : public CrashDemo, public ::testing::WithParamInterface<const char*> {};

TEST_P(CrashDemoPictures, ShowTheCarsInDifferentPlacesAtDifferentTimes) {
    ASSERT_EQ(run->status, 0) << run->output;
    std::vector<CarPixels> pictures(6);
    for (int k = 0; k < 6; ++k) {
        std::filesystem::path file =
            PictureFolder() / ("crash_" + std::string(GetParam()) + "_" + std::to_string(k + 1) + ".png");
        ASSERT_TRUE(ReadCarPixels(file, pictures[k])) << file << " decodes as a PNG";
        EXPECT_EQ(pictures[k].width, 640);
        EXPECT_EQ(pictures[k].height, 480);
    }
    // From the impact on both cars are in the picture.
    for (int k = 2; k < 6; ++k) EXPECT_GT(pictures[k].count, 500) << "picture " << k + 1;
    auto moved = [&](int a, int b) {
        return std::hypot(pictures[a].x - pictures[b].x, pictures[a].y - pictures[b].y);
    };
    EXPECT_GT(moved(1, 2), 5) << "between 0.4 s before the impact and the impact";
    EXPECT_GT(moved(2, 4), 10) << "between the impact and 0.8 s after it";
    EXPECT_GT(moved(2, 5), 10) << "between the impact and the end";
}

INSTANTIATE_TEST_SUITE_P(Views, CrashDemoPictures, ::testing::Values("3d", "top"), [](const auto& info) {
    return std::string(info.param) == "3d" ? "Oblique" : "FromAbove";
});

// The first top picture shows the scene at time 0 from the demo's top camera: 24 m above (0, -1), north
// up, a 60-degree field of view over 640 x 480 pixels. The demo lays its crossing with each car in its
// right-hand lane, lanes of 3.5 m: the middle lies 1.75 m left of each car's line (car A drives east along
// y = 0, car B north along x = -1.3), and each corner of the crossing is rounded 2 m deep. The lanes show
// the theme's road colour, 0.75 grey (191, 191, 191); the rounded corners are road too, their triangles'
// edges drawn in a darker grey; the ground beside the roads shows the demo's sky colour.
struct GroundSpot {
    std::string what;
    double x, y;  // m
    enum { kLane, kCorner, kBeside } shows;
};

std::vector<GroundSpot> CrossingSpots() {
    constexpr double kLane = 3.5, kDepth = 2.0;
    const double x = -1.3 - kLane / 2, y = kLane / 2;  // the middle of the crossing
    std::vector<GroundSpot> spots = {
        {"the middle of the crossing", x, y, GroundSpot::kLane},
        {"car A's lane east of the crossing", x + 15, y - kLane / 2, GroundSpot::kLane},
        {"the westbound lane west of the crossing", x - 13, y + kLane / 2, GroundSpot::kLane},
        {"car B's lane north of the crossing", x + kLane / 2, y + 8, GroundSpot::kLane},
        {"the southbound lane south of the crossing", x - kLane / 2, y - 13.5, GroundSpot::kLane},
    };
    for (int sx : {-1, 1})
        for (int sy : {-1, 1}) {
            // Along the corner's bisector, away from the crossing: half way into the rounding, and 1 m
            // beyond it; then well away from both roads.
            const double cornerX = x + sx * kLane, cornerY = y + sy * kLane, diagonal = std::sqrt(0.5);
            const std::string corner = std::string(sy > 0 ? "north" : "south") + (sx > 0 ? "-east" : "-west");
            spots.push_back({"the " + corner + " rounding", cornerX + sx * diagonal * kDepth / 2,
                             cornerY + sy * diagonal * kDepth / 2, GroundSpot::kCorner});
            spots.push_back({"1 m beyond the " + corner + " rounding", cornerX + sx * diagonal * (kDepth + 1),
                             cornerY + sy * diagonal * (kDepth + 1), GroundSpot::kBeside});
            spots.push_back({"the ground " + corner + " of the crossing", x + sx * 12, y + sy * 10,
                             GroundSpot::kBeside});
        }
    return spots;
}

TEST_F(CrashDemoPictures, TheTopPictureShowsTheRoadsWhereTheCameraPutsTheCrossing) {
    ASSERT_EQ(run->status, 0) << run->output;
    RgbPicture picture;
    const std::filesystem::path file = PictureFolder() / "crash_top_1.png";
    ASSERT_TRUE(ReadRgbPicture(file, picture)) << file << " decodes as a PNG";
    ASSERT_EQ(picture.width, 640);
    ASSERT_EQ(picture.height, 480);
    const double perMetre = 240 / (24 * std::tan(std::numbers::pi / 6));
    for (const GroundSpot& spot : CrossingSpots()) {
        const int column = int(std::floor(320 + spot.x * perMetre));
        const int row = int(std::floor(240 - (spot.y + 1) * perMetre));
        int road = 0, grey = 0;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const uint8_t* p = picture.At(column + dx, row + dy);
                road += p[0] == 191 && p[1] == 191 && p[2] == 191;
                grey += p[0] == p[1] && p[1] == p[2] && p[0] <= 191 && p[0] >= 128;
            }
        const std::string where = spot.what + " at pixel (" + std::to_string(column) + ", " +
                                  std::to_string(row) + ")";
        switch (spot.shows) {
        case GroundSpot::kLane:
            EXPECT_EQ(road, 9) << where << " shows the road colour";
            break;
        case GroundSpot::kCorner:
            EXPECT_EQ(grey, 9) << where << " shows road and its edges only";
            EXPECT_GT(road, 0) << where << " shows the road colour";
            break;
        case GroundSpot::kBeside:
            EXPECT_EQ(grey, 0) << where << " shows no road";
            break;
        }
    }
}

// The video of the run: 240 x 180 at 30 frames per second over the evaluated interval, readable by
// ffprobe and whole (every frame in the index), and the picture changes as the camera follows car B.
TEST_F(CrashDemo, WritesAVideoOfTheRunThatFfprobeReads) {
    ASSERT_EQ(run->status, 0) << run->output;
    const std::string file = (PictureFolder() / "crash.avi").string();
    AviFile avi = AviFile::Read(file);
    ASSERT_TRUE(avi.errors.empty()) << file << ": " << avi.errors[0];
    ASSERT_GE(avi.frames.size(), 90u) << "at least the 3 s after time 0";
    EXPECT_EQ(avi.index.size(), avi.frames.size());
    EXPECT_NE(std::memcmp(avi.FrameData(0), avi.FrameData(int(avi.frames.size()) - 1), avi.frames[0].size), 0)
        << "the first and the last picture differ";
    ASSERT_FFPROBE();
    auto probe = ProbeVideo(file);
    EXPECT_EQ(probe["nb_read_frames"], std::to_string(avi.frames.size()));
    EXPECT_EQ(probe["width"], "240");
    EXPECT_EQ(probe["height"], "180");
    EXPECT_EQ(probe["r_frame_rate"], "30/1");
}
}  // namespace
