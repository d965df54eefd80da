/*
 * Runs HTTP exchanges and timers on one worker thread, built only outside the browser. Send and
 * After queue work under the mutex and wake the worker; Run takes the queue, drives libcurl, and
 * passes answers and due timers through Deliver to the main thread. The worker alone uses the
 * exchanges under way until the destructor has joined it. The destructor belongs on the main
 * thread, like the callbacks, since that is what makes the check in Deliver reliable.
 */
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/engine.h"
#include "sdk/http_transport.h"

namespace bp {

namespace {

using Clock = std::chrono::steady_clock;

// Every exchange is its own easy handle on one multi handle, so a slow answer holds no other
// and connections to the server are kept between exchanges. One worker thread drives them all.
class CurlTransport final : public TimedHttpTransport {
public:
    CurlTransport(Engine& engine, HttpOptions options) : engine_(engine), options_(std::move(options)) {
        static std::once_flag once;
        // libcurl's global set-up is done once per process, before the first worker uses it.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi_ = curl_multi_init();
        // Further exchanges with the same host wait inside libcurl for a free connection.
        if (multi_) curl_multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS, 4L);
        worker_ = std::thread([this] { Run(); });
    }

    ~CurlTransport() override {
        {
            // The lock is released before the join, because the worker needs it to see stop_.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        if (multi_) curl_multi_wakeup(multi_);
        // The multi handle must not be used from two threads at once, so the clean-up waits for
        // the worker. Then the order is libcurl's: detach the easy handles, free them with their
        // jobs, and free the multi handle last. Jobs and timers still queued are dropped without a
        // callback.
        worker_.join();
        // Unanswered exchanges end here, on the main thread, where their callbacks were made.
        for (auto& job : active_) curl_multi_remove_handle(multi_, job->easy);
        active_.clear();
        if (multi_) curl_multi_cleanup(multi_);
    }

    void Send(HttpRequest request, std::function<void(HttpAnswer)> done) override {
        auto job = std::make_unique<Job>();
        job->request = std::move(request);
        job->done = std::move(done);
        {
            std::lock_guard lock(mutex_);
            incoming_.push_back(std::move(job));
        }
        // Cuts short the worker's poll, which could otherwise last up to a second.
        if (multi_) curl_multi_wakeup(multi_);
    }

    void After(int milliseconds, std::function<void()> fn) override {
        {
            std::lock_guard lock(mutex_);
            // A negative delay counts as 0, due on the worker's next round.
            timers_.push_back({Clock::now() + std::chrono::milliseconds(std::max(0, milliseconds)), std::move(fn)});
        }
        if (multi_) curl_multi_wakeup(multi_);
    }

private:
    struct Job {
        HttpRequest request;
        std::function<void(HttpAnswer)> done;
        HttpAnswer answer;
        std::string url;
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        size_t longest = 0;
        bool tooLong = false;
        // The easy handle must be off the multi handle by now; Run and the destructor both detach
        // it first.
        ~Job() {
            curl_slist_free_all(headers);
            if (easy) curl_easy_cleanup(easy);
        }
    };
    struct Timer {
        Clock::time_point due;
        std::function<void()> fn;
    };

    // On the main thread at the start of a frame, unless the transport went first.
    void Deliver(std::function<void()> fn) {
        // alive_ goes with the transport, so a function still queued then finds the weak pointer
        // expired and is skipped.
        engine_.PostToMainThread([alive = std::weak_ptr<int>(alive_), fn = std::move(fn)] {
            if (!alive.expired()) fn();
        });
    }
    void Answer(Job& job) {
        // The callback and the answer are moved out, so a job can be answered only once.
        Deliver([done = std::move(job.done), answer = std::move(job.answer)]() mutable { done(std::move(answer)); });
    }

    static size_t Write(char* data, size_t size, size_t count, void* to) {
        auto* job = static_cast<Job*>(to);
        const size_t n = size * count;
        // Tested before the copy, so the body cannot grow past the limit; an answer of exactly
        // that length still passes.
        if (job->answer.body.size() + n > job->longest) {
            job->tooLong = true;
            return 0;  // curl ends the exchange with a write error
        }
        job->answer.body.append(data, n);
        return n;
    }

    // libcurl keeps pointers to the body, the header list and the job itself, so all three must
    // stay in place until the exchange ends. Holding jobs by unique_ptr keeps their addresses
    // fixed when the vectors grow. On false the job is not on the multi handle and Run answers it.
    bool Start(Job& job) {
        job.easy = curl_easy_init();
        if (!job.easy) return false;
        const HttpRequest& r = job.request;
        job.url = ServerUrl(options_.server, r.path);
        job.longest = options_.longestAnswer;
        job.headers = curl_slist_append(nullptr, "Accept: application/json");
        if (!r.body.empty()) job.headers = curl_slist_append(job.headers, "Content-Type: application/json");
        if (!r.token.empty())
            job.headers = curl_slist_append(job.headers, ("Authorization: Bearer " + r.token).c_str());
        CURL* c = job.easy;
        curl_easy_setopt(c, CURLOPT_URL, job.url.c_str());
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
        // Keeps libcurl from using signals for timeouts, which does not go with threads.
        curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
        curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
        // This refuses an answer whose declared length is too great; Write counts the bytes for
        // one that declares none.
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.longestAnswer));
        curl_easy_setopt(c, CURLOPT_USERAGENT, "BalancePoint");
        curl_easy_setopt(c, CURLOPT_HTTPHEADER, job.headers);
        curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        if (!r.body.empty()) {
            curl_easy_setopt(c, CURLOPT_POSTFIELDS, r.body.data());
            // An explicit length lets the body contain zero bytes.
            curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        }
        curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &CurlTransport::Write);
        curl_easy_setopt(c, CURLOPT_WRITEDATA, &job);
        curl_easy_setopt(c, CURLOPT_PRIVATE, &job);
        return curl_multi_add_handle(multi_, c) == CURLM_OK;
    }

    void Finish(Job& job, CURLcode rc) {
        // Any complete HTTP answer comes here, a 404 as much as a 200, and keeps its status and
        // body. Only a failed exchange gets status 0, and its partial body is thrown away.
        if (rc == CURLE_OK) {
            curl_easy_getinfo(job.easy, CURLINFO_RESPONSE_CODE, &job.answer.status);
        } else {
            job.answer.status = 0;
            job.answer.body.clear();
            job.answer.problem = job.tooLong || rc == CURLE_FILESIZE_EXCEEDED ? "the answer is too long"
                                                                              : curl_easy_strerror(rc);
        }
        Answer(job);
    }

    void Run() {
        auto& active = active_;
        for (;;) {
            std::vector<std::unique_ptr<Job>> fresh;
            std::vector<std::function<void()>> due;
            int waitMs = 1000;
            {
                // The lock covers only the taking of work, so Send and After do not wait for
                // network activity.
                std::lock_guard lock(mutex_);
                if (stop_) break;
                fresh.swap(incoming_);
                const Clock::time_point now = Clock::now();
                for (auto it = timers_.begin(); it != timers_.end();) {
                    if (it->due <= now) {
                        due.push_back(std::move(it->fn));
                        it = timers_.erase(it);
                        continue;
                    }
                    // Rounded up: 2.3 ms left waits 3 ms. Rounding down would turn the last
                    // fraction into a wait of 0 and spin.
                    const auto left = std::chrono::ceil<std::chrono::milliseconds>(it->due - now).count();
                    waitMs = static_cast<int>(std::min<int64_t>(waitMs, left));
                    ++it;
                }
            }
            for (auto& fn : due) Deliver(std::move(fn));
            for (auto& job : fresh) {
                if (multi_ && Start(*job)) {
                    active.push_back(std::move(job));
                    continue;
                }
                job->answer.problem = "libcurl did not start the exchange";
                Answer(*job);
            }
            if (!multi_) {
                // Without a multi handle there is nothing to wake, so new work and stop_ are
                // noticed after this sleep.
                std::this_thread::sleep_for(std::chrono::milliseconds(waitMs));
                continue;
            }
            int running = 0;
            curl_multi_perform(multi_, &running);
            int left = 0;
            while (CURLMsg* m = curl_multi_info_read(multi_, &left)) {
                if (m->msg != CURLMSG_DONE) continue;
                const auto it = std::find_if(active.begin(), active.end(),
                                             [&](const auto& j) { return j->easy == m->easy_handle; });
                if (it == active.end()) continue;
                // Copied now, because the message is no longer valid once its handle is removed.
                const CURLcode rc = m->data.result;
                curl_multi_remove_handle(multi_, (*it)->easy);
                Finish(**it, rc);
                // Last, since erasing destroys the job that Finish reads.
                active.erase(it);
            }
            // Returns early on socket activity or a wakeup. A wakeup sent before the poll begins
            // still counts, so work queued since the lock was released is not left waiting.
            curl_multi_poll(multi_, nullptr, 0, waitMs, nullptr);
        }
    }

    Engine& engine_;
    // Constant, so the worker reads it without the lock.
    const HttpOptions options_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
    CURLM* multi_ = nullptr;
    std::mutex mutex_;
    bool stop_ = false;
    std::vector<std::unique_ptr<Job>> incoming_;
    std::vector<Timer> timers_;
    std::vector<std::unique_ptr<Job>> active_;  // the worker's, until it ends
    std::thread worker_;
};

}  // namespace

std::unique_ptr<TimedHttpTransport> MakeHttpTransport(Engine& engine, HttpOptions options) {
    return std::make_unique<CurlTransport>(engine, std::move(options));
}

}  // namespace bp
#endif  // __EMSCRIPTEN__
