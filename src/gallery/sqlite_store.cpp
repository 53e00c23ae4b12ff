/*
 * Keeps the gallery's entries in one SQLite file, with one connection that writes and a pool that
 * reads. migrate, publish, remove, schemaVersion and healthy use the writer under the store's
 * mutex; list, entry, removed and png borrow a reader through a Lease and run beside it. A
 * Connection keeps its prepared statements, and a Statement is one use of such a statement, reset
 * when it goes out of scope, so scopes decide when reads end. The tables come from migrate, which
 * must run before entries are read or written. A statement that fails to prepare or run throws
 * StoreUnavailable, which healthy turns into false.
 */
#include "gallery/sqlite_store.h"

#include <sqlite3.h>

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <unordered_map>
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
    // A list counts each entry's children that are not removed: with the flag in the index the count
    // reads the index alone, not each child's row.
    {
        "CREATE INDEX entries_children ON entries(parent, removed)",
        "DROP INDEX entries_parent",
    },
};

// One of a connection's prepared statements while it runs; at the end the statement is reset, so
// that it holds no read transaction and no bound value between calls.
class Statement {
public:
    explicit Statement(sqlite3_stmt* prepared) : statement(prepared) {}
    ~Statement() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Indexes of bind count from 1, the columns read below from 0. The reference returned lets
    // calls chain on a temporary, which lives to the end of the full expression and is reset
    // there.
    Statement& bind(int index, std::int64_t value) {
        sqlite3_bind_int64(statement, index, value);
        return *this;
    }
    Statement& bind(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive the call.
        // The length is passed, so a NUL inside does not cut the text short.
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
        // The blob call comes before the byte count, the order SQLite asks for, and serves text
        // and blobs alike. It gives a null pointer for NULL and for an empty blob, so both become
        // an empty string; isNull tells them apart.
        const void* bytes = sqlite3_column_blob(statement, column);
        const int size = sqlite3_column_bytes(statement, column);
        return bytes == nullptr ? std::string()
                                : std::string(static_cast<const char*>(bytes), static_cast<std::size_t>(size));
    }

private:
    sqlite3_stmt* statement;
};

// A connection with the statements it has prepared, kept for its life: preparing a query (parsing
// and planning it) had cost more than running it, and the parser's allocations had made the
// threads queue for the allocator's lock. Used by one thread at a time.
class Connection {
public:
    explicit Connection(sqlite3* opened) : database(opened) {}
    ~Connection() {
        // Statements go first: sqlite3_close refuses a connection that still has one and leaves it
        // open.
        for (const auto& [sql, statement] : prepared) sqlite3_finalize(statement);
        sqlite3_close(database);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return database; }

    // The statement for sql, prepared on its first use. sql is a constant that lives as long as the
    // program (its address is the key), and one statement is used once at a time.
    Statement statement(const char* sql) {
        // The lookup compares addresses, not text, so a string built for one call must not be
        // passed: its address could later hold other SQL and fetch the wrong statement.
        const auto found = prepared.find(sql);
        if (found != prepared.end()) return Statement(found->second);
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v3(database, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
            throw StoreUnavailable(std::string("sqlite: ") + sqlite3_errmsg(database));
        }
        prepared.emplace(sql, statement);
        return Statement(statement);
    }

private:
    sqlite3* database;
    std::unordered_map<const char*, sqlite3_stmt*> prepared;
};

std::optional<EntryId> optionalId(Statement& statement, int column) {
    if (statement.isNull(column)) return std::nullopt;
    return statement.integer(column);
}

// readSummary takes these by position, 0 to 5, and kEntry adds the tree as 6 and the session as 7,
// so a change of order has to be made in all of them. The continued list sorts by the sixth, the
// count of children. It stands before the strings built from it, as they are initialised in this
// order.
const std::string kSummaryColumns =
    "e.id, e.title, e.palette, e.parent, e.created,"
    " (SELECT COUNT(*) FROM entries c WHERE c.parent = e.id AND c.removed = 0)";
const std::string kListNewest =
    "SELECT " + kSummaryColumns + " FROM entries e WHERE e.removed = 0 AND e.id < ? ORDER BY e.id DESC LIMIT ?";
