/*
 * Declares a record that is filled through its setters and then written by one of two methods.
 * Colunas() lies between the fields and the SQL: it pairs each field with its column name, and
 * both writes build their text from it. The usual cycle is to set CODPROD and the other values,
 * write, and start again with an emptied record. Fields left unset are written as empty text or
 * zero.
 */
#pragma once

#include <QString>
#include <vector>

#include "conversion/classConversao.h"
#include "records/ValorColuna.h"

// One row of PRODUTODETALHE, the companion row of a product with its PIS, COFINS and
// CSOSN data. Written as a new row or over an existing one; empties itself after a write.
class TConverteProdutoDetalhe : public TConversao {
public:
    // The database reference is passed on to the TConversao base; this class keeps none of its
    // own.
    explicit TConverteProdutoDetalhe(TIBDatabase& cBanco);
    ~TConverteProdutoDetalhe() override;

    // Inserts the row, then empties the record; answers true, as the system's callers
    // expect: a failure raises.
    bool ExecutaSql();
    // Every column with its value, in the insert's order (CODPROD first).
    std::vector<TValorColuna> Colunas() const;
    // Overwrites every column except CODPROD in the row with that code, so fill the whole record
    // first, not just the values that changed. The answer true means that the statement ran, not
    // that a row matched.
    bool AtualizaProdutoDetalhe();
    // Also run by the constructor and at the end of both writes, so read any value still needed
    // before writing.
    void LimpaVariavel();
    void LimpaTabela();

    // The text getters return a reference to the field itself, which is emptied after a write;
    // take a copy to keep the value.
    const QString& CodProd() const { return FCODPROD; }
    // Expects plain text without SQL quotes, since these are added when the literal is built.
    void SetCODPROD(const QString& Value) { FCODPROD = Value; }
    const QString& ControleReceituario() const { return FCONTROLERECEITUARIO; }
    void SetCONTROLERECEITUARIO(const QString& Value) { FCONTROLERECEITUARIO = Value; }
    const QString& CodigoAtividade() const { return FCODIGOATIVIDADE; }
    void SetCODIGOATIVIDADE(const QString& Value) { FCODIGOATIVIDADE = Value; }
    const QString& CodigoListaServico() const { return FCODIGOLISTASERVICO; }
    void SetCODIGOLISTASERVICO(const QString& Value) { FCODIGOLISTASERVICO = Value; }
    const QString& EspelhoMercServ() const { return FESPELHOMERCSERV; }
    void SetESPELHOMERCSERV(const QString& Value) { FESPELHOMERCSERV = Value; }
    const QString& ImportadoPortoSeguro() const { return FIMPORTADOPORTOSEGURO; }
    void SetIMPORTADOPORTOSEGURO(const QString& Value) { FIMPORTADOPORTOSEGURO = Value; }
    // Zero is an ordinary value here; the record has no separate mark for a number that was never
    // set.
    int CodPromocao() const { return FCODPROMOCAO; }
    void SetCODPROMOCAO(int Value) { FCODPROMOCAO = Value; }
    double AliqPis() const { return FALIQPIS; }
    void SetALIQPIS(double Value) { FALIQPIS = Value; }
    // The CST codes are text, so a leading zero survives: "01" stays "01". The ST values are
    // integers and would lose it.
    const QString& Pis_CST() const { return FPIS_CST; }
    void SetPIS_CST(const QString& Value) { FPIS_CST = Value; }
    const QString& PisEnt_CST() const { return FPISENT_CST; }
    void SetPISENT_CST(const QString& Value) { FPISENT_CST = Value; }
    int Pis_ST() const { return FPIS_ST; }
    void SetPIS_ST(int Value) { FPIS_ST = Value; }
    int PisEnt_ST() const { return FPISENT_ST; }
    void SetPISENT_ST(int Value) { FPISENT_ST = Value; }
    double AliqCofins() const { return FALIQCOFINS; }
    void SetALIQCOFINS(double Value) { FALIQCOFINS = Value; }
    const QString& Cofins_CST() const { return FCOFINS_CST; }
    void SetCOFINS_CST(const QString& Value) { FCOFINS_CST = Value; }
    const QString& CofinsEnt_CST() const { return FCOFINSENT_CST; }
    void SetCOFINSENT_CST(const QString& Value) { FCOFINSENT_CST = Value; }
    int Cofins_ST() const { return FCOFINS_ST; }
    void SetCOFINS_ST(int Value) { FCOFINS_ST = Value; }
    int CofinsEnt_ST() const { return FCOFINSENT_ST; }
    void SetCOFINSENT_ST(int Value) { FCOFINSENT_ST = Value; }
    const QString& CodCSOSN() const { return FCODCSOSN; }
    void SetCODCSOSN(const QString& Value) { FCODCSOSN = Value; }
    double PrecoMaxVenda() const { return FPRECOMAXVENDA; }
    void SetPRECOMAXVENDA(double Value) { FPRECOMAXVENDA = Value; }
    int PontoBonus() const { return FPONTOBONUS; }
    void SetPONTOBONUS(int Value) { FPONTOBONUS = Value; }
    double AliqPisEnt() const { return FALIQPISENT; }
    void SetALIQPISENT(double Value) { FALIQPISENT = Value; }
    double AliqCofinsEnt() const { return FALIQCOFINSENT; }
    void SetALIQCOFINSENT(double Value) { FALIQCOFINSENT = Value; }

private:
    // The key of both writes. Nothing in this class checks that it was filled, so the caller must
    // set it.
    QString FCODPROD;
    QString FCONTROLERECEITUARIO;
    QString FCODIGOATIVIDADE;
    QString FCODIGOLISTASERVICO;
    QString FESPELHOMERCSERV;
    QString FIMPORTADOPORTOSEGURO;
    int FCODPROMOCAO = 0;
    double FALIQPIS = 0;
    QString FPIS_CST;
    QString FPISENT_CST;
    int FPIS_ST = 0;
    int FPISENT_ST = 0;
    double FALIQCOFINS = 0;
    QString FCOFINS_CST;
    QString FCOFINSENT_CST;
    int FCOFINS_ST = 0;
    int FCOFINSENT_ST = 0;
    QString FCODCSOSN;
    double FPRECOMAXVENDA = 0;
    int FPONTOBONUS = 0;
    // Declared last, yet written right after ALIQCOFINS: the order of the columns comes from
    // Colunas(), not from these declarations.
    double FALIQPISENT = 0;
    double FALIQCOFINSENT = 0;
};
