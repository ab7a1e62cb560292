/*
 * Describes variants of the test schema and produces them by editing its SQL text. The single
 * shapes start as copies of the first entry of SchemaShapes, so that entry must stay the schema as
 * written. ShapeSchema does not use Dialect or DefaultCharset: its caller has to apply them when
 * creating the database.
 */
#include "tests/support/SchemaShape.h"

#include <QRegularExpression>
#include <stdexcept>

const std::vector<TSchemaShape>& SchemaShapes()
{
    // Values follow the order of TSchemaShape's members, and those left out keep their defaults:
    // the fifth value of "ptbr" is DetailCodeCollation.
    static const std::vector<TSchemaShape> shapes = {
        {"varchar"},         {"char", 1, "WIN1252", true},
        {"none", 1, "NONE"}, {"utf8", 1, "UTF8"},
        {"dialect3", 3},     {"ptbr", 1, "WIN1252", false, "WIN_PTBR"},
    };
    return shapes;
}

const TSchemaShape& WrittenSchema()
{
    return SchemaShapes().front();
}

const TSchemaShape& KeyedSchema()
{
    static const TSchemaShape shape = [] {
        TSchemaShape keyed = WrittenSchema();
        keyed.Name = "keyed";
        keyed.ProductCodeKey = true;
        return keyed;
    }();
    return shape;
}

const TSchemaShape& InsensitiveProductCodeSchema()
{
    static const TSchemaShape shape = [] {
        TSchemaShape insensitive = WrittenSchema();
        insensitive.Name = "insensitiveproductcode";
        insensitive.ProductCodeCollation = "WIN_PTBR";
        return insensitive;
    }();
    return shape;
}

TSchemaShape SchemaWithDialect(int dialect)
{
    TSchemaShape shape = WrittenSchema();
    shape.Dialect = dialect;
    return shape;
}

namespace {

// The table's code column given a WIN1252 collation.
void CollateCode(QString& text, const char* table, const char* collation)
{
    // CODPROD must be the table's first column. The space and parenthesis after the name keep
    // PRODUTO from matching PRODUTODETALHE. With WIN_PTBR, "VARCHAR(14) NOT NULL" becomes
    // "VARCHAR(14) CHARACTER SET WIN1252 NOT NULL COLLATE WIN_PTBR".
    const QRegularExpression code(QStringLiteral("(CREATE TABLE %1 \\(\\s*CODPROD\\s+)(VAR)?CHAR\\((\\d+)\\) NOT NULL")
                                      .arg(QLatin1String(table)));
    const QRegularExpressionMatch m = code.match(text);
    if (!m.hasMatch())
        throw std::runtime_error(std::string(table) + ".CODPROD not found in the test schema");
    text.replace(m.capturedStart(), m.capturedLength(),
                 m.captured(1) + m.captured(2) + QStringLiteral("CHAR(") + m.captured(3)
                     + QStringLiteral(") CHARACTER SET WIN1252 NOT NULL COLLATE ") + QLatin1String(collation));
}

}  // namespace

QString ShapeSchema(const QString& schema, const TSchemaShape& shape)
{
    QString text = schema;
    // CollateCode accepts both CHAR and VARCHAR, so a shape can combine this change with a
    // collation.
    if (shape.CharColumns)
        text.replace(QRegularExpression(QStringLiteral("\\bVARCHAR\\(")), QStringLiteral("CHAR("));
    if (shape.DetailCodeCollation)
        CollateCode(text, "PRODUTODETALHE", shape.DetailCodeCollation);
    if (shape.ProductCodeCollation)
        CollateCode(text, "PRODUTO", shape.ProductCodeCollation);
    if (shape.ProductCodeKey) {
        // Matched letter for letter, so a schema that words its index differently throws instead
        // of going on without the key.
        static const QString index = QStringLiteral("CREATE INDEX PRODUTO_CODPROD ON PRODUTO (CODPROD);");
        if (!text.contains(index))
            throw std::runtime_error("PRODUTO's code index not found in the test schema");
        text.replace(index, QStringLiteral("ALTER TABLE PRODUTO ADD CONSTRAINT PK_PRODUTO PRIMARY KEY (CODPROD);"));
    }
    return text;
}
