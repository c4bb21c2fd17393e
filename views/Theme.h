// Theme: the process-wide display settings that the views and the drawing code read, with the followed
// body and the duration of the last paint.
#pragma once

#include <cstdint>

#include "geometry/Vector4.h"

// Colours are RGBA in [0, 1] and stored as given. Bounded values are clamped by their setters (a value
// at or below the lower bound, or NaN, gives the lower bound; at or above the upper bound the upper one);
// the getters of the snapshot spacing, intensities, track threshold, contact offset and contact size
// clamp once more on the way out. Lengths in metres, times in seconds.
class Theme {
public:
    constexpr Theme() = default;

    bool GetDrawGrid() const { return DrawGrid; }
    void SetDrawGrid(int on) { DrawGrid = on != 0; }
    // Bit 1: bodies at each contact time + ContactOffset (and contacts drawn active once the evaluation
    // reached its end); bit 2: bodies at the kinematic points; bit 4: solid snapshots.
    int GetIPType() const { return IPType; }
    void SetIPType(int type) { IPType = type; }
    // 1: snapshots every IPtime seconds; any other value: every IPdistance metres of travel.
    int GetIPCriteria() const { return IPCriteria; }
    void SetIPCriteria(int criteria) { IPCriteria = criteria; }
    double GetIPtime() const;
    void SetIPtime(double seconds);
    double GetIPdistance() const;
    void SetIPdistance(double metres);
    // Alpha factor of what is not active at the displayed time (outlines, paths, markers, step markers).
    double GetInactiveBodyIntensity() const;
    void SetInactiveBodyIntensity(double intensity);
    // Alpha factor of contacts that are not current.
    double GetInactiveContactIntensity() const;
    void SetInactiveContactIntensity(double intensity);
    // Threshold factor that decides where a wheel leaves a tyre mark.
    double GetVisibleTrack() const;
    void SetVisibleTrack(double threshold);
    // Bodies at a contact are drawn at the contact time + this.
    double GetContactOffset() const;
    void SetContactOffset(double seconds);
    // Size of the contact markers; picking takes a third and a half of it.
    double GetContactSize() const;
    void SetContactSize(double metres);
    // Label height.
    double GetFontSize() const { return FontSize; }
    void SetFontSize(double metres);
    // Scene helpers drawn without depth test in the 3D view.
    bool GetHelpersToPlane() const { return HelpersToPlane; }
    void SetHelpersToPlane(int on) { HelpersToPlane = on != 0; }
    // The angle step of snapping, in radians; set and read in degrees, clamped to [1, 90] degrees.
    double GetSnapAngle() const { return SnapAngle; }
    // The step the host's editing calls snap their angles to (SnapToStep): the snap angle when the call
    // asks to snap, else 0 (no snap).
    double SnapStep(bool snap) const { return snap ? SnapAngle : 0; }
    double GetSnapAngleDegrees() const;
    void SetSnapAngleDegrees(double degrees);

    Vector4 GetBackgroundColor() const { return BackgroundColor; }
    void SetBackgroundColor(const Vector4& c) { BackgroundColor = c; }
    Vector4 GetForegroundColor() const { return ForegroundColor; }
    void SetForegroundColor(const Vector4& c) { ForegroundColor = c; }
    Vector4 GetGridMinorColor() const { return GridMinorColor; }
    void SetGridMinorColor(const Vector4& c) { GridMinorColor = c; }
    Vector4 GetGridMajorColor() const { return GridMajorColor; }
    void SetGridMajorColor(const Vector4& c) { GridMajorColor = c; }
    Vector4 GetSelectionColor() const { return SelectionColor; }
    void SetSelectionColor(const Vector4& c) { SelectionColor = c; }
    Vector4 GetTraceColor() const { return TraceColor; }
    void SetTraceColor(const Vector4& c) { TraceColor = c; }
    Vector4 GetTireColor() const { return TireColor; }
    void SetTireColor(const Vector4& c) { TireColor = c; }
    Vector4 GetContactPlaneColor() const { return ContactPlaneColor; }
    void SetContactPlaneColor(const Vector4& c) { ContactPlaneColor = c; }
    Vector4 GetFrictionConeColor() const { return FrictionConeColor; }
    void SetFrictionConeColor(const Vector4& c) { FrictionConeColor = c; }
    Vector4 GetRoadColor() const { return RoadColor; }
    void SetRoadColor(const Vector4& c) { RoadColor = c; }
    Vector4 GetFontColor() const { return FontColor; }
    void SetFontColor(const Vector4& c) { FontColor = c; }

private:
    bool DrawGrid = false;
    int IPType = 0;
    int IPCriteria = 0;
    double IPtime = 0.1;
    double IPdistance = 2.0;
    double InactiveBodyIntensity = 0.15;
    double InactiveContactIntensity = 0.3;
    double VisibleTrack = 0.95;
    double ContactOffset = 0.2;
    double ContactSize = 4.0;
    double FontSize = 0.5;
    bool HelpersToPlane = false;
    double SnapAngle = 0.2617993877991494;  // 15 degrees
    Vector4 BackgroundColor{1, 1, 1, 1};
    Vector4 ForegroundColor{0, 0, 0, 1};
    Vector4 GridMinorColor{0.9, 0.9, 0.9, 1};
    Vector4 GridMajorColor{0.8, 0.8, 0.8, 1};
    Vector4 SelectionColor{1, 0, 0, 1};
    Vector4 TraceColor{0, 0, 0, 1};
    Vector4 TireColor{0, 0, 0, 1};
    Vector4 ContactPlaneColor{0.5, 0, 0, 1};
    Vector4 FrictionConeColor{0, 0, 1, 1};
    Vector4 RoadColor{0.75, 0.75, 0.75, 1};
    Vector4 FontColor{0, 0, 0, 1};
};

// The display settings of the process: set by the host, read by every drawing pass; they keep their
// values across new simulations.
extern Theme g_theme;
