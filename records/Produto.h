/*
 * Holds one product's values in memory, with a reader and a writer for each, and declares the
 * database operations that work from them. A value comes in through its writer: the inline ones
 * store it as given, the others trim, cut or zero-fill it, and the reader returns the stored form,
 * not what was passed. The round is to set the properties, call one write and set them again for
 * the next product, so whatever is needed afterwards has to be read before the write. A property
 * left unset goes out with its default.
 */
#pragma once

#include <QString>

#include "conversion/classConversao.h"
#include "runtime/DateTime.h"

// In-memory record of one PRODUTO row. Writers normalise what they receive (cut, trim,
// zero-fill) so that every value fits its column and codes compare as the stores write
// them. A successful insert, update or price update clears the record again, so one
// record serves a whole run of products.
class TConverteProduto : public TConversao {
public:
    // Creating a record also reaches outside it: the constructor changes the short date pattern of
    // the whole process. The record comes out already cleared, so LimpaVariavel need not be called
    // before the first product.
    explicit TConverteProduto(TIBDatabase& cBanco);
    // The base destructor is virtual, as the override requires, so deleting a record through a
    // TConversao pointer runs this one too.
    ~TConverteProduto() override;

    // Gives every property its default; values pass through their writers.
    void LimpaVariavel();
    // 1 January 1900 at midnight: what the three dates hold until one is set.
    static TDateTime DataVazia();

    // The writes read the properties as they stand and run in the connection's default
    // transaction. Errors pass to the caller, and a failed write keeps the record's values;
    // the Boolean writes answer true, as the system's callers expect.

    // Inserts the record as a new PRODUTO row, then clears the record.
    bool ExecutaSql();
    // Overwrites the PRODUTO row of CodProd (AliqISS and grade excepted), then clears the record.
    bool AtualizaProduto();
    // Writes the references and the four prices of CodProd, then clears the record.
    bool AtualizaProdutoPreco();
    // Sets the serial-control flag of every PARAFAT row, then commits the whole transaction.
    void AtivaControleSerie(const QString& Status);
    // Records sPrincipalFornec as the main supplier of sCodProduto; nothing when it is empty.
    void GravaRelPrFo(const QString& sCodProduto, const QString& sPrincipalFornec, const QString& scodprodfornec);
    // Writes today's inventory row with the cost price for the record's CodProd, when the
    // price is above 0. sCodProduto is not read.
    void GravaInventa(const QString& sCodProduto, double sPrecoCusto);
    // Deletes every product, then commits the whole transaction.
    void LimpaTabela();

