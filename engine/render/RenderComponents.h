#pragma once

namespace engine {

// Makes the render module's components known to content files: "MeshRenderer", "Camera",
// "Light", "BlobShadow", "ParticleSystem", "LineRenderer", "TrailRenderer", "CameraFollow".
// Call once at start-up (and in tests that load content); later calls do nothing.
void RegisterRenderComponents();

}  // namespace engine
