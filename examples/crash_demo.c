/* crash_demo: a sample host of nadrix. Car B runs into the right side of car A; the program builds the
 * scene through the C interface alone, two cars on their wheels, evaluates it in its own thread and prints
 * what a reconstruction expert reads of it: how car A braked by its control sequence, each car's speed
 * before and after the impact, what its wheels and brakes did at the impact, and each contact's time,
 * impulse, velocity changes and energy equivalent speeds (EES).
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
    if (argc > 1) WritePictures(argv[1]);
    if (argc > 1) WriteVideo(argv[1], ids[1]);
    sim_Delete();
    return 0;
}
