/*
 * Ties the lifetime of a filter's private mesh copy to the shared reference: pointing that
 * reference at another mesh, by call or by reading fields, frees the copy, and mesh() makes a new
 * one on demand.
 */
#include "engine/render/MeshFilter.h"

#include "engine/core/Reflection.h"

namespace blush {

void MeshFilter::SetSharedMesh(Mesh* mesh) {
    _sharedMesh = mesh;
    // Setting the private copy again must not free it.
    if (_ownCopy && mesh != _ownCopy.get())
        _ownCopy.reset();
}

Mesh* MeshFilter::mesh() {
    Mesh* current = _sharedMesh.Get();
    if (current && current == _ownCopy.get())
        return current;
    auto copy = current ? std::make_unique<Mesh>(*current) : std::make_unique<Mesh>();
    copy->SetName((current ? current->Name() : std::string("Mesh")) + " (Instance)");
    _ownCopy = std::move(copy);
    _sharedMesh = _ownCopy.get();
    return _ownCopy.get();
}

void MeshFilter::Reflect(Fields& fields) {
    fields.Field("mesh", _sharedMesh);
    if (fields.Reading() && _ownCopy && _sharedMesh.Get() != _ownCopy.get())
        _ownCopy.reset();
}

}  // namespace blush
