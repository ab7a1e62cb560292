/*
 * Gives the product record its defaults and shapes the texts that come into it. The constructor
 * clears the record, and the clearing sends nearly all values through the writers a caller uses,
 * so a default takes the same form as a real value. Each writer here sets one member from its
 * argument alone, by trimming, cutting or zero-filling, and reads no other member, so they may be
 * called in any order. What is cut off is dropped without an error: a caller that needs to know
 * must compare the reader's answer with what it passed.
 */
#include "records/Produto.h"

#include "runtime/FormatSettings.h"
#include "runtime/TextUtils.h"

TConverteProduto::TConverteProduto(TIBDatabase& cBanco) : TConversao(cBanco)
{
    // Every later date-text conversion of the process follows this pattern.
    FormatSettings().ShortDatePattern = QStringLiteral("dd/mm/yyyy");
    // A new record starts in the same state as a cleared one, so the first product is treated like
    // the later ones.
    LimpaVariavel();
}

TConverteProduto::~TConverteProduto() = default;

// A real date instead of the zero the members start with; a date nobody set can be recognised by
// comparing it with this one.
TDateTime TConverteProduto::DataVazia()
{
    return EncodeDate(1900, 1, 1);
}

// Assigns every member the header declares, because the same record is filled again for the next
// product and anything skipped here would carry over to it. A member added there needs its line
// here too.
void TConverteProduto::LimpaVariavel()
{
    const QString Vazio;

    FData_Ult_Ent = DataVazia();
    FData_Ult_Rea = DataVazia();
    FData_Ult_Alt = DataVazia();
    // The code has no empty state: the fill turns the empty text into six zeros, so test a cleared
    // record for those and not with isEmpty().
    SetCodProd(Vazio);
    SetDescricao(Vazio);
    SetDescricao2(Vazio);
    SetDescricao3(Vazio);
    SetReferencia(Vazio);
    SetRefFabricante(Vazio);
    SetPrincipalFornecedor(Vazio);
    SetCodGrupo(Vazio);
    SetCodSubGrupo(Vazio);
    // Besides the product code, the texts that do not start empty are these two units and, further
    // down, Ativado, TipoProd and ProdBloqueado.
    SetUnidEntrada(QStringLiteral("UN"));
    SetUnidSaida(QStringLiteral("UN"));
    SetCodFamilia(Vazio);
    SetCodTipoProduto(Vazio);
    SetDescricaoPreco(Vazio);
    SetDescricaoPreco2(Vazio);
    SetDescricaoPreco3(Vazio);
    SetDescricaoPreco4(Vazio);
    SetCodLocal(Vazio);
    SetCampoLivre1(Vazio);
    SetCampoLivre2(Vazio);
    SetCampoLivre3(Vazio);
    SetCampoLivre4(Vazio);
    SetObservacao(Vazio);
    SetControleSerie(Vazio);
    SetAtivado(QStringLiteral("S"));
    SetTipoProd(QStringLiteral("R"));
    SetProdBloqueado(QStringLiteral("N"));
    SetCodClasFis(Vazio);
    SetCodTribut00(Vazio);
    SetDt_Cadastro(Vazio);
    SetEmbalagem(Vazio);
    setFFornec_Ult_Ent1(Vazio);
    SetFCodFabric(Vazio);
    setCodVolume(Vazio);
    setTipoEntrega(Vazio);
    SetMensagem00(Vazio);
    SetMensagem01(Vazio);
    SetCodTribut02(Vazio);
    SetCodTribut03(Vazio);
    SetMensagem02(Vazio);
    SetMensagem03(Vazio);
    SetControleLote(Vazio);
    SetCodTributDiversos(Vazio);
    SetMensagemDiversos(Vazio);
    SetSubsTribSaidaR1(Vazio);
    SetSubsTribSaidaR2(Vazio);
    SetSubsTribSaidaR3(Vazio);
    SetSubsTribSaidaR4(Vazio);
    SetSugestao(0);
    SetPreco(0);
    SetPreco2(0);
    SetPreco3(0);
    SetPreco4(0);
    SetPrecoAnterior(0);
    SetPeso(0);
    SetAliqIcmsReg00(0);
    SetBaseicmsReg00(0);
    SetAliqIcmsPdv(0);
    SetValorIpi(0);
    SetAliqIcmsReg02(0);
    SetAliqIcmsDiversos(0);
    SetBaseIcmsdiversos(0);
    SetPercPerda(0);
    SetPercBaseSubsTribSaidaR1(0);
    SetPercIcmsSubsTribSaidaR1(0);
    SetPercBaseSubsTribSaidaR2(0);
    SetPercIcmsSubsTribSaidaR2(0);
    SetPercBaseSubsTribSaidaR3(0);
    SetPercIcmsSubsTribSaidaR3(0);
    SetPercBaseSubsTribSaidaR4(0);
    SetPercIcmsSubsTribSaidaR4(0);
    SetQuant_Ult_Ent1(0);
    SetPrecoPromo(0);
    SetAliqIpi(0);
    SetAliqIss(0);
    SetLucro(0);
    setLucro2(0);
    setLucro3(0);
    SetEstMinimo(0);
    SetEstMaximo(0);
    SetAliqIcmsReg01(0);
    SetBaseIcmsReg01(0);
    SetAliqIcmsReg03(0);
    SetLucroSubStrib(0);
    SetPercBaseSubsTribSaida(0);
    SetPercIcmsSubsTribSaida(0);
    SetComissao(0);
    SetSubsTrib(Vazio);
    SetSubsTribSaida(Vazio);
    // This member, FFracionado and FPrUltEnt1 are assigned directly, like the dates above. Their
    // writers only store the value, so the result is the same; if one of them gains a rule, its
    // default will not pass through it.
    FDescontoMax = 0;
    setLucro4(0);
    FFracionado = Vazio;
    FPrUltEnt1 = 0;
    SetBaseIcmsReg02(0);
    SetBaseIcmsReg03(0);
    SetCodTribut01(Vazio);
    setPercIva(0);
    SetFatorConversao(0);
    SetCFOPForaUF(Vazio);
    SetCFOPDentroUF(Vazio);
    setMultiplicaDivide(Vazio);
    SetGrade(0);
    SetCodGeneroItem(Vazio);
    SetDiasEstMinimo(0);
    SetDiasEstMaximo(0);
}

