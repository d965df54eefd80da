/*
 * Follows one level ride from its first counted step to its end. Start loads the runs to race and
 * asks the server for a newer world's best; from then on FixedUpdate samples the bike and checks
 * for the finish, while Update watches for a crash. Either ending makes over() true, which stops
 * recording and shuts out late world runs. The Drawn functions turn the step counters into values
 * for the frame between two physics steps.
 */
#include "run/run_recorder.h"

#include <algorithm>

#include "data/save_system.h"
#include "platform/device.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/math.h"
#include "riding/fw_pref.h"
#include "riding/moto_body.h"
#include "riding/rw.h"
#include "riding/wheel_pos_colider.h"
#include "run/game_statistic.h"
#include "engine/games_services.h"
#include "run/ghost_file.h"
#include "run/ghost_store.h"
#include "sdk/online_games_services.h"

RunRecorder::RunRecorder() : alive_(std::make_shared<RunRecorder*>(this)) {}
// The server's answer holds only a weak reference and also tests the pointer inside, so it does
// not call into a recorder that is gone.
RunRecorder::~RunRecorder() { *alive_ = nullptr; }

void RunRecorder::Start() {
    gs = gameObject().GetComponent<GameStatistic>();
    SV = engine().FindComponentWithTag<SaveSystem>("SaveSystem");
    wheel = engine().FindComponentWithTag<FWPref>("FW");
    fwp = engine().FindComponentWithTag<WheelPosColider>("FWPos");
    body = wheel && wheel->motoBody ? wheel->motoBody->GetComponent<MotoBody>() : nullptr;
    if (!gs || !SV) {
        engine().log().Warn("ghost", "no level statistics or save here; the run is not recorded");
        // store_ stays null on this path, and AtFinish then neither reports nor keeps the run.
        return;
    }
    run.Reserve();
    run.chapter = SV->sv.chapterSel;
    run.level = SV->sv.levelSel;
    run.bike = SV->sv.bikeSel;
    run.suit = SV->sv.suitSel;
    run.stepSeconds = engine().fixedDeltaTime();
    store_ = std::make_unique<GhostStore>(engine().device().dataDir(), engine().log());
    bool unusable = false;
    best = store_->Load(run.chapter, run.level, &unusable);
    // The best run would vanish unseen otherwise.
    if (auto* status = engine().FindComponentWithTag<SaveStatus>("SaveStatus"); unusable && status)
        status->Report(SaveStatus::Problem::GhostUnusable);
    // The settings and the own best must both be in place before any OfferWorld, which compares
    // the two runs through ownRaced.
    ghosts = ghost_setting::Get(engine().prefs());
    if (ghost_setting::World(ghosts))
        if (std::optional<WorldRun> w = store_->LoadWorld(run.chapter, run.level)) OfferWorld(std::move(*w));
    // The cached run is already on offer; a fetched one replaces it if the bike has not moved by
    // then.
    FetchWorld();
}

void RunRecorder::FetchWorld() {
    auto* online = dynamic_cast<bp::OnlineGamesServices*>(&engine().games());
    if (!online || !ghost_setting::World(ghosts)) return;
    const int32_t chapter = run.chapter, level = run.level;
    const std::string board = world_best::Board(chapter, level);
    bp::Log& log = engine().log();
    // The callback carries its own copy of the store and the level's numbers, so it can cache the
    // answer after this recorder has been destroyed.
    online->transport().Send(
        {"GET", "/v1/boards/" + bp::EscapePathSegment(board) + "/best-run", {}, {}},
        [alive = std::weak_ptr<RunRecorder*>(alive_), store = *store_, chapter, level, board, &log](bp::HttpAnswer a) {
            if (a.status == 404) return;  // nobody has won the level on the server yet
            if (a.status != 200) {
                log.Write("ghost: the world's best run of " + board + " is not at hand (" +
                          (a.status == 0 ? a.problem : "HTTP " + std::to_string(a.status)) + ")");
                return;
            }
            std::string why;
            std::optional<WorldRun> w = world_best::Read(a.body, chapter, level, &why);
            if (!w) {
                log.Warn("ghost", "the server's best run of " + board + " is refused: " + why +
                                      "; the level rides without it");
                return;
            }
            // Cached before it is offered, so a run that arrives too late for this ride is still
            // kept.
            store.KeepWorld(chapter, level, a.body);
            const auto self = alive.lock();
            if (self && *self) (*self)->OfferWorld(std::move(*w));
        });
}

