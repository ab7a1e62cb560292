#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

class TIBDatabase;
class TIBQuery;
struct TAcessoBancos;
struct TExecucao;

// What a report shows beside each code: the PRODUTO row's DESCRICAO. Neither the run nor
// the journal keeps it, so it is asked of the database as the report is written, in the
// connection's own transaction (a run's report sees what the run sees), by the row's key:
// each of a code's rows shows its own.
class IDescricoesProdutos {
public:
    virtual ~IDescricoesProdutos() = default;
    // The rows' descriptions, in the keys' order: empty for an empty key or a row the
    // database no longer has. A failure of the question raises.
    virtual std::vector<QString> Descricoes(const std::vector<QByteArray>& Chaves) = 0;
};

class TDescricoesDoBanco final : public IDescricoesProdutos {
public:
    // The database stays the caller's; it is asked from the first description on, once
    // its transaction is the one the caller wants.
    explicit TDescricoesDoBanco(TIBDatabase& Db);
    ~TDescricoesDoBanco() override;
    // Thousands of keys a question, each row found by its key inside the server.
    std::vector<QString> Descricoes(const std::vector<QByteArray>& Chaves) override;

private:
    TIBDatabase& FDb;
    std::unique_ptr<TIBQuery> FConsulta;
};

// A journalled run's report written later (history --report, "Salvar relatório...") asks
// the run's database: opened into Db, or, when it cannot be, false with the reason, and
// the report goes without the descriptions.
bool AbreParaDescricoes(TIBDatabase& Db, const TExecucao& Execucao, const TAcessoBancos& Acesso, QString& Motivo);
