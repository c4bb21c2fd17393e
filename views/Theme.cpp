// Theme: the clamping setters and getters of the display settings, and the process-wide values.
#include "views/Theme.h"

#include "geometry/VectorMath.h"
#include "geometry/Clamp.h"

namespace {

// Keeps the display settings within their limits. Setters clamp before storing, and most getters
// here clamp again, so that a field holding an outside value still reads within range.
// Out-of-range input is moved to the nearest limit without an error, so a caller that needs the
// effective value must read it back.
constexpr double kMinIPtime = 0.01;
constexpr double kMinIPdistance = 0.5;
constexpr double kMinContactSize = 1, kMaxContactSize = 10;
constexpr double kMinFontSize = 0.01, kMaxFontSize = 10;
constexpr double kMinSnapDegrees = 1, kMaxSnapDegrees = 90;

// Used for intensities and the track threshold: 1.3 becomes 1 and -0.2 becomes 0.
double Fraction(double value) {
    return ClampToRange(value, 0, 1);
}

}  // namespace

// Initialized at compile time, so static constructors elsewhere can already read it.
constinit Theme g_theme;

double Theme::GetIPtime() const {
    return ClampAtLeast(IPtime, kMinIPtime);
}
void Theme::SetIPtime(double seconds) {
    IPtime = ClampAtLeast(seconds, kMinIPtime);
}

double Theme::GetIPdistance() const {
    return ClampAtLeast(IPdistance, kMinIPdistance);
}
void Theme::SetIPdistance(double metres) {
    IPdistance = ClampAtLeast(metres, kMinIPdistance);
}

double Theme::GetInactiveBodyIntensity() const {
    return Fraction(InactiveBodyIntensity);
}
void Theme::SetInactiveBodyIntensity(double intensity) {
    InactiveBodyIntensity = Fraction(intensity);
}

double Theme::GetInactiveContactIntensity() const {
    return Fraction(InactiveContactIntensity);
}
void Theme::SetInactiveContactIntensity(double intensity) {
    InactiveContactIntensity = Fraction(intensity);
}

double Theme::GetVisibleTrack() const {
    return Fraction(VisibleTrack);
}
void Theme::SetVisibleTrack(double threshold) {
    VisibleTrack = Fraction(threshold);
}

double Theme::GetContactOffset() const {
    return ClampAtLeast(ContactOffset, 0);
}
void Theme::SetContactOffset(double seconds) {
    ContactOffset = ClampAtLeast(seconds, 0);
}

double Theme::GetContactSize() const {
    return ClampToRange(ContactSize, kMinContactSize, kMaxContactSize);
}
void Theme::SetContactSize(double metres) {
    ContactSize = ClampToRange(metres, kMinContactSize, kMaxContactSize);
}

void Theme::SetFontSize(double metres) {
    FontSize = ClampToRange(metres, kMinFontSize, kMaxFontSize);
}

double Theme::GetSnapAngleDegrees() const {
    return SnapAngle * 180 / kPi;
}
void Theme::SetSnapAngleDegrees(double degrees) {
    // Clamped in degrees, stored in radians: 120 becomes 90 and is kept as about 1.571, while 0
    // becomes 1 degree, so this setter cannot store a zero angle.
    SnapAngle = ClampToRange(degrees, kMinSnapDegrees, kMaxSnapDegrees) * kPi / 180;
}
