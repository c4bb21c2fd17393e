// A terrain build lays every kind of scene helper on the slopes that came after it was placed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "nadrix.h"
#include "scene/HAxes.h"
#include "scene/HLine.h"
#include "scene/HPoint.h"
#include "scene/HSign.h"
#include "scene/HSignEntry.h"
#include "scene/HText.h"
#include "scene/HTrack.h"
#include "scene/HTrackAccess.h"
#include "scene/HTrackManager.h"
#include "tests/scene/MarkScene.h"

namespace {

// One row of the table: how to place an object, which manager holds it and how to read its height.
// The three functions of a row must agree on the kind, since nothing checks the pairing.
struct KindCase {
    const char* name;
    std::function<void(Simulation&)> add;                       // one object around (5, 5)
    std::function<SceneManagerBase*(const SceneManagers&)> manager;
    std::function<double(SceneObject&)> height;                 // where it stands at (5, 5)
};

// The cast is unchecked: a height function paired with the manager of another kind would read the
// object as the wrong type, with undefined behaviour.
template <class Kind>
Kind& As(SceneObject& object) {
    return static_cast<Kind&>(object);
}

// The exported add calls take no simulation, so their lambdas ignore the argument; only the track
// is added through it. All coordinates stay between 4 and 6, well away from the borders of the 0
// to 10 slope.
const KindCase kKinds[] = {
    {"Point", [](Simulation&) { pointm_AddPoint(-1, 5, 5); }, [](const SceneManagers& s) { return s.points.Get(); },
     [](SceneObject& o) { return As<HPoint>(o).groundPoint.z; }},
    {"Line", [](Simulation&) { linem_AddLine(-1, 4, 5, 6, 5); }, [](const SceneManagers& s) { return s.lines.Get(); },
     [](SceneObject& o) { return As<HLine>(o).Segments()[0].z; }},
    {"Axes", [](Simulation&) { axesm_AddAxes(-1, 5, 5, 6, 5); }, [](const SceneManagers& s) { return s.axes.Get(); },
     [](SceneObject& o) { return As<HAxes>(o).AxisSegments()[0].z; }},
    {"Text", [](Simulation&) { textm_AddText(-1, 5, 5, 0); }, [](const SceneManagers& s) { return s.texts.Get(); },
     [](SceneObject& o) { return As<HText>(o).groundPoint.z; }},
    {"Sign", [](Simulation&) { signm_AddSign(-1, 5, 5, nullptr); },
     [](const SceneManagers& s) { return s.signs.Get(); },
     [](SceneObject& o) { return As<HSignEntry>(o).Sign().groundPoint.z; }},
    {"Track",
     [](Simulation& s) {
         Array<Vector3> points;
         for (double x : {4.0, 5.0, 6.0}) points.Append(Vector3(x, 5, 0));
         TrackManagerOf(s)->AddTrack(&points);
     },
     [](const SceneManagers& s) { return s.tracks.Get(); },
     [](SceneObject& o) {
         // Reads the middle of the curve, near (5, 5), because the ends stand nearer x = 4 and x =
         // 6.
         const Array<Vector3>& curve = As<HTrack>(o).Curve();
         return curve[curve.Count() / 2].z;
     }},
};

class TerrainLaysTheScene : public MarkScene, public ::testing::WithParamInterface<KindCase> {};

TEST_P(TerrainLaysTheScene, OnASlopeAddedAfterTheObject) {
    const KindCase& c = GetParam();
    c.add(Sim());
    SceneManagerBase& manager = *c.manager(Sim().Scene());
    // Fatal on purpose: without exactly one object, the index below would have nothing valid to
    // refer to.
    ASSERT_EQ(manager.Objects().Count(), 1);
    // This reference is read again after the build, so the build must move the existing object,
    // not replace it.
    SceneObject& object = *manager.Objects()[0];
    EXPECT_LT(c.height(object), 0.1) << "on the flat ground before the slope";
    // The slope comes after the object, so a height of 2 can't stem from the placement itself. The
    // upper bounds, 0.1 before and 2.1 after, leave room for a small lift above the ground.
    AddFlatSlope(Sim(), {0, 0}, {10, 10}, 2);
    helpers_BuildTerrain();
    EXPECT_GE(c.height(object), 2);
    EXPECT_LT(c.height(object), 2.1) << "on the slope after the build";
}

INSTANTIATE_TEST_SUITE_P(EveryKind, TerrainLaysTheScene, ::testing::ValuesIn(kKinds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
