#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "game/flow/EventManager.h"
#include "game/makeup/customer/NPCController.h"
#include "game/makeup/painting/CharPositionManager.h"
#include "tests/game/content/ShippedLevel.h"
#include "tests/game/support/CustomerBody.h"

namespace blush {
namespace {

using test::CustomerBody;
using test::ShippedLevel;

// Lines through the customer that her body must fill in every pose, each from a point of one
// part (in that part's space) to a point of another: neck to chest across the neck's join with
// the dress (and 2 cm off it, front, back and sides), chest to each shoulder, each shoulder to
// the middle of its hand across the sleeve and the wrist, the hips to each foot.
struct Bone {
    const char* name;
    const char* fromPart;
    Vector3 from;
    const char* toPart;
    Vector3 to;
};

std::vector<Bone> Bones() {
    std::vector<Bone> bones;
    for (const Vector3& off : {Vector3::Zero, Vector3{0.02f, 0, 0}, Vector3{-0.02f, 0, 0}, Vector3{0, 0, 0.02f},
                               Vector3{0, 0, -0.02f}})
        bones.push_back({"neck to chest", "Body/Head", off, "Body", Vector3{0, 0.4f, 0} + off});
    for (const char* arm : {"Body/ArmL", "Body/ArmR"}) {
        bones.push_back({"chest to shoulder", "Body", {0, 0.45f, 0}, arm, {0, 0, 0}});
        bones.push_back({"shoulder to hand", arm, {0, 0, 0}, arm, {0, -0.63f, 0}});
    }
    for (const char* leg : {"Body/LegL", "Body/LegR"}) {
        bones.push_back({"hips to leg", "Body", {0, 0, 0}, leg, {0, 0, 0}});
        bones.push_back({"leg to foot", leg, {0, 0, 0}, leg, {0, -0.9f, 0}});
    }
    return bones;
}

// The first point of each bone, one per centimetre, that lies outside her body.
std::vector<std::string> Gaps(const GameObject& customer, const std::string& pose) {
    const CustomerBody body(customer);
    std::vector<std::string> gaps;
    for (const Bone& bone : Bones()) {
        const Vector3 from = customer.transform().Find(bone.fromPart)->TransformPoint(bone.from);
        const Vector3 to = customer.transform().Find(bone.toPart)->TransformPoint(bone.to);
        const int steps = std::max(1, static_cast<int>((to - from).Magnitude() / 0.01f));
        for (int step = 0; step <= steps; ++step) {
            const float t = static_cast<float>(step) / static_cast<float>(steps);
            if (body.Contains(Vector3::Lerp(from, to, t))) continue;
            std::ostringstream out;
            out << pose << ": " << bone.name << " (" << bone.toPart << ") leaves her body " << t * 100.0f << "% of the way";
            gaps.push_back(out.str());
            break;
        }
    }
    return gaps;
}

class CustomerModel : public ::testing::Test {
protected:
    CustomerModel() : level("TutorialScene1") {}

    const GameObject& Customer() { return *NPCController::Instance()->GetGameObject(); }
    // `seconds` of frames, checking the pose every `every` seconds.
    void Watch(const std::string& pose, double seconds, double every = 0.1) {
        for (double t = 0.0; t < seconds; t += every) {
            level.Seconds(every);
            for (std::string& gap : Gaps(Customer(), pose)) problems.push_back(std::move(gap));
        }
    }

