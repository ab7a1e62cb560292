#pragma once

#include <QString>

// Called once, before the client library's first call. Where the library is of a series
// newer than Firebird 3 and the machine also has the engine of an older series (Debian 13
// ships Firebird 3's, Engine12, beside Firebird 4's client and engine), points the
// library, through FIREBIRD, at a configuration folder of the tool's own: the library's
// own configuration, with those engines tried after its own. The library passes a file
// its engine does not support (another on-disk structure) to the next engine, so a plain
// path to a store's Firebird 3 file opens with Firebird 3's engine and one of the
// library's own structure with the library's engine. Nothing changes where FIREBIRD is
// already set, where no older engine is installed or off Debian's layout.
// The configuration folder is canonical (FIREBIRD must name the very path the library
// finds its character sets under), and its folders and files are the user's own, never
// reached through a link.
void UseOlderEngines();

// Why the older engines could not be offered (a link, or another user's file, in the
// tool's configuration folder), or empty; read after "could not open the database X: ".
QString OlderEnginesRefusal();
