/*
 * Holds the bike and rider data built into the game against the JSON files that describe the art,
 * then checks the objects made from that data. The first two tests compare definitions field by
 * field, bikes in pixels and riders in pixels divided by 100. The third builds a ride for each
 * bike and walks its objects for tags and collision groups. The last confirms that repeated calls
 * hand out the same template objects.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio_source.h"
#include "engine/physics.h"
#include "riding/fw_pref.h"
#include "riding/motor_sound.h"
#include "scenes/bike_templates.h"
#include "scenes/rider_templates.h"
#include "tests/riding/ride_fixture.h"

namespace {

// A file that cannot be opened leaves the stream failed, and parsing it throws, so the test fails
// here instead of comparing against empty data.
nlohmann::json ReadJson(const std::string& relative) {
    std::ifstream in(std::string(BP_SOURCE_ASSETS_DIR) + "/" + relative);
    return nlohmann::json::parse(in);
}

// Expects an array of at least two numbers, [x, y]; indexing a const json array past its end is
// not checked.
bp::Vec2 Px(const nlohmann::json& j) { return {j[0].get<float>(), j[1].get<float>()}; }

TEST(TemplatesTest, BikeDefinitionsMatchTheArtGeometry) {
    const nlohmann::json g = ReadJson("bikes/geometry.json");
    const auto& defs = bp::BikeDefs();
    ASSERT_EQ(defs.size(), 6u);
    // Fatal, because the loop indexes g by positions in defs without a bounds check.
    ASSERT_EQ(g.size(), defs.size());
    for (size_t i = 0; i < defs.size(); ++i) {
        const nlohmann::json& b = g[i];
        const bp::BikeDef& d = defs[i];
        SCOPED_TRACE(d.name);
        // The id has to equal the position: the ride fixture uses a bike id directly as an index
        // into the templates.
        EXPECT_EQ(b["id"].get<size_t>(), i);
        EXPECT_EQ(b["name"].get<std::string>(), d.name);
        EXPECT_EQ(b["body"]["file"].get<std::string>(), d.bodySprite);
        EXPECT_EQ(bp::Vec2(b["body"]["w"].get<float>(), b["body"]["h"].get<float>()), d.bodyPx);
        EXPECT_EQ(b["wheel"]["radius"].get<float>(), d.rearRadiusPx);
        // Bikes whose two wheels are alike have no "wheel_front" entry and take "wheel" for both
        // ends. The contains() test must come first, since a const json object may not be indexed
        // with a missing key.
        const auto& front = b.contains("wheel_front") ? b["wheel_front"] : b["wheel"];
        EXPECT_EQ(front["radius"].get<float>(), d.frontRadiusPx);
        EXPECT_EQ(front["file"].get<std::string>(), d.frontWheelSprite);
        EXPECT_EQ(b["fender"]["file"].get<std::string>(), d.fenderSprite);
        EXPECT_EQ(Px(b["rear_axle"]), d.rearAxlePx);
        EXPECT_EQ(Px(b["front_axle"]), d.frontAxlePx);
        EXPECT_EQ(Px(b["seat"]), d.seatPx);
        EXPECT_EQ(Px(b["hand"]), d.handPx);
        EXPECT_EQ(Px(b["peg"]), d.pegPx);
        EXPECT_EQ(b["ground_y"].get<float>(), d.groundYPx);
        ASSERT_EQ(b["hull"].size(), d.hullPx.size());
        for (size_t k = 0; k < d.hullPx.size(); ++k) EXPECT_EQ(Px(b["hull"][k]), d.hullPx[k]);
        // Both tyres stand on the ground line.
        EXPECT_EQ(d.rearAxlePx.y + d.rearRadiusPx, d.groundYPx);
        // Image y grows downward, so axle y plus radius is the lowest point of the tyre. With
        // unequal wheels the axles differ in height and still share one ground line.
        EXPECT_EQ(d.frontAxlePx.y + d.frontRadiusPx, d.groundYPx);
    }
}

TEST(TemplatesTest, RiderMeasurementsMatchTheArtGeometry) {
    const nlohmann::json g = ReadJson("riders/geometry.json");
    namespace rg = bp::rider_geometry;
    // Lengths are stored at 100 pixels to the unit, so 120 pixels would be 1.2. The float
    // comparison allows for rounding in the division.
    EXPECT_FLOAT_EQ(g["upperarm"]["len"].get<float>() / 100, rg::kUpperArm);
    EXPECT_FLOAT_EQ(g["forearm"]["len"].get<float>() / 100, rg::kForearm);
    EXPECT_FLOAT_EQ(g["thigh"]["len"].get<float>() / 100, rg::kThigh);
    EXPECT_FLOAT_EQ(g["shin"]["len"].get<float>() / 100, rg::kShin);
    const bp::Vec2 hip = Px(g["torso"]["hip"]), shoulder = Px(g["torso"]["shoulder"]);
    EXPECT_FLOAT_EQ((shoulder.x - hip.x) / 100, rg::kShoulder.x);
    // Hip minus shoulder, the reverse of the x line, because y points down in the art and up in
    // the game: a hip at y 300 and a shoulder at 180 give +1.2.
    EXPECT_FLOAT_EQ((hip.y - shoulder.y) / 100, rg::kShoulder.y);
    const auto& suits = bp::RiderDefs();
    // The order matters as much as the names, since a suit id is an index into this list.
    const char* names[] = {"BLACK", "RED", "SILVER", "GREEN", "BLUE", "YELLOW"};
    ASSERT_EQ(suits.size(), 6u);
    for (size_t i = 0; i < suits.size(); ++i) {
        EXPECT_STREQ(suits[i].suit, names[i]);
        const auto& files = g["files"][names[i]];
        EXPECT_EQ(files["torso"].get<std::string>(), suits[i].torso);
        EXPECT_EQ(files["upperarm"].get<std::string>(), suits[i].upperArm);
        EXPECT_EQ(files["forearm"].get<std::string>(), suits[i].forearm);
        EXPECT_EQ(files["thigh"].get<std::string>(), suits[i].thigh);
        EXPECT_EQ(files["shin"].get<std::string>(), suits[i].shin);
    }
}

TEST(TemplatesTest, EveryBikeAndRiderCarriesTheTagsTheScenesLookFor) {
    for (int bike = 0; bike < 6; ++bike) {
        // Bike and suit share one number, so six rides cover all six of each, though not every
        // pairing. A new engine per pass keeps the tag searches from finding an earlier bike's
        // parts.
        ride_test::Ride r("tags", {.bike = bike, .suit = bike});
        SCOPED_TRACE(bike);
        EXPECT_EQ(r.bike->tag(), "bikeExist");
        for (const char* tag :
             {"assPos", "handPos", "bootPos", "FW", "FWPos", "RWAnim", "FWAnim", "Wing"})
            EXPECT_NE(r.e.FindWithTag(tag), nullptr) << tag;
        EXPECT_EQ(r.rider->tag(), "Rider");
        EXPECT_NE(r.rider->GetComponent<bp::Rigidbody2D>(), nullptr);
        for (const char* tag : {"Ass", "Hand", "Boot"}) {
            bp::GameObject* part = r.e.FindWithTag(tag);
            ASSERT_NE(part, nullptr) << tag;
            EXPECT_EQ(part->parent(), r.rider);
        }
        // The parts of the bike never collide with each other: one negative group.
        for (const auto& o : r.e.objects()) {
            if (o->destroyed()) continue;
            bool ours = false;
            // Climbs from the object itself to its root, so parts count at any depth while the
            // road and the pads drop out.
            for (const bp::GameObject* q = o.get(); q; q = q->parent())
                ours |= q == r.bike || q == r.rider;
            if (!ours) continue;
            for (const auto& c : o->components()) {
                if (auto* col = dynamic_cast<bp::Collider2D*>(c.get())) {
                    EXPECT_EQ(col->groupIndex, bp::kBikeCollisionGroup) << o->name();
                }
            }
        }
        auto* engine = r.bike->FindChild("Engine");
        ASSERT_NE(engine, nullptr);
        EXPECT_NE(engine->GetComponent<motorSound>(), nullptr);
        EXPECT_TRUE(engine->GetComponent<bp::AudioSource>()->playOnAwake);
    }
}

TEST(TemplatesTest, TemplatesAreMadeOnceAndShared) {
    // Both results stay alive together, so equal addresses mean one shared object and not memory
    // freed by the first call and used again by the second.
    const auto a = bp::BikeTemplates(), b = bp::BikeTemplates();
    ASSERT_EQ(a.size(), 6u);
    EXPECT_EQ(a[0].get(), b[0].get());
    EXPECT_EQ(bp::RiderTemplates().size(), 6u);
    EXPECT_EQ(bp::RiderTemplates()[5].get(), bp::RiderTemplates()[5].get());
}

}  // namespace
