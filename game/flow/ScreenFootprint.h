#pragma once

#include <optional>

#include "engine/math/Rect.h"

namespace blush {

class Camera;
class GameObject;
class Mesh;

// Where a 3D object shows on the screen: the screen rect (pixels, origin bottom left) around
// the vertices of the enabled renderers at and below `root` (a mesh renderer's mesh, a skinned
// mesh as posed now) as `camera` sees them. Vertices behind the camera are left out; nothing
// when none is in front of it.
//
// Unlike the projected corners of the renderers' boxes, which grow far past the object when it
// is close to the camera, this is the object's own outline on screen.
std::optional<Rect> ScreenFootprint(const GameObject& root, const Camera& camera);

// As above, with `scratch` holding the skinned meshes as posed (kept between calls so that
// repeated measuring does not allocate).
std::optional<Rect> ScreenFootprint(const GameObject& root, const Camera& camera, Mesh& scratch);

}  // namespace blush
