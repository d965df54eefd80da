#pragma once

#include <libpq-fe.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>

// A fresh, empty PostgreSQL database for one test, made on the cluster that BP_TEST_DATABASE
// points at (scripts/pg-test-cluster.sh starts one) and dropped when the test ends, so tests
// running side by side never see each other's rows. Without BP_TEST_DATABASE, Available() is
// false and the PostgreSQL tests skip.
class PgTestDatabase {
public:
    static bool Available() { return AdminUrl() != nullptr; }

    PgTestDatabase() {
        static std::atomic<int> counter{0};
        name_ = "bp_t_" + std::to_string(::getpid()) + "_" + std::to_string(counter++);
        Admin("DROP DATABASE IF EXISTS " + name_);
        Admin("CREATE DATABASE " + name_);
        url_ = WithDatabase(AdminUrl(), name_);
    }
    ~PgTestDatabase() {
        try {
            Admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        } catch (...) {
        }
    }
    PgTestDatabase(const PgTestDatabase&) = delete;
    PgTestDatabase& operator=(const PgTestDatabase&) = delete;

    const std::string& url() const { return url_; }
    const std::string& name() const { return name_; }

    // Runs fixed SQL text on this database; the rows of its last statement, one line each,
    // columns joined by '|'.
    std::string Sql(const std::string& sql) const { return Run(url_.c_str(), sql); }

    // `url` with its database name replaced: postgresql://[auth@][host]/DB[?query].
    static std::string WithDatabase(const std::string& url, const std::string& db) {
        const size_t scheme = url.find("://");
        if (scheme == std::string::npos) throw std::runtime_error("BP_TEST_DATABASE is not a postgresql:// URL");
        const size_t pathStart = url.find_first_of("/?", scheme + 3);
        const size_t query = url.find('?', scheme + 3);
        const std::string head = url.substr(0, pathStart == std::string::npos ? url.size() : pathStart);
        const std::string tail = query == std::string::npos ? "" : url.substr(query);
        return head + "/" + db + tail;
    }

private:
    static const char* AdminUrl() {
        const char* url = std::getenv("BP_TEST_DATABASE");
        return url && *url ? url : nullptr;
    }
    static void Admin(const std::string& sql) { Run(AdminUrl(), sql); }

    static std::string Run(const char* url, const std::string& sql) {
        PGconn* conn = PQconnectdb(url);
        if (PQstatus(conn) != CONNECTION_OK) {
            const std::string error = PQerrorMessage(conn);
            PQfinish(conn);
            throw std::runtime_error("cannot reach the test database: " + error);
        }
        PQsetNoticeProcessor(conn, [](void*, const char*) {}, nullptr);
        PGresult* r = PQexec(conn, sql.c_str());
        const ExecStatusType status = PQresultStatus(r);
        std::string out;
        if (status == PGRES_TUPLES_OK) {
            for (int i = 0; i < PQntuples(r); ++i) {
                for (int j = 0; j < PQnfields(r); ++j) out += (j ? "|" : "") + std::string(PQgetvalue(r, i, j));
                out += "\n";
            }
        }
        const std::string error = PQerrorMessage(conn);
        PQclear(r);
        PQfinish(conn);
        if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) throw std::runtime_error(sql + ": " + error);
        return out;
    }

    std::string name_, url_;
};
