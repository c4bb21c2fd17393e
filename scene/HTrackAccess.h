// HTrackAccess: how an export reaches the track manager of the current simulation and one of its
// tracks, inside the guard.
#pragma once

#include "scene/HTrackManager.h"
#include "simulation/BodyAccess.h"

inline HTrackManager* TrackManagerOf(Simulation& s) {
    return dynamic_cast<HTrackManager*>(s.Scene().tracks.Get());
}

// Runs the operation on the track manager; the neutral value without a simulation or a manager. A
// running evaluation goes on: the manager's lock keeps the worker's follow points whole.
template <class Result, class Operation>
Result WithTrackManager(Result neutral, Operation operation) {
    return WithSimulation(neutral, [&](Simulation& s) -> Result {
        HTrackManager* tracks = TrackManagerOf(s);
        return tracks ? Result(operation(*tracks)) : neutral;
    });
}

// Runs the operation on the track of the id, held by a temporary reference; the neutral value when
// there is no such track.
template <class Result, class Operation>
Result WithTrack(int id, Result neutral, Operation operation) {
    return WithTrackManager(neutral, [&](HTrackManager& tracks) -> Result {
        RefPtr<HTrack> track = tracks.GetTrack(id);
        return track ? Result(operation(*track)) : neutral;
    });
}

template <class Operation>
void WithTrack(int id, Operation operation) {
    WithTrack(id, 0, [&](HTrack& track) {
        operation(track);
        return 0;
    });
}
