/*
 * Stores the gallery's entries in PostgreSQL through a fixed pool of connections. Each store
 * method leases a connection for the length of the call and runs its statements on it, with those
 * that must succeed or fail together wrapped in transaction(). Connections open at their first use
 * and reopen after a loss, and each keeps its own set of prepared statements. A failed statement
 * or connection surfaces as StoreUnavailable, which healthy() alone turns into a plain answer.
 */
#include "gallery/postgres_store.h"

#include <libpq-fe.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <unordered_map>
#include <vector>

namespace {

// Also the number of store calls that can be under way at once: a ninth waits in Lease until one
// of the eight is given back.
constexpr int kConnections = 8;

// Each version's statements, applied in order from the one the database holds.
const std::vector<std::vector<const char*>> kMigrations = {
    {
        "CREATE TABLE entries ("
        " id BIGSERIAL PRIMARY KEY,"
        " title TEXT NOT NULL,"
        " palette TEXT NOT NULL,"
        " parent BIGINT REFERENCES entries(id),"
        " tree TEXT NOT NULL,"
        " session TEXT,"
        " token_hash TEXT NOT NULL,"
        " created TIMESTAMPTZ NOT NULL DEFAULT now(),"
        " removed BOOLEAN NOT NULL DEFAULT false,"
        " thumbnail BYTEA,"
        " picture BYTEA)",
        "CREATE INDEX entries_parent ON entries(parent)",
    },
    // A list counts each entry's children that are not removed: with the flag in the index the count
    // reads the index alone, not each child's row.
    {
        "CREATE INDEX entries_children ON entries(parent, removed)",
        "DROP INDEX entries_parent",
    },
};

// Any number that migrations lock on, so that two processes starting at once migrate one by one.
constexpr const char* kMigrationLock = "SELECT pg_advisory_xact_lock(7406514)";

using Result = std::unique_ptr<PGresult, decltype(&PQclear)>;

// A query's parameters, all as text except the ones marked binary (the pictures).
struct Parameters {
    // Three vectors in step: position i in each describes the parameter $i+1, so every add has to
    // push to all three.
    std::vector<std::string> values;
    std::vector<bool> present;
    std::vector<bool> binary;

