// The report of a journalled run (history --report, "Salvar relatório..."), written from
// the journal with each row's DESCRICAO asked of the database: thousands of rows a
// question, against one question a row as it was asked before, and without descriptions;
// on the embedded engine, through the local server and, when asked, through a latency
// proxy in front of it. The files written must be the same, byte for byte.
//
//   bench_relatorio [--products N] [--repeat R] [--embedded-only] [--proxy-port P]
// Each figure is the best of the R repetitions, in seconds.
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include "bench/BenchDatabase.h"
#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "journal/Diario.h"
#include "reports/DescricoesProdutos.h"
#include "reports/RelatorioDiario.h"
#include "runtime/Errors.h"
#include "runtime/FormatSettings.h"

namespace {

// The question as it was asked before, one row at a time, for comparison.
class TUmaPorLinha final : public IDescricoesProdutos {
public:
    explicit TUmaPorLinha(TIBDatabase& db) : FConsulta(&db)
    {
        FConsulta.SQL().SetText(QStringLiteral("SELECT DESCRICAO FROM PRODUTO WHERE RDB$DB_KEY = :CHAVE"));
    }
    std::vector<QString> Descricoes(const std::vector<QByteArray>& chaves) override
    {
        std::vector<QString> descricoes;
        for (const QByteArray& chave : chaves) {
            QString descricao;
            if (!chave.isEmpty()) {
                FConsulta.ParamByName(QStringLiteral("CHAVE")).SetAsBytes(chave);
                FConsulta.Open();
                descricao = FConsulta.Eof() ? QString() : FConsulta.Fields(0).AsString();
                while (descricao.endsWith(QLatin1Char(' ')))
                    descricao.chop(1);
                FConsulta.Close();
            }
            descricoes.push_back(descricao);
        }
        return descricoes;
    }

private:
    TIBQuery FConsulta;
};

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    int products = 50000;
    int repeat = 3;
    bool server = true;
    int proxyPort = 0;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--products") && i + 1 < args.size())
            products = args[++i].toInt();
        else if (args[i] == QLatin1String("--repeat") && i + 1 < args.size())
            repeat = std::max(1, args[++i].toInt());
        else if (args[i] == QLatin1String("--embedded-only"))
            server = false;
        else if (args[i] == QLatin1String("--proxy-port") && i + 1 < args.size())
            proxyPort = args[++i].toInt();
    }
    const std::vector<TEngine> engines = Engines(true, server, proxyPort);
    FormatSettings() = BrazilianFormatSettings();
    try {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/cd-bench-XXXXXX"));
        // The server's account reads the file too.
        OpenToTheServer(dir.path());
        const QString database = dir.path() + QStringLiteral("/relatorio.fdb");
        std::printf("making a database of %d products, half without their detail row...\n", products);
        std::fflush(stdout);
        MakeDatabase(database, products);
        OpenToTheServer(database);
        const QString journalDir = dir.path() + QStringLiteral("/diario");
        int64_t runId = 0;
        RunCorrection(database, false, journalDir, &runId);
        TDiario journal(journalDir);
        const TExecucao run = *journal.Execucao(runId);
        std::printf("report of run %lld: %d rows\n\n", static_cast<long long>(runId), run.Produtos);
        std::printf("| engine | without descriptions | one question a row | batched |\n|---|---|---|---|\n");
        for (const TEngine& engine : engines) {
            gServerPort = engine.Port;
            TIBDatabase db;
            Connect(db, database, engine.Server);
            TUmaPorLinha umaPorLinha(db);
            TDescricoesDoBanco emLotes(db);
            const std::vector<IDescricoesProdutos*> ways{nullptr, &umaPorLinha, &emLotes};
            std::vector<double> best(ways.size(), 1e9);
            std::vector<QByteArray> sums(ways.size());
            for (int r = 0; r < repeat; ++r)
                for (std::size_t w = 0; w < ways.size(); ++w) {
                    QFile out(dir.path() + QStringLiteral("/r.csv"));
                    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
                        throw Exception(QStringLiteral("the report could not be written"));
                    QElapsedTimer timer;
                    timer.start();
                    EscreveRelatorioDaExecucao(journal, run, out, ways[w]);
                    out.close();
                    best[w] = std::min(best[w], timer.nsecsElapsed() / 1e9);
                    if (!out.open(QIODevice::ReadOnly))
                        throw Exception(QStringLiteral("the report could not be read"));
                    sums[w] = QCryptographicHash::hash(out.readAll(), QCryptographicHash::Sha256);
                }
            if (sums[1] != sums[2])
                throw Exception(QStringLiteral("the batched report differs from the one asked row by row"));
            std::printf("| %s | %.2f | %.2f | %.2f |\n", engine.Name, best[0], best[1], best[2]);
            std::fflush(stdout);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ErrorText(e)));
        return 1;
    }
    return 0;
}
