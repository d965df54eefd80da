/*
 * Fills an engine's set of services: audio, device, preferences, ads, games and clock, then the
 * hooks that tie ads and text input to the frame loop. Order matters in one place: the preferences
 * must exist before the games service is chosen, because the server address may come from them.
 * The address is looked for in the config, then the preferences, then the page's origin, and the
 * first one that is not empty decides.
 */
#include "engine/engine.h"

#include "engine/audio_device.h"
#include "engine/text_safety.h"
#include "platform/browser.h"
#include "platform/clock.h"
#include "platform/device.h"
#include "platform/prefs.h"
#include "sdk/ads_sdk.h"
#include "sdk/local_games_services.h"
#include "sdk/online_games_services.h"

namespace bp {

void StandardServices(Engine& engine, EngineServices& s) {
    const EngineConfig& config = engine.config();
    Log& log = engine.log();
    s.audio = AudioDevice::Create(config.nullAudio, log);
    s.device = MakeService<Device>(config.dataDir, config.language, log);
    s.prefs = MakeService<Prefs>(JoinPath(config.dataDir, "prefs.json"), log);
    s.ads = MakeService<AdsSdk>(engine);
    const LocalGamesServices::Account account{BP_GAMES_APPLICATION_ID, BP_GAMES_CLIENT_ID};
    std::string server = config.server;
    if (server.empty()) server = s.prefs->GetString("Server");
    // A page is served by its score server unless told otherwise.
    if (server.empty()) server = browser::PageOrigin();
    if (IsServerUrl(server)) {
        OnlineGamesServices::Options options;
        options.server = server;
        s.games = std::make_unique<OnlineGamesServices>(engine, account, options);
    } else if (!server.empty()) {
        log.Warn("games", "the server " + Quoted(server) + " is no http:// or https:// address; the board is local");
    }
    // Still empty when there was no address or an unusable one, so a game always gets a games
    // service.
    if (!s.games) s.games = std::make_unique<LocalGamesServices>(engine, account);
    s.clock = MakeService<Clock>();

    AdsSdk& ads = *s.ads;
    ads.fill = config.adFill == "always"  ? AdFill::Always
               : config.adFill == "never" ? AdFill::Never
                                          : AdFill::Random;
    // A negative value leaves the latency AdsSdk starts with.
    if (config.adLatencyFrames >= 0) ads.latencyFrames = config.adLatencyFrames;
    // Both hooks hold references into the services, so the ads and device objects must outlive
    // them.
    s.beforeInput = [&ads] { ads.Update(); };
    Device& device = *s.device;
    s.textInput = [&device](bool on) {
        if (on)
            device.StartTextInput();
        else
            device.StopTextInput();
    };
}

}  // namespace bp
