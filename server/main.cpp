// balancepoint-server: the score service players share. See the README's "Score server".
#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <thread>

#include "server/options.h"
#include "server/store.h"

namespace {

// A database URL decides for PostgreSQL; otherwise ParseOptions has filled in dataDir. A
// StoreError from here is caught in main, which prints it and exits with 1.
std::unique_ptr<server::Store> Open(const server::Options& o) {
    if (!o.database.empty()) {
#ifdef BP_SERVER_POSTGRES
        return server::OpenPgStore(o.database);
#else
        throw server::StoreError("this build has no PostgreSQL store");
#endif
    }
    return server::OpenSqliteStore(o.dataDir);
}

}  // namespace

// Exits with 2 for arguments it cannot use, 1 when the store or server fails to start or throws,
// and 0 after --help, --version or a normal stop.
int main(int argc, char** argv) {
    std::string why;
    const auto options = server::ParseOptions(std::vector<std::string>(argv + 1, argv + argc), &why);
    if (!options) {
        std::cerr << "balancepoint-server: " << why << "\n" << server::kUsage;
        return 2;
    }
    if (options->help) {
        std::cout << server::kUsage;
        return 0;
    }
    if (options->version) {
        std::cout << "balancepoint-server " << BP_VERSION << "\n";
        return 0;
    }

    // SIGINT and SIGTERM are taken by one thread that stops the server; every other thread
    // (started after this) has them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before any thread starts, since threads inherit the mask. One thread without it
    // could take SIGTERM by its default action and end the process before sigwait sees the signal.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection the client has closed then fails with an error instead of ending the
    // process.
    signal(SIGPIPE, SIG_IGN);

    try {
        // The order of these objects matters: api keeps references to the store and rules, and
        // http uses api and files. They are destroyed in reverse, so each outlives its user.
        const std::unique_ptr<server::Store> store = Open(*options);
        const server::ScoreRules rules;
        server::Api api(*store, rules, options->limits, &server::Api::SystemClock);
        std::unique_ptr<server::StaticFiles> files;
        if (!options->webDir.empty()) files = std::make_unique<server::StaticFiles>(options->webDir);
        server::HttpServer http(api, options->http, std::cout, files.get());
        // Binding comes before the message below, so that http.port() gives the real port even
        // when port 0 was asked for.
        if (!http.Bind()) {
            std::cerr << "balancepoint-server: cannot listen on " << options->http.host << ":" << options->http.port
                      << "\n";
            return 1;
        }
        // The store named without a URL, which may hold a password.
        std::cout << "balancepoint-server: listening on http://"
                  << (options->http.host.find(':') != std::string::npos ? "[" + options->http.host + "]"
                                                                         : options->http.host)
                  << ":" << http.port() << " (store: "
                  << (options->database.empty() ? "sqlite in " + options->dataDir : std::string("postgresql"))
                  << ", schema " << store->SchemaVersion() << ")"
                  << (files ? ", web build from " + options->webDir : std::string()) << std::endl;
        std::thread stopper([&] {
            int signal = 0;
            sigwait(&stopSignals, &signal);
            http.Stop();
        });
        // Blocks until the stopper calls Stop or the server ends on its own.
        http.Run();
        pthread_kill(stopper.native_handle(), SIGTERM);  // if it still waits (the server stopped on its own)
        // A std::thread still joinable when destroyed ends the program, so the stopper is woken
        // first and then joined.
        stopper.join();
        std::cout << "balancepoint-server: stopped" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "balancepoint-server: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