    // Each property's reader, then its writer. A few writers keep the system's own spelling,
    // letter case and all (setFFornec_Ult_Ent1, SetFCodFabric, setCodVolume, setTipoEntrega,
    // SetPrecoAnterior, ...), so that grep finds them by the names the system gave them.
    TDateTime Data_Ult_Ent() const { return FData_Ult_Ent; }
    // The three dates are stored as given, with no check of their range or of their order among
    // themselves.
    void SetData_Ult_Ent(TDateTime Value) { FData_Ult_Ent = Value; }
    TDateTime Data_Ult_Rea() const { return FData_Ult_Rea; }
    void SetData_Ult_Rea(TDateTime Value) { FData_Ult_Rea = Value; }
    // The property says Alteracao where its member says Alt; look for both when tracing this date.
    TDateTime Data_Ult_Alteracao() const { return FData_Ult_Alt; }
    void SetData_Ult_Alteracao(TDateTime Value) { FData_Ult_Alt = Value; }
    // The text readers return a reference to the member, not a copy. One held across LimpaVariavel
    // or a write that clears the record shows the default afterwards, so copy the text first if it
    // is still needed.
    const QString& CodProd() const { return FCodProd; }
    // Always filled to six: 42 becomes 000042. A longer code keeps its first six characters, so
    // 12345678 and 12345699 both become 123456 and can no longer be told apart.
    void SetCodProd(const QString& Value);
    const QString& Descricao() const { return FDescricao; }
    // At most 50 characters, with no blanks at either end.
    void SetDescricao(const QString& Value);
    const QString& Descricao2() const { return FDescricao2; }
    // Cut at 50 like Descricao but not trimmed, so a text that starts with blanks reads back with
    // them. Descricao3 follows the same rule.
    void SetDescricao2(const QString& Value);
    const QString& Descricao3() const { return FDescricao3; }
    void SetDescricao3(const QString& Value);
    const QString& Referencia() const { return FReferencia; }
    // The first 20 characters, blanks included.
    void SetReferencia(const QString& Value);
    const QString& RefFabricante() const { return FRefFabricante; }
    // Trimmed as well as cut to 20, so two references that differ only in the blanks around them
    // are stored alike, which Referencia does not do.
    void SetRefFabricante(const QString& Value);
    const QString& PrincipalFornecedor() const { return FPrincipalFornecedor; }
    // Filled to six, so 15 becomes 000015; an empty or blank value stays empty and means no
    // supplier. Unlike CodProd, a longer code is not cut before the fill.
    void SetPrincipalFornecedor(const QString& Value);
    const QString& CodGrupo() const { return FCodGrupo; }
    // Keeps the last three characters, where the product code keeps its first six: 5 and 1005 both
    // become 005. An empty or blank value stays empty.
    void SetCodGrupo(const QString& Value);
    const QString& CodSubGrupo() const { return FCodSubGrupo; }
    // Takes the last three characters as the group does, but only a text of no length at all
    // counts as absent, so trim a value that may be blanks before passing it.
    void SetCodSubGrupo(const QString& Value);
    const QString& UnidEntrada() const { return FUnidEntrada; }
    // Up to six characters, untrimmed. Both units are UN after clearing, and setting one does not
    // change the other.
    void SetUnidEntrada(const QString& Value);
    const QString& UnidSaida() const { return FUnidSaida; }
    void SetUnidSaida(const QString& Value);
    const QString& CodFamilia() const { return FCodFamilia; }
    // Cut to two characters but not filled: 7 stays 7 and does not become 07. CodTipoProduto works
    // the same way, so pass codes already in the form the rows use.
    void SetCodFamilia(const QString& Value);
    const QString& CodTipoProduto() const { return FCodTipoProduto; }
    void SetCodTipoProduto(const QString& Value);
    const QString& DescricaoPreco() const { return FDescricaoPreco; }
    // Each of the four price descriptions keeps its first ten characters, blanks included, and
    // none is copied from another.
    void SetDescricaoPreco(const QString& Value);
    const QString& DescricaoPreco2() const { return FDescricaoPreco2; }
    void SetDescricaoPreco2(const QString& Value);
    const QString& DescricaoPreco3() const { return FDescricaoPreco3; }
    void SetDescricaoPreco3(const QString& Value);
    const QString& DescricaoPreco4() const { return FDescricaoPreco4; }
    void SetDescricaoPreco4(const QString& Value);
    const QString& CodLocal() const { return FCodLocal; }
    // The first eight characters, neither trimmed nor filled.
    void SetCodLocal(const QString& Value);
    const QString& CampoLivre1() const { return FCampoLivre1; }
    // The first two free fields hold 20 characters and the last two hold 50, counted after the
    // trim in all four.
    void SetCampoLivre1(const QString& Value);
    const QString& CampoLivre2() const { return FCampoLivre2; }
    void SetCampoLivre2(const QString& Value);
    const QString& CampoLivre3() const { return FCampoLivre3; }
    void SetCampoLivre3(const QString& Value);
    const QString& CampoLivre4() const { return FCampoLivre4; }
    void SetCampoLivre4(const QString& Value);
    const QString& Observacao() const { return FObservacao; }
    // Stored whole, with no cut: keeping the text within what the column takes is up to the
    // caller.
    void SetObservacao(const QString& Value) { FObservacao = Value; }
    const QString& ControleSerie() const { return FControleSerie; }
    // Not reduced to one letter as Ativado is, and empty after clearing, not N.
    void SetControleSerie(const QString& Value) { FControleSerie = Value; }
    const QString& Ativado() const { return FAtivado; }
    // Only the first character is kept, so a whole word such as Sim becomes S. Its letter case
    // stays as passed, and an empty value leaves the flag empty.
    void SetAtivado(const QString& Value);
    const QString& TipoProd() const { return FTipoProd; }
    // R after clearing. The text is neither cut nor checked against a list of types.
    void SetTipoProd(const QString& Value) { FTipoProd = Value; }
    const QString& ProdBloqueado() const { return FProdBloqueado; }
    // N after clearing, so a product is written as not blocked unless the caller says otherwise.
    void SetProdBloqueado(const QString& Value) { FProdBloqueado = Value; }
    const QString& CodClasFis() const { return FCodClasFis; }
    // Filled to four, so 12 becomes 0012, while an empty or blank value stays empty.
    void SetCodClasFis(const QString& Value);
    const QString& CodTribut00() const { return FCodTribut00; }
    // The five CodTribut properties share one rule: trimmed, then filled to three. 60 becomes 060
    // and 0 becomes 000, which is a code, while an empty text stays empty and means none.
    void SetCodTribut00(const QString& Value);
    const QString& Dt_Cadastro() const { return FDt_Cadastro; }
    // A text, unlike the three TDateTime dates, and nothing checks that it reads as a date. Unset,
    // it is empty and not 1 January 1900.
    void SetDt_Cadastro(const QString& Value) { FDt_Cadastro = Value; }
    const QString& Embalagem() const { return FEmbalagem; }
    // Up to 15 characters, counted after the trim.
    void SetEmbalagem(const QString& Value);
    const QString& Fornec_Ult_Ent1() const { return FFornec_Ult_Ent1; }
    // No trim and no zero-fill, while PrincipalFornecedor has both: the same 15 reads back as 15
    // here and as 000015 there, so the two cannot be compared as they stand.
    void setFFornec_Ult_Ent1(const QString& Value) { FFornec_Ult_Ent1 = Value; }
    const QString& CodFabric() const { return FCodFabric; }
    // Five characters, the first five of a longer code, filled with zeros when shorter. Unlike
    // CodProd it can be empty, which is what a cleared record holds.
    void SetFCodFabric(const QString& Value);
    const QString& CodVolume() const { return FCodVolume; }
    // The first three characters as passed: a leading blank takes one of the places.
    void setCodVolume(const QString& Value);
    const QString& TipoEntrega() const { return FTipoEntrega; }
    // One character, and since nothing is trimmed, a leading blank would be that character.
    void setTipoEntrega(const QString& Value);
    const QString& Mensagem00() const { return FMensagem00; }
    // The message texts are stored whole and on their own: setting one does not touch the tax code
    // with the same number.
    void SetMensagem00(const QString& Value) { FMensagem00 = Value; }
    const QString& Mensagem01() const { return FMensagem01; }
    void SetMensagem01(const QString& Value) { FMensagem01 = Value; }
    const QString& CodTribut02() const { return FCodTribut02; }
    void SetCodTribut02(const QString& Value);
    const QString& CodTribut03() const { return FCodTribut03; }
    void SetCodTribut03(const QString& Value);
    const QString& Mensagem02() const { return FMensagem02; }
    void SetMensagem02(const QString& Value) { FMensagem02 = Value; }
    const QString& Mensagem03() const { return FMensagem03; }
    void SetMensagem03(const QString& Value) { FMensagem03 = Value; }
    const QString& ControleLote() const { return FControleLote; }
    void SetControleLote(const QString& Value) { FControleLote = Value; }
    const QString& CodTributDiversos() const { return FCodTributDiversos; }
    void SetCodTributDiversos(const QString& Value);
    const QString& MensagemDiversos() const { return FMensagemDiversos; }
    void SetMensagemDiversos(const QString& Value) { FMensagemDiversos = Value; }
    const QString& SubsTribSaidaR1() const { return FSubsTribSaidaR1; }
    // Each R number has this text and two percentages further down. They are set one by one, so
    // giving the text leaves its percentages at whatever they were, 0 after clearing.
    void SetSubsTribSaidaR1(const QString& Value) { FSubsTribSaidaR1 = Value; }
    const QString& SubsTribSaidaR2() const { return FSubsTribSaidaR2; }
    void SetSubsTribSaidaR2(const QString& Value) { FSubsTribSaidaR2 = Value; }
    const QString& SubsTribSaidaR3() const { return FSubsTribSaidaR3; }
    void SetSubsTribSaidaR3(const QString& Value) { FSubsTribSaidaR3 = Value; }
    const QString& SubsTribSaidaR4() const { return FSubsTribSaidaR4; }
    void SetSubsTribSaidaR4(const QString& Value) { FSubsTribSaidaR4 = Value; }
    double Sugestao() const { return FSugestao; }
    // From here on the numbers are stored as given, without rounding or a range check; a negative
    // one goes in too. Clearing puts 0 in each, so a 0 that was set cannot be told from a number
    // that was not.
    void SetSugestao(double Value) { FSugestao = Value; }
    double Preco() const { return FPreco; }
    // The four prices are independent: setting this one does not fill the others.
    void SetPreco(double Value) { FPreco = Value; }
    double Preco2() const { return FPreco2; }
    void SetPreco2(double Value) { FPreco2 = Value; }
    double Preco3() const { return FPreco3; }
    void SetPreco3(double Value) { FPreco3 = Value; }
    double Preco4() const { return FPreco4; }
    void SetPreco4(double Value) { FPreco4 = Value; }
    double Preco_Anterior() const { return FPreco_Anterior; }
    // The caller has to pass the earlier price itself, because SetPreco does not move the old
    // value here.
    void SetPrecoAnterior(double Value) { FPreco_Anterior = Value; }
    double Peso() const { return FPeso; }
    void SetPeso(double Value) { FPeso = Value; }
    double AliqIcmsReg00() const { return FAliqIcmsReg00; }
    void SetAliqIcmsReg00(double Value) { FAliqIcmsReg00 = Value; }
    double BaseIcmsReg00() const { return FBaseIcmsReg00; }
    // Spelled with a small icms, unlike SetBaseIcmsReg01, 02 and 03, so a search that minds letter
    // case misses it.
    void SetBaseicmsReg00(double Value) { FBaseIcmsReg00 = Value; }
    double AliqIcmsPdv() const { return FAliqIcmsPdv; }
    void SetAliqIcmsPdv(double Value) { FAliqIcmsPdv = Value; }
    double ValorIpi() const { return FValorIpi; }
    // Independent of AliqIpi: neither is worked out from the other.
    void SetValorIpi(double Value) { FValorIpi = Value; }
    double AliqIcmsReg02() const { return FAliqIcmsReg02; }
    void SetAliqIcmsReg02(double Value) { FAliqIcmsReg02 = Value; }
    double AliqIcmsDiversos() const { return FAliqIcmsDiversos; }
    void SetAliqIcmsDiversos(double Value) { FAliqIcmsDiversos = Value; }
    double BaseIcmsdiversos() const { return FBaseIcmsdiversos; }
    void SetBaseIcmsdiversos(double Value) { FBaseIcmsdiversos = Value; }
    double PercPerda() const { return FPercPerda; }
    void SetPercPerda(double Value) { FPercPerda = Value; }
    double PercBaseSubsTribSaidaR1() const { return FPercBaseSubsTribSaidaR1; }
    void SetPercBaseSubsTribSaidaR1(double Value) { FPercBaseSubsTribSaidaR1 = Value; }
    double PercIcmsSubsTribSaidaR1() const { return FPercIcmsSubsTribSaidaR1; }
    void SetPercIcmsSubsTribSaidaR1(double Value) { FPercIcmsSubsTribSaidaR1 = Value; }
    double PercBaseSubsTribSaidaR2() const { return FPercBaseSubsTribSaidaR2; }
    void SetPercBaseSubsTribSaidaR2(double Value) { FPercBaseSubsTribSaidaR2 = Value; }
    double PercIcmsSubsTribSaidaR2() const { return FPercIcmsSubsTribSaidaR2; }
    void SetPercIcmsSubsTribSaidaR2(double Value) { FPercIcmsSubsTribSaidaR2 = Value; }
    double PercBaseSubsTribSaidaR3() const { return FPercBaseSubsTribSaidaR3; }
    void SetPercBaseSubsTribSaidaR3(double Value) { FPercBaseSubsTribSaidaR3 = Value; }
    double PercIcmsSubsTribSaidaR3() const { return FPercIcmsSubsTribSaidaR3; }
    void SetPercIcmsSubsTribSaidaR3(double Value) { FPercIcmsSubsTribSaidaR3 = Value; }
    double PercBaseSubsTribSaidaR4() const { return FPercBaseSubsTribSaidaR4; }
    void SetPercBaseSubsTribSaidaR4(double Value) { FPercBaseSubsTribSaidaR4 = Value; }
    double PercIcmsSubsTribSaidaR4() const { return FPercIcmsSubsTribSaidaR4; }
    void SetPercIcmsSubsTribSaidaR4(double Value) { FPercIcmsSubsTribSaidaR4 = Value; }
    double Quant_Ult_Ent1() const { return FQuant_Ult_Ent1; }
    void SetQuant_Ult_Ent1(double Value) { FQuant_Ult_Ent1 = Value; }
    double PrecoPromo() const { return FPrecoPromo; }
    void SetPrecoPromo(double Value) { FPrecoPromo = Value; }
    double AliqIpi() const { return FAliqIpi; }
    void SetAliqIpi(double Value) { FAliqIpi = Value; }
    double AliqIss() const { return FAliqIss; }
    void SetAliqIss(double Value) { FAliqIss = Value; }
    double Lucro() const { return FLucro; }
    // None of the four Lucro values is derived from the prices, so after a price changes they keep
    // their old numbers until they are set again.
    void SetLucro(double Value) { FLucro = Value; }
    double Lucro2() const { return Flucro2; }
    void setLucro2(double Value) { Flucro2 = Value; }
    double Lucro3() const { return FLucro3; }
    void setLucro3(double Value) { FLucro3 = Value; }
    double EstMinimo() const { return FEstMinimo; }
    // Nothing compares it with EstMaximo, so a minimum above the maximum is accepted.
    void SetEstMinimo(double Value) { FEstMinimo = Value; }
    double EstMaximo() const { return FEstMaximo; }
    void SetEstMaximo(double Value) { FEstMaximo = Value; }
    double AliqIcmsReg01() const { return FAliqIcmsReg01; }
    void SetAliqIcmsReg01(double Value) { FAliqIcmsReg01 = Value; }
    double BaseIcmsReg01() const { return FBaseIcmsReg01; }
    void SetBaseIcmsReg01(double Value) { FBaseIcmsReg01 = Value; }
    double AliqIcmsReg03() const { return FAliqIcmsReg03; }
    void SetAliqIcmsReg03(double Value) { FAliqIcmsReg03 = Value; }
    double LucroSubStrib() const { return Flucrosubstrib; }
    void SetLucroSubStrib(double Value) { Flucrosubstrib = Value; }
    double PercBaseSubsTribSaida() const { return FPercBaseSubsTribSaida; }
    // This pair, without an R number, is stored apart from the four R pairs and is not a default
    // for them.
    void SetPercBaseSubsTribSaida(double Value) { FPercBaseSubsTribSaida = Value; }
    double PercIcmsSubsTribSaida() const { return FPercIcmsSubsTribSaida; }
    void SetPercIcmsSubsTribSaida(double Value) { FPercIcmsSubsTribSaida = Value; }
    double Comissao() const { return FComissao; }
    void SetComissao(double Value) { FComissao = Value; }
    const QString& SubsTrib() const { return FSubsTrib; }
    void SetSubsTrib(const QString& Value) { FSubsTrib = Value; }
    const QString& SubsTribSaida() const { return FSubsTribSaida; }
    void SetSubsTribSaida(const QString& Value) { FSubsTribSaida = Value; }
    double DescontoMaximo() const { return FDescontoMax; }
    void SetDescontoMaximo(double Value) { FDescontoMax = Value; }
    double Lucro4() const { return FLucro4; }
    void setLucro4(double Value) { FLucro4 = Value; }
    const QString& Fracionado() const { return FFracionado; }
    // Empty after clearing, so no value has been chosen until the caller sets one; the text is
    // stored uncut.
    void SetFracionado(const QString& Value) { FFracionado = Value; }
    double Pr_Ult_Ent1() const { return FPrUltEnt1; }
    void SetPr_Ult_Ent1(double Value) { FPrUltEnt1 = Value; }
    double BaseIcmsReg02() const { return FBaseIcmsReg02; }
    void SetBaseIcmsReg02(double Value) { FBaseIcmsReg02 = Value; }
    double BaseIcmsReg03() const { return FBaseIcmsReg03; }
    void SetBaseIcmsReg03(double Value) { FBaseIcmsReg03 = Value; }
    const QString& CodTribut01() const { return FCodTribut01; }
    // Follows the three-character rule of CodTribut00, though it is declared away from the other
    // tax codes.
    void SetCodTribut01(const QString& Value);
    double PercIva() const { return FPercIva; }
    void setPercIva(double Value) { FPercIva = Value; }
    double FatorConversao() const { return FFatorConversao; }
    // Clearing leaves 0 here, not 1, so code that divides or multiplies by it has to deal with 0
    // first.
    void SetFatorConversao(double Value) { FFatorConversao = Value; }
    const QString& CFOPForaUF() const { return FCFOPForaUF; }
    // Four characters with no trim, and punctuation counts: 5.102 would be kept as 5.10 and lose
    // its last digit, so pass 5102. CFOPDentroUF is cut the same way.
    void SetCFOPForaUF(const QString& Value);
    const QString& CFOPDentroUF() const { return FCFOPDentroUF; }
    void SetCFOPDentroUF(const QString& Value);
    const QString& MultiplicaDivide() const { return FMultiplicaDifica; }
    // The member behind this property is spelled FMultiplicaDifica; a search for the property's
    // name alone does not find it.
    void setMultiplicaDivide(const QString& Value) { FMultiplicaDifica = Value; }
    int Grade() const { return FGRADE; }
    void SetGrade(int Value) { FGRADE = Value; }
    const QString& CodGeneroItem() const { return FCodGeneroItem; }
    void SetCodGeneroItem(const QString& Value) { FCodGeneroItem = Value; }
    int DiasEstMinimo() const { return FDiasEstMinimo; }
    // Both day counts are whole numbers, unlike EstMinimo and EstMaximo: a double passed here
    // loses its fraction, so 7.9 is stored as 7.
    void SetDiasEstMinimo(int Value) { FDiasEstMinimo = Value; }
    int DiasEstMaximo() const { return FDiasEstMaximo; }
    void SetDiasEstMaximo(int Value) { FDiasEstMaximo = Value; }

private:
    // Does the fill for PrincipalFornecedor, with a width of 6, and for the five CodTribut codes,
    // with a width of 3. It returns the result and changes no member.
    QString CodigoPreenchido(const QString& Valor, int Largura) const;

