// HTrackManager: adding and removing tracks under the lock, and the follow point of a body.
#include "scene/HTrackManager.h"

// Tracks are not drawn while the host plays the recorded motion.
HTrackManager::HTrackManager(Simulation* simulation)
    : SceneManager(simulation, L"HTrackManager", PlayingRules{true, false}) {}

HTrack* HTrackManager::AddTrack(const Array<Vector3>* points) {
    HTrackLock::Exclusive held(lock);
    return AddObject(L"AddTrack", points, lock);
}

bool HTrackManager::RemoveTrack(int id) {
    HTrackLock::Exclusive held(lock);
    return RemoveObject(id);
}

bool HTrackManager::SetEnabled(int id, bool on) {
    HTrackLock::Exclusive held(lock);
    HTrack* track = Find(id);
    if (!track) return false;
    track->enabled = on ? 1 : 0;
    track->Update();
    return true;
}

const HTrack* HTrackManager::FindFollowTrack(const Matrix4& frame, int bodyId, Vector3* point) const {
    const HTrack* best = nullptr;
    Vector3 nearest;
    for (const RefPtr<SceneObject>& object : Objects()) {
        const HTrack* track = static_cast<const HTrack*>(object.Get());
        Vector3 p;
        if (!track || track->GetTraceBody() != bodyId || !track->FindFollowPoint(frame, &p)) continue;
        if (!best || Vector3::LengthSquared(p) < Vector3::LengthSquared(nearest)) {
            best = track;
            nearest = p;
        }
    }
    if (point) *point = best ? nearest : Vector3();
    return best;
}

namespace {

// The car clamps its steering into [-limit, limit]: a negative or missing limit would make that range
// reversed or empty, so it steers by none.
double UsableLimit(double limit) {
    return limit >= 0 ? limit : 0;
}

}  // namespace

bool HTrackManager::GetFollowPoint(const Matrix4& frame, int bodyId, FollowPoint* out) const {
    auto shared = lock.Shared();
    Vector3 point;
    const HTrack* track = FindFollowTrack(frame, bodyId, &point);
    if (!track) return false;
    if (out) {
        out->point = point;
        out->maxSteer = UsableLimit(track->GetParams().maxSteer);
        out->maxSteerRate = UsableLimit(track->GetParams().maxSteerRate);
    }
    return true;
}
