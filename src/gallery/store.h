#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "gallery/entry.h"

// The database did not answer (not reachable, restarting, out of space): the request may be tried
// again later. Every other fault of a store is a fault of the program.
class StoreUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class RemoveResult { removed, notFound, wrongToken };

// Where the gallery keeps its entries. Every call may be made from any thread at once; each either
// completes whole (a publish answered is on disk) or throws StoreUnavailable.
class Store {
public:
    virtual ~Store();
    // Brings the schema to the newest version, in one transaction; more than one process may start
    // on one database at once.
    virtual void migrate() = 0;
    // The schema version the database holds.
    virtual int schemaVersion() = 0;
    // Whether the database answers a trivial query now.
    virtual bool healthy() = 0;

    // Stores the entry and returns its number. The parent, when given, must exist and not be
    // removed, or nothing is stored and std::nullopt comes back.
    virtual std::optional<EntryId> publish(const NewEntry& entry) = 0;
    // At most limit entries; `before` starts the page below that number (newest order only).
    virtual EntryPage list(EntryOrder order, int limit, std::optional<EntryId> before) = 0;
    // std::nullopt when there is no such entry or it was removed.
    virtual std::optional<EntryDetail> entry(EntryId id) = 0;
    // Whether the entry was ever published and since removed.
    virtual bool removed(EntryId id) = 0;
    virtual std::optional<std::string> png(EntryId id, PictureKind kind) = 0;
    // Removes the entry when tokenHash is its delete token's hash.
    virtual RemoveResult remove(EntryId id, const std::string& tokenHash) = 0;
};

// The newest schema version; both stores migrate to it.
inline constexpr int kSchemaVersion = 1;

// The store a database URL names: sqlite:PATH or postgresql://... (postgres:// too). Throws
// std::invalid_argument for another form, StoreUnavailable when it cannot be opened.
std::unique_ptr<Store> openStore(const std::string& url);