    ShippedLevel level;
    std::vector<std::string> problems;
};

TEST_F(CustomerModel, HoldsTogetherStandingWalkingSeatedWalkingOutAndDancing) {
    // A step takes a second: every quarter of one sees both legs forward and both arms back.
    Watch("standing", 1.0, 0.25);
    UIManager::Instance()->InGameUI()->TapToStart();
    Watch("walking in", 4.0, 0.25);
    Watch("sitting down and seated", 1.5, 0.1);
    EventManager::Instance()->InvokeEndGameStart();
    Watch("walking out", 5.0, 0.25);
    Watch("dancing", 1.5, 0.125);
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

TEST_F(CustomerModel, HoldsTogetherWhileFailing) {
    level.SitDown();
    EventManager::Instance()->InvokeFailGame();
    Watch("failing", 1.8, 0.1);
    for (const std::string& problem : problems) ADD_FAILURE() << problem;
}

// Unit vectors spread evenly over the sphere.
std::vector<Vector3> Directions(int count) {
    std::vector<Vector3> directions;
    const float golden = 3.14159265f * (3.0f - std::sqrt(5.0f));
    for (int i = 0; i < count; ++i) {
        const float y = 1.0f - 2.0f * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
        const float r = std::sqrt(1.0f - y * y);
        directions.push_back({r * std::cos(golden * static_cast<float>(i)), y, r * std::sin(golden * static_cast<float>(i))});
    }
    return directions;
}

TEST_F(CustomerModel, TheEyesSitInsideTheHeadsOutlineAndShowThroughItsSkin) {
    level.SitDown();
    const auto* skin = Customer().GetComponent<SkinnedMeshRenderer>();
    ASSERT_NE(skin, nullptr);
    const auto slot = [skin](const char* material) {
        const auto& materials = skin->sharedMaterials();
        for (std::size_t k = 0; k < materials.size(); ++k) {
            if (materials[k] && materials[k]->Name() == material) return static_cast<int>(k);
        }
        return -1;
    };
    ASSERT_GE(slot("FaceSkin"), 0);
    ASSERT_GE(slot("EyeBall"), 0);
    Mesh posed;
    skin->BakeMesh(posed);
    const Transform& head = *Customer().transform().Find("Body/Head");
    // In the head's own space, where the face looks along +z.
    const Matrix4x4 toHead = head.WorldToLocalMatrix() * skin->transform().LocalToWorldMatrix();
    const std::vector<CustomerBody::Triangle> skull = CustomerBody::Triangles(posed, toHead, slot("FaceSkin"));
    std::vector<Vector3> skullPoints;
    for (const auto& triangle : skull) skullPoints.insert(skullPoints.end(), triangle.begin(), triangle.end());

    const std::vector<Vector3> directions = Directions(600);
    std::vector<float> outline;
    for (const Vector3& direction : directions) {
        float farthest = -std::numeric_limits<float>::max();
        for (const Vector3& point : skullPoints) farthest = std::max(farthest, Vector3::Dot(direction, point));
        outline.push_back(farthest);
    }

    for (const float side : {-1.0f, 1.0f}) {
        SCOPED_TRACE(side < 0.0f ? "the eye on -x" : "the eye on +x");
        std::vector<Vector3> eye;
        for (const auto& triangle : CustomerBody::Triangles(posed, toHead, slot("EyeBall"))) {
            for (const Vector3& corner : triangle) {
                if (corner.x * side > 0.0f) eye.push_back(corner);
            }
        }
        ASSERT_FALSE(eye.empty());
        // Within the head's outline: no direction sees the eye beyond the skull (to 0.2 mm).
        float beyond = -std::numeric_limits<float>::max();
        for (std::size_t d = 0; d < directions.size(); ++d) {
            for (const Vector3& point : eye) beyond = std::max(beyond, Vector3::Dot(directions[d], point) - outline[d]);
        }
        EXPECT_LT(beyond, 0.0002f) << "the eye sticks out of the head's outline by " << beyond << " m";
        // And not buried: its front shows through the skin.
        const Vector3 front = *std::max_element(eye.begin(), eye.end(), [](const Vector3& a, const Vector3& b) { return a.z < b.z; });
        EXPECT_FALSE(CustomerBody::Inside(skull, front));
        int shown = 0, frontal = 0;
        const Vector3 centre = [&eye] {
            Vector3 sum;
            for (const Vector3& point : eye) sum += point;
            return sum / static_cast<float>(eye.size());
        }();
        for (const Vector3& point : eye) {
            if ((point - centre).Normalized().z < 0.7f) continue;
            ++frontal;
            shown += CustomerBody::Inside(skull, point) ? 0 : 1;
        }
        // The iris and some white: the front of the eye, out to about 45 degrees, shows.
        EXPECT_GT(shown, frontal / 2) << shown << " of the " << frontal << " points of the eye's front show";
    }
}

}  // namespace
}  // namespace blush