const std::string kListContinued =
    "SELECT " + kSummaryColumns + " FROM entries e WHERE e.removed = 0 AND e.id < ? ORDER BY 6 DESC, e.id DESC LIMIT ?";
const std::string kEntry =
    "SELECT " + kSummaryColumns + ", e.tree, e.session FROM entries e WHERE e.id = ? AND e.removed = 0";
// The entry itself is depth 0 and is left out. With 7 made from 5 and 5 from 2, asking for 7 gives
// 5, then 2, the nearest first; a NULL parent joins nothing and ends the chain. Removed ancestors
// come too, with their flag.
constexpr const char* kAncestors =
    "WITH RECURSIVE chain(id, parent, removed, depth) AS ("
    " SELECT id, parent, removed, 0 FROM entries WHERE id = ?"
    " UNION ALL SELECT e.id, e.parent, e.removed, chain.depth + 1"
    " FROM entries e JOIN chain ON e.id = chain.parent)"
    " SELECT id, removed FROM chain WHERE depth > 0 ORDER BY depth";
constexpr const char* kChildren = "SELECT id FROM entries WHERE parent = ? AND removed = 0 ORDER BY id";
constexpr const char* kRemoved = "SELECT 1 FROM entries WHERE id = ? AND removed = 1";
constexpr const char* kLive = "SELECT 1 FROM entries WHERE id = ? AND removed = 0";
constexpr const char* kThumbnail = "SELECT thumbnail FROM entries WHERE id = ? AND removed = 0";
constexpr const char* kPicture = "SELECT picture FROM entries WHERE id = ? AND removed = 0";
constexpr const char* kInsert =
    "INSERT INTO entries (title, palette, parent, tree, session, token_hash, thumbnail, picture)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
constexpr const char* kTokenHash = "SELECT token_hash FROM entries WHERE id = ? AND removed = 0";
// The number and the parent stay, so that the children's lineage keeps its place.
constexpr const char* kClear =
    "UPDATE entries SET removed = 1, title = '', tree = '', session = NULL, thumbnail = NULL,"
    " picture = NULL WHERE id = ? AND token_hash = ? AND removed = 0";
constexpr const char* kHealth = "SELECT 1 FROM schema_version";
constexpr const char* kHasVersions = "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'schema_version'";
constexpr const char* kVersion = "SELECT version FROM schema_version";
constexpr const char* kFirstVersion = "INSERT INTO schema_version (version) VALUES (0)";
constexpr const char* kSetVersion = "UPDATE schema_version SET version = ?";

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

// SQLite counts the memory it holds under one lock for the whole process, which every allocation
// of every connection takes; nothing here reads those counts. Set before the library starts.
void stopCountingMemory() {
    // sqlite3_config must come before SQLite starts and is not thread-safe; the static's
    // initialiser runs once, with other threads waiting for it, ahead of the first open here.
    static const bool once = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)once;
}

