/*
 * Checks the base conversion class against a real test database: zero padding, guarded starting
 * and ending of transactions, clearing a table, and switching the triggers off and on. Each
 * database test builds its own TTestDatabase, runs the conversion object on it, then looks at the
 * stored rows or trigger states and at whether the default transaction was left active. Failures
 * are expected to surface as a recorded message box and a raised flag, not as an exception.
 */
#include <gtest/gtest.h>

#include "conversion/classConversao.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "support/TestSupport.h"

namespace {

// Exposes the write-error flag the base keeps for its descendants.
class TConversaoVisivel : public TConversao {
public:
    using TConversao::TConversao;
    bool Erro() const { return ErroGravacao; }
};

// Reads through a connection taken here instead of t.Db(), so a change still uncommitted there
// would not show. The result is one line such as "A=on B=off", sorted by name so that it can be
// compared as a whole string; TRIM drops the blanks that pad the catalog's names.
QString TriggerStates(const TTestDatabase& t)
{
    auto db = t.Connect();
    TIBQuery q(db.get());
    q.SQL().SetText("SELECT TRIM(RDB$TRIGGER_NAME) AS N, RDB$TRIGGER_INACTIVE AS I FROM RDB$TRIGGERS "
                    "WHERE RDB$SYSTEM_FLAG = 0 ORDER BY RDB$TRIGGER_NAME");
    q.Open();
    QStringList states;
    while (!q.Eof()) {
        states << q.FieldByName("N").AsString() + "=" + (q.FieldByName("I").AsInteger() ? "off" : "on");
        q.Next();
    }
    return states.join(' ');
}

}  // namespace

TEST(StrZero, FillsWithoutEverCutting)
{
    struct Case {
        QString value;
        int width;
        QString expected;
    } cases[] = {{"7", 3, "007"},  {"", 4, "0000"}, {"12345", 3, "12345"},
                 {" 7", 3, "0 7"}, {"7", 0, "7"},   {"7", -2, "7"}};
    for (const Case& k : cases)
        EXPECT_EQ(TConversao::StrZero(k.value, k.width), k.expected) << k.value.toStdString() << "/" << k.width;
}

TEST(Transacoes, StartOnlyWhenInactiveEndOnlyWhenActive)
{
    TTestDatabase t;
    TConversao c(t.Db());
    TIBTransaction& tr = t.Db().DefaultTransaction();
    // Ending a transaction that was never started must do nothing, in either form.
    c.PConfirmaTransacao(tr);
    c.PCancelaTransacao(tr);
    EXPECT_FALSE(tr.Active());

    c.PIniciaTransacao(tr);
    TIBQuery q(&t.Db());
    q.SQL().SetText("INSERT INTO UNIDADES (UNIDADE) VALUES ('KG')");
    q.ExecSQL();
    // A second start must keep the open transaction: the insert above belongs to it, and the
    // commit below has to store that row.
    c.PIniciaTransacao(tr);
    EXPECT_TRUE(tr.Active());
    c.PConfirmaTransacao(tr);
    EXPECT_FALSE(tr.Active());
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM UNIDADES"), "1");

    // The same insert runs again and is cancelled, so the count stays at 1 instead of reaching 2.
    q.ExecSQL();
    c.PCancelaTransacao(tr);
    EXPECT_FALSE(tr.Active());
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM UNIDADES"), "1");
}

TEST(PLimpaTabela, DeletesAndCommits)
{
    TTestDatabase t;
    t.Exec("INSERT INTO UNIDADES (UNIDADE) VALUES ('KG')");
    TMessageRecorder boxes;
    TConversaoVisivel c(t.Db());
    c.PLimpaTabela("UNIDADES");
    EXPECT_TRUE(boxes.Entries.empty());
    EXPECT_FALSE(c.Erro());
    EXPECT_EQ(t.Scalar("SELECT COUNT(*) FROM UNIDADES"), "0");
}