// Codes: trimmed, then zero-filled only when something is left, so an absent code stays
// empty instead of becoming a run of zeros.
QString TConverteProduto::CodigoPreenchido(const QString& Valor, int Largura) const
{
    const QString Aparado = Trim(Valor);
    // With a width of 3, 60 between blanks comes out as 060 and a text of blanks comes out empty.
    // A text longer than the width is not cut here.
    return Aparado.isEmpty() ? Aparado : StrZero(Aparado, Largura);
}

void TConverteProduto::SetCodProd(const QString& Value)
{
    // The trim comes first so that blanks do not use up the six places, and the cut comes before
    // the fill so that it sees the code's own characters.
    FCodProd = StrZero(LeftStr(Trim(Value), 6), 6);
}

// Three blanks followed by 50 letters keep only 47 letters: the cut takes the blanks and 47
// letters, then the trim drops the blanks.
void TConverteProduto::SetDescricao(const QString& Value)
{
    // The cut comes first: leading blanks use up part of the 50 characters.
    FDescricao = Trim(LeftStr(Value, 50));
}

void TConverteProduto::SetDescricao2(const QString& Value)
{
    FDescricao2 = LeftStr(Value, 50);
}
void TConverteProduto::SetDescricao3(const QString& Value)
{
    FDescricao3 = LeftStr(Value, 50);
}
void TConverteProduto::SetReferencia(const QString& Value)
{
    FReferencia = LeftStr(Value, 20);
}
// The trim comes before the cut, the reverse of SetDescricao, so leading blanks cost nothing. A
// blank in the twentieth place would still be left at the end.
void TConverteProduto::SetRefFabricante(const QString& Value)
{
    FRefFabricante = LeftStr(Trim(Value), 20);
}

void TConverteProduto::SetPrincipalFornecedor(const QString& Value)
{
    FPrincipalFornecedor = CodigoPreenchido(Value, 6);
}

// A trailing blank takes one of the three places: of "123 " the last three characters are "23 ",
// and the 1 is lost.
void TConverteProduto::SetCodGrupo(const QString& Value)
{
    // Blanks count for emptiness but the kept characters are the untrimmed value's last three.
    FCodGrupo = Trim(Value).isEmpty() ? QString() : StrZero(RightStr(Value, 3), 3);
}

