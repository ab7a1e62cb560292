#include "bench/BenchDatabase.h"

#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <sys/resource.h>

#include "controllers/ClassesConversaoController.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/SqlScript.h"
#include "runtime/Errors.h"

int gServerPort = 0;

void TSilentBoxes::Show(TMsgKind kind, const QString& text)
{
    if (kind == TMsgKind::Error)
        std::fprintf(stderr, "%s\n", qPrintable(text));
    Failed = Failed || kind == TMsgKind::Error;
}

namespace {

QString ServerPassword()
{
    if (qEnvironmentVariableIsSet("ISC_PASSWORD"))
        return qEnvironmentVariable("ISC_PASSWORD");
    QFile f(QStringLiteral("/etc/firebird/3.0/SYSDBA.password"));
    if (f.open(QIODevice::ReadOnly))
        for (const QByteArray& line : f.readAll().split('\n'))
            if (line.startsWith("ISC_PASSWORD="))
                return QString::fromUtf8(line.mid(13).trimmed()).remove(QLatin1Char('"'));
    return QString();
}

} // namespace

void Connect(TIBDatabase& db, const QString& name, bool server)
{
    const QString host = gServerPort ? QStringLiteral("localhost/%1:").arg(gServerPort) : QStringLiteral("localhost:");
    db.SetDatabaseName(server ? host + name : name);
    db.SetParam(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    if (server)
        db.SetParam(QStringLiteral("password"), ServerPassword());
    db.Open();
}

namespace {

// Six-character codes in base 36, so a million products still fit the product code.
QString Code(int i)
{
    return QString::number(i, 36).toUpper().rightJustified(6, QLatin1Char('0'));
}

} // namespace

void MakeDatabase(const QString& path, int products)
{
    QFile schema(QStringLiteral(SCHEMA_SQL));
    if (!schema.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("schema not found: ") + schema.fileName());
    TIBDatabase db;
    db.SetDatabaseName(path);
    db.SetParam(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    CreateDatabase(db, 1, QStringLiteral("WIN1252"), false);
    RunSqlScript(db, QString::fromUtf8(schema.readAll()));
    TIBQuery produto(&db);
    produto.SQL().SetText(QStringLiteral(
        "INSERT INTO PRODUTO (CODPROD, TIPOPROD, ATIVO, PRODBLOQUEADO, DESCRICAO, CODGRUPO, UNIDADEENT, UNIDADESAIDA, "
        "CODTRIBUT00, SUBSTRIB, ALIQICMSREG00, BASEICMSREG00, ALIQICMSPDV, ALIQISS, LUCROSUBSTRIB, PRECO, PRECO2, "
        "CODCLASFIS, DT_CADASTRO, OBSERVACAO) VALUES (:C, 'R', 'S', 'N', :D, '001', 'UN', 'UN', '000', 'N', 18, 100, 18, "
        "0, 0, :P, :P, '0001', '01.01.2020', 'Produto importado sem detalhes fiscais')"));
    TIBQuery detalhe(&db);
    detalhe.SQL().SetText(QStringLiteral("INSERT INTO PRODUTODETALHE (CODPROD, CODCSOSN, ALIQPIS, ALIQCOFINS) "
                                         "VALUES (:C, '102', 0.65, 3)"));
    for (int i = 1; i <= products; ++i) {
        produto.ParamByName(QStringLiteral("C")).SetAsString(Code(i));
        produto.ParamByName(QStringLiteral("D")).SetAsString(QStringLiteral("PRODUTO DE TESTE NUMERO %1").arg(i));
        produto.ParamByName(QStringLiteral("P")).SetAsFloat(i % 1000 + 0.99);
        produto.ExecSQL();
        if (i % 2 == 0) {
            detalhe.ParamByName(QStringLiteral("C")).SetAsString(Code(i));
            detalhe.ExecSQL();
        }
    }
    db.DefaultTransaction().Commit();
}

TStringList Params()
{
    TStringList p;
    const char* const values[][2] = {{"CST", "60"}, {"CODCSOSN", "102"}, {"ALIQICMS", "7,5"}, {"BASEICMS", "100"},
                                     {"ALIQECF", "18"}, {"SUBSTRIB", "S"}, {"LUCROST", "35,25"}, {"ALIQISS", "2"},
                                     {"ALIQPISENT", "1,65"}, {"ALIQPIS", "0,65"}, {"ALIQCOFINSENT", "7,6"},
                                     {"ALIQCOFINS", "3"}, {"CSTCOFINSENT", "50"}, {"STCOFINSENT", "1"},
                                     {"CSTCOFINS", "01"}, {"STCOFINS", "2"}, {"CSTPISENT", "51"}, {"STPISENT", "3"},
                                     {"CSTPIS", "02"}, {"STPIS", "4"}};
    for (const auto& kv : values)
        p.SetValues(QLatin1String(kv[0]), QLatin1String(kv[1]));
    return p;
}


long PeakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

double CpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double RunCorrection(const QString& path, bool server)
{
    TIBDatabase db;
    Connect(db, path, server);
    TSilentGauge gauge;
    TSilentLabel label;
    TSilentBoxes boxes;
    SetMessageBoxes(&boxes);
    QElapsedTimer timer;
    timer.start();
    TClassesConversaoController().FEfetuaConversao(Params(), true, db, db.DefaultTransaction(), gauge, label);
    const double seconds = timer.nsecsElapsed() / 1e9;
    SetMessageBoxes(nullptr);
    if (boxes.Failed)
        throw Exception(QStringLiteral("the correction failed"));
    return seconds;
}
