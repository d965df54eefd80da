/*
 * Checks the "bike" entry that AddRideReport writes into a JSON object, first from a full ride
 * fixture and then from a bare engine, where the object must stay empty.
 */
#include "riding/ride_report.h"

#include <gtest/gtest.h>

#include "tests/riding/ride_fixture.h"

namespace {

TEST(RideReportTest, AddsTheBikeWhenThereIsOne) {
    ride_test::Ride r("report");
    r.fw->speed = 42.5f;
    nlohmann::ordered_json j = {{"scene", "Game"}};
    AddRideReport(r.e, j);
    ASSERT_TRUE(j.contains("bike"));
    EXPECT_EQ(j["bike"]["name"], "DIRT 400");
    EXPECT_EQ(j["bike"]["maxSpeed"], 150);
    // 42.5 has an exact binary form, so it can be compared for equality after passing through
    // JSON.
    EXPECT_EQ(j["bike"]["speed"], 42.5f);
    EXPECT_EQ(j["bike"]["upAngle"], 0);
    EXPECT_EQ(j["bike"]["onGround"], true);
    EXPECT_EQ(j["bike"]["rwGround"], true);
    EXPECT_EQ(j["bike"]["crashed"], false);
    r.body->Crash();
    // Reporting again into the same object must refresh the bike's values and leave the scene key
    // alone.
    AddRideReport(r.e, j);
    EXPECT_EQ(j["bike"]["crashed"], true);
    EXPECT_EQ(j["scene"], "Game");
}

TEST(RideReportTest, NamesTheBikeRidden) {
    ride_test::Ride r("report_cruiser", {.bike = 4});
    nlohmann::ordered_json j;
    AddRideReport(r.e, j);
    EXPECT_EQ(j["bike"]["name"], "HELL'S CRUISER");
    EXPECT_EQ(j["bike"]["maxSpeed"], 350);
}

TEST(RideReportTest, AddsNothingWithoutABike) {
    bp::Engine e(ride_test::ScreenConfig(1280, 720, ride_test::FreshDir("report_none")));
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    AddRideReport(e, j);
    EXPECT_TRUE(j.empty());
}

}  // namespace
