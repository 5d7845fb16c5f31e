/*
 * Deleters for the owning handles: connections close, statements finalize.
 */
#include "freqdb/SqliteHandles.h"

#include <sqlite3.h>

namespace qlm {

void SqliteClose::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void SqliteFinalize::operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }

} // namespace qlm
