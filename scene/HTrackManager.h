// HTrackManager: the scene's tracks, and the follow point a car asks for every step.
#pragma once

#include "geometry/Array.h"
#include "geometry/Matrix4.h"
#include "geometry/Vector3.h"
#include "scene/HTrack.h"
#include "scene/HTrackLock.h"
#include "scene/SceneManager.h"
#include "vehicles/TrackSteering.h"

// The manager's lock guards the track list and every track: the evaluation worker takes it shared in
// GetFollowPoint, the host's changes (adding, removing, enabling, every edit of a track and the
// updates) take it exclusively. The worker gets copies, never a track, so the host may remove a track
// while a car follows it.
class HTrackManager final : public SceneManager<HTrack>, public FollowPointSource {
public:
    explicit HTrackManager(Simulation* simulation);

    // A new track with the given control points (null: none) and the next id; null after a failure,
    // with "... HTrackManager::AddTrack failed" in the log.
    HTrack* AddTrack(const Array<Vector3>* points);
    HTrack* GetTrack(int id) const { return Find(id); }
    // Disables the track, updates it and drops it from the list; false when there is no such id.
    bool RemoveTrack(int id);
    // enabled := on, then the track's update; false when there is no such id.
    bool SetEnabled(int id, bool on);

    // The follow point of the body in its frame (row vectors, body to world) and the steering limits of
    // the track that gave it; false when no track is assigned to the body or none has a curve. Limits
    // that are negative or not a number go out as 0. Any thread.
    bool GetFollowPoint(const Matrix4& frame, int bodyId, FollowPoint* out) const override;
    // Over the tracks assigned to the body (enabled or not) in list order, the one whose follow point
    // lies nearest to the body (the first of equally near ones), or null; its point (or (0, 0, 0)) when
    // asked. The host's thread, or under Lock().Shared().
    const HTrack* FindFollowTrack(const Matrix4& frame, int bodyId, Vector3* point) const;

    HTrackLock& Lock() const { return lock; }

private:
    mutable HTrackLock lock;
};
