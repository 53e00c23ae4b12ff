#pragma once

#include <memory>
#include <string>

#include "gallery/store.h"

// The store for more than one gallery process: a PostgreSQL database reached through libpq, with a
// few connections shared by the requests. A connection that fails is opened again on its next use,
// so a database that restarts is served again as soon as it answers.
std::unique_ptr<Store> openPostgresStore(const std::string& url);
