/*
 * Collects the drive's figures, the bike's catalogue name and the body's crash state into one JSON
 * object, moved into the report at the end; without a drive tagged FW the report is left as it
 * was.
 */
#include "riding/ride_report.h"

#include "data/save_system.h"
#include "engine/engine.h"
#include "riding/fw_pref.h"
#include "riding/lookup.h"
#include "riding/moto_body.h"
#include "riding/rw.h"

void AddRideReport(bp::Engine& e, nlohmann::ordered_json& report) {
    const FWPref* fw = e.FindComponentWithTag<FWPref>("FW");
    if (!fw) return;
    const MotoBody* body = fw->motoBody ? fw->motoBody->GetComponent<MotoBody>() : nullptr;
    nlohmann::ordered_json bike;
    // The bike ridden: the catalogue bike the drive took its figures from.
    const int32_t sel = fw->SV ? fw->SV->sv.bikeSel : -1;
    // A selection outside the catalogue leaves out only the name. The sign is tested first because
    // a negative value cast to size_t would turn huge.
    if (fw->SV && sel >= 0 && static_cast<size_t>(sel) < fw->SV->svIn.bikes.size())
        bike["name"] = fw->SV->svIn.bikes[static_cast<size_t>(sel)].name;
    bike["maxSpeed"] = fw->maxSpeed;
    bike["speed"] = fw->speed;
    bike["upAngle"] = fw->upAngle;
    bike["onGround"] = fw->onGround;
    bike["rwGround"] = fw->RW && fw->RW->rwGround;
    bike["crashed"] = body && body->crashed();
    report["bike"] = std::move(bike);
}
