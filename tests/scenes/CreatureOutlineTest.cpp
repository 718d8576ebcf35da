#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "creatures/CreatureWorld.h"
#include "engine/Material.h"
#include "engine/Mesh.h"
#include "engine/MeshFilter.h"
#include "engine/MeshRenderer.h"
#include "scenes/BoxModel.h"
#include "scenes/CreatureTemplates.h"

// Every creature wears a rim in a colour of its own (an inverted hull round
// its model), so it stands out from ground of its body's colour. A hull
// wound the wrong way would cover the whole creature in the rim colour.

namespace {

// How each triangle winds against its face's normal: +1 or -1, 0 if mixed.
int Winding(const Mesh& mesh) {
    const std::vector<int>& t = mesh.GetTriangles(0);
    const auto& v = mesh.vertices();
    int sign = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        const glm::vec3 n = glm::cross(v[size_t(t[i + 1])] - v[size_t(t[i])],
                                       v[size_t(t[i + 2])] - v[size_t(t[i])]);
        const int s = glm::dot(n, mesh.normals()[size_t(t[i])]) > 0 ? 1 : -1;
        if (sign != 0 && s != sign) return 0;
        sign = s;
    }
    return sign;
}

float Luma(glm::vec4 c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

GameObject* Child(GameObject& o, const std::string& name) {
    for (Transform* t : o.transform().children())
        if (t->gameObject().name() == name) return &t->gameObject();
    return nullptr;
}

TEST(BoxOutline, TheHullWindsAgainstTheModelsFaces) {
    const BoxPart parts[] = {{{0, 0.3f, 0}, {0.8f, 0.6f, 0.9f}, {1, 0, 0, 1}},
                             {{0.2f, 0.9f, 0.1f}, {0.1f, 0.2f, 0.3f}, {0, 1, 0, 1}}};
    const int outward = Winding(*BuildBoxMesh(parts));
    const int inward = Winding(*BuildBoxMesh(parts, true));
    ASSERT_NE(outward, 0) << "the model's faces wind one way";
    EXPECT_EQ(inward, -outward);
}

TEST(BoxOutline, EveryCreatureWearsARimInAColourApartFromItsBody) {
    constexpr float MIN_MARGIN = 0.05f;     // model units each side
    constexpr float MIN_LUMA_STEP = 0.12f;  // rim against body
    CreatureWorld w;
    w.Floor(55, -10, 10, -10, 10);
    std::vector<std::pair<std::string, Template>> creatures;
    for (const WildKind& kind : WILD_KINDS)
        creatures.push_back({std::string(kind.tag), WildCreatureTemplate(kind.tag)});
    for (const CompanionKind& kind : COMPANION_KINDS)
        for (int form = 0; form < CompanionFormCount(kind.tag); ++form)
            creatures.push_back({std::string(kind.tag) + " form " + std::to_string(form),
                                 CompanionTemplate(kind.tag, form)});
    for (const auto& [what, tpl] : creatures) {
        SCOPED_TRACE(what);
        GameObject& o = w.engine.scene().Instantiate(tpl, {0, 56, 0}, glm::quat(1, 0, 0, 0));
        w.Frame();
        GameObject* model = Child(o, "Model");
        ASSERT_NE(model, nullptr);
        GameObject* outline = Child(*model, "Outline");
        ASSERT_NE(outline, nullptr);
        const Mesh& body = *model->GetComponent<MeshFilter>()->mesh;
        const Mesh& hull = *outline->GetComponent<MeshFilter>()->mesh;
        EXPECT_EQ(Winding(hull), -Winding(body));
        EXPECT_TRUE(glm::all(glm::lessThanEqual(hull.boundsMin(), body.boundsMin() - MIN_MARGIN)));
        EXPECT_TRUE(
            glm::all(glm::greaterThanEqual(hull.boundsMax(), body.boundsMax() + MIN_MARGIN)));
        const MeshRenderer& r = *outline->GetComponent<MeshRenderer>();
        EXPECT_EQ(r.materials.at(0)->shader, "Unlit") << "the rim keeps its colour in shade";
        EXPECT_FALSE(r.castShadows);
        // The first box is the body.
        EXPECT_GE(std::abs(Luma(hull.colors().at(0)) - Luma(body.colors().at(0))), MIN_LUMA_STEP);
        w.engine.scene().Destroy(o);
        w.Frame();
    }
}

}  // namespace
