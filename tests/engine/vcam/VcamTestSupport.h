#pragma once

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"
#include "engine/vcam/CameraBrain.h"
#include "engine/vcam/VirtualCamera.h"

namespace blush::test {

// A main camera (tagged "MainCamera") with a brain that cuts unless told otherwise.
inline CameraBrain* MakeMainCamera(float blendTime = 0.0f, Ease ease = Ease::Linear) {
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag("MainCamera");
    object->AddComponent<Camera>();
    CameraBrain* brain = object->AddComponent<CameraBrain>();
    brain->SetDefaultBlendTime(blendTime);
    brain->SetDefaultBlendEase(ease);
    return brain;
}

// A virtual camera placed and turned (Euler degrees); live at once unless `live` is false.
inline VirtualCamera* MakeVirtualCamera(const std::string& name, const Vector3& position,
                                        const Vector3& euler = {}, float fieldOfView = 60.0f,
                                        bool live = true) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(position);
    object->transform().SetEulerAngles(euler);
    if (!live)
        object->SetActive(false);
    VirtualCamera* camera = object->AddComponent<VirtualCamera>();
    camera->SetFieldOfView(fieldOfView);
    return camera;
}

inline void ExpectSameRotation(const Quaternion& actual, const Quaternion& expected,
                               float degrees = 0.01f) {
    EXPECT_LT(Quaternion::Angle(actual, expected), degrees);
}

}  // namespace blush::test
