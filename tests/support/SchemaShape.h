#pragma once

#include <QString>
#include <vector>

// A way a store's database differs from the test schema as written: the tool must behave
// the same on each. The first shape is the schema as written.
struct TSchemaShape {
    const char* Name;  // a word for test names
    int Dialect = 1;
    const char* DefaultCharset = "WIN1252";
    bool CharColumns = false;                    // CHAR(n) wherever the schema says VARCHAR(n)
    const char* DetailCodeCollation = nullptr;   // of PRODUTODETALHE.CODPROD, in WIN1252
    bool ProductCodeKey = false;                 // PRODUTO.CODPROD its primary key, not a plain index
    const char* ProductCodeCollation = nullptr;  // of PRODUTO.CODPROD, in WIN1252
};

// The schema as written, then one shape for each difference: CHAR columns, default
// character sets NONE and UTF8, dialect 3, a case- and accent-insensitive detail code.
const std::vector<TSchemaShape>& SchemaShapes();
const TSchemaShape& WrittenSchema();
TSchemaShape SchemaWithDialect(int dialect);
// The schema as written with PRODUTO keyed by its code, as stores' databases may be: the
// shapes above allow a code on several rows, this one forbids it.
const TSchemaShape& KeyedSchema();
// The schema as written with a case- and accent-insensitive PRODUTO code beside a detail
// code that tells letter cases apart: PRODUTO takes "ab0001" and "AB0001" for one code,
// PRODUTODETALHE does not.
const TSchemaShape& InsensitiveProductCodeSchema();

// The test schema's text changed into the shape's.
QString ShapeSchema(const QString& schema, const TSchemaShape& shape);