TEST(PLimpaTabela, UnknownTableShowsTheReasonAndSetsTheFlag)
{
    TTestDatabase t;
    TMessageRecorder boxes;
    TConversaoVisivel c(t.Db());
    // The database error has to stop inside the call; the caller sees it through the flag and the
    // box only.
    EXPECT_NO_THROW(c.PLimpaTabela("NAO_EXISTE"));
    EXPECT_TRUE(c.Erro());
    ASSERT_EQ(boxes.Entries.size(), 1u);
    EXPECT_EQ(boxes.Entries[0].Kind, TMsgKind::Error);
    const QString text = boxes.Entries[0].Text;
    // The box has three parts separated by \r: the table's name, the engine's own reason, and a
    // hint. The reason is matched by a fragment only.
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Erro na Exclusão da tabela NAO_EXISTE.\r"))) << text.toStdString();
    EXPECT_TRUE(text.contains("Table unknown")) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QString::fromUtf8("\rVerifique se a tabela está em Transação."))) << text.toStdString();
}

TEST(Triggers, AllNineSwitchedOffAndOnInOneCommittedTransaction)
{
    TTestDatabase t;
    TMessageRecorder boxes;
    TConversaoVisivel c(t.Db());
    c.DesativaTriggers(t.Db(), t.Db().DefaultTransaction());
    EXPECT_FALSE(c.Erro());
    EXPECT_FALSE(t.Db().DefaultTransaction().Active());
    EXPECT_EQ(TriggerStates(t), "COMPCLIE_AI0=off COMPCLIE_AU0=off MVGERAL_AD0=off MVGERAL_AI0=off MVGERAL_AU0=off "
                                "MVGERAL_BD0=off MVGERAL_BI0=off MVGERAL_BU0=off PRODUTO_BI0=off");
    c.AtivaTriggers(t.Db(), t.Db().DefaultTransaction());
    EXPECT_EQ(TriggerStates(t), "COMPCLIE_AI0=on COMPCLIE_AU0=on MVGERAL_AD0=on MVGERAL_AI0=on MVGERAL_AU0=on "
                                "MVGERAL_BD0=on MVGERAL_BI0=on MVGERAL_BU0=on PRODUTO_BI0=on");
    EXPECT_TRUE(boxes.Entries.empty());
}

TEST(Triggers, AFailingStatementWarnsRollsBackAndStops)
{
    TTestDatabase t;
    // With one trigger missing, the statement that names it fails partway through the list.
    t.Exec("DROP TRIGGER MVGERAL_AU0");
    TMessageRecorder boxes;
    TConversaoVisivel c(t.Db());
    c.DesativaTriggers(t.Db(), t.Db().DefaultTransaction());
    // The caller learns of the failure through the same flag as a failed table clearing.
    EXPECT_TRUE(c.Erro());
    ASSERT_EQ(boxes.Entries.size(), 1u);
    // A trigger failure is shown as a warning, whereas a failed table clearing is shown as an
    // error.
    EXPECT_EQ(boxes.Entries[0].Kind, TMsgKind::Warning);
    EXPECT_TRUE(boxes.Entries[0].Text.startsWith("Erro ao desativar as Triggers: "))
        << boxes.Entries[0].Text.toStdString();
    EXPECT_TRUE(boxes.Entries[0].Text.contains("MVGERAL_AU0")) << boxes.Entries[0].Text.toStdString();
    EXPECT_FALSE(t.Db().DefaultTransaction().Active());
    // The three statements before the failing one were rolled back with it.
    EXPECT_EQ(TriggerStates(t), "COMPCLIE_AI0=on COMPCLIE_AU0=on MVGERAL_AD0=on MVGERAL_AI0=on "
                                "MVGERAL_BD0=on MVGERAL_BI0=on MVGERAL_BU0=on PRODUTO_BI0=on");

    // Switching on meets the same missing trigger, and its box is added after the first one.
    c.AtivaTriggers(t.Db(), t.Db().DefaultTransaction());
    ASSERT_EQ(boxes.Entries.size(), 2u);
    EXPECT_TRUE(boxes.Entries[1].Text.startsWith("Erro ao ativar as Triggers: "));
}

TEST(TConversao, CreatedOnAClosedConnectionWorksOnceItOpens)
{
    TTestDatabase t;
    TIBDatabase later;
    later.SetDatabaseName(t.ConnectionString());
    later.SetParam("user_name", "SYSDBA");
    // The object is built before Open, so its constructor must not need a live connection.
    TConversao c(later);
    later.Open();
    c.PLimpaTabela("UNIDADES");
    EXPECT_FALSE(later.DefaultTransaction().Active());
}
