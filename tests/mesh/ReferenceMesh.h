#pragma once
// A chunk mesh built the plain way, one cell at a time from map reads, in
// the float layout: what the chunk build must draw, face for face.
#include <string>

#include "engine/Mesh.h"
#include "world/Chunk.h"
#include "world/Map.h"
#include "world/Vector3i.h"

Mesh::Arrays ReferenceMesh(const Map& map, Vector3i chunkPos);
// Equal within float rounding (positions and indices exactly, texture
// coordinates to the packing's step); the first difference goes to `why`.
bool SameMesh(const Mesh::Arrays& a, const Mesh::Arrays& b, std::string& why);
// The chunk build's mesh of `chunk`, unpacked; empty where it draws nothing.
Mesh::Arrays BuiltMesh(Chunk& chunk);
// Expects the chunk build to draw what the reference build draws, naming the chunk.
void ExpectSameAsReference(Chunk& chunk);