const GhostTrack* RunRecorder::ownRaced() const {
    return ghost_setting::Own(ghosts) && best ? &*best : nullptr;
}

const GhostTrack* RunRecorder::worldRaced() const {
    return ghost_setting::World(ghosts) && world && !worldIsOwn_ ? &world->track : nullptr;
}

bool RunRecorder::OfferWorld(WorldRun w) {
    if (movedAt_ >= 0 || over()) return false;
    // The player's own best may be the world's: one ghost of it is enough.
    worldIsOwn_ = ownRaced() && ghost_file::Encode(*best) == ghost_file::Encode(w.track);
    world = std::move(w);
    return true;
}

void RunRecorder::FixedUpdate() {
    if (!gs || over()) return;
    // Sampled before the finish is judged, so the finishing step is part of the track that gets
    // reported and kept.
    if (gs->start && wheel && body) Sample();
    if (gs->finished()) AtFinish();
}

void RunRecorder::Sample() {
    TrackSample s;
    s.distance = gs->distance;
    s.speed = wheel->speed;
    float a = bp::NormalizeDegrees(body->gameObject().rotation());
    // Brings the angle to a signed one, nose down negative: 350 becomes -10.
    s.angle = a > 180 ? a - 360 : a;
    s.frontY = wheel->gameObject().position().y;
    s.rearY = wheel->rw ? wheel->rw->position().y : s.frontY;
    s.frontOnGround = fwp && fwp->onGround;
    s.rearOnGround = wheel->RW && wheel->RW->rwGround;
    s.stoppie = wheel->stoppie;
    Record(s);
}

void RunRecorder::Record(const TrackSample& s) {
    run.Record(s);
    // steps_ has not been raised yet, so this is the step's index, counted from 0.
    if (movedAt_ < 0 && s.speed >= GhostTrack::kMovingKmh) movedAt_ = static_cast<int64_t>(steps_);
    // The first step has no predecessor; using its own distance keeps DrawnDistance from sweeping
    // up from 0.
    lastDistance_ = steps_ == 0 ? s.distance : distance_;
    distance_ = s.distance;
    ++steps_;
}

void RunRecorder::Update() {
    if (over()) return;
    if (body && body->crashed()) crashed_ = true;
    // A finish outside a physics step (none in the game) is still judged.
    if (gs && gs->finished()) AtFinish();
}

void RunRecorder::AtFinish() {
    finished_ = true;
    // Judged by the score the finish paid, as the finish judged the win.
    const float score = gs->finishScore();
    const bool won = score >= static_cast<float>(gs->ScoreGoal);
    if (!won || !store_) return;
    // Set before Report and Keep, which both pass on the whole track.
    run.score = score;
    // Reported ahead of the comparison with the best, so a won run that is no record still goes
    // out. A tie keeps the older best.
    Report(score);
    if (best && score <= best->score) return;
    keptAsBest_ = store_->Keep(run);
}

void RunRecorder::Report(float score) {
    // The level's board keeps the player's best; a shared board checks the points on the track.
    engine().games().ReportRun(static_cast<int64_t>(score), world_best::Board(run.chapter, run.level),
                               ghost_file::Encode(run), [](bool) {});
}

double RunRecorder::DrawnSeconds() const {
    if (steps_ < 2) return 0;
    const double t = engine().time().interpolation;
    return (static_cast<double>(steps_ - 2) + t) * run.stepSeconds;
}

double RunRecorder::DrawnSecondsMoving() const {
    if (movedAt_ < 0) return -1;
    // Drawing trails the newest step, so just after the first movement the difference can be
    // negative; it is held at 0, as a negative result means not moved yet.
    return std::max(0.0, DrawnSeconds() - static_cast<double>(movedAt_) * run.stepSeconds);
}

float RunRecorder::DrawnDistance() const {
    return lastDistance_ + (distance_ - lastDistance_) * engine().time().interpolation;
}
