#pragma once

namespace blush {

class Engine;

// Registers the engine layer's component and asset types (rendering, user interface, physics,
// tweens, animation, particles, painting, virtual cameras) and loaders, and attaches its services
// to the frame (debug drawing, camera brains). Every engine runs it when it is created.
void InstallEngineServices(Engine& engine);

}  // namespace blush
