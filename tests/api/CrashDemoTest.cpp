// The example host crash_demo, run as a user runs it: it prints the sample the README shows, and its
// figures obey the mechanics of an impulse: each car's change of velocity is the impulse over its mass,
// and the two cars' changes of momentum are equal and opposite. What it reads of the wheels and brakes
// at the impact is what the scene commands: car A brakes at 7 m/s^2 with ABS, car B rolls freely.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kKmh = 3.6;  // km/h per m/s

// The program's standard output, and its exit status.
struct DemoRun {
    std::string output;
    int status = -1;
};

DemoRun RunDemo() {
    DemoRun run;
    FILE* pipe = ::popen("\"" NX_CRASH_DEMO "\"", "r");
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
        } else if (table == kContacts && !first.empty() && std::isdigit(static_cast<unsigned char>(first[0]))) {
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

}  // namespace
