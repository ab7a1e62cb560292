#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TIBDatabase;
class TIBQuery;
class TIBTransaction;
struct TConsultaCodigo;

// Base of the record classes that write rows into the Orvanta database, and home of the
// routines every conversion shares. Bound at creation to one connection, which it never
// owns; owns its two queries on that connection.
class TConversao {
public:
    explicit TConversao(TIBDatabase& cBanco);
    virtual ~TConversao();
    TConversao(const TConversao&) = delete;
    TConversao& operator=(const TConversao&) = delete;

    int QuantRegistro() const { return FQuantRegistro; }
    void SetQuantRegistro(int Value) { FQuantRegistro = Value; }
    int NumRegistroAtual() const { return FNumRegistroAtual; }
    void SetNumRegistroAtual(int Value) { FNumRegistroAtual = Value; }

    // Base: zero-fill (static, as are the normalisers, the similarity and the index flag,
    // which need no connection), transactions, table clearing, trigger switching.
    static QString StrZero(const QString& Valor, int Qtd);
    void PIniciaTransacao(TIBTransaction& Transacao);
    void PConfirmaTransacao(TIBTransaction& Transacao);
    void PCancelaTransacao(TIBTransaction& Transacao);
    void PLimpaTabela(const QString& NomeTabela);
    void DesativaTriggers(TIBDatabase& DbDestino, TIBTransaction& Transacao);
    void AtivaTriggers(TIBDatabase& DbDestino, TIBTransaction& Transacao);

    // Reference lookups: text in, code out, creating the reference row when missing.
    QString FGrupo(const QString& Grupo);
    QString FSegmento(const QString& Segmento);
    QString FPais(const QString& Pais);
    QString FClasCli(const QString& ClasCli);
    QString FLocalProd(const QString& LocalProd);
    QString FLocProd(const QString& LocProd);
    QString FCidade(const QString& Cidade, const QString& Estado, const QString& CodMunicipio);
    QString FFabricante(const QString& Fabricante);
    QString FFamilia(const QString& Familia);
    QString FUnidade(const QString& VFUNID);
    QString FGrupoComCodigoPredefinido(const QString& CodGrupo, const QString& Descricao);
    QString FSubGrupoComCodigoPredefinido(const QString& CodGrupo, const QString& CodSubgrupo,
                                          const QString& Descricao);

    // Fiscal classification, application and machine lookups.
    QString FClassificacaoFiscal(const QString& NCM, const QString& NBM);
    QString FRetornaCodClasFis(const QString& ClasFis);
    QString FAplicacao(const QString& Aplicacao, const QString& CodProd);
    QString FRetornaMaquina(const QString& pNumSerie);

    // Stock movement row.
    void PGravaEstoqueProduto(TIBDatabase& Banco, const QString& CodEmpresa, const QString& CodProduto, double Estoque,
                              double PrecoCusto, double PrecoMedio);

    // Text and value normalisers.
    static QString TiraMascara(const QString& Valor);
    static QString FValidaData(QString& Data);
    static QString FValidaTelefone(const QString& Tel);
    static QString FRemoveCaracter(const QString& Valor);
    static QString FBarraPonto(const QString& Valor);
    static QString FVirgulaPonto(const QString& Valor);
    static QString FPontoVirgula(const QString& Valor);
    static QString FRetiraAcento(const QString& Valor);
    static QString FRetiraTraco(const QString& Valor);
    static QString FSoNumero(const QString& MNumero);
    static QString FRetornaFJ(const QString& sCNPJ_CPF);
    static QString RemoveDuploEspaco(const QString& S);
    static QString TrataOrdemData(const QString& Data);

    // String similarity.
    static int CalculaDiferencaStrings(const QString& Str1, const QString& Str2);
    static double RetornaSimilaridadeStrings(const QString& Str1, const QString& Str2, bool IgnoreCase);

    // dBase index-file flag.
    static void PRemoveByteCDX(const QString& NomeArquivo);

protected:
    // Deletes every row of the table and commits, on the auxiliary query; an error reaches
    // the caller. The record classes' LimpaTabela and PLimpaTabela share it.
    void ApagaTabela(const QString& NomeTabela);

    std::unique_ptr<TIBQuery> QDestino;
    std::unique_ptr<TIBQuery> QAuxiliar;
    TIBDatabase& cnBanco;
    bool ErroGravacao = false;
    bool Acao = false;

private:
    void SwitchTriggers(TIBDatabase& DbDestino, TIBTransaction& Transacao, bool active);

    // Shared steps of the lookups (ConsultasReferencia.cpp).
    using TParametros = std::vector<std::pair<QString, QString>>;  // parameter name, text
    // Search, next code, insert. OutrosValores are bound in the insert only; AposGravar runs
    // after it, under the same error handling.
    QString ConsultaCodigo(const TConsultaCodigo& Consulta, const QStringList& Textos,
                           const TParametros& OutrosValores = {},
                           const std::function<void(const QString& Codigo)>& AposGravar = {});
    // The greatest code as a number + 1, zero-filled; raises when a code is not a number or
    // when the new code is longer than its column (ProximoCodigo.cpp).
    QString ProximoCodigo(const TConsultaCodigo& Consulta);
    // Runs the insert when the search finds no row.
    void GaranteRegistro(const QString& Busca, const TParametros& Chave, const QString& Inclusao,
                         const TParametros& Valores);
    void AtribuiParametros(const TParametros& Valores);

    int FQuantRegistro = 0;
    int FNumRegistroAtual = 0;
};
