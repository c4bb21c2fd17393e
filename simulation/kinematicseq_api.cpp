// kinematicseq_api: the kinematicseq_ family: build, edit and read the pre-impact sequence of any body.
#include "geometry/Quaternion.h"
#include "geometry/VectorMath.h"
#include "nadrix.h"
#include "simulation/BodyAccess.h"
#include "views/Theme.h"

namespace {

// Reads the segment that `pick` names on the body; the neutral value when the body or the segment does
// not exist.
template <class Result, class Pick, class Operation>
Result ReadSegment(int id, Pick pick, Result neutral, Operation operation) {
    // The return type is spelled out so that both branches of the conditional below agree,
    // whatever type the operation returns.
    return WithBody(id, neutral, [&](Body& b) -> Result {
        // pick runs only once the body is known, because choosing a segment by time needs the
        // body's own sequence. The null test on the next line then covers an index that names no
        // segment.
        KinematicSegment* segment = b.GetKinSegment(pick(b));
        return segment ? Result(operation(b, *segment)) : neutral;
    });
}

template <class Result, class Operation>
Result WithSegment(int id, int i, Result neutral, Operation operation) {
    return ReadSegment(
        id, [i](const Body&) { return i; }, neutral, operation);
}

// The same where a negative index names the segment that holds time t.
template <class Result, class Operation>
Result WithSegmentAt(int id, int i, double t, Result neutral, Operation operation) {
    // With i = 2 the time is ignored and segment 2 is read. With i = -1 and t = 1.5 the body is
    // asked which segment holds 1.5, and that index is used instead.
    return ReadSegment(
        id, [&](const Body& b) { return i < 0 ? b.GetKinIdFromTime(t) : i; }, neutral, operation);
}

// Changes segment i of the body after stopping a running evaluation; nothing when the body or the segment
// does not exist.
template <class Operation>
void EditSegment(int id, int i, Operation operation) {
    EditBody(id, [&](Body& b) {
        // The lookup happens inside EditBody, so the evaluation is stopped before the segment
        // pointer is taken and changed.
        if (KinematicSegment* segment = b.GetKinSegment(i)) operation(b, *segment);
    });
}

// The body's orientation at the start of the segment.
Quaternion StartOrientation(const Body& b, const KinematicSegment& segment) {
    // This orientation is the reference for the rotation getters and setters below. Reads and
    // writes must use the same one, or a rotation read and written back would not stay the same.
    return b.GetState(segment.startTime).orientation;
}

}  // namespace

NX_API int NX_CALL kinematicseq_GetCount(int id, int* count) {
    return WithBody(id, 0, [&](Body& b) {
        // The body counts points, and a row of points bounds one segment fewer: 4 points give a
        // count of 3.
        SetIfNotNull(count, b.GetKinPointCount(true) - 1);
        return 1;
    });
}

NX_API int NX_CALL kinematicseq_Init(int id) {
    // Returns what the body reports, with -1 as the result for an unknown id.
    return EditBody(id, -1, [](Body& b) { return b.InitKinSequence(); });
}

NX_API void NX_CALL kinematicseq_Reset(int id) {
    EditBody(id, [](Body& b) { b.ResetKinSequence(); });
}

NX_API int NX_CALL kinematicseq_GetIdFromKey(int id, int key, int* index) {
    return WithBody(id, 0, [&](Body& b) {
        // The return value 1 only means that the body exists. Whether the key was found has to be
        // judged from the index that the body gives back.
        if (index) *index = b.GetKinIdFromKey(key);
        return 1;
    });
}

NX_API int NX_CALL kinematicseq_GetIdFromTime(int id, double t, int* index) {
    return WithBody(id, 0, [&](Body& b) {
        if (index) *index = b.GetKinIdFromTime(t);
        return 1;
    });
}

NX_API int NX_CALL kinematicseq_Add(int id, double t) {
    // Check the result before using it as an index. The getters that also take a time read a
    // negative index as "use the time", so a -1 passed on to them would select some other segment
    // instead of failing.
    return EditBody(id, -1, [&](Body& b) { return b.AddKinSegment(t); });
}

NX_API int NX_CALL kinematicseq_Insert(int id, int index) {
    return EditBody(id, -1, [&](Body& b) { return b.InsertKinSegment(index); });
}

NX_API int NX_CALL kinematicseq_Remove(int id, int index) {
    // 0 stands for an unknown body as well as for a segment that the body did not remove.
    return EditBody(id, 0, [&](Body& b) { return b.RemoveKinSegment(index) ? 1 : 0; });
}

NX_API int NX_CALL kinematicseq_GetTime(int id, int index, double* t) {
    return WithSegment(id, index, 0, [&](Body&, const KinematicSegment& s) {
        SetIfNotNull(t, s.startTime);
        return 1;
    });
}

NX_API void NX_CALL kinematicseq_SetLength(int id, int index, int byTime, double duration, double distance) {
    // Both measures are passed along with the choice between them, so the segment decides what to
    // do with the one that does not apply.
    EditSegment(id, index, [&](Body&, KinematicSegment& s) { s.SetLength(byTime != 0, duration, distance); });
}

NX_API int NX_CALL kinematicseq_GetLength(int id, int index, int* byTime, double* duration,
                                          double* distance) {
    return WithSegment(id, index, 0, [&](Body&, const KinematicSegment& s) {
        // The stored kind is reduced to a flag that matches the byTime argument of the setter.
        // Duration and distance are both reported whichever of them defines the length.
        SetIfNotNull(byTime, s.lengthKind == kKinLengthByDuration ? 1 : 0);
        SetIfNotNull(duration, s.duration);
        SetIfNotNull(distance, s.distance);
        return 1;
    });
}

