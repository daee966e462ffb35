#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace blush {

class GameObject;

// Swaps the level's set at the end: on EndGameStart the make-up set (_envs[0]) is hidden, then
// the end set (_envs[1]) is shown; on SuccessGame every celebration effect of _particles is shown.
class EnvironmentController final : public Component {
public:
    void Start() override;
    // "_particles", "_envs": lists of object paths.
    void Reflect(Fields& fields) override;

private:
    void SwapSets();
    void ShowParticles();

    std::vector<Ref<GameObject>> _particles;
    std::vector<Ref<GameObject>> _envs;
};

}  // namespace blush
