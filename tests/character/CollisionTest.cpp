#include <gtest/gtest.h>

#include "CharacterWorld.h"
#include "character/BlockCharacterCollision.h"
#include "character/MapCharacterCollision.h"

namespace {

constexpr float EPS = 1e-5f;

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float eps = EPS) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST(BlockCollision, ClosestPointClampsToTheCube) {
    struct Case {
        glm::vec3 point, expected;
    };
    const Case cases[] = {
        {{0.2f, -0.1f, 0.3f}, {0.2f, -0.1f, 0.3f}},  // inside: the point itself
        {{2.0f, 0.0f, 0.0f}, {0.5f, 0.0f, 0.0f}},    // beside a face
        {{-3.0f, 4.0f, 0.1f}, {-0.5f, 0.5f, 0.1f}},  // beside an edge
        {{9.0f, -9.0f, 9.0f}, {0.5f, -0.5f, 0.5f}},  // beyond a corner
    };
    for (const Case& c : cases) {
        const Contact contact = BlockCharacterCollision::GetClosestPoint({0, 0, 0}, c.point);
        ExpectNear(contact.a, c.expected);
        ExpectNear(contact.b, c.point);
    }
    // Offset blocks clamp about their own centre.
    ExpectNear(BlockCharacterCollision::GetClosestPoint({10, 5, -3}, {0, 5, -3}).a, {9.5f, 5, -3});
}

TEST(BlockCollision, ContactPushesTheNearerSphereOutOfTheBlock) {
    CharacterWorld w;
    const CharacterCollider& c = *w.collider;  // spheres at y 0.35 and 1.35, radius 0.35
    // The block at x 0.7 reaches to x 0.2, 0.2 from the lower sphere's centre.
    std::optional<Contact> side =
        BlockCharacterCollision::GetContactBlockCharacter({0.7f, 0.35f, 0.0f}, {0, 0, 0}, c);
    ASSERT_TRUE(side);
    ExpectNear(side->a, {0.2f, 0.35f, 0.0f});
    ExpectNear(side->b, {0.35f, 0.35f, 0.0f});
    EXPECT_NEAR(side->sqrDistance(), 0.15f * 0.15f, EPS);  // push = radius - distance

    // Beyond the radius: nothing.
    EXPECT_FALSE(BlockCharacterCollision::GetContactBlockCharacter({0.9f, 0.35f, 0}, {0, 0, 0}, c));

    // Exactly at the radius (values exact in binary): a contact that pushes nothing.
    w.collider->radius = 0.375f;
    std::optional<Contact> touching =
        BlockCharacterCollision::GetContactBlockCharacter({0.875f, 0.375f, 0}, {0, 0, 0}, c);
    ASSERT_TRUE(touching);
    EXPECT_EQ(touching->sqrDistance(), 0.0f);

    // The block's position is tested against a capsule placed elsewhere.
    EXPECT_TRUE(
        BlockCharacterCollision::GetContactBlockCharacter({10.7f, 0.35f, 0}, {10, 0, 0}, c));
}

TEST(BlockCollision, EqualDistancesUseTheLowerSphere) {
    CharacterWorld w;
    // A block centred half-way between the sphere centres (y 0.85) is equally far from both.
    std::optional<Contact> c = BlockCharacterCollision::GetContactBlockCharacter(
        {0.75f, 0.85f, 0.0f}, {0, 0, 0}, *w.collider);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->a.y, 0.35f, EPS);
    EXPECT_NEAR(c->b.y, 0.35f, EPS);
}

TEST(BlockCollision, SphereCentreInsideTheBlockGivesNoDirection) {
    CharacterWorld w;
    std::optional<Contact> c =
        BlockCharacterCollision::GetContactBlockCharacter({0, 0.35f, 0}, {0, 0, 0}, *w.collider);
    ASSERT_TRUE(c);
    EXPECT_EQ(c->sqrDistance(), 0.0f);
}

TEST(MapCollision, DeepestContactWinsAndTiesGoToTheFirstInXYZOrder) {
    CharacterWorld w;
    w.SetFeet({0.3f, 10.0f, 0.0f});
    w.Put(w.stone, 1, 10, 0);  // beside the lower sphere: 0.15 deep
    w.Put(w.stone, 0, 12, 0);  // above the upper sphere: 0.2 deep
    std::optional<Contact> c = MapCharacterCollision::GetClosestContact(*w.map, *w.collider);
    ASSERT_TRUE(c);
    EXPECT_NEAR(c->a.y, 11.5f, EPS);
    EXPECT_NEAR(c->delta().y, -0.2f, EPS);

    // Two walls pressing equally from -x and +x: the one with the smaller x comes first.
    CharacterWorld t;
    t.collider->radius = 0.6f;
    t.SetFeet({0, 10, 0});
    for (int y = 10; y <= 11; ++y) {
        t.Put(t.stone, -1, y, 0);
        t.Put(t.stone, 1, y, 0);
    }
    std::optional<Contact> tie = MapCharacterCollision::GetClosestContact(*t.map, *t.collider);
    ASSERT_TRUE(tie);
    EXPECT_NEAR(tie->a.x, -0.5f, EPS);
    EXPECT_NEAR(tie->delta().x, 0.1f, EPS);
}

