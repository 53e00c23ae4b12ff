#pragma once

#include <memory>
#include <string>

#include "gallery/store.h"

// The embedded store: one SQLite file in write-ahead-log mode with full sync, so that a publish
// answered survives the process being killed or the machine losing power. One connection, used by
// one request at a time; other processes may share the file.
std::unique_ptr<Store> openSqliteStore(const std::string& path);