    Parameters& add(const std::string& value, bool isBinary = false) {
        values.push_back(value);
        present.push_back(true);
        binary.push_back(isBinary);
        return *this;
    }
    Parameters& add(std::int64_t value) { return add(std::to_string(value)); }
    Parameters& add(const std::optional<std::string>& value) {
        if (value) return add(*value);
        values.emplace_back();
        present.push_back(false);
        binary.push_back(false);
        return *this;
    }
    Parameters& add(std::optional<EntryId> value) {
        return add(value ? std::optional<std::string>(std::to_string(*value)) : std::nullopt);
    }
};

// Owns one libpq connection and the names of the statements prepared on it. It has no lock of its
// own: the pool lends it to one caller at a time.
class Connection {
public:
    explicit Connection(std::string url) : address(std::move(url)) {}
    ~Connection() {
        if (connection) PQfinish(connection);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs one statement, prepared on this connection at its first use; binaryResult asks for the
    // columns as bytes rather than text. sql is a constant that lives as long as the program (its
    // address is the key).
    Result run(const char* sql, const Parameters& parameters = {}, bool binaryResult = false) {
        // Has to come before preparedName, since reopening clears the names that are looked up
        // there.
        ensureOpen();
        std::vector<const char*> values;
        std::vector<int> lengths;
        std::vector<int> formats;
        for (std::size_t i = 0; i < parameters.values.size(); ++i) {
            // These pointers borrow from parameters, which outlives the call. A null pointer is
            // how libpq is told NULL, while an empty string that is present stays an empty string.
            values.push_back(parameters.present[i] ? parameters.values[i].c_str() : nullptr);
            lengths.push_back(static_cast<int>(parameters.values[i].size()));
            formats.push_back(parameters.binary[i] ? 1 : 0);
        }
        const std::string& name = preparedName(sql, static_cast<int>(values.size()));
        return checked(Result(PQexecPrepared(connection, name.c_str(), static_cast<int>(values.size()), values.data(),
                                             lengths.data(), formats.data(), binaryResult ? 1 : 0),
                              &PQclear));
    }

    // Ends a transaction that an exception left open; a broken connection is opened again later.
    void rollback() {
        // On a lost connection there is nothing to send, as the server drops an open transaction
        // along with its session. The outcome of ROLLBACK is not checked, so the exception being
        // handled is the one that reaches the caller.
        if (connection && PQstatus(connection) == CONNECTION_OK) {
            PQclear(PQexec(connection, "ROLLBACK"));
        }
    }

private:
    // Passes a good result through and throws for the rest; the unique_ptr frees the result either
    // way. PGRES_COMMAND_OK is the answer to statements without rows, and PGRES_TUPLES_OK to
    // queries, even those that found no row. libpq can return no result at all, and the message
    // then comes from the connection.
    Result checked(Result result) {
        const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
        if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return result;
        const std::string why = result ? PQresultErrorMessage(result.get()) : PQerrorMessage(connection);
        // A statement can fail on a healthy connection, which is then kept; only a lost one is
        // marked for ensureOpen to replace.
        if (PQstatus(connection) != CONNECTION_OK) broken = true;
        throw StoreUnavailable("postgresql: " + why);
    }

    // The server's name for sql's statement on this connection, prepared when it has none: parsing
    // and planning each query anew had cost the server more than running it.
    const std::string& preparedName(const char* sql, int parameterCount) {
        // The lookup compares addresses, not texts, so a string built anew for each call would be
        // prepared again each time.
        const auto found = prepared.find(sql);
        if (found != prepared.end()) return found->second;
        // Names count up from zorvane0. They stay distinct within a session because entries are
        // not erased one by one, and clearing the map goes with a new session, where counting may
        // start over.
        std::string name = "zorvane" + std::to_string(prepared.size());
        // Prepared before it is entered in the map: if the server refuses the statement, checked
        // throws and no name is left behind for a statement that does not exist. The null argument
        // leaves the parameter types for the server to infer.
        checked(Result(PQprepare(connection, name.c_str(), sql, parameterCount, nullptr), &PQclear));
        return prepared.emplace(sql, std::move(name)).first->second;
    }

    // Does nothing while the connection is good. Otherwise it closes the old one and tries once to
    // open another; after a failure the pointer is null again, so the next call makes a fresh
    // attempt.
    void ensureOpen() {
        if (connection && !broken && PQstatus(connection) == CONNECTION_OK) return;
        if (connection) PQfinish(connection);
        // A new session holds none of the old one's statements.
        prepared.clear();
        connection = PQconnectdb(address.c_str());
        broken = false;
        if (PQstatus(connection) != CONNECTION_OK) {
            const std::string why = PQerrorMessage(connection);
            PQfinish(connection);
            connection = nullptr;
            throw StoreUnavailable("postgresql: " + why);
        }
        // Keeps notices quiet, such as the one PostgreSQL sends when CREATE TABLE IF NOT EXISTS
        // finds its table; libpq prints them to stderr by default.
        PQclear(PQexec(connection, "SET client_min_messages = warning"));
    }

    std::string address;
    PGconn* connection = nullptr;
    bool broken = false;
    std::unordered_map<const char*, std::string> prepared;
};

// A connection taken from the pool for one call, given back at the end of it.
class Pool {
public:
    // Creates the eight objects without contacting the database; each connects when its first
    // statement runs.
    explicit Pool(const std::string& url) {
        for (int i = 0; i < kConnections; ++i) idle.push_back(std::make_unique<Connection>(url));
    }

