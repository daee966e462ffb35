#pragma once

#include <string>

namespace blush {

class Fields;

// A scene named by its asset path; scenes load by Name(), the file name without folder and
// extension ("scenes/GameScene1.json" is "GameScene1").
struct SceneReference {
    std::string scenePath;

    std::string Name() const;
    void Reflect(Fields& fields);
};

}  // namespace blush
