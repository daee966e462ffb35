#pragma once

namespace blush {

class Engine;

// Registers the virtual-camera types and attaches the camera brains' update to the frame (after
// LateUpdate).
void InstallVirtualCameraServices(Engine& engine);

}  // namespace blush
