#pragma once

#include <fcntl.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "tests/server/pg_test_database.h"

extern char** environ;

// The real balancepoint-server on a free loopback port with a store of its own: SQLite in a
// new temporary folder, or, when BP_TEST_DATABASE names a PostgreSQL cluster, a new database
// on it. Stopped (and its store removed) when this goes away.
class ServerProcess {
public:
    explicit ServerProcess(std::vector<std::string> extraArgs = {}) : extra_(std::move(extraArgs)) {
        std::string tmpl = (std::filesystem::temp_directory_path() / "bp-server-test.XXXXXX").string();
        if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = tmpl;
        if (PgTestDatabase::Available()) db_ = std::make_unique<PgTestDatabase>();
        Start();
    }
    ~ServerProcess() {
        Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    static bool OnPostgres() { return PgTestDatabase::Available(); }
    int port() const { return port_; }
    const std::filesystem::path& dir() const { return dir_; }

    // A new client (a connection of its own, kept alive between its requests).
    std::unique_ptr<httplib::Client> Client() const {
        auto c = std::make_unique<httplib::Client>("127.0.0.1", port_);
        c->set_connection_timeout(5);
        c->set_read_timeout(30);
        c->set_keep_alive(true);
        return c;
    }

    // Everything the server wrote so far (its request log and messages).
    std::string Log() const {
        std::ifstream in(dir_ / "server.log");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The log once it holds `text` (a request's line follows its answer), or as it is after
    // a few seconds.
    std::string LogWith(const std::string& text) const {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        std::string log = Log();
        while (log.find(text) == std::string::npos && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            log = Log();
        }
        return log;
    }

    // Starts it again on the same store (after Stop or Kill).
    void Start() {
        std::vector<std::string> args = {BP_SERVER_EXE, "--listen", "127.0.0.1:0"};
        if (db_) {
            args.insert(args.end(), {"--database", db_->url()});
        } else {
            args.insert(args.end(), {"--data", (dir_ / "store").string()});
        }
        args.insert(args.end(), extra_.begin(), extra_.end());
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        const std::string log = (dir_ / "server.log").string();
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        posix_spawn_file_actions_adddup2(&files, 1, 2);
        const size_t logBefore = Log().size();
        const int rc = posix_spawn(&pid_, argv[0], &files, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&files);
        if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
        WaitUntilListening(logBefore);
    }

    // SIGTERM, and waits for it to end; returns its exit status.
    int Stop() { return End(SIGTERM); }
    // SIGKILL: no chance to finish anything.
    void Kill() { End(SIGKILL); }

private:
    int End(int signal) {
        if (pid_ <= 0) return -1;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

    void WaitUntilListening(size_t logBefore) {
        const std::string mark = "listening on http://127.0.0.1:";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (std::chrono::steady_clock::now() < deadline) {
            const std::string log = Log().substr(logBefore);
            const size_t at = log.find(mark);
            if (at != std::string::npos && log.find(' ', at + mark.size()) != std::string::npos) {
                port_ = std::stoi(log.substr(at + mark.size()));
                return;
            }
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("the server ended at start:\n" + log);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        throw std::runtime_error("the server did not start listening:\n" + Log());
    }

    std::vector<std::string> extra_;
    std::filesystem::path dir_;
    std::unique_ptr<PgTestDatabase> db_;
    pid_t pid_ = -1;
    int port_ = 0;
};
