// ModelReaders: the readers of the model files (tqn, ASE and skinned ASE, zrm, zrs, 3DS), the zrm
// writer and the conversion of a model file into a zrm file.
#pragma once

#include <cstddef>
#include <cstdint>

#include "geometry/RefPtr.h"

class Surface;
class SkinnedMesh;

// Every reader has the same shape. A file that cannot be opened gives false without a log line and
// leaves the reference alone. Otherwise the model is read into a new surface; on success the reference
// holds it and the result is true. A bad file (short, counts beyond what the file holds, bad chunk
// lengths, ...) writes the reader's log line ("... ReadTQN failed", ...), releases the reference and
// gives false: the partial surface is never handed out, and the surface the reference held before is
// never written to. Face, texture-face and part indices of the result are in range. Normals and edges
// are left for the caller (Surface::Update).
//
// The *FromMemory forms read the same format from bytes in memory; the file forms load the file and
// call them.

// tqn: binary vehicle model in centimetres, read in metres.
bool ReadTQN(const wchar_t* fileName, RefPtr<Surface>& surface);
bool ReadTQNFromMemory(const uint8_t* data, size_t size, RefPtr<Surface>& surface);

// ASE text export, plain form; faces of objects whose name contains "#nc" take no part in contacts.
bool ReadASE(const wchar_t* fileName, RefPtr<Surface>& surface);
bool ReadASEFromMemory(const char* text, size_t size, RefPtr<Surface>& surface);
// The skinned ASE dialect (".ass" files) with bones, weights, bone map and elements.
bool ReadASE(const wchar_t* fileName, RefPtr<SkinnedMesh>& mesh);
bool ReadASEFromMemory(const char* text, size_t size, RefPtr<SkinnedMesh>& mesh);

// zrm: the library's own binary dump of a surface. A file that does not begin with the zrm magic is
// refused without a log line and leaves the reference alone (a zrs file among them); an empty file
// logs and releases the reference.
bool ReadZRM(const wchar_t* fileName, RefPtr<Surface>& surface);
bool ReadZRMFromMemory(const uint8_t* data, size_t size, RefPtr<Surface>& surface);
// zrs: the zrm body with its own magic, followed by the skin and the bone ids.
bool ReadZRS(const wchar_t* fileName, RefPtr<SkinnedMesh>& mesh);
bool ReadZRSFromMemory(const uint8_t* data, size_t size, RefPtr<SkinnedMesh>& mesh);

// Writes the surface as a zrm file (an existing file is replaced). False, without a file left behind,
// when the reference is empty or the file cannot be created, written or closed in full.
bool WriteZRM(const wchar_t* fileName, const RefPtr<Surface>& surface);

// 3DS chunk file: the vertices, faces and smoothing groups of its triangle meshes, a part per mesh.
bool Read3DS(const wchar_t* fileName, RefPtr<Surface>& surface);
bool Read3DSFromMemory(const uint8_t* data, size_t size, RefPtr<Surface>& surface);

// Reads a tqn, 3DS or ASE model (chosen by ".tqn", ".3ds", ".ase" in the lower-cased source name, a
// later match deciding) and writes it as a zrm file. True when the target was written. A reader's
// failure is logged by the reader; anything else that fails inside logs
// "... helpers_ConvertToZRM failed".
bool ConvertToZRM(const wchar_t* sourceFileName, const wchar_t* targetFileName);
