#include "PhysicsFixture.h"

#include <glm/gtc/quaternion.hpp>

#include <random>

namespace bf::test {
namespace {

struct RegionCase {
    const char* name;
    glm::vec3 min;
    glm::vec3 max;
};

void PrintTo(const RegionCase& c, std::ostream* out) { *out << c.name; }

// Rays answered inside a region must be the tree walk's answers, bit for bit.
void ExpectSameHit(bool foundWalk, const RaycastHit& walk, bool foundRegion, const RaycastHit& region, int ray) {
    ASSERT_EQ(foundWalk, foundRegion) << "ray " << ray;
    if (!foundWalk)
        return;
    EXPECT_EQ(walk.collider, region.collider) << "ray " << ray;
    EXPECT_EQ(walk.distance, region.distance) << "ray " << ray;
    EXPECT_EQ(walk.point, region.point) << "ray " << ray;
    EXPECT_EQ(walk.normal, region.normal) << "ray " << ray;
}

class QueryRegionTest : public PhysicsTest, public ::testing::WithParamInterface<RegionCase> {
protected:
    // A ground, a small fort of boxes (some turned), and balls resting on it.
    void BuildFort() {
        Ground();
        for (int x = 0; x < 6; ++x)
            for (int z = 0; z < 6; ++z) {
                GameObject* block = Box("Block", glm::vec3(2.0f * static_cast<float>(x), 0.5f + 0.7f * static_cast<float>((x + z) % 3), 10.0f + 2.0f * static_cast<float>(z)));
                if ((x * z) % 4 == 1)
                    block->transform().SetRotation(glm::angleAxis(0.6f, glm::normalize(glm::vec3(0.3f, 1.0f, 0.2f))));
            }
        for (int i = 0; i < 4; ++i)
            Ball("Ball", glm::vec3(1.0f + 2.5f * static_cast<float>(i), 3.0f, 11.0f), 0.4f)->SetKinematic(true);
    }
};

TEST_P(QueryRegionTest, LineTestsInsideARegionAnswerAsWithout) {
    BuildFort();
    const RegionCase& c = GetParam();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> unit(0.0f, 1.0f);
    auto inside = [&] { return c.min + (c.max - c.min) * glm::vec3(unit(random), unit(random), unit(random)); };
    std::vector<std::pair<glm::vec3, glm::vec3>> segments;
    for (int i = 0; i < 400; ++i)
        segments.emplace_back(inside(), inside());
    segments.emplace_back(c.min, c.max); // corner to corner
    segments.emplace_back(glm::vec3(c.min.x, c.max.y, c.min.z), glm::vec3(c.max.x, c.min.y, c.max.z));

    auto everyHit = [](const std::pair<glm::vec3, glm::vec3>& segment) {
        glm::vec3 delta = segment.second - segment.first;
        return glm::length(delta) > 0.0f ? Physics::RaycastAll(segment.first, delta, glm::length(delta), Physics::AllLayers)
                                         : std::vector<RaycastHit>{};
    };
    std::vector<RaycastHit> walks(segments.size());
    std::vector<char> found(segments.size());
    std::vector<std::vector<RaycastHit>> allWalked;
    for (size_t i = 0; i < segments.size(); ++i) {
        found[i] = Physics::Linecast(segments[i].first, segments[i].second, walks[i], Physics::AllLayers);
        allWalked.push_back(everyHit(segments[i]));
    }
    int hits = 0;
    {
        Physics::QueryRegion region(c.min, c.max);
        for (size_t i = 0; i < segments.size(); ++i) {
            RaycastHit hit;
            bool any = Physics::Linecast(segments[i].first, segments[i].second, hit, Physics::AllLayers);
            ExpectSameHit(found[i] != 0, walks[i], any, hit, static_cast<int>(i));
            hits += any ? 1 : 0;
            // Every hit along the segment, in the same order.
            std::vector<RaycastHit> all = everyHit(segments[i]);
            ASSERT_EQ(all.size(), allWalked[i].size()) << "ray " << i;
            for (size_t k = 0; k < all.size(); ++k)
                EXPECT_EQ(all[k].collider, allWalked[i][k].collider) << "ray " << i << " hit " << k;
        }
    }
    EXPECT_GT(hits, 0) << "the case should meet something";
}

INSTANTIATE_TEST_SUITE_P(
    Regions, QueryRegionTest,
    ::testing::Values(RegionCase{"one_corner_of_the_fort", glm::vec3(-1.0f, 0.0f, 9.0f), glm::vec3(2.5f, 3.0f, 12.5f)},
                      RegionCase{"above_the_fort_and_the_ground", glm::vec3(-3.0f, -1.0f, 0.0f), glm::vec3(3.0f, 6.0f, 9.5f)},
                      RegionCase{"the_whole_fort_crowded", glm::vec3(-2.0f, -0.5f, 8.0f), glm::vec3(12.0f, 4.0f, 22.0f)},
                      RegionCase{"a_flat_region", glm::vec3(-1.0f, 1.0f, 9.0f), glm::vec3(11.0f, 1.0f, 21.0f)}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PhysicsTest, ARegionSeesWhatChangesWhileItIsOpen) {
    Ground();
    GameObject* wall = Box("Wall", glm::vec3(30.0f, 1.0f, 5.0f));
    const glm::vec3 from(0.0f, 0.75f, 0.0f), to(0.0f, 0.75f, 10.0f);
    Physics::QueryRegion region(glm::vec3(-1.0f, 0.25f, -1.0f), glm::vec3(1.0f, 1.25f, 11.0f));
    RaycastHit hit;
    EXPECT_FALSE(Physics::Linecast(from, to, hit));

    wall->transform().SetPosition(glm::vec3(0.0f, 1.0f, 5.0f)); // moved into the path
    ASSERT_TRUE(Physics::Linecast(from, to, hit));
    EXPECT_EQ(hit.collider, wall->GetComponent<Collider>());
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-5f);

    GameObject* nearer = Box("Nearer", glm::vec3(0.0f, 1.0f, 2.0f)); // made while the region is open
    ASSERT_TRUE(Physics::Linecast(from, to, hit));
    EXPECT_EQ(hit.collider, nearer->GetComponent<Collider>());

    nearer->transform().SetPosition(glm::vec3(-30.0f, 1.0f, 2.0f));
    wall->transform().SetPosition(glm::vec3(30.0f, 1.0f, 5.0f));
    EXPECT_FALSE(Physics::Linecast(from, to, hit)) << "both moved out of the path";

    Rigidbody* falling = DynamicBox("Falling", glm::vec3(0.0f, 3.0f, 7.0f));
    falling->SetKinematic(false);
    EXPECT_FALSE(Physics::Linecast(from, to, hit));
    Step(40); // it falls onto the ground, into the path
    ASSERT_TRUE(Physics::Linecast(from, to, hit));
    EXPECT_EQ(hit.rigidbody, falling);
}

} // namespace
} // namespace bf::test