    class Lease {
    public:
        // Waits without a time limit until a connection is idle. A caller should hold one lease at
        // a time: if every holder waited for a second one, none would be given back.
        Lease(Pool& owner) : pool(owner) {
            std::unique_lock lock(pool.mutex);
            pool.available.wait(lock, [&] { return !pool.idle.empty(); });
            // Taken from the end where leases are returned, so a light load keeps reusing the same
            // few connections, already open and with their statements prepared.
            connection = std::move(pool.idle.back());
            pool.idle.pop_back();
        }
        ~Lease() {
            std::lock_guard lock(pool.mutex);
            // The vector held all eight connections at the start and keeps that capacity, so
            // giving one back needs no memory.
            pool.idle.push_back(std::move(connection));
            pool.available.notify_one();
        }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection* operator->() { return connection.get(); }

    private:
        Pool& pool;
        std::unique_ptr<Connection> connection;
    };

private:
    std::mutex mutex;
    std::condition_variable available;
    std::vector<std::unique_ptr<Connection>> idle;
};

// Runs body inside a transaction, rolled back when it throws.
template <typename Body>
auto transaction(Pool::Lease& connection, Body body) {
    // Outside the try: when BEGIN fails there is no transaction to roll back.
    connection->run("BEGIN");
    try {
        // The body must return a value, as its result is held until COMMIT has succeeded.
        // Returning early, with std::nullopt for instance, still commits; only an exception rolls
        // back.
        auto result = body();
        connection->run("COMMIT");
        return result;
    } catch (...) {
        connection->rollback();
        throw;
    }
}

// Uses the length libpq reports rather than a terminating zero, so a PNG with zero bytes in it
// comes out whole. NULL reads as an empty string, so callers that must tell the two apart ask
// PQgetisnull first.
std::string field(const PGresult* result, int row, int column) {
    return std::string(PQgetvalue(result, row, column), static_cast<std::size_t>(PQgetlength(result, row, column)));
}

// Reads decimal text, so it suits only results fetched without binaryResult.
std::int64_t number(const PGresult* result, int row, int column) {
    return std::strtoll(PQgetvalue(result, row, column), nullptr, 10);
}

std::optional<EntryId> optionalId(const PGresult* result, int row, int column) {
    if (PQgetisnull(result, row, column)) return std::nullopt;
    return number(result, row, column);
}

// readSummary reads these six columns by position, 0 to 5, and kEntry adds the tree and the
// session as 6 and 7: a column put in here moves all that follow. The queries must name the table
// e. As these strings live as long as the program and do not change, their c_str() can serve as
// the key for prepared statements.
const std::string kSummaryColumns =
    "e.id, e.title, e.palette, e.parent, to_char(e.created AT TIME ZONE 'UTC', 'YYYY-MM-DD\"T\"HH24:MI:SS\"Z\"'),"
    " (SELECT COUNT(*) FROM entries c WHERE c.parent = e.id AND NOT c.removed)";
const std::string kListNewest =
    "SELECT " + kSummaryColumns + " FROM entries e WHERE NOT e.removed AND e.id < $1 ORDER BY e.id DESC LIMIT $2";
// ORDER BY 6 means the sixth selected column, the count of children. Entries with equal counts
// come newest first.
const std::string kListContinued =
    "SELECT " + kSummaryColumns +
    " FROM entries e WHERE NOT e.removed AND e.id < $1 ORDER BY 6 DESC, e.id DESC LIMIT $2";
const std::string kEntry =
    "SELECT " + kSummaryColumns + ", e.tree, e.session FROM entries e WHERE e.id = $1 AND NOT e.removed";

EntrySummary readSummary(const PGresult* result, int row) {
    EntrySummary summary;
    summary.id = number(result, row, 0);
    summary.title = field(result, row, 1);
    summary.palette = field(result, row, 2);
    summary.parent = optionalId(result, row, 3);
    summary.created = field(result, row, 4);
    summary.children = number(result, row, 5);
    return summary;
}

class PostgresStore final : public Store {
public:
    explicit PostgresStore(const std::string& url) : pool(url) {}

