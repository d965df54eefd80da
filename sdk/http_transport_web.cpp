/*
 * Sends HTTP requests through the browser's fetch and runs delayed calls on browser timers, in
 * Emscripten builds only. A request or timer becomes a heap object whose pointer travels through
 * the C callback and is freed there. The callback does not call back into the game: it posts the
 * result to the engine's main thread. A weak reference to the transport's token is checked before
 * posting and again before running, so a result that comes after the transport is gone is dropped.
 */
#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cstring>
#include <vector>

#include "engine/engine.h"
#include "sdk/http_transport.h"

namespace bp {

namespace {

// The browser's fetch, asynchronous on the main thread (the page has no threads). Its
// callbacks come between frames; they hand the answer to the engine for the next frame start.
class FetchTransport final : public TimedHttpTransport {
public:
    FetchTransport(Engine& engine, HttpOptions options) : engine_(engine), options_(std::move(options)) {}

    void Send(HttpRequest request, std::function<void(HttpAnswer)> done) override {
        // The attributes below point into the job's headers and body, so these live on the heap
        // until Finish takes the job back.
        auto* job = new Job{&engine_, alive_, std::move(request), {}, {}, {}, std::move(done),
                            options_.longestAnswer};
        job->url = ServerUrl(options_.server, job->request.path);
        job->headerText = {"Accept", "application/json"};
        if (!job->request.body.empty()) job->headerText.insert(job->headerText.end(), {"Content-Type", "application/json"});
        if (!job->request.token.empty())
            job->headerText.insert(job->headerText.end(), {"Authorization", "Bearer " + job->request.token});
        // Pointers are taken only once headerText is complete: growing the vector later could move
        // its strings and leave them dangling. Names and values alternate, and a null pointer ends
        // the list.
        for (const std::string& h : job->headerText) job->headers.push_back(h.c_str());
        job->headers.push_back(nullptr);

        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        // The attributes were zeroed by init, so copying one byte less than the array holds keeps
        // the text terminated.
        std::strncpy(attr.requestMethod, job->request.method.c_str(), sizeof attr.requestMethod - 1);
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.timeoutMSecs = static_cast<uint32_t>(options_.totalTimeoutMs);
        attr.requestHeaders = job->headers.data();
        if (!job->request.body.empty()) {
            attr.requestData = job->request.body.data();
            attr.requestDataSize = job->request.body.size();
        }
        attr.userData = job;
        attr.onsuccess = &FetchTransport::Finish;
        attr.onerror = &FetchTransport::Finish;
        emscripten_fetch(&attr, job->url.c_str());
    }

    void After(int milliseconds, std::function<void()> fn) override {
        auto* timer = new Timer{&engine_, alive_, std::move(fn)};
        emscripten_set_timeout(&FetchTransport::Fire, milliseconds > 0 ? milliseconds : 0, timer);
    }

private:
    struct Job {
        Engine* engine;
        std::weak_ptr<int> alive;
        HttpRequest request;
        std::string url;
        std::vector<std::string> headerText;
        std::vector<const char*> headers;
        std::function<void(HttpAnswer)> done;
        size_t longest;
    };
    struct Timer {
        Engine* engine;
        std::weak_ptr<int> alive;
        std::function<void()> fn;
    };

    static void Finish(emscripten_fetch_t* fetch) {
        // Owning the job from here frees it on each way out.
        std::unique_ptr<Job> job(static_cast<Job*>(fetch->userData));
        HttpAnswer answer;
        answer.status = fetch->status;
        // An answer of exactly `longest` bytes still passes; one byte more is reported with status
        // 0, as when no answer came.
        if (answer.status != 0 && fetch->numBytes > job->longest) {
            answer.status = 0;
            answer.problem = "the answer is too long";
        } else if (answer.status != 0) {
            answer.body.assign(fetch->data ? fetch->data : "", static_cast<size_t>(fetch->numBytes));
        } else {
            answer.problem = "no answer from the server (offline, timed out or refused by the browser)";
        }
        // Closing frees the fetch's data, so the body is copied out above first.
        emscripten_fetch_close(fetch);
        if (job->alive.expired()) return;  // the transport went first; so did its engine's callers
        // The job dies with this function, so the lambda takes what it needs along.
        job->engine->PostToMainThread(
            [alive = job->alive, done = std::move(job->done), answer = std::move(answer)]() mutable {
                if (!alive.expired()) done(std::move(answer));
            });
    }

    static void Fire(void* data) {
        std::unique_ptr<Timer> timer(static_cast<Timer*>(data));
        if (timer->alive.expired()) return;
        timer->engine->PostToMainThread([alive = timer->alive, fn = std::move(timer->fn)] {
            if (!alive.expired()) fn();
        });
    }

    // Used by callbacks while the transport lives, so the engine must outlive it.
    Engine& engine_;
    const HttpOptions options_;
    // Only its lifetime matters, not its value: the transport holds the one strong reference.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace

std::unique_ptr<TimedHttpTransport> MakeHttpTransport(Engine& engine, HttpOptions options) {
    return std::make_unique<FetchTransport>(engine, std::move(options));
}

}  // namespace bp
#endif  // __EMSCRIPTEN__
