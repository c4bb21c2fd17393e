/* crash_demo: a sample host of nadrix. Car B runs into the right side of car A; the program builds the
 * scene through the C interface alone, two cars on their wheels, evaluates it in its own thread and prints
 * what a reconstruction expert reads of it: how car A braked by its control sequence, each car's speed
 * before and after the impact, what its wheels and brakes did at the impact, and each contact's time,
 * impulse, velocity changes and energy equivalent speeds (EES).
 *
 * The cars meet in a crossing of two roads, built as the drawn ground under them.
 *
 * Given a folder (crash_demo <folder>), it also writes pictures of the 3D view there: the crash at six
 * times, before, at and after the impact and at the end, from an oblique camera and from straight above. */
#define _POSIX_C_SOURCE 200809L

#include <limits.h>
#include <locale.h>
#include <math.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
#include <wchar.h>

#include "demo_pictures.h"
#include "nadrix.h"

#define KMH 3.6 /* km/h per m/s */
#define DEG (180.0 / 3.14159265358979323846)

typedef struct {
    const char* name;
    double mass;                  /* kg */
    double length, width, height; /* m */
    double x, y;                  /* centre of mass at time 0, m */
    double heading;               /* direction of travel, degrees from east (+x) towards north (+y) */
    double speed;                 /* km/h */
    double brakeAfter;            /* s before the car starts braking, or -1: it keeps rolling */
} Car;

/* A drives east and brakes after a reaction time; B drives north and meets A's right side behind its
 * centre about a second later. */
static const Car kCars[] = {
    {"A", 1200, 4.5, 1.8, 1.4, -12.65, 0.0, 0, 50, 0.3},
    {"B", 1500, 4.8, 1.85, 1.5, -1.3, -10.8, 90, 30, -1},
};
enum { kCarCount = sizeof kCars / sizeof kCars[0] };
static const double kStep = 0.001;    /* s */
static const double kEndTime = 3.0;   /* s, long after the cars have parted */
static const double kAfter = 0.1;     /* s after the first impulse: the speeds the impact left */
static const double kBraking = 7.0;   /* m/s^2, car A's commanded deceleration */
static const double kBrakeLag = 0.2;  /* s until the full deceleration acts */

/* The crossing the cars meet in: a road from west to east with car A in its right-hand lane, one from
 * south to north with car B in its right-hand lane, each 200 m long with lanes of 3.5 m, the four corners
 * of the crossing rounded. Roads only change what is drawn: they give the ground body no faces, so the cars
 * still roll on the flat ground plane. */
static const double kLane = 3.5;          /* m, each lane's width */
static const double kRoadLength = 200;    /* m */
static const double kCornerDepth = 2.0;   /* m from a corner to its rounded edge */

static void AddCrossing(void) {
    double x = kCars[1].x - kLane / 2, y = kCars[0].y + kLane / 2; /* the middle of the crossing */
    int eastward = roadm_AddRoad(-1, x - kRoadLength / 2, y);
    roadm_SetPoint(eastward, 1, kRoadLength, 0);
    roadm_SetLaneWidth(eastward, kLane, kLane);
    int northward = roadm_AddRoad(-1, x, y - kRoadLength / 2);
    roadm_SetPoint(northward, 1, 0, kRoadLength);
    roadm_SetLaneWidth(northward, kLane, kLane);
    roadm_ClearCrossPoints();
    for (int k = 0; k < 4; ++k)
        roadm_AddCrossPoint(x + (k & 1 ? kLane : -kLane), y + (k & 2 ? kLane : -kLane), kCornerDepth);
    roadm_UpdateCrossPoints();
}

