#pragma once

#include "db/internal/FbApi.h"

class TIBDatabase;

// The database parameter block that opening and creating a database share: file names
// in UTF-8, values in the types Firebird 3 gives them, the connection's user name and
// password when set. Each adds its own items.
TFbRef<Firebird::IXpbBuilder> ConnectionBlock(const TIBDatabase& db);
// Overwrites the block's bytes (the password among them) once the call that needed it
// returned; the block is not used again. The same for a services manager's attach block.
void WipeConnectionBlock(Firebird::IXpbBuilder* block);
