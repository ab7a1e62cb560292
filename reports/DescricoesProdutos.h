#pragma once

#include <QString>
#include <memory>

class TIBDatabase;
struct TLinhaCorrigida;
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
    virtual QString Descricao(const TLinhaCorrigida& Linha) = 0;
};

class TDescricoesDoBanco final : public IDescricoesProdutos {
public:
    // The database stays the caller's; it is asked from the first description on, once
    // its transaction is the one the caller wants.
    explicit TDescricoesDoBanco(TIBDatabase& Db);
    ~TDescricoesDoBanco() override;
    // A row the database no longer has: empty. A failure of the question raises.
    QString Descricao(const TLinhaCorrigida& Linha) override;

private:
    TIBDatabase& FDb;
    std::unique_ptr<TIBQuery> FConsulta;
};

// A journalled run's report written later (history --report, "Salvar relatório...") asks
// the run's database: opened into Db, or, when it cannot be, false with the reason, and
// the report goes without the descriptions.
bool AbreParaDescricoes(TIBDatabase& Db, const TExecucao& Execucao, const TAcessoBancos& Acesso, QString& Motivo);
