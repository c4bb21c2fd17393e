// ContactStore: the contact records of a simulation, the lock that guards them against the host's
// readers, and their lookups.
#pragma once

#include <cstdint>
#include <mutex>
#include <shared_mutex>

#include "geometry/Array.h"
#include "simulation/EEScontact.h"
#include "simulation/SimulationClock.h"
#include "simulation/SimulationRecords.h"

// The detected contacts (in time order), the host's manual contacts (in creation order) and the pairs
// whose meshes overlap and wait for the detect time. During a run only the worker changes the contact
// lists, under Lock() held exclusively; host readers of Detected() and Manual() hold it shared. The edits
// below that change Detected() or Manual() take the lock themselves, except the write lookup, whose
// caller holds it. The pending list is the collision pass's own and has no lock.
class ContactStore {
public:
    // Ids are made with the clock's step.
    explicit ContactStore(const SimulationClock& clock);
    ~ContactStore();
    ContactStore(const ContactStore&) = delete;
    ContactStore& operator=(const ContactStore&) = delete;

    const Array<EEScontact>& Detected() const { return detected; }
    const Array<EEScontact>& Manual() const { return manual; }
    const Array<PendingContact>& Pending() const { return pending; }
    std::shared_mutex& Lock() const { return lock; }

    // The id of a contact (ContactId.h), -1 when a body is missing.
    int64_t IdOf(const EEScontact& contact) const;
    // The lookup of the collision interface: read (manual contact first, else detected), manual only, or
    // write (the manual contact, its redetect mark cleared; else a manual copy of the detected contact,
    // ordered within its pair). The caller holds Lock(), shared to read and exclusive to write.
    EEScontact* Find(int64_t id, bool write, bool manualOnly);
    // The manual contact of the pair (either order) whose order equals `order`; with `below`, the one
    // with the largest order that is still below `order` and not negative (the first of equals).
    EEScontact* FindManual(const BodyPair& pair, int order, bool below);

    // The host's access while a run may insert: the operation runs on the contact of the id (the manual
    // one first, or only the manual one) with the lock held shared; false when there is no such contact.
    template <class Operation>
    bool Read(int64_t id, bool manualOnly, Operation&& operation) {
        std::shared_lock guard(lock);
        const EEScontact* contact = Find(id, false, manualOnly);
        if (!contact) return false;
        operation(*contact);
        return true;
    }
    // The operation runs on the manual contact of the id with the lock held exclusively; with `write`, a
    // detected contact without a manual one is first copied into one. False when there is none.
    template <class Operation>
    bool Edit(int64_t id, bool write, Operation&& operation) {
        std::unique_lock guard(lock);
        EEScontact* contact = Find(id, write, true);
        if (!contact) return false;
        operation(*contact);
        return true;
    }
    // Counts and ids of the lists, read under the lock; the id is -1 outside the list.
    int DetectedCount() const;
    int ManualCount() const;
    int64_t DetectedIdAt(int index) const;
    int64_t ManualIdAt(int index) const;

    // Inserts a copy at the index (past the end appends, below 0 inserts first); false when the list
    // cannot grow.
    bool InsertDetected(const EEScontact& contact, int index);
    bool AppendDetected(const EEScontact& contact) { return InsertDetected(contact, detected.Count()); }
    // Removes every detected contact of the pair from the index on; true when one was removed.
    bool RemoveDetectedOfPair(const BodyPair& pair, int start);

    // Appends a copy; false when the list cannot grow.
    bool AppendManual(const EEScontact& contact);
    // Replaces the manual contact with the contact, given the order within the pair.
    void OverwriteManual(EEScontact* target, const EEScontact& contact, int order);
    // Removes the manual contacts of the contact's pair whose order is at least its order, and every
    // manual contact of a negative order.
    void RemoveManualFromOrder(const EEScontact& contact);
    // Removes every manual contact whose first overlap is at or after t.
    void RemoveManualFromTime(double t);
    // Removes the first manual contact with the id; true when there was one.
    bool RemoveManual(int64_t id);
    // Every manual contact.
    void ClearManual();
    // The manual contact of the pair for its first overlap at `time` and its order within the pair: a new
    // one, or the existing one with that id, whose order and detect time are set. Its id, or -1 for a
    // missing body, a negative order or a list that cannot grow.
    int64_t CreateManual(Body* a, Body* b, double time, int order);
    // The host's EES of both bodies on the manual contact of the id (made by the write lookup) and on the
    // first detected contact with the id.
    void SetEESuser(int64_t id, double eesA, double eesB);

    // The pair's first overlap; false when the list cannot grow.
    bool AddPending(const PendingContact& contact);
    // The index of the pair's pending record, or -1.
    int FindPending(const BodyPair& pair) const;
    // Removes the pair's pending records.
    void ForgetPending(const BodyPair& pair);
    // Removes the pending records of the body whose first overlap is at or after t.
    void ForgetPendingOfBodyFrom(const Body* body, double t);
    // Removes every pending record that names the body.
    void ForgetPendingOfBody(const Body* body);

    // Every record.
    void Clear();
    // Drops what happened from t on (everything when `all`). A contact resolved from t on whose first
    // overlap came before t leaves its pair pending again from that overlap, so the detect-time delay is
    // measured as before. The lists keep their storage.
    void CutFrom(double t, bool all);
    // The pair of the contact pending again from its first overlap.
    void RestorePending(const EEScontact& contact);

private:
    int IndexOf(const Array<EEScontact>& list, int64_t id) const;

    const SimulationClock& clock;
    Array<EEScontact> detected;
    Array<EEScontact> manual;
    Array<PendingContact> pending;
    mutable std::shared_mutex lock;
};