NX_API void NX_CALL kinematicseq_SetBrakeLag(int id, int index, double lag) {
    EditSegment(id, index, [&](Body&, KinematicSegment& s) { s.brakeLag = lag; });
}

NX_API int NX_CALL kinematicseq_GetBrakeLag(int id, int index, double* lag) {
    return WithSegment(id, index, 0, [&](Body&, const KinematicSegment& s) {
        SetIfNotNull(lag, s.brakeLag);
        return 1;
    });
}

NX_API void NX_CALL kinematicseq_SetAcceleration(int id, int index, double c) {
    EditSegment(id, index, [&](Body&, KinematicSegment& s) { s.SetAcceleration(c); });
}

NX_API int NX_CALL kinematicseq_GetAcceleration(int id, int index, double t, double* c) {
    // A negative index selects the segment by t; otherwise t has no effect. The value is the
    // segment's stored acceleration, so it does not vary with t inside one segment.
    return WithSegmentAt(id, index, t, 0, [&](Body&, const KinematicSegment& s) {
        SetIfNotNull(c, s.acceleration);
        return 1;
    });
}

NX_API void NX_CALL kinematicseq_SetMinMaxVelocity(int id, int index, double minimum, double maximum) {
    EditSegment(id, index, [&](Body&, KinematicSegment& s) { s.SetSpeedBounds(minimum, maximum); });
}

NX_API int NX_CALL kinematicseq_GetMinMaxVelocity(int id, int index, double t, double* minimum,
                                                  double* maximum) {
    return WithSegmentAt(id, index, t, 0, [&](Body&, const KinematicSegment& s) {
        SetIfNotNull(minimum, s.minSpeed);
        SetIfNotNull(maximum, s.maxSpeed);
        return 1;
    });
}

NX_API void NX_CALL kinematicseq_SetRadius(int id, int index, double radius) {
    EditSegment(id, index, [&](Body&, KinematicSegment& s) { s.radius = radius; });
}

NX_API int NX_CALL kinematicseq_GetRadius(int id, int index, double* radius) {
    return WithSegment(id, index, 0, [&](Body&, const KinematicSegment& s) {
        SetIfNotNull(radius, s.radius);
        return 1;
    });
}

NX_API void NX_CALL kinematicseq_SetPosition(int id, int index, double x, double y) {
    // The z of 0 is only a filler. The final false tells SetKinPosition that this is not the
    // height edit, for which kinematicseq_SetZ passes true.
    EditBody(id, [&](Body& b) { b.SetKinPosition(index, {x, y, 0}, false); });
}

NX_API int NX_CALL kinematicseq_GetPosition(int id, int index, double* x, double* y) {
    return WithBody(id, 0, [&](Body& b) {
        Vector3 p = b.GetKinPosition(index);
        SetIfNotNull(x, p.x);
        SetIfNotNull(y, p.y);
        return 1;
    });
}

NX_API void NX_CALL kinematicseq_SetZ(int id, int index, double z) {
    // Here x and y are the fillers and true marks the height edit. Changing the flag without the
    // vector would hand over zeros as real coordinates.
    EditBody(id, [&](Body& b) { b.SetKinPosition(index, {0, 0, z}, true); });
}

NX_API int NX_CALL kinematicseq_GetZ(int id, int index, double* z) {
    return WithBody(id, 0, [&](Body& b) {
        if (z) *z = b.GetKinPosition(index).z;
        return 1;
    });
}

NX_API void NX_CALL kinematicseq_SetRotation(int id, int index, int absolute, double a, double b, double c,
                                             int snap) {
    // Snapping is applied to the angles as the host gave them, before they are related to the
    // start orientation, so for a relative rotation it is the relative angles that are snapped.
    Vector3 angles = SnapToStep(Vector3(a, b, c), g_theme.SnapStep(snap));
    EditSegment(id, index, [&](Body& body, KinematicSegment& s) {
        // The start orientation is read from the body at the segment's startTime and passed in
        // with the flag, as the segment is not given the body itself.
        s.SetRotationAngles(absolute != 0, angles, StartOrientation(body, s));
    });
}

NX_API int NX_CALL kinematicseq_GetRotation(int id, int index, int absolute, double* a, double* b,
                                            double* c) {
    return WithSegment(id, index, 0, [&](Body& body, const KinematicSegment& s) {
        // The rotation is fetched as a quaternion in the requested sense and only then converted,
        // so the angles may differ from those that were set while describing the same rotation.
        Vector3 angles = Quaternion::ToEuler(s.GetRotation(absolute != 0, StartOrientation(body, s)));
        SetIfNotNull(a, angles.x);
        SetIfNotNull(b, angles.y);
        SetIfNotNull(c, angles.z);
        return 1;
    });
}

NX_API void NX_CALL kinematicseq_SetRotationQ(int id, int index, int absolute, double x, double y, double z,
                                              double w) {
    EditSegment(id, index, [&](Body& b, KinematicSegment& s) {
        // Same route as the angle setter but without snapping, so this is the call to use when a
        // rotation must be passed on unrounded.
        s.SetRotation(absolute != 0, {x, y, z, w}, StartOrientation(b, s));
    });
}

NX_API int NX_CALL kinematicseq_GetRotationQ(int id, int index, int absolute, double* x, double* y, double* z,
                                             double* w) {
    return WithSegment(id, index, 0, [&](Body& b, const KinematicSegment& s) {
        // Returns the quaternion without going through Euler angles. Use the same absolute flag
        // when writing it back with kinematicseq_SetRotationQ.
        Quaternion q = s.GetRotation(absolute != 0, StartOrientation(b, s));
        SetIfNotNull(x, q.x);
        SetIfNotNull(y, q.y);
        SetIfNotNull(z, q.z);
        SetIfNotNull(w, q.w);
        return 1;
    });
}
