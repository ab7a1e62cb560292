/*
 * Checks that block texts are accepted by the server, and repeats such a check over several schema
 * shapes.
 */
#include "support/BlockPreparation.h"

#include <gtest/gtest.h>

#include "db/IBQuery.h"
#include "support/TestSupport.h"

void PrepareBlock(TIBDatabase& Db, const QString& Variant, const std::function<QString()>& Text)
{
    // Declared outside the try so the handler can print it; it is still empty when Text itself
    // threw.
    QString text;
    try {
        text = Text();
        TIBQuery block(&Db);
        block.SetParamCheck(false);
        block.SQL().SetText(text);
        block.Prepare();
    } catch (const std::exception& e) {
        // ADD_FAILURE does not stop the test, so the caller goes on to its next variant.
        ADD_FAILURE() << Variant << ": " << ErrorText(e) << "\n" << text;
    }
}

void ForEachSchemaShape(const std::function<void(TTestDatabase&)>& Prepare)
{
    std::vector<const TSchemaShape*> shapes;
    for (const TSchemaShape& shape : SchemaShapes())
        shapes.push_back(&shape);
    shapes.push_back(&KeyedSchema());
    shapes.push_back(&InsensitiveProductCodeSchema());
    for (const TSchemaShape* shape : shapes) {
        SCOPED_TRACE(shape->Name);
        TTestDatabase t(TTestDatabase::Access::Embedded, *shape);
        Prepare(t);
    }
}
