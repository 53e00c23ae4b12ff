/*
 * Picks a store by the URL's prefix, handing on an SQLite path without its prefix but a PostgreSQL
 * URL whole.
 */
#include "gallery/store.h"

#include "gallery/postgres_store.h"
#include "gallery/sqlite_store.h"

Store::~Store() = default;

std::unique_ptr<Store> openStore(const std::string& url) {
    const std::string sqlite = "sqlite:";
    // A bare "sqlite:" names no file and falls through to the throw.
    if (url.starts_with(sqlite) && url.size() > sqlite.size()) return openSqliteStore(url.substr(sqlite.size()));
    if (url.starts_with("postgresql://") || url.starts_with("postgres://")) return openPostgresStore(url);
    throw std::invalid_argument("a database is sqlite:PATH or postgresql://..., not " + url);
}