std::unique_ptr<Connection> openDatabase(const std::string& path, int flags) {
    stopCountingMemory();
    sqlite3* database = nullptr;
    // NOMUTEX drops SQLite's own lock on the connection, which is sound as long as one thread at a
    // time uses it: the writer under the store's mutex, a reader under its lease.
    if (sqlite3_open_v2(path.c_str(), &database, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const std::string why = database ? sqlite3_errmsg(database) : "out of memory";
        sqlite3_close(database);
        throw StoreUnavailable("sqlite: " + path + ": " + why);
    }
    // Another process on the same file (a second gallery, a backup) holds its lock briefly.
    sqlite3_busy_timeout(database, 5000);
    return std::make_unique<Connection>(database);
}

// Connections that only read, opened as they are first needed: in write-ahead-log mode readers
// neither wait for the writer nor for each other, so requests that read run on every core.
class ReaderPool {
public:
    explicit ReaderPool(std::string file) : path(std::move(file)) {}
    ReaderPool(const ReaderPool&) = delete;
    ReaderPool& operator=(const ReaderPool&) = delete;

    class Lease {
    public:
        explicit Lease(ReaderPool& owner) : pool(owner), reader(owner.take()) {}
        // A Statement declared after the lease is destroyed before it, so the connection goes back
        // with its statements reset.
        ~Lease() { pool.giveBack(std::move(reader)); }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        Connection& connection() const { return *reader; }

    private:
        ReaderPool& pool;
        std::unique_ptr<Connection> reader;
    };

private:
    // A few a core: a reader is busy while its query runs, but also while the thread that holds it
    // waits for a core (there is a thread for each connection), and with one a core the others
    // had queued behind those.
    const int readersAtMost = static_cast<int>(std::max(4u, 4 * std::thread::hardware_concurrency()));

    std::unique_ptr<Connection> take() {
        std::unique_lock lock(mutex);
        available.wait(lock, [&] { return !idle.empty() || opened < readersAtMost; });
        if (!idle.empty()) {
            std::unique_ptr<Connection> reader = std::move(idle.back());
            idle.pop_back();
            return reader;
        }
        // The place is counted before the lock is dropped, so threads opening at once stay within
        // the bound, and the file is opened without holding up the others.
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
    void giveBack(std::unique_ptr<Connection> reader) {
        std::lock_guard lock(mutex);
        idle.push_back(std::move(reader));
        available.notify_one();
    }

    std::string path;
    std::mutex mutex;
    std::condition_variable available;
    std::vector<std::unique_ptr<Connection>> idle;
    int opened = 0;
};

class SqliteStore final : public Store {
public:
    // The writer opens first, as members are built in the order declared: it creates the file,
    // which a read-only open would not.
    explicit SqliteStore(const std::string& path)
        : writer(openDatabase(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)), readers(path) {
        // This mode is stored in the file, so the readers find it there; foreign_keys holds for
        // this connection alone, the one that writes. With synchronous FULL a commit is synced to
        // the log before it returns.
        execute("PRAGMA journal_mode=WAL");
        execute("PRAGMA synchronous=FULL");
        execute("PRAGMA foreign_keys=ON");
    }

    void migrate() override {
        std::lock_guard lock(mutex);
        // IMMEDIATE takes the write lock before the version is read, so two processes that start
        // together do not both apply the same statements: the second waits, then reads the new
        // version.
        execute("BEGIN IMMEDIATE");
        try {
            execute("CREATE TABLE IF NOT EXISTS schema_version (version INTEGER NOT NULL)");
            int version = currentVersion();
            if (version == 0) writer->statement(kFirstVersion).step();
            // The version is also the index of the first list still to run: a database at 1 runs
            // the second list and becomes 2. Lists already applied are not run again, so a change
            // of schema goes in a new one at the end.
            for (; version < static_cast<int>(kMigrations.size()); ++version) {
                for (const char* sql : kMigrations[static_cast<std::size_t>(version)]) execute(sql);
                writer->statement(kSetVersion).bind(1, version + 1).step();
            }
            execute("COMMIT");
        } catch (...) {
            // Sent straight to SQLite, not through execute, so a rollback that fails does not
            // throw in place of the first error.
            sqlite3_exec(writer->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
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
            return writer->statement(kHealth).step();
        } catch (const StoreUnavailable&) {
            return false;
        }
    }

    std::optional<EntryId> publish(const NewEntry& entry) override {
        std::lock_guard lock(mutex);
        execute("BEGIN IMMEDIATE");
        try {
            // Inside the write transaction, so the parent cannot be removed between this check and
            // the insert, not even by another process.
            if (entry.parent && !writer->statement(kLive).bind(1, *entry.parent).step()) {
                execute("ROLLBACK");
                return std::nullopt;
            }
            {
                Statement insert = writer->statement(kInsert);
                insert.bind(1, entry.title).bind(2, entry.palette);
                entry.parent ? insert.bind(3, *entry.parent) : insert.bindNull(3);
                insert.bind(4, entry.tree);
                entry.session ? insert.bind(5, *entry.session) : insert.bindNull(5);
                insert.bind(6, entry.tokenHash).bindBlob(7, entry.thumbnailPng).bindBlob(8, entry.picturePng);
                insert.step();
            }
            // The id column is the table's rowid, so this is the new entry's number; it is the
            // connection's last insert, read while the mutex keeps other inserts away.
            const EntryId id = sqlite3_last_insert_rowid(writer->handle());
            execute("COMMIT");
            return id;
        } catch (...) {
            sqlite3_exec(writer->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
    }

    EntryPage list(EntryOrder order, int limit, std::optional<EntryId> before) override {
        ReaderPool::Lease lease(readers);
        Statement statement =
            lease.connection().statement(order == EntryOrder::newest ? kListNewest.c_str() : kListContinued.c_str());
        // Without a before, the bound is the largest possible id, so one statement serves both
        // cases. One row more than the limit is asked for, to learn whether a further page exists:
        // a limit of 20 fetches 21.
        statement.bind(1, before.value_or(INT64_MAX)).bind(2, std::int64_t{limit} + 1);
        EntryPage page;
        page.entries.reserve(static_cast<std::size_t>(limit) + 1);
        while (statement.step()) page.entries.push_back(readSummary(statement));
        if (page.entries.size() > static_cast<std::size_t>(limit)) {
            page.entries.pop_back();
            // Next is the last id shown, and the following page starts below it. The order by
            // children gives none, as an id does not mark a place in it.
            if (order == EntryOrder::newest) page.next = page.entries.back().id;
        }
        return page;
    }

    std::optional<EntryDetail> entry(EntryId id) override {
        ReaderPool::Lease lease(readers);
        Connection& reader = lease.connection();
        EntryDetail detail;
        {
            Statement statement = reader.statement(kEntry.c_str());
            statement.bind(1, id);
            if (!statement.step()) return std::nullopt;
            detail.summary = readSummary(statement);
            detail.tree = statement.text(6);
            if (!statement.isNull(7)) detail.session = statement.text(7);
        }
        Statement ancestors = reader.statement(kAncestors);
        ancestors.bind(1, id);
        while (ancestors.step()) {
            detail.ancestors.push_back(ancestors.integer(0));
            if (ancestors.integer(1) != 0) detail.removedAncestors.push_back(ancestors.integer(0));
        }
        Statement children = reader.statement(kChildren);
        children.bind(1, id);
        while (children.step()) detail.childIds.push_back(children.integer(0));
        return detail;
    }

    bool removed(EntryId id) override {
        ReaderPool::Lease lease(readers);
        return lease.connection().statement(kRemoved).bind(1, id).step();
    }

    std::optional<std::string> png(EntryId id, PictureKind kind) override {
        ReaderPool::Lease lease(readers);
        Statement statement = lease.connection().statement(kind == PictureKind::thumbnail ? kThumbnail : kPicture);
        statement.bind(1, id);
        if (!statement.step() || statement.isNull(0)) return std::nullopt;
        return statement.text(0);
    }

    RemoveResult remove(EntryId id, const std::string& tokenHash) override {
        std::lock_guard lock(mutex);
        {
            // The block ends the read before the update: in write-ahead-log mode a read held open
            // fails to turn into a write once another process has written.
            Statement find = writer->statement(kTokenHash);
            find.bind(1, id);
            if (!find.step()) return RemoveResult::notFound;
            if (find.text(0) != tokenHash) return RemoveResult::wrongToken;
        }
        writer->statement(kClear).bind(1, id).bind(2, tokenHash).step();
        // Another process may have removed the entry since the lookup; the update then matches no
        // row and the answer is notFound.
        return sqlite3_changes(writer->handle()) == 1 ? RemoveResult::removed : RemoveResult::notFound;
    }

private:
    void execute(const char* sql) {
        char* error = nullptr;
        if (sqlite3_exec(writer->handle(), sql, nullptr, nullptr, &error) != SQLITE_OK) {
            std::string why = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreUnavailable("sqlite: " + why);
        }
    }

    int currentVersion() {
        // Looked up first, as preparing kVersion fails while the table does not exist; a new file
        // counts as version 0.
        if (!writer->statement(kHasVersions).step()) return 0;
        Statement statement = writer->statement(kVersion);
        return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
    }

    std::unique_ptr<Connection> writer;  // The one connection that writes, used under mutex.
    std::mutex mutex;
    // Declared after writer, so the readers are closed first and the writer last.
    ReaderPool readers;
};

}  // namespace

std::unique_ptr<Store> openSqliteStore(const std::string& path) { return std::make_unique<SqliteStore>(path); }
