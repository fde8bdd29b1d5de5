// Conversions between the engine's vectors and quaternions and the physics
// library's, shared by the physics module's files. Engine-internal.
#pragma once

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btVector3.h>

#include "engine/core/math.h"

namespace morva {

inline btVector3 Bt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 Mv(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion Bt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat Mv(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

}  // namespace morva
