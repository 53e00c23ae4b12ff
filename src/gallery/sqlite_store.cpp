#include "gallery/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Each version's statements, applied in order from the one the database holds.
const std::vector<std::vector<const char*>> kMigrations = {
    {
        "CREATE TABLE entries ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " title TEXT NOT NULL,"
        " palette TEXT NOT NULL,"
        " parent INTEGER REFERENCES entries(id),"
        " tree TEXT NOT NULL,"
        " session TEXT,"
        " token_hash TEXT NOT NULL,"
        " created TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),"
        " removed INTEGER NOT NULL DEFAULT 0,"
        " thumbnail BLOB,"
        " picture BLOB)",
        "CREATE INDEX entries_parent ON entries(parent)",
    },
};

class Statement {
public:
    Statement(sqlite3* database, const char* sql) {
        if (sqlite3_prepare_v2(database, sql, -1, &statement, nullptr) != SQLITE_OK) {
            throw StoreUnavailable(std::string("sqlite: ") + sqlite3_errmsg(database));
        }
    }
    ~Statement() { sqlite3_finalize(statement); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(statement, index, value);
        return *this;
    }
    Statement& bind(int index, const std::string& text) {
        sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindBlob(int index, const std::string& bytes) {
        sqlite3_bind_blob(statement, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& bindNull(int index) {
        sqlite3_bind_null(statement, index);
        return *this;
    }
    // True while a row is there to read.
    bool step() {
        const int result = sqlite3_step(statement);
        if (result == SQLITE_ROW) return true;
        if (result == SQLITE_DONE) return false;
        throw StoreUnavailable(std::string("sqlite: ") + sqlite3_errmsg(sqlite3_db_handle(statement)));
    }
    std::int64_t integer(int column) { return sqlite3_column_int64(statement, column); }
    bool isNull(int column) { return sqlite3_column_type(statement, column) == SQLITE_NULL; }
    std::string text(int column) {
        const void* bytes = sqlite3_column_blob(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        return bytes == nullptr ? std::string()
                                : std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
    }

private:
    sqlite3_stmt* statement = nullptr;
};

std::optional<EntryId> optionalId(Statement& statement, int column) {
    if (statement.isNull(column)) return std::nullopt;
    return statement.integer(column);
}

constexpr const char* kSummaryColumns =
    "e.id, e.title, e.palette, e.parent, e.created,"
    " (SELECT COUNT(*) FROM entries c WHERE c.parent = e.id AND c.removed = 0)";

EntrySummary readSummary(Statement& statement) {
    EntrySummary summary;
    summary.id = statement.integer(0);
    summary.title = statement.text(1);
    summary.palette = statement.text(2);
    summary.parent = optionalId(statement, 3);
    summary.created = statement.text(4);
    summary.children = statement.integer(5);
    return summary;
}

sqlite3* openDatabase(const std::string& path, int flags) {
    sqlite3* database = nullptr;
    if (sqlite3_open_v2(path.c_str(), &database, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const std::string why = database ? sqlite3_errmsg(database) : "out of memory";
        sqlite3_close(database);
        throw StoreUnavailable("sqlite: " + path + ": " + why);
    }
    // Another process on the same file (a second gallery, a backup) holds its lock briefly.
    sqlite3_busy_timeout(database, 5000);
    return database;
}

// Connections that only read, opened as they are first needed: in write-ahead-log mode readers
// neither wait for the writer nor for each other, so requests that read run on every core.
class ReaderPool {
public:
    explicit ReaderPool(std::string file) : path(std::move(file)) {}
    ~ReaderPool() {
        for (sqlite3* reader : idle) sqlite3_close(reader);
    }
    ReaderPool(const ReaderPool&) = delete;
    ReaderPool& operator=(const ReaderPool&) = delete;

    class Lease {
    public:
        explicit Lease(ReaderPool& owner) : pool(owner), reader(owner.take()) {}
        ~Lease() { pool.giveBack(reader); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        sqlite3* connection() const { return reader; }

    private:
        ReaderPool& pool;
        sqlite3* reader;
    };

private:
    // One a core: a reader is busy only while its query runs.
    const int readersAtMost = static_cast<int>(std::max(4u, std::thread::hardware_concurrency()));

    sqlite3* take() {
        std::unique_lock lock(mutex);
        available.wait(lock, [&] { return !idle.empty() || opened < readersAtMost; });
        if (!idle.empty()) {
            sqlite3* reader = idle.back();
            idle.pop_back();
            return reader;
        }
        ++opened;
        lock.unlock();
        try {
            return openDatabase(path, SQLITE_OPEN_READONLY);
        } catch (...) {
            std::lock_guard relock(mutex);
            --opened;
            available.notify_one();
            throw;
        }
    }
    void giveBack(sqlite3* reader) {
        std::lock_guard lock(mutex);
        idle.push_back(reader);
        available.notify_one();
    }

    std::string path;
    std::mutex mutex;
    std::condition_variable available;
    std::vector<sqlite3*> idle;
    int opened = 0;
};

class SqliteStore final : public Store {
public:
    explicit SqliteStore(const std::string& path)
        : database(openDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)), readers(path) {
        execute("PRAGMA journal_mode=WAL");
        execute("PRAGMA synchronous=FULL");
        execute("PRAGMA foreign_keys=ON");
    }
    ~SqliteStore() override { sqlite3_close(database); }

    void migrate() override {
        std::lock_guard lock(mutex);
        execute("BEGIN IMMEDIATE");
        try {
            execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
            int version = currentVersion();
            if (version == 0) {
                Statement(database, "INSERT INTO schema_version (version) VALUES (0)").step();
            }
            for (; version < static_cast<int>(kMigrations.size()); ++version) {
                for (const char* sql : kMigrations[static_cast<std::size_t>(version)]) execute(sql);
                Statement(database, "UPDATE schema_version SET version = ?").bind(1, version + 1).step();
            }
            execute("COMMIT");
        } catch (...) {
            sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    int schemaVersion() override {
        std::lock_guard lock(mutex);
        return currentVersion();
    }

    bool healthy() override {
        std::lock_guard lock(mutex);
        try {
            Statement statement(database, "SELECT 1 FROM schema_version");
            return statement.step();
        } catch (const StoreUnavailable&) {
            return false;
        }
    }

    std::optional<EntryId> publish(const NewEntry& entry) override {
        std::lock_guard lock(mutex);
        execute("BEGIN IMMEDIATE");
        try {
            if (entry.parent && !liveEntry(*entry.parent)) {
                execute("ROLLBACK");
                return std::nullopt;
            }
            Statement insert(
                database,
                "INSERT INTO entries (title, palette, parent, tree, session, token_hash, thumbnail, picture)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
            insert.bind(1, entry.title).bind(2, entry.palette);
            entry.parent ? insert.bind(3, *entry.parent) : insert.bindNull(3);
            insert.bind(4, entry.tree);
            entry.session ? insert.bind(5, *entry.session) : insert.bindNull(5);
            insert.bind(6, entry.tokenHash).bindBlob(7, entry.thumbnailPng).bindBlob(8, entry.picturePng);
            insert.step();
            const EntryId id = sqlite3_last_insert_rowid(database);
            execute("COMMIT");
            return id;
        } catch (...) {
            sqlite3_exec(database, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    EntryPage list(EntryOrder order, int limit, std::optional<EntryId> before) override {
        ReaderPool::Lease lease(readers);
        sqlite3* const reader = lease.connection();
        const std::string newest = std::string("SELECT ") + kSummaryColumns +
                                   " FROM entries e WHERE e.removed = 0 AND e.id < ? ORDER BY e.id DESC LIMIT ?";
        const std::string continued =
            std::string("SELECT ") + kSummaryColumns +
            " FROM entries e WHERE e.removed = 0 AND e.id < ? ORDER BY 6 DESC, e.id DESC LIMIT ?";
        Statement statement(reader, order == EntryOrder::newest ? newest.c_str() : continued.c_str());
        statement.bind(1, before.value_or(INT64_MAX)).bind(2, std::int64_t{limit} + 1);
        EntryPage page;
        while (statement.step()) page.entries.push_back(readSummary(statement));
        if (page.entries.size() > static_cast<std::size_t>(limit)) {
            page.entries.pop_back();
            if (order == EntryOrder::newest) page.next = page.entries.back().id;
        }
        return page;
    }

    std::optional<EntryDetail> entry(EntryId id) override {
        ReaderPool::Lease lease(readers);
        sqlite3* const reader = lease.connection();
        const std::string sql = std::string("SELECT ") + kSummaryColumns +
                                ", e.tree, e.session FROM entries e WHERE e.id = ? AND e.removed = 0";
        Statement statement(reader, sql.c_str());
        statement.bind(1, id);
        if (!statement.step()) return std::nullopt;
        EntryDetail detail;
        detail.summary = readSummary(statement);
        detail.tree = statement.text(6);
        if (!statement.isNull(7)) detail.session = statement.text(7);

        Statement ancestors(reader,
                            "WITH RECURSIVE chain(id, parent, removed, depth) AS ("
                            " SELECT id, parent, removed, 0 FROM entries WHERE id = ?"
                            " UNION ALL SELECT e.id, e.parent, e.removed, chain.depth + 1"
                            " FROM entries e JOIN chain ON e.id = chain.parent)"
                            " SELECT id, removed FROM chain WHERE depth > 0 ORDER BY depth");
        ancestors.bind(1, id);
        while (ancestors.step()) {
            detail.ancestors.push_back(ancestors.integer(0));
            if (ancestors.integer(1) != 0) detail.removedAncestors.push_back(ancestors.integer(0));
        }
        Statement children(reader, "SELECT id FROM entries WHERE parent = ? AND removed = 0 ORDER BY id");
        children.bind(1, id);
        while (children.step()) detail.childIds.push_back(children.integer(0));
        return detail;
    }

    bool removed(EntryId id) override {
        ReaderPool::Lease lease(readers);
        sqlite3* const reader = lease.connection();
        Statement statement(reader, "SELECT 1 FROM entries WHERE id = ? AND removed = 1");
        statement.bind(1, id);
        return statement.step();
    }

    std::optional<std::string> png(EntryId id, PictureKind kind) override {
        ReaderPool::Lease lease(readers);
        sqlite3* const reader = lease.connection();
        Statement statement(reader, kind == PictureKind::thumbnail
                                        ? "SELECT thumbnail FROM entries WHERE id = ? AND removed = 0"
                                        : "SELECT picture FROM entries WHERE id = ? AND removed = 0");
        statement.bind(1, id);
        if (!statement.step() || statement.isNull(0)) return std::nullopt;
        return statement.text(0);
    }

    RemoveResult remove(EntryId id, const std::string& tokenHash) override {
        std::lock_guard lock(mutex);
        Statement find(database, "SELECT token_hash FROM entries WHERE id = ? AND removed = 0");
        find.bind(1, id);
        if (!find.step()) return RemoveResult::notFound;
        if (find.text(0) != tokenHash) return RemoveResult::wrongToken;
        // The number and the parent stay, so that the children's lineage keeps its place.
        Statement clear(database,
                        "UPDATE entries SET removed = 1, title = '', tree = '', session = NULL, thumbnail = NULL,"
                        " picture = NULL WHERE id = ? AND token_hash = ? AND removed = 0");
        clear.bind(1, id).bind(2, tokenHash).step();
        return sqlite3_changes(database) == 1 ? RemoveResult::removed : RemoveResult::notFound;
    }

private:
    void execute(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(database, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string why = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreUnavailable("sqlite: " + why);
        }
    }

    int currentVersion() {
        Statement exists(database, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'");
        if (!exists.step()) return 0;
        Statement statement(database, "SELECT version FROM schema_version");
        return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
    }

    bool liveEntry(EntryId id) {
        Statement statement(database, "SELECT 1 FROM entries WHERE id = ? AND removed = 0");
        statement.bind(1, id);
        return statement.step();
    }

    sqlite3* database;  // The one connection that writes, used under mutex.
    std::mutex mutex;
    ReaderPool readers;
};

}  // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }
