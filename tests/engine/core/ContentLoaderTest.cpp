/*
 * Checks how ContentLoader turns JSON into live objects and stored templates. The tests feed it
 * text through Load or LoadTemplates and then follow names, fields and references in the World.
 * Templates are stored first and copied later, either by a later template file or by a scene, and
 * the recurring question is whether a reference inside a copy points into that copy. Bad content
 * has to end in a ContentError that names the file, the path inside the JSON and the problem.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/Behaviour.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/ContentLoader.h"
#include "engine/core/Fields.h"
#include "engine/core/World.h"

namespace engine {
namespace {

// A component with one field of each kind the tests load: numbers, a flag, text, a vector, a list,
// a reference to an object and one to a template. The defaults matter, since tests check that keys
// left out keep them.
class Lamp : public BehaviourOf<Lamp> {
public:
    float intensity = 1.0f;
    int count = 3;
    bool flicker = false;
    std::string label = "lamp";
    Vec3 offset{0.0f};
    std::vector<float> steps;
    // Written in JSON as a path that starts at the root's name, such as "Post/Top". When a
    // template is copied, it is turned to the matching object of the copy.
    Ref<SceneObject> target;
    // Written as a template's name. Unlike the object reference it keeps pointing to the stored
    // template when its owner is copied.
    TemplateRef spark;
    // The strings are the JSON keys. A key that is not declared here is refused with "Lamp has no
    // field", so a new member can be loaded only once it is added to this list.
    static void DeclareFields(FieldBuilder<Lamp>& f) {
        f.Add("intensity", &Lamp::intensity)
            .Add("count", &Lamp::count)
            .Add("flicker", &Lamp::flicker)
            .Add("label", &Lamp::label)
            .Add("offset", &Lamp::offset)
            .Add("steps", &Lamp::steps)
            .Add("target", &Lamp::target)
            .Add("spark", &Lamp::spark);
    }
};

class ContentLoaderTest : public ::testing::Test {
protected:
    // The registry is one for the whole process while SetUp runs before each test, so the same
    // type is registered under the same name again and again.
    void SetUp() override { ComponentRegistry::Instance().Register<Lamp>("Lamp"); }
    // The file name serves only as the start of error messages; no such file is read.
    std::vector<SceneObject*> Load(const char* text) {
        return loader.LoadObjects(nlohmann::json::parse(text), "scene.json");
    }
    // Gives the message of a failed load, or "no error" if it went through, so that a comparison
    // fails with readable text. Other exceptions, such as a JSON syntax error in a test's own
    // text, are not caught and fail the test.
    std::string ErrorOf(const char* text) {
        try {
            Load(text);
        } catch (const ContentError& error) {
            return error.what();
        }
        return "no error";
    }
    World world;
    ContentLoader loader{world};
};

TEST_F(ContentLoaderTest, FieldsLoadAndMissingOnesKeepTheirDefaults) {
    // The lamp's target is a child of the lamp's own object, so the path can be resolved only once
    // the children exist as well.
    auto roots = Load(R"({"objects": [
        {"name": "Post", "tag": "Prop", "layer": 3, "position": [1, 2, 3], "rotation": [0, 90, 0],
         "components": [{"type": "Lamp", "intensity": 2.5, "steps": [1, 2], "target": "Post/Top"}],
         "children": [{"name": "Top", "position": [0, 1, 0]}]}]})");
    ASSERT_EQ(roots.size(), 1u);
    SceneObject& post = *roots[0];
    EXPECT_EQ(post.Tag(), "Prop");
    EXPECT_EQ(post.Layer(), 3);
    auto* lamp = post.GetComponent<Lamp>();
    ASSERT_NE(lamp, nullptr);
    EXPECT_FLOAT_EQ(lamp->intensity, 2.5f);
    EXPECT_EQ(lamp->count, 3);
    EXPECT_EQ(lamp->label, "lamp");
    EXPECT_EQ(lamp->steps, (std::vector<float>{1, 2}));
    EXPECT_EQ(lamp->target.Get(), post.FindChild("Top"));
    // The parent stands at height 2 and the child 1 above it, which makes 3; the parent's turn is
    // about the vertical axis and does not change that.
    EXPECT_NEAR(post.FindChild("Top")->GetTransform().Position().y, 3.0f, 1e-5f);
    // A dump also holds fields the JSON left out: the count of 3 is the default.
    const Json dump = ComponentRegistry::Instance().Dump(*lamp);
    EXPECT_EQ(dump["type"], "Lamp");
    EXPECT_EQ(dump["count"], 3);
}

TEST_F(ContentLoaderTest, ErrorsNameTheFileThePathAndTheProblem) {
    struct Case {
        const char* text;
        const char* expected;
    };
    // Each expected text is only a part of the message; the first case includes the file name, the
    // rest begin at the path. The number cases show that values are refused rather than bent to
    // fit: 1.5 is not cut to 1 for a whole number, and layer 40 is not wrapped into 0 to 31.
    const Case cases[] = {
        {R"({"objects": 3})", "scene.json: at /objects: expected an array"},
        {R"({"objects": [{"tag": "x"}]})", "at /objects/0: an object needs a \"name\""},
        {R"({"objects": [{"name": "A", "colour": 1}]})", "at /objects/0/colour: unknown key"},
        {R"({"objects": [{"name": "A", "layer": 40}]})", "at /objects/0/layer: a layer is 0 to 31"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})",
         "/components/0/type: unknown component type"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Lamp", "count": 1.5}]}]})",
         "/components/0/count: expected a whole number"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Lamp", "offset": [1, 2]}]}]})",
         "/offset: expected an array of 3 numbers"},
        {R"({"objects": [{"name": "A", "components": [{"type": "Lamp", "brightness": 1}]}]})",
         "Lamp has no field \"brightness\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "Lamp", "target": "A/Missing"}]}]})",
         "/target: no object at \"A/Missing\""},
        {R"({"objects": [{"template": "Ghost", "name": "G"}]})",
         "/objects/0/template: no template named \"Ghost\""},
    };
    for (const Case& c : cases)
        EXPECT_NE(ErrorOf(c.text).find(c.expected), std::string::npos) << ErrorOf(c.text);

    // Several cases fail only at a component of the object "A", when part of the scene may have
    // been built. All cases ran in this one world, so a single object left by one of them would
    // show in the count.
    world.Tick(1.0 / 60.0);
    EXPECT_EQ(world.ObjectCount(), 0u) << "a failed load leaves nothing behind";
}

TEST_F(ContentLoaderTest, TemplatesLoadAndInstancesOverrideTheirPose) {
    loader.LoadTemplates(nlohmann::json::parse(R"({"templates": [
        {"name": "Pine", "tag": "Tree", "children": [{"name": "Crown", "position": [0, 3, 0]}],
         "components": [{"type": "Lamp", "target": "Pine/Crown", "spark": "Pine"}]}]})"),
                         "templates.json");
    ASSERT_TRUE(world.Templates().Contains("Pine"));
    // Names in template fields are checked in a step of their own, after loading, so a field may
    // name the template it stands in, as "spark" does here.
    loader.CheckTemplateNames();
    auto roots = Load(R"({"objects": [{"template": "Pine", "name": "Pine 2", "position": [5, 0, 0]}]})");
    ASSERT_EQ(roots.size(), 1u);
    EXPECT_EQ(roots[0]->Name(), "Pine 2");
    EXPECT_EQ(roots[0]->Tag(), "Tree");
    auto* lamp = roots[0]->GetComponent<Lamp>();
    // The path was written with the template's name, "Pine/Crown", but the instance is called
    // "Pine 2", so the reference cannot be found again by its text and has to be carried over to
    // the matching child.
    EXPECT_EQ(lamp->target.Get(), roots[0]->FindChild("Crown"))
        << "the instance's reference points into the instance";
    // Comparing addresses shows that the field holds the stored template itself and not a copy of
    // it.
    EXPECT_EQ(lamp->spark.Get(), &world.Templates().Get("Pine"));
}

TEST_F(ContentLoaderTest, ATemplateCopiesAnEarlierTemplateWithItsOwnReferences) {
    loader.LoadTemplates(nlohmann::json::parse(R"({"templates": [
        {"name": "Spark", "layer": 4, "components": [{"type": "Lamp", "target": "Spark/Tip"}],
         "children": [{"name": "Tip", "position": [0, 1, 0]}]}]})"),
                         "effects.json");
    // The copies are in a second file because a template can be copied only once the file that
    // holds it has been loaded. Torch uses Spark as a child under a new name, BlueSpark as a whole
    // template.
    loader.LoadTemplates(nlohmann::json::parse(R"({"templates": [
        {"name": "Torch", "components": [{"type": "Lamp", "target": "Torch/Flame/Tip"}],
         "children": [{"template": "Spark", "name": "Flame", "position": [0, 2, 0]}]},
        {"template": "Spark", "name": "BlueSpark", "tag": "Blue"}]})"),
                         "props.json");
    const SceneObject& torch = world.Templates().Get("Torch");
    const SceneObject* flame = torch.FindChild("Flame");
    ASSERT_NE(flame, nullptr);
    // The layer is not given in the second file, so the 4 comes from the source.
    EXPECT_EQ(flame->Layer(), 4);
    EXPECT_NEAR(flame->GetTransform().LocalPosition().y, 2.0f, 1e-6f) << "the copy's own pose wins";
    ASSERT_NE(flame->FindChild("Tip"), nullptr);
    EXPECT_EQ(flame->GetComponent<Lamp>()->target.Get(), flame->FindChild("Tip"))
        << "the copy points into itself";
    // A path may run through a copied part: "Tip" appears nowhere in Torch's own text and exists
    // only because Flame was copied from Spark.
    EXPECT_EQ(torch.GetComponent<Lamp>()->target.Get(), flame->FindChild("Tip"));
    const SceneObject& blue = world.Templates().Get("BlueSpark");
    EXPECT_EQ(blue.Tag(), "Blue");
    EXPECT_EQ(blue.GetComponent<Lamp>()->target.Get(), blue.FindChild("Tip"));
    EXPECT_NE(world.Templates().Get("Spark").Tag(), "Blue") << "the source is untouched";

    // This is a copy of a copy: the scene's torch is made from a template that already holds a
    // copied part, and its reference has to move along once more.
    auto roots = Load(R"({"objects": [{"template": "Torch", "name": "Torch 1"}]})");
    EXPECT_EQ(roots[0]->GetComponent<Lamp>()->target.Get(), roots[0]->FindChild("Flame/Tip"));
}

TEST_F(ContentLoaderTest, ATemplateCopyNeedsATemplateOfAnEarlierFileAndANameOfItsOwn) {
    loader.LoadTemplates(nlohmann::json::parse(R"({"templates": [{"name": "A"}]})"), "a.json");
    // In the first case the wanted template stands in the same file but further down, which is not
    // enough. In the second the copy gives no name, and the source's is not used in its place.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"templates": [{"name": "B", "children": [{"template": "Later", "name": "L"}]}, {"name": "Later"}]})",
         "t.json: at /templates/0/children/0/template: no template named \"Later\""},
        {R"({"templates": [{"template": "A"}]})", "t.json: at /templates/0: a template needs a \"name\""},
    };
    for (const auto& [text, expected] : cases) {
        std::string message = "no error";
        try {
            loader.LoadTemplates(nlohmann::json::parse(text), "t.json");
        } catch (const ContentError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(expected), std::string::npos) << message;
    }
}

// A copy's own parts apply onto the copied ones by name, components by type: the shared parts
// are written once, and each copy says only where it differs.
TEST_F(ContentLoaderTest, ACopyOverridesTheCopiedPartsByNameAndTheirComponentsByType) {
    // The source holds one part for each rule tested below: a lamp with a reference inside the
    // body, a part to remove, a deep part to reach by path and a part with two components of one
    // type.
    loader.LoadTemplates(nlohmann::json::parse(R"({"templates": [
        {"name": "Body", "children": [
          {"name": "Arm", "position": [1, 0, 0], "children": [
            {"name": "Hand", "components": [{"type": "Lamp", "intensity": 2, "label": "hand", "target": "Body/Arm"}]}]},
          {"name": "Ear", "children": [{"name": "Lobe"}]},
          {"name": "Leg", "children": [{"name": "Foot", "children": [{"name": "Toe"}, {"name": "Heel"}]}]},
          {"name": "Nose", "components": [{"type": "Lamp", "count": 1}, {"type": "Lamp", "count": 2}]}]}]})"),
                         "body.json");
    // A child whose name matches a copied part changes that part, a name with slashes reaches a
    // deeper one directly, and "Hat", which matches nothing, is added. The goblin's own lamp
    // points to "Club", a part that exists only through these overrides, so its path has to be
    // resolved after they are applied.
    loader.LoadTemplates(nlohmann::json::parse(R"({"templates": [
        {"name": "Goblin", "components": [{"type": "Lamp", "target": "Goblin/Body/Arm/Hand/Club"}], "children": [
          {"template": "Body", "name": "Body", "scale": [2, 2, 2], "children": [
            {"name": "Arm", "children": [
              {"name": "Hand", "components": [{"type": "Lamp", "intensity": 5, "enabled": false}],
               "children": [{"name": "Club", "position": [0, 1, 0]}]}]},
            {"name": "Ear", "removed": true},
            {"name": "Leg/Foot", "scale": [3, 3, 3]},
            {"name": "Leg/Foot/Toe", "removed": true},
            {"name": "Nose", "components": [{"type": "Lamp"}, {"type": "Lamp", "count": 7}, {"type": "Lamp", "count": 9}]},
            {"name": "Hat"}]}]}]})"),
                         "goblin.json");
    const SceneObject& goblin = world.Templates().Get("Goblin");
    const SceneObject* body = goblin.FindChild("Body");
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->GetTransform().LocalScale().x, 2.0f);
    const SceneObject* hand = body->FindChild("Arm/Hand");
    ASSERT_NE(hand, nullptr);
    EXPECT_FLOAT_EQ(body->FindChild("Arm")->GetTransform().LocalPosition().x, 1.0f)
        << "what it leaves is copied";
    // A count of 1 shows that the override changed the copied lamp; adding a second one would give
    // 2.
    ASSERT_EQ(hand->GetComponents<Lamp>().size(), 1u) << "the hand's lamp is the copied one, overridden";
    const Lamp& lamp = *hand->GetComponent<Lamp>();
    EXPECT_FLOAT_EQ(lamp.intensity, 5.0f);
    EXPECT_FALSE(lamp.Enabled());
    EXPECT_EQ(lamp.label, "hand") << "a field it does not name keeps the copied value";
    // The source wrote this as "Body/Arm", and the override does not mention it; it now has to
    // lead to the goblin's own arm.
    EXPECT_EQ(lamp.target.Get(), body->FindChild("Arm")) << "a copied reference points into the copy";
    EXPECT_EQ(goblin.GetComponent<Lamp>()->target.Get(), hand->FindChild("Club")) << "a new part, by path";
    EXPECT_EQ(body->FindChild("Ear"), nullptr) << "a removed part";
    const SceneObject* foot = body->FindChild("Leg/Foot");
    ASSERT_NE(foot, nullptr) << "a part named by its path keeps its own name";
    EXPECT_FLOAT_EQ(foot->GetTransform().LocalScale().x, 3.0f);
    // Toe goes and Heel stays, so removing a part by its path leaves its siblings alone.
    EXPECT_EQ(foot->FindChild("Toe"), nullptr);
    EXPECT_NE(foot->FindChild("Heel"), nullptr);
    ASSERT_NE(body->FindChild("Hat"), nullptr);
    EXPECT_EQ(body->GetTransform().Children().back()->Owner().Name(), "Hat")
        << "new parts come after the copied";
    // The copied counts are 1 and 2. The first override names no field and leaves the 1, the
    // second turns the 2 into 7, and the third finds no copied lamp left and becomes a new one
    // with 9.
    const std::vector<Lamp*> nose = body->FindChild("Nose")->GetComponents<Lamp>();
    ASSERT_EQ(nose.size(), 3u) << "the n-th of a type overrides the n-th copied; one more is new";
    EXPECT_EQ(nose[0]->count, 1);
    EXPECT_EQ(nose[1]->count, 7);
    EXPECT_EQ(nose[2]->count, 9);

    // The overrides must act on the copy alone, or later copies of Body would start from the
    // goblin's changes.
    const SceneObject& source = world.Templates().Get("Body");
    EXPECT_NE(source.FindChild("Ear"), nullptr) << "the source is untouched";
    EXPECT_FLOAT_EQ(source.FindChild("Arm/Hand")->GetComponent<Lamp>()->intensity, 2.0f);
    EXPECT_EQ(source.FindChild("Arm/Hand/Club"), nullptr);

    // In the scene's instance the added part is there, the removed one stays away, and the
    // reference leads into the instance.
    auto roots = Load(R"({"objects": [{"template": "Goblin", "name": "Goblin 1"}]})");
    EXPECT_EQ(roots[0]->GetComponent<Lamp>()->target.Get(), roots[0]->FindChild("Body/Arm/Hand/Club"));
    EXPECT_EQ(roots[0]->FindChild("Body/Ear"), nullptr);
}

TEST_F(ContentLoaderTest, ACopysOverridesThatCannotApplyAreErrors) {
    loader.LoadTemplates(
        nlohmann::json::parse(R"({"templates": [{"name": "A", "children": [{"name": "Ear"}]}]})"), "a.json");
    // A plain unknown name would be a new part, but a path such as "Ear/Tip" can only mean an
    // existing one, so a missing end is an error. The same missing path gives a different message
    // when it is to be removed. "removed" also needs a copied part to act on, so it is refused in
    // a template that copies nothing.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"templates": [{"template": "A", "name": "B", "children": [{"name": "Tail", "removed": true}]}]})",
         "t.json: at /templates/0/children/0: the copied template has no part of this name to remove"},
        {R"({"templates": [{"template": "A", "name": "B", "children": [{"name": "Ear", "removed": true, "scale": [2, 2, 2]}]}]})",
         "t.json: at /templates/0/children/0/scale: a removed part takes no other keys"},
        {R"({"templates": [{"template": "A", "name": "B", "children": [{"template": "A", "name": "Ear"}]}]})",
         "t.json: at /templates/0/children/0/name: the copy has a part \"Ear\" already"},
        {R"({"templates": [{"template": "A", "name": "B", "children": [{"name": "Ear/Tip", "scale": [2, 2, 2]}]}]})",
         "t.json: at /templates/0/children/0/name: the copy has no part at \"Ear/Tip\""},
        {R"({"templates": [{"template": "A", "name": "B", "children": [{"name": "Ear/Tip", "removed": true}]}]})",
         "t.json: at /templates/0/children/0: the copied template has no part of this name to remove"},
        {R"({"templates": [{"name": "B", "children": [{"name": "Ear", "removed": true}]}]})",
         "t.json: at /templates/0/children/0/removed: only a part that a copy copied"},
        {R"({"templates": [{"template": "A", "name": "B", "components": [{"type": "Lamp", "brightness": 1}]}]})",
         "t.json: at /templates/0/components/0/brightness: Lamp has no field"},
    };
    for (const auto& [text, expected] : cases) {
        // This text stays if the load goes through, so a case that raises no error fails the
        // search below and says why.
        std::string message = "no error";
        try {
            loader.LoadTemplates(nlohmann::json::parse(text), "t.json");
        } catch (const ContentError& error) {
            message = error.what();
        }
        EXPECT_NE(message.find(expected), std::string::npos) << message;
    }
    // A scene's copy is made live at once; its parts are overridden in a template file instead.
    EXPECT_NE(ErrorOf(R"({"objects": [{"template": "A", "name": "A 1", "children": [{"name": "Ear"}]}]})")
                  .find("scene.json: at /objects/0/children: a scene's copy of a template keeps its parts"),
              std::string::npos);
}

TEST_F(ContentLoaderTest, AnUnknownTemplateNameInAFieldIsReportedWithItsPlace) {
    // Loading goes through although "Nope" does not exist; the name is only noted, with the file
    // and the place it came from, for the check that follows.
    loader.LoadTemplates(
        nlohmann::json::parse(
            R"({"templates": [{"name": "A", "components": [{"type": "Lamp", "spark": "Nope"}]}]})"),
        "t.json");
    try {
        // The load is long over at this point, so the message can name the file and the field only
        // because they were kept with the name.
        loader.CheckTemplateNames();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what())
                      .find("t.json: at /templates/0/components/0/spark: no template named \"Nope\""),
                  std::string::npos)
            << error.what();
    }
}

TEST_F(ContentLoaderTest, AMissingOrMalformedFileIsAContentError) {
    // A file that cannot be opened gives the same exception type as bad content, so a caller needs
    // only one handler for both.
    EXPECT_THROW(ContentLoader::ReadJson("/nonexistent/file.json"), ContentError);
}

}  // namespace
}  // namespace engine