/* The model is found beside the program: <program directory>/data/models/car_box.ase. */
static int ModelPath(wchar_t* path, size_t size) {
    char program[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", program, sizeof program - 1);
    if (n <= 0) return 0;
    program[n] = '\0';
    *strrchr(program, '/') = '\0';
    return swprintf(path, size, L"%s/data/models/car_box.ase", program) > 0;
}

/* A car of type 0 standing on its wheels at time 0, its centre of mass at the wheels' rest height; -1 when
 * the model cannot be read. */
static int AddCar(const Car* car, const wchar_t* model) {
    int id = sim_AddCar(-1);
    if (id < 0) return -1;
    car_SetDefault(id, 0, 2);
    if (!body_SetSurface(id, model)) return -1;
    body_SetSize(id, car->length, car->width, car->height);
    body_SetMass(id, car->mass);
    body_SetAutoEES(id, 0, 0); /* impacts are resolved by impulses with EES, not as resting contacts */
    double cog = 0;
    car_GetCOGheight(id, &cog);
    body_SetInitialPosition(id, car->x, car->y, cog);
    body_SetInitialRotation(id, 0, 0, car->heading / DEG, 0);
    body_SetInitialLinearVelocity(id, car->speed / KMH * cos(car->heading / DEG),
                                  car->speed / KMH * sin(car->heading / DEG), 0);
    return id;
}

/* The control sequence: item 0 rolls for the reaction time, item 1 brakes with ABS for the rest of the
 * run. A car that does not brake keeps its single rolling item. */
static void AddBraking(int id, const Car* car) {
    if (car->brakeAfter < 0) return;
    car_SetABS(id, 1);
    carseq_SetLength(id, 0, 1, car->brakeAfter, 0);
    carseq_Insert(id, 1);
    carseq_SetLength(id, 1, 1, kEndTime, 0);
    carseq_SetAcceleration(id, 1, kBraking);
    carseq_SetBrakeLag(id, 1, kBrakeLag);
}

/* Speed (km/h) and heading (degrees) in the ground plane, and yaw rate (degrees/s), at time t. */
typedef struct {
    double speed, heading, yawRate;
} Motion;

static Motion MotionAt(int id, double t) {
    double vx = 0, vy = 0, vz = 0, yawRate = 0;
    body_GetLinearVelocity(id, t, &vx, &vy, &vz);
    body_GetInfo(id, t, NULL, NULL, NULL, NULL, NULL, NULL, &yawRate);
    Motion m = {hypot(vx, vy) * KMH, atan2(vy, vx) * DEG, yawRate * DEG};
    return m;
}

/* The time of the first impulse, or 0 without contacts. */
static double FirstImpactTime(void) {
    double t = 0;
    if (collision_GetEEScontactCount() > 0) collision_GetTime(collision_GetEEScontactID(0), &t);
    return t;
}

/* The recorded state just before the first impulse. */
static double BeforeImpactTime(void) {
    return FirstImpactTime() - sim_GetIntegrationStep();
}

static void PrintCars(const int* ids) {
    double beforeTime = BeforeImpactTime(), afterTime = FirstImpactTime() + kAfter;
    printf("%-4s %7s %13s %15s %12s %14s %15s\n", "car", "mass", "speed before", "heading before",
           "speed after", "heading after", "yaw rate after");
    printf("%-4s %7s %13s %15s %12s %14s %15s\n", "", "kg", "km/h", "deg", "km/h", "deg", "deg/s");
    for (int k = 0; k < kCarCount; ++k) {
        Motion before = MotionAt(ids[k], beforeTime), after = MotionAt(ids[k], afterTime);
        printf("%-4s %7.0f %13.1f %15.1f %12.1f %14.1f %15.1f\n", kCars[k].name, kCars[k].mass, before.speed,
               before.heading, after.speed, after.heading, after.yawRate);
    }
}

/* Where each car's last control item before the impact starts, and how fast it was going there and
 * 0.5 s before the impact. */
static void PrintPreImpact(const int* ids) {
    double impact = BeforeImpactTime();
    printf("%-4s %10s %14s %14s %16s\n", "car", "item start", "speed there", "distance to", "speed 0.5 s");
    printf("%-4s %10s %14s %14s %16s\n", "", "s", "km/h", "impact, m", "before, km/h");
    for (int k = 0; k < kCarCount; ++k) {
        int item = 0;
        double start = 0;
        carseq_GetIdFromTime(ids[k], impact, &item);
        carseq_GetTime(ids[k], item, &start);
        double distance = body_GetDistance(ids[k], impact) - body_GetDistance(ids[k], start);
        printf("%-4s %10.2f %14.1f %14.1f %16.1f\n", kCars[k].name, start, MotionAt(ids[k], start).speed,
               distance, MotionAt(ids[k], impact - 0.5).speed);
    }
}

/* What the control sequence commanded at the impact and what the wheels held. */
static void PrintWheelsAndBrakes(const int* ids) {
    double impact = BeforeImpactTime();
    printf("%-4s %14s %11s %5s %15s\n", "car", "commanded", "brake mode", "ABS", "axle 1 steer");
    printf("%-4s %14s %11s %5s %15s\n", "", "decel., m/s2", "", "", "deg");
    for (int k = 0; k < kCarCount; ++k) {
        double deceleration = 0, steer = 0;
        int drive = 0, abs = 0;
        carseq_GetAcceleration(ids[k], -1, impact, &deceleration);
        carseq_GetBrakeMode(ids[k], -1, impact, &drive);
        car_GetABS(ids[k], &abs);
        car_GetAxleSteering(ids[k], 1, impact, &steer);
        printf("%-4s %14.2f %11s %5s %15.2f\n", kCars[k].name, deceleration, drive ? "drive" : "brake",
               abs ? "on" : "off", steer * DEG);
    }
}

static const char* CarName(const int* ids, int id) {
    for (int k = 0; k < kCarCount; ++k)
        if (ids[k] == id) return kCars[k].name;
    return "?";
}

/* One line per car of each contact: the change of its velocity and its EES at that contact. */
static void PrintContacts(const int* ids) {
    printf("%-8s %7s %12s %4s %13s %9s\n", "contact", "time", "impulse", "car", "delta-v", "EES");
    printf("%-8s %7s %12s %4s %13s %9s\n", "", "s", "N s", "", "km/h", "km/h");
    for (int k = 0; k < collision_GetEEScontactCount(); ++k) {
        int64_t id = collision_GetEEScontactID(k);
        int a = -1, b = -1;
        double t = 0, impulse = 0, changeA = 0, changeB = 0, eesA = 0, eesB = 0;
        collision_GetBodyIDs(id, &a, &b);
        collision_GetTime(id, &t);
        collision_GetImpulse(id, &impulse);
        collision_GetLinearVelocities(id, NULL, NULL, NULL, NULL, &changeA, &changeB);
        collision_GetEES(id, &eesA, &eesB, NULL, NULL, NULL, NULL);
        printf("%-8d %7.3f %12.0f %4s %13.1f %9.1f\n", k + 1, t, impulse, CarName(ids, a), changeA * KMH,
               eesA * KMH);
        printf("%-8s %7s %12s %4s %13.1f %9.1f\n", "", "", "", CarName(ids, b), changeB * KMH, eesB * KMH);
    }
}

/* ---- The occupant of car B --------------------------------------------------------------------------
 * The sample occupant sits on the driver's seat of car B, held by a lap belt and a shoulder belt. The
 * car's mesh is a closed box, its outer shape for the impact and no interior, so the occupant's parts do
 * not collide with it. What holds the occupant is the car's interior, three bodies welded to the car by
 * locked hinges: the seat cushion, on which the seated parts rest with friction, its backrest and the
 * floor under the feet; and the belts, tied to the car once the parts stand where they start. */

typedef struct {
    int id;           /* the multibody, -1 when it could not be made */
    int pelvis, head; /* part body ids */
    double mass;      /* kg */
} Occupant;

/* A body of the interior: its size (m) and mass (kg). */
typedef struct {
    double size[3];
    double mass;
} Fixture;

static const Fixture kSeat = {{0.5, 0.5, 0.12}, 15.0};
static const Fixture kFloor = {{0.4, 0.5, 0.05}, 5.0};
static const Fixture kBackrest = {{0.1, 0.5, 0.9}, 12.0}; /* with the head restraint */
/* The middle of the seat's top in car B's frame (x forward, y left, z up from the car's centre of mass):
 * the driver's seat, 0.26 m above the ground; the pelvis sits 0.1 m behind the middle. */
static const double kSeatTop[3] = {0.0, 0.4, -0.28};
static const double kPelvisBehindSeat = 0.1;  /* m */
static const double kKneeAngle = 64 / DEG;    /* the lower legs turned forward from hanging */
static const double kAnkleAngle = -30 / DEG;  /* the feet turned back towards level, at their limit */
static const double kClearance = 0.025;       /* m the occupant starts above the seat and the floor */

/* <folder of data>/multibodies/occupant.def from the path of the car model in <folder of data>/models. */
static int OccupantPath(wchar_t* path, size_t size, const wchar_t* model) {
    const wchar_t* models = wcsstr(model, L"/models/");
    if (!models) return 0;
    return swprintf(path, size, L"%.*ls/multibodies/occupant.def", (int)(models - model), model) > 0;
}

/* A body that moves with the car from time 0, at a point given in the car's frame (the car stands level,
 * turned by its heading). */
static void StartWithCar(int id, const Car* car, double cog, const double* local) {
    double c = cos(car->heading / DEG), s = sin(car->heading / DEG);
    body_SetInitialPosition(id, car->x + c * local[0] - s * local[1], car->y + s * local[0] + c * local[1],
                            cog + local[2]);
    body_SetInitialRotation(id, 0, 0, car->heading / DEG, 0);
    body_SetInitialLinearVelocity(id, car->speed / KMH * c, car->speed / KMH * s, 0);
}

/* A point of the car's frame at the unit scale of the car's mesh: the car scales its box model to its
 * length, its width and the height from its underside to its top. */
static void CarUnitPoint(int carId, const double* base, const double* local, double* unit) {
    double size[3] = {1, 1, 1}, underside = 0;
    body_GetSize(carId, &size[0], &size[1], &size[2]);
    car_GetHeight(carId, &underside);
    double scale[3] = {size[0] / base[0], size[1] / base[1], (size[2] - underside) / base[2]};
    for (int k = 0; k < 3; ++k) unit[k] = local[k] / scale[k];
}

/* A box of the interior whose top's middle is at the point of the car's frame, welded to the car at its
 * centre. The car's box model serves as its mesh; the joint's anchors are given in each body's model. Its
 * id, or -1. */
static int AddFixture(int occupant, int carId, const Car* car, const wchar_t* model, const Fixture* fixture,
                      const double* top, const wchar_t* name) {
    int id = sim_AddBody(-1);
    double base[3] = {1, 1, 1}, cog = 0, unit[3];
    if (id < 0 || !body_SetSurface(id, model)) return -1;
    body_GetSize(id, &base[0], &base[1], &base[2]);
    car_GetCOGheight(carId, &cog);
    body_SetSize(id, fixture->size[0], fixture->size[1], fixture->size[2]);
    body_SetMass(id, fixture->mass);
    double centre[3] = {top[0], top[1], top[2] - fixture->size[2] / 2};
    StartWithCar(id, car, cog, centre);
    CarUnitPoint(carId, base, centre, unit);
    if (!mbody_AddJoint(occupant, name, carId, id, 3, unit[0], unit[1], unit[2], 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 0,
                        0, 1, 0, 0, 0, 1, 0, 0, 0, 0))
        return -1;
    mbody_AddNoContact(occupant, id, carId);
    return id;
}

static int PartIndex(int occupant, const wchar_t* name) {
    for (int i = 0; i < mbody_GetBodyCount(occupant); ++i) {
        const wchar_t* part = NULL;
        if (mbody_GetBodyName(occupant, i, &part) && part && wcscmp(part, name) == 0) return i;
    }
    return -1;
}

static int JointIndex(int occupant, const wchar_t* name) {
    for (int j = 0; j < mbody_GetJointCount(occupant); ++j) {
        const wchar_t* joint = NULL;
        if (mbody_GetJointName(occupant, j, &joint) && joint && wcscmp(joint, name) == 0) return j;
    }
    return -1;
}

/* The driver's posture: the sample sits as on a chair; the lower legs reach forward to the floor. */
static void SitAsInACar(int occupant) {
    static const wchar_t* const knees[] = {L"knee_l", L"knee_r"};
    static const wchar_t* const ankles[] = {L"ankle_l", L"ankle_r"};
    for (int k = 0; k < 2; ++k) {
        mbody_SetJointRotation(occupant, JointIndex(occupant, knees[k]), kKneeAngle, 0, 0);
        mbody_SetJointRotation(occupant, JointIndex(occupant, ankles[k]), kAnkleAngle, 0, 0);
    }
}

/* The part's centre (x, z) in the occupant's frame and the depth of its underside below its centre when
 * it is turned by the pitch about y. */
typedef struct {
    double x, z, depth;
} PartLow;

static PartLow PartLowPoint(int occupant, int index, double pitch) {
    PartLow low = {0, 0, 0};
    double a = 0, b = 0, c = 0;
    mbody_GetBodyParams(occupant, mbody_GetBodyID(occupant, index), NULL, NULL, NULL, NULL, NULL, NULL, &low.x,
                        NULL, &low.z, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                        NULL, NULL, NULL, NULL);
    mbody_GetBodySize(occupant, index, &a, &b, &c);
    low.depth = sqrt(a * sin(pitch) * a * sin(pitch) + c * cos(pitch) * c * cos(pitch));
    return low;
}

/* The back of the trunk in the occupant's frame: the rearmost point of the pelvis and the thorax. */
static double BackOfTrunk(int occupant) {
    static const wchar_t* const trunk[] = {L"pelvis", L"thorax"};
    double back = 1e9;
    for (int k = 0; k < 2; ++k) {
        int i = PartIndex(occupant, trunk[k]);
        double x = 0, a = 0;
        mbody_GetBodyParams(occupant, mbody_GetBodyID(occupant, i), NULL, NULL, NULL, NULL, NULL, NULL, &x, NULL,
                            NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                            NULL, NULL, NULL, NULL);
        mbody_GetBodySize(occupant, i, &a, NULL, NULL);
        if (x - a < back) back = x - a;
    }
    return back;
}

/* The lowest underside of the seated parts (none turned) in the occupant's frame. */
static double SeatedUnderside(int occupant) {
    double lowest = 1e9;
    for (int i = 0; i < mbody_GetBodyCount(occupant); ++i) {
        int seated = 0;
        mbody_GetBodyParams(occupant, mbody_GetBodyID(occupant, i), NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                            NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL,
                            &seated, NULL, NULL, NULL, NULL);
        PartLow low = PartLowPoint(occupant, i, 0);
        if (seated && low.z - low.depth < lowest) lowest = low.z - low.depth;
    }
    return lowest;
}

/* The occupant on the seat of car B, moving with the car, its feet on the floor; its parts are placed from
 * the pose of the whole (a reset to time 0), and only then are the belts tied to the car. */
static Occupant AddOccupant(int carId, const Car* car, const wchar_t* model) {
    Occupant o = {-1, -1, -1, 0};
    wchar_t definition[PATH_MAX];
    double cog = 0;
    if (!OccupantPath(definition, PATH_MAX, model)) return o;
    int id = sim_AddMultiBody(-1, definition);
    int foot = PartIndex(id, L"foot_l");
    if (id < 0 || foot < 0) return o;
    car_GetCOGheight(carId, &cog);
    SitAsInACar(id);

    double origin[3] = {kSeatTop[0] - kPelvisBehindSeat, kSeatTop[1],
                        kSeatTop[2] - SeatedUnderside(id) + kClearance};
    PartLow low = PartLowPoint(id, foot, kKneeAngle + kAnkleAngle);
    double floorTop[3] = {origin[0] + low.x, kSeatTop[1], origin[2] + low.z - low.depth - kClearance};
    double backrestTop[3] = {origin[0] + BackOfTrunk(id) - kClearance - kBackrest.size[0] / 2, kSeatTop[1],
                             kSeatTop[2] + kBackrest.size[2]};
    if (AddFixture(id, carId, car, model, &kSeat, kSeatTop, L"seat") < 0 ||
        AddFixture(id, carId, car, model, &kFloor, floorTop, L"floor") < 0 ||
        AddFixture(id, carId, car, model, &kBackrest, backrestTop, L"backrest") < 0)
        return o;
    for (int i = 0; i < mbody_GetBodyCount(id); ++i) mbody_AddNoContact(id, mbody_GetBodyID(id, i), carId);
    StartWithCar(id, car, cog, origin);
    sim_ResetBody(id, 0);
    mbody_SetLeader(id, carId);

    o.id = id;
    o.pelvis = mbody_GetBodyID(id, PartIndex(id, L"pelvis"));
    o.head = mbody_GetBodyID(id, PartIndex(id, L"head"));
    o.mass = mbody_GetMass(id);
    return o;
}

/* How far the part is ahead of the car's centre of mass along the car's length at time t, m. */
static double AheadOfCar(int part, int carId, double t) {
    double p[3] = {0}, c[3] = {0}, roll = 0, pitch = 0, yaw = 0;
    body_GetPosition(part, t, &p[0], &p[1], &p[2]);
    body_GetPosition(carId, t, &c[0], &c[1], &c[2]);
    body_GetRotation(carId, t, &roll, &pitch, &yaw);
    double forward[3] = {cos(yaw) * cos(pitch), sin(yaw) * cos(pitch), -sin(pitch)};
    return (p[0] - c[0]) * forward[0] + (p[1] - c[1]) * forward[1] + (p[2] - c[2]) * forward[2];
}

/* The largest forward travel of the part relative to the car from the last step before the impulse to
 * the end of the run, m. */
static double LargestForwardTravel(int part, int carId) {
    double step = sim_GetIntegrationStep(), start = BeforeImpactTime();
    double at = AheadOfCar(part, carId, start), largest = 0;
    for (double t = start; t < kEndTime; t += step) {
        double travel = AheadOfCar(part, carId, t) - at;
        if (travel > largest) largest = travel;
    }
    return largest;
}

static void PrintOccupant(const Occupant* o, int carId) {
    printf("Occupant of car B (%.0f kg) on the driver's seat, lap and shoulder belts; largest forward\n",
           o->mass);
    printf("travel relative to the car after the impact: pelvis %.3f m, head %.3f m.\n",
           LargestForwardTravel(o->pelvis, carId), LargestForwardTravel(o->head, carId));
}

/* The six times of the pictures: twice before the impact, at it, twice after it and at the end. */
static void WritePictures(const char* folder) {
    double impact = FirstImpactTime();
    double times[] = {-1.0, -0.4, impact, impact + 0.3, impact + 0.8, kEndTime - sim_GetIntegrationStep()};
    int count = sizeof times / sizeof times[0];
    if (WriteViewPictures(folder, times, count, 0, -1) != 2 * count)
        fprintf(stderr, "crash_demo: not every picture could be written to %s\n", folder);
}

/* A video of the run from the 3D view, which follows car B. */
static void WriteVideo(const char* folder, int carB) {
    if (WriteFollowVideo(folder, carB) == 0)
        fprintf(stderr, "crash_demo: the video could not be written to %s\n", folder);
}

int main(int argc, char** argv) {
    setlocale(LC_ALL, "");
    wchar_t model[PATH_MAX];
    if (!ModelPath(model, PATH_MAX)) return 1;

    sim_New();
    sim_SetIntegrationStep(kStep);
    sim_SetMaxTime(kEndTime);
    int ids[kCarCount];
    for (int k = 0; k < kCarCount; ++k) {
        ids[k] = AddCar(&kCars[k], model);
        if (ids[k] < 0) {
            fprintf(stderr, "crash_demo: cannot read the model %ls\n", model);
            sim_Delete();
            return 1;
        }
        AddBraking(ids[k], &kCars[k]);
    }
    Occupant occupant = AddOccupant(ids[1], &kCars[1], model);
    if (occupant.id < 0) {
        fprintf(stderr, "crash_demo: cannot seat the occupant in car B\n");
        sim_Delete();
        return 1;
    }
    AddCrossing();
    helpers_BuildTerrain(); /* the ground drawn under the cars: the roads and their rounded corners */
    sim_EvalSynchronous(NULL, NULL, 0, -1, 0, -1, -1);

    printf("Car B (%.0f kg, %.0f km/h north) runs into the right side of car A (%.0f kg, %.0f km/h east).\n",
           kCars[1].mass, kCars[1].speed, kCars[0].mass, kCars[0].speed);
    printf("Both roll on their wheels on the flat ground plane; 'before' is the last step before the\n");
    printf("impulse, 'after' %.1f s after it. Speeds and headings in the ground plane, headings from east\n",
           kAfter);
    printf("towards north.\n\n");
    printf("Car A brakes at %.1f m/s2 with ABS after %.1f s, by its control sequence; car B keeps rolling.\n\n",
           kBraking, kCars[0].brakeAfter);
    PrintPreImpact(ids);
    printf("\n");
    PrintCars(ids);
    printf("\n");
    PrintWheelsAndBrakes(ids);
    printf("\n");
    PrintContacts(ids);
    printf("\n");
    PrintOccupant(&occupant, ids[1]);
    if (argc > 1) WritePictures(argv[1]);
    if (argc > 1) WriteVideo(argv[1], ids[1]);
    sim_Delete();
    return 0;
}