    // These zeros last only until the constructor's clearing puts DataVazia in all three dates.
    TDateTime FData_Ult_Ent = 0;
    TDateTime FData_Ult_Rea = 0;
    TDateTime FData_Ult_Alt = 0;
    // The texts are null until the constructor clears the record. A member added to this list must
    // also be assigned in LimpaVariavel, which alone resets it between products.
    QString FCodProd;
    QString FDescricao;
    QString FDescricao2;
    QString FDescricao3;
    QString FReferencia;
    QString FRefFabricante;
    QString FPrincipalFornecedor;
    QString FCodGrupo;
    QString FCodSubGrupo;
    QString FUnidEntrada;
    QString FUnidSaida;
    QString FCodFamilia;
    QString FCodTipoProduto;
    QString FDescricaoPreco;
    QString FDescricaoPreco2;
    QString FDescricaoPreco3;
    QString FDescricaoPreco4;
    QString FCodLocal;
    QString FCampoLivre1;
    QString FCampoLivre2;
    QString FCampoLivre3;
    QString FCampoLivre4;
    QString FObservacao;
    QString FControleSerie;
    QString FAtivado;
    QString FTipoProd;
    QString FProdBloqueado;
    // At least four characters whenever it is not empty.
    QString FCodClasFis;
    QString FCodTribut00;
    QString FDt_Cadastro;
    QString FEmbalagem;
    QString FFornec_Ult_Ent1;
    QString FCodFabric;
    QString FCodVolume;
    QString FTipoEntrega;
    QString FMensagem00;
    QString FMensagem01;
    QString FCodTribut02;
    QString FCodTribut03;
    QString FMensagem02;
    QString FMensagem03;
    QString FControleLote;
    QString FCodTributDiversos;
    QString FMensagemDiversos;
    QString FSubsTribSaidaR1;
    QString FSubsTribSaidaR2;
    QString FSubsTribSaidaR3;
    QString FSubsTribSaidaR4;
    // For the numbers, the initial 0 is also what LimpaVariavel assigns, so the two have to be
    // changed together if a default changes.
    double FSugestao = 0;
    double FPreco = 0;
    double FPreco2 = 0;
    double FPreco3 = 0;
    double FPreco4 = 0;
    double FPreco_Anterior = 0;
    double FPeso = 0;
    double FAliqIcmsReg00 = 0;
    double FBaseIcmsReg00 = 0;
    double FAliqIcmsPdv = 0;
    double FValorIpi = 0;
    double FAliqIcmsReg02 = 0;
    double FAliqIcmsDiversos = 0;
    double FBaseIcmsdiversos = 0;
    double FPercPerda = 0;
    double FPercBaseSubsTribSaidaR1 = 0;
    double FPercIcmsSubsTribSaidaR1 = 0;
    double FPercBaseSubsTribSaidaR2 = 0;
    double FPercIcmsSubsTribSaidaR2 = 0;
    double FPercBaseSubsTribSaidaR3 = 0;
    double FPercIcmsSubsTribSaidaR3 = 0;
    double FPercBaseSubsTribSaidaR4 = 0;
    double FPercIcmsSubsTribSaidaR4 = 0;
    double FQuant_Ult_Ent1 = 0;
    double FPrecoPromo = 0;
    double FAliqIpi = 0;
    double FAliqIss = 0;
    double FLucro = 0;
    // Written with a small l, as is Flucrosubstrib, while the other Lucro members have a capital.
    double Flucro2 = 0;
    double FLucro3 = 0;
    double FEstMinimo = 0;
    double FEstMaximo = 0;
    double FAliqIcmsReg01 = 0;
    double FBaseIcmsReg01 = 0;
    double FAliqIcmsReg03 = 0;
    double Flucrosubstrib = 0;
    double FPercBaseSubsTribSaida = 0;
    double FPercIcmsSubsTribSaida = 0;
    double FComissao = 0;
    QString FSubsTrib;
    QString FSubsTribSaida;
    // LimpaVariavel assigns this member without its writer, as it does FFracionado and FPrUltEnt1,
    // so a rule added to one of those writers would not reach the default.
    double FDescontoMax = 0;
    double FLucro4 = 0;
    QString FFracionado;
    double FPrUltEnt1 = 0;
    double FBaseIcmsReg02 = 0;
    double FBaseIcmsReg03 = 0;
    QString FCodTribut01;
    double FPercIva = 0;
    double FFatorConversao = 0;
    QString FCFOPForaUF;
    QString FCFOPDentroUF;
    QString FMultiplicaDifica;
    // An int that is 0 after clearing; its writer accepts other numbers as they come.
    int FGRADE = 0;
    QString FCodGeneroItem;
    int FDiasEstMinimo = 0;
    int FDiasEstMaximo = 0;
};