TEST(MapCollision, StopsAfterThreePasses) {
    // Squeezed between walls 1.0 apart with a radius of 0.6, each push-out
    // drives the capsule deeper into the opposite wall: +0.1, -0.2, +0.2.
    CharacterWorld w;
    w.collider->radius = 0.6f;
    w.SetFeet({0, 10, 0});
    for (int y = 9; y <= 12; ++y) {
        w.Put(w.stone, -1, y, 0);
        w.Put(w.stone, 1, y, 0);
    }
    w.collider->Move({0, 0, 0});
    EXPECT_NEAR(w.Feet().x, 0.1f, EPS);
    EXPECT_TRUE(MapCharacterCollision::GetClosestContact(*w.map, *w.collider))
        << "the overlap left after three passes stays until the next move";
}

TEST(MapCollision, StandingOnFlatGroundStaysGrounded) {
    CharacterWorld w;
    w.Floor(9);  // top face at y 9.5
    w.SetFeet({0.2f, 9.5f, -0.3f});
    const float pull = -20.0f * CharacterWorld::DT * CharacterWorld::DT;
    for (int i = 0; i < 50; ++i) {
        w.collider->Move({0, pull, 0});
        ASSERT_TRUE(w.collider->IsGrounded()) << "step " << i;
        ExpectNear(w.collider->groundNormal, {0, 1, 0});
        EXPECT_NEAR(w.Feet().y, 9.5f, 1e-4f);
    }
    // The sphere's lowest point before the push.
    ExpectNear(w.collider->groundPoint, {0.2f, 9.5f + pull, -0.3f}, 1e-4f);
    EXPECT_NEAR(w.collider->GetDeltaPosition().y, 0.0f, 1e-4f);
}

TEST(MapCollision, WallPushesBackAndIsNeverGround) {
    CharacterWorld w;
    for (int y = 10; y <= 12; ++y) w.Put(w.stone, 1, y, 0);  // face at x 0.5
    w.SetFeet({0.0f, 10.2f, 0.0f});
    w.collider->Move({0.3f, -0.01f, 0.0f});  // into the wall, a little down
    EXPECT_NEAR(w.Feet().x, 0.5f - 0.35f, EPS);
    EXPECT_FALSE(w.collider->IsGrounded());
    EXPECT_NEAR(w.collider->GetDeltaPosition().x, 0.15f, EPS) << "what really happened";
    EXPECT_NEAR(w.collider->GetDeltaPosition().y, -0.01f, EPS);
}

TEST(MapCollision, UpwardMoveRecordsNoGround) {
    CharacterWorld w;
    w.Floor(9);
    w.SetFeet({0, 9.4f, 0});  // sunk 0.1 into the floor
    w.collider->Move({0, 0.05f, 0});
    EXPECT_NEAR(w.Feet().y, 9.5f, EPS) << "still pushed out";
    EXPECT_FALSE(w.collider->IsGrounded());
    ExpectNear(w.collider->groundNormal, {0, 0, 0});
}

TEST(MapCollision, LandingOnAnEdgeTakesTheFlattestContact) {
    CharacterWorld w;
    w.Put(w.stone, 0, 9, 0);
    w.SetFeet({0.7f, 9.45f, 0});  // lower sphere centre beyond the block's edge at x 0.5
    w.collider->Move({0, -0.05f, 0});
    ASSERT_TRUE(w.collider->IsGrounded());
    EXPECT_GT(w.collider->groundNormal.y, 0.001f);
    EXPECT_GT(w.collider->groundNormal.x, 0.0f) << "the edge pushes outwards too";
}

TEST(MapCollision, PlantsFluidsAndAirDoNotCollide) {
    CharacterWorld w;
    for (const Block* b : std::initializer_list<const Block*>{w.plant, w.water, nullptr}) {
        w.Put(b, 0, 10, 0);
        w.Put(b, 0, 11, 0);
        w.SetFeet({0.1f, 10.0f, 0.0f});
        w.collider->Move({0, -0.1f, 0});
        ExpectNear(w.Feet(), {0.1f, 9.9f, 0.0f});
        EXPECT_FALSE(w.collider->IsGrounded());
    }
}

TEST(MapCollision, CentreInsideASolidBlockIsNotPushedByIt) {
    CharacterWorld w;
    w.Put(w.stone, 0, 10, 0);
    w.SetFeet({0.0f, 9.8f, 0.0f});  // lower sphere centre at 10.15, inside the block
    w.collider->Move({0, 0, 0});
    ExpectNear(w.Feet(), {0.0f, 9.8f, 0.0f});
}

TEST(MapCollision, UnloadedChunksAndTheMissingMapAreEmpty) {
    CharacterWorld w;
    w.SetFeet({1000, 40, -1000});
    w.collider->Move({0, -0.1f, 0});
    EXPECT_NEAR(w.Feet().y, 39.9f, EPS);
    w.collider->map = nullptr;
    w.collider->Move({0, -0.1f, 0});
    EXPECT_NEAR(w.Feet().y, 39.8f, EPS);
}

}  // namespace