void TConverteProduto::SetCodSubGrupo(const QString& Value)
{
    // Unlike the group code, a value of blanks is not empty here.
    FCodSubGrupo = Value.isEmpty() ? QString() : StrZero(RightStr(Value, 3), 3);
}

// An empty value replaces the UN that LimpaVariavel put there; the default does not come back by
// itself.
void TConverteProduto::SetUnidEntrada(const QString& Value)
{
    FUnidEntrada = LeftStr(Value, 6);
}
void TConverteProduto::SetUnidSaida(const QString& Value)
{
    FUnidSaida = LeftStr(Value, 6);
}
void TConverteProduto::SetCodFamilia(const QString& Value)
{
    FCodFamilia = LeftStr(Value, 2);
}
void TConverteProduto::SetCodTipoProduto(const QString& Value)
{
    FCodTipoProduto = LeftStr(Value, 2);
}
void TConverteProduto::SetDescricaoPreco(const QString& Value)
{
    FDescricaoPreco = LeftStr(Value, 10);
}
void TConverteProduto::SetDescricaoPreco2(const QString& Value)
{
    FDescricaoPreco2 = LeftStr(Value, 10);
}
void TConverteProduto::SetDescricaoPreco3(const QString& Value)
{
    FDescricaoPreco3 = LeftStr(Value, 10);
}
void TConverteProduto::SetDescricaoPreco4(const QString& Value)
{
    FDescricaoPreco4 = LeftStr(Value, 10);
}
void TConverteProduto::SetCodLocal(const QString& Value)
{
    FCodLocal = LeftStr(Value, 8);
}
void TConverteProduto::SetCampoLivre1(const QString& Value)
{
    FCampoLivre1 = LeftStr(Trim(Value), 20);
}
void TConverteProduto::SetCampoLivre2(const QString& Value)
{
    FCampoLivre2 = LeftStr(Trim(Value), 20);
}
void TConverteProduto::SetCampoLivre3(const QString& Value)
{
    FCampoLivre3 = LeftStr(Trim(Value), 50);
}
void TConverteProduto::SetCampoLivre4(const QString& Value)
{
    FCampoLivre4 = LeftStr(Trim(Value), 50);
}
void TConverteProduto::SetAtivado(const QString& Value)
{
    FAtivado = LeftStr(Value, 1);
}

// " 12" counts as three characters and gets a single zero, in front of its blank: "0 12".
void TConverteProduto::SetCodClasFis(const QString& Value)
{
    // The trim only decides emptiness; the padded text keeps its blanks.
    FCodClasFis = Trim(Value).isEmpty() ? QString() : StrZero(Value, 4);
}

void TConverteProduto::SetCodTribut00(const QString& Value)
{
    FCodTribut00 = CodigoPreenchido(Value, 3);
}
void TConverteProduto::SetEmbalagem(const QString& Value)
{
    FEmbalagem = LeftStr(Trim(Value), 15);
}

// CodigoPreenchido would not do here because it does not cut: 1234567 has to become 12345, while
// 42 becomes 00042 and blanks become an empty code.
void TConverteProduto::SetFCodFabric(const QString& Value)
{
    const QString Aparado = Trim(Value);
    FCodFabric = Aparado.isEmpty() ? Aparado : StrZero(LeftStr(Aparado, 5), 5);
}

void TConverteProduto::setCodVolume(const QString& Value)
{
    FCodVolume = LeftStr(Value, 3);
}
void TConverteProduto::setTipoEntrega(const QString& Value)
{
    FTipoEntrega = LeftStr(Value, 1);
}
void TConverteProduto::SetCodTribut02(const QString& Value)
{
    FCodTribut02 = CodigoPreenchido(Value, 3);
}
void TConverteProduto::SetCodTribut03(const QString& Value)
{
    FCodTribut03 = CodigoPreenchido(Value, 3);
}
void TConverteProduto::SetCodTributDiversos(const QString& Value)
{
    FCodTributDiversos = CodigoPreenchido(Value, 3);
}
void TConverteProduto::SetCodTribut01(const QString& Value)
{
    FCodTribut01 = CodigoPreenchido(Value, 3);
}
void TConverteProduto::SetCFOPForaUF(const QString& Value)
{
    FCFOPForaUF = LeftStr(Value, 4);
}
void TConverteProduto::SetCFOPDentroUF(const QString& Value)
{
    FCFOPDentroUF = LeftStr(Value, 4);
}