    void migrate() override {
        Pool::Lease connection(pool);
        transaction(connection, [&] {
            // Comes before the version is read: a second process waits here until the first one's
            // transaction ends, and then sees the version already raised.
            connection->run(kMigrationLock);
            connection->run("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
            Result current = connection->run("SELECT version FROM schema_version");
            int version = 0;
            if (PQntuples(current.get()) == 0) {
                // A new database gets its one row now, because the UPDATE below changes a row and
                // does not create one.
                connection->run("INSERT INTO schema_version (version) VALUES (0)");
            } else {
                version = static_cast<int>(number(current.get(), 0, 0));
            }
            // The version is the number of migrations already applied, and so the index of the
            // next one. A database at 1 runs kMigrations[1] and is set to 2; one at 2 runs
            // nothing. New migrations therefore go at the end of the list. It all happens in one
            // transaction, so a failing statement leaves the database at the version it had.
            for (; version < static_cast<int>(kMigrations.size()); ++version) {
                for (const char* sql : kMigrations[static_cast<std::size_t>(version)]) connection->run(sql);
                connection->run("UPDATE schema_version SET version = $1", Parameters().add(std::int64_t{version + 1}));
            }
            // Nobody uses this value; transaction() needs one to return.
            return 0;
        });
    }

    int schemaVersion() override {
        Pool::Lease connection(pool);
        Result result = connection->run("SELECT version FROM schema_version");
        return PQntuples(result.get()) == 0 ? 0 : static_cast<int>(number(result.get(), 0, 0));
    }

    // Also waits for an idle connection, so the answer can be slow to come while all of them are
    // busy.
    bool healthy() override {
        try {
            Pool::Lease connection(pool);
            connection->run("SELECT 1");
            return true;
        } catch (const StoreUnavailable&) {
            return false;
        }
    }

    std::optional<EntryId> publish(const NewEntry& entry) override {
        Pool::Lease connection(pool);
        return transaction(connection, [&]() -> std::optional<EntryId> {
            if (entry.parent) {
                // Locks the parent's row, so that it cannot be removed before its child is stored.
                Result parent = connection->run("SELECT 1 FROM entries WHERE id = $1 AND NOT removed FOR SHARE",
                                                Parameters().add(entry.parent));
                // The parent does not exist or has been removed: nothing is stored and the caller
                // gets no number.
                if (PQntuples(parent.get()) == 0) return std::nullopt;
            }
            // The add calls follow the order of $1 to $8. The two pictures go as binary, since a
            // text parameter would end at the first zero byte.
            Result inserted = connection->run(
                "INSERT INTO entries (title, palette, parent, tree, session, token_hash, thumbnail, picture)"
                " VALUES ($1, $2, $3, $4, $5, $6, $7, $8) RETURNING id",
                Parameters()
                    .add(entry.title)
                    .add(entry.palette)
                    .add(entry.parent)
                    .add(entry.tree)
                    .add(entry.session)
                    .add(entry.tokenHash)
                    .add(entry.thumbnailPng, true)
                    .add(entry.picturePng, true));
            return number(inserted.get(), 0, 0);
        });
    }

    EntryPage list(EntryOrder order, int limit, std::optional<EntryId> before) override {
        Pool::Lease connection(pool);
        // Without a bound the largest 64-bit number stands in, so one statement serves the first
        // page and the later ones. One row more than the limit is asked for, to learn whether
        // anything follows.
        Result result = connection->run(order == EntryOrder::newest ? kListNewest.c_str() : kListContinued.c_str(),
                                        Parameters().add(before.value_or(INT64_MAX)).add(std::int64_t{limit} + 1));
        EntryPage page;
        for (int row = 0; row < PQntuples(result.get()); ++row) page.entries.push_back(readSummary(result.get(), row));
        // With a limit of 20, a 21st row proves that there is more and is dropped again. next is
        // then the id of the 20th, and the following page starts below it. The most-continued list
        // gets no next, because its order does not follow the ids. The limit must be at least 1,
        // so that a last entry remains.
        if (page.entries.size() > static_cast<std::size_t>(limit)) {
            page.entries.pop_back();
            if (order == EntryOrder::newest) page.next = page.entries.back().id;
        }
        return page;
    }

    std::optional<EntryDetail> entry(EntryId id) override {
        Pool::Lease connection(pool);
        Result found = connection->run(kEntry.c_str(), Parameters().add(id));
        if (PQntuples(found.get()) == 0) return std::nullopt;
        EntryDetail detail;
        detail.summary = readSummary(found.get(), 0);
        detail.tree = field(found.get(), 0, 6);
        if (!PQgetisnull(found.get(), 0, 7)) detail.session = field(found.get(), 0, 7);

        // Starts at the entry itself with depth 0 and climbs from parent to parent until one is
        // NULL; depth > 0 then leaves the entry out. For 9, whose parent is 7 and whose
        // grandparent is 3, the rows are 7, 3. Removed ancestors are included, as leaving them out
        // would cut the chain.
        Result ancestors = connection->run(
            "WITH RECURSIVE chain(id, parent, removed, depth) AS ("
            " SELECT id, parent, removed, 0 FROM entries WHERE id = $1"
            " UNION ALL SELECT e.id, e.parent, e.removed, chain.depth + 1"
            " FROM entries e JOIN chain ON e.id = chain.parent)"
            " SELECT id, removed FROM chain WHERE depth > 0 ORDER BY depth",
            Parameters().add(id));
        for (int row = 0; row < PQntuples(ancestors.get()); ++row) {
            detail.ancestors.push_back(number(ancestors.get(), row, 0));
            // PostgreSQL writes a true boolean as "t" in text results.
            if (field(ancestors.get(), row, 1) == "t") detail.removedAncestors.push_back(detail.ancestors.back());
        }
        Result children = connection->run("SELECT id FROM entries WHERE parent = $1 AND NOT removed ORDER BY id",
                                          Parameters().add(id));
        for (int row = 0; row < PQntuples(children.get()); ++row)
            detail.childIds.push_back(number(children.get(), row, 0));
        return detail;
    }

    // Tells a removed entry from one that never existed, which entry() answers alike with
    // std::nullopt.
    bool removed(EntryId id) override {
        Pool::Lease connection(pool);
        Result result = connection->run("SELECT 1 FROM entries WHERE id = $1 AND removed", Parameters().add(id));
        return PQntuples(result.get()) > 0;
    }

    std::optional<std::string> png(EntryId id, PictureKind kind) override {
        Pool::Lease connection(pool);
        // Fetched as binary, so the bytes arrive as stored and not in bytea's text form. The two
        // literals are separate statements, each prepared under its own name.
        Result result = connection->run(kind == PictureKind::thumbnail
                                            ? "SELECT thumbnail FROM entries WHERE id = $1 AND NOT removed"
                                            : "SELECT picture FROM entries WHERE id = $1 AND NOT removed",
                                        Parameters().add(id), true);
        if (PQntuples(result.get()) == 0 || PQgetisnull(result.get(), 0, 0)) return std::nullopt;
        return field(result.get(), 0, 0);
    }

    RemoveResult remove(EntryId id, const std::string& tokenHash) override {
        Pool::Lease connection(pool);
        return transaction(connection, [&] {
            // Locks the row until the transaction ends. A publish that holds the same row as its
            // parent finishes first, and a second removal waits and then finds the entry already
            // removed.
            Result found = connection->run("SELECT token_hash FROM entries WHERE id = $1 AND NOT removed FOR UPDATE",
                                           Parameters().add(id));
            if (PQntuples(found.get()) == 0) return RemoveResult::notFound;
            if (field(found.get(), 0, 0) != tokenHash) return RemoveResult::wrongToken;
            // The number and the parent stay, so that the children's lineage keeps its place.
            connection->run(
                "UPDATE entries SET removed = true, title = '', tree = '', session = NULL, thumbnail = NULL,"
                " picture = NULL WHERE id = $1",
                Parameters().add(id));
            return RemoveResult::removed;
        });
    }

private:
    Pool pool;
};

}  // namespace

// Does not connect yet: a database that cannot be reached shows at the first call, such as
// migrate().
std::unique_ptr<Store> openPostgresStore(const std::string& url) { return std::make_unique<PostgresStore>(url); }
