/*
 * Stores one group through a parameterised INSERT and reads it back on the same query object,
 * accented text intact and names matched whatever their case.
 */
#include <gtest/gtest.h>

#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "support/TestSupport.h"

TEST(Smoke, InsertAndRead)
{
    TTestDatabase t;
    TIBQuery q(&t.Db());
    q.SQL().SetText("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES (:C, :D)");
    q.ParamByName("c").SetAsString("001");
    q.ParamByName("D").SetAsString("AÇÃO");
    q.ExecSQL();
    q.SQL().SetText("SELECT CODGRUPO, DESCRICAO FROM GRUPROD");
    q.Open();
    ASSERT_FALSE(q.Eof());
    EXPECT_EQ(q.FieldByName("descricao").AsString(), QString("AÇÃO"));
}
