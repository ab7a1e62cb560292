#pragma once

#include <QString>
#include <functional>

class TIBDatabase;
class TTestDatabase;

// Prepares a block's text on Db without running it: a text its builder could not fill or
// one the server refuses fails the test, naming Variant, with the server's words and the
// text.
void PrepareBlock(TIBDatabase& Db, const QString& Variant, const std::function<QString()>& Text);

// Runs Prepare on a fresh embedded database of each shape of the schema a block's text
// depends on: each of SchemaShapes(), PRODUTO keyed by its code, and a case-insensitive
// PRODUTO code.
void ForEachSchemaShape(const std::function<void(TTestDatabase&)>& Prepare);
