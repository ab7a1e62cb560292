#pragma once

#include <QString>
#include <optional>

// The on-disk structure a database file was made with, read from its header page: it
// tells which Firebird series open the file.
struct TOnDiskStructure {
    int Major = 0;
    int Minor = 0;
    bool InterBase = false;  // a header page without Firebird's mark: no Firebird engine opens it
};

// Nothing when the file cannot be read or does not start with a database header page.
std::optional<TOnDiskStructure> ReadOnDiskStructure(const QString& path);

// Why the local file at path did not open when no engine of this machine reads its
// structure, and how to reach it anyway; read after "could not open the database X: ".
QString UnsupportedStructureText(TOnDiskStructure ods);
