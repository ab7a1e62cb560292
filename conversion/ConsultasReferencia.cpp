/*
 * Turns descriptions into the codes of the reference tables, adding the rows that are missing.
 * Most lookups pass a constant description to ConsultaCodigo, which searches, tries the alias if
 * there is one, and otherwise stores the text under the next code. Units and the groups whose code
 * is given beforehand go through GaranteRegistro, which generates no code. Both routes work on the
 * shared QAuxiliar, whose statement each step replaces, so a result has to be read before the next
 * statement is set.
 */
#include "conversion/ConsultaCodigo.h"
#include "conversion/classConversao.h"

#include "db/IBQuery.h"
#include "runtime/Errors.h"
#include "runtime/SqlLiterals.h"
#include "runtime/TextUtils.h"
#include "runtime/Ui.h"

namespace {

// The description is not cut here, so the whole text is searched and stored, while
// FGrupoComCodigoPredefinido stores at most 30 characters in the same table.
constexpr TConsultaCodigo kGrupo =
    ConsultaPorLiteral("GRUPROD", "CODGRUPO", 3, {"SELECT CODGRUPO FROM GRUPROD WHERE DESCRICAO ="},
                       "INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES (:CODGRUPO, :DESCRICAO)", {"DESCRICAO"})
        .EmMaiusculas();

constexpr TConsultaCodigo kSegmento =
    ConsultaPorLiteral("CADSEGM", "CODSEGMENTO", 3, {"SELECT CODSEGMENTO FROM CADSEGM WHERE DESCRICAO ="},
                       "INSERT INTO CADSEGM (CODSEGMENTO, DESCRICAO) VALUES (:CODSEGMENTO, :DESCRICAO)", {"DESCRICAO"})
        .EmMaiusculas();

// The same cut applies to the search and the insert, so a longer name is found again by its first
// 60 characters.
constexpr TConsultaCodigo kPais =
    ConsultaPorLiteral("PAISES", "CODPAIS", 4, {"SELECT CODPAIS FROM PAISES WHERE NOMEPAIS ="},
                       "INSERT INTO PAISES (CODPAIS, NOMEPAIS) VALUES (:CODPAIS, :NOMEPAIS)", {"NOMEPAIS"})
        .Cortada(60)
        .EmMaiusculas();

constexpr TConsultaCodigo kClasCli =
    ConsultaPorLiteral("CLASCLI", "CODCLASCLI", 3, {"SELECT CODCLASCLI FROM CLASCLI WHERE DESCRICAO ="},
                       "INSERT INTO CLASCLI (CODCLASCLI, DESCRICAO) VALUES (:CODCLASCLI, :DESCRICAO)", {"DESCRICAO"})
        .Cortada(20)
        .EmMaiusculas();

constexpr TConsultaCodigo kLocalProd =
    ConsultaPorLiteral("LOCALPROD", "CODLOCAL", 8, {"SELECT CODLOCAL FROM LOCALPROD WHERE DESCRICAO ="},
                       "INSERT INTO LOCALPROD (CODLOCAL, DESCRICAO) VALUES (:CODLOCAL, :DESCRICAO)", {"DESCRICAO"})
        .Cortada(20)
        .EmMaiusculas();

// The same settings as kLocalProd, but LOCPROD is searched and filled on its own, so a code from
// one table says nothing about the other.
constexpr TConsultaCodigo kLocProd =
    ConsultaPorLiteral("LOCPROD", "CODLOCAL", 8, {"SELECT CODLOCAL FROM LOCPROD WHERE DESCRICAO ="},
                       "INSERT INTO LOCPROD (CODLOCAL, DESCRICAO) VALUES (:CODLOCAL, :DESCRICAO)", {"DESCRICAO"})
        .Cortada(20)
        .EmMaiusculas();

// Found means city and state; a city passed as BHTE may be stored as BELO HORIZONTE.
constexpr TConsultaCodigo kCidade =
    ConsultaPorLiteral("CIDADES", "CODCIDADE", 5, {"SELECT CODCIDADE FROM CIDADES WHERE CIDADE =", "AND ESTADO ="},
                       "INSERT INTO CIDADES (CODCIDADE, CIDADE, CODMUNICIPIO, ESTADO) VALUES (:CODCIDADE, :CIDADE, "
                       ":CODMUNICIPIO, :ESTADO)",
                       {"CIDADE", "ESTADO"})
        .EmMaiusculas()
        .ComApelido("BHTE", "SELECT CODCIDADE FROM CIDADES WHERE CIDADE = 'BELO HORIZONTE'");

// No upper-casing in this kind: the text is searched and stored in the letter case it was passed
// in.
constexpr TConsultaCodigo kFabricante =
    ConsultaPorParametro("CADFABR", "CODFABRIC", 5, "SELECT CODFABRIC FROM CADFABR WHERE DESCRICAO = :PFABRIC",
                         "INSERT INTO CADFABR ( CODFABRIC, DESCRICAO) VALUES( :PCODFABRIC, :PFABRIC)", "PCODFABRIC",
                         "PFABRIC", "Erro ao converter Fabricante. Motivo: ")
        .Cortada(30)
        .CodigoNuloComoAusente();

constexpr TConsultaCodigo kFamilia =
    ConsultaPorParametro("FAMILIA", "CODIGO", 2, "SELECT CODIGO FROM FAMILIA WHERE DESCRICAO = :DESCRICAO",
                         "INSERT INTO FAMILIA ( CODIGO, DESCRICAO) VALUES( :CODIGO, :DESCRICAO)", "CODIGO", "DESCRICAO",
                         "Erro ao converter Família. Motivo: ")
        .Cortada(30)
        .CodigoNuloComoAusente();

// The constants are read as UTF-8 because some hold accents, as in kFamilia's warning.
QString Texto(const char* s)
{
    return QString::fromUtf8(s);
}

}  // namespace

QString TConversao::FGrupo(const QString& Grupo)
{
    return ConsultaCodigo(kGrupo, {Grupo});
}

QString TConversao::FSegmento(const QString& Segmento)
{
    return ConsultaCodigo(kSegmento, {Segmento});
}

QString TConversao::FPais(const QString& Pais)
{
    return ConsultaCodigo(kPais, {Pais});
}

QString TConversao::FClasCli(const QString& ClasCli)
{
    return ConsultaCodigo(kClasCli, {ClasCli});
}

QString TConversao::FLocalProd(const QString& LocalProd)
{
    return ConsultaCodigo(kLocalProd, {LocalProd});
}

QString TConversao::FLocProd(const QString& LocProd)
{
    return ConsultaCodigo(kLocProd, {LocProd});
}

QString TConversao::FCidade(const QString& Cidade, const QString& Estado, const QString& CodMunicipio)
{
    // The municipality code goes only into the insert, so a city already stored keeps the one it
    // has.
    return ConsultaCodigo(kCidade, {Cidade, Estado}, {{QStringLiteral("CODMUNICIPIO"), CodMunicipio}});
}

QString TConversao::FFabricante(const QString& Fabricante)
{
    return ConsultaCodigo(kFabricante, {Fabricante});
}

QString TConversao::FFamilia(const QString& Familia)
{
    return ConsultaCodigo(kFamilia, {Familia});
}

QString TConversao::FUnidade(const QString& VFUNID)
{
    // The unit is its own key: "caixinha" is searched, stored and returned as "CAIXIN".
    const QString unidade = UpperCase(LeftStr(VFUNID, 6));
    try {
        GaranteRegistro(QStringLiteral("Select UNIDADE from UNIDADES Where UNIDADE = :PUNIDADE"),
                        {{QStringLiteral("PUNIDADE"), unidade}},
                        QStringLiteral("Insert Into UNIDADES (UNIDADE) Values(:PUNIDADE)"),
                        {{QStringLiteral("PUNIDADE"), unidade}});
    } catch (const std::exception&) {
        // A failure only warns, and the prepared unit is still returned to the caller.
        ShowMessage(TMsgKind::Warning, QStringLiteral("Erro ao converter Unidade."));
    }
    return unidade;
}

QString TConversao::FGrupoComCodigoPredefinido(const QString& CodGrupo, const QString& Descricao)
{
    const QString codigo = StrZero(CodGrupo, 3);
    // An existing group keeps its description, even when another one is passed.
    GaranteRegistro(QStringLiteral("SELECT DESCRICAO FROM GRUPROD WHERE CODGRUPO = :CODGRUPO"),
                    {{QStringLiteral("CODGRUPO"), codigo}},
                    QStringLiteral("INSERT INTO GRUPROD (CODGRUPO, DESCRICAO) VALUES (:CODGRUPO, :DESCRICAO)"),
                    {{QStringLiteral("CODGRUPO"), codigo},
                     {QStringLiteral("DESCRICAO"), LeftStr(UpperCase(Descricao), 30)}});
    // The caller gets the code as it was passed, which may differ from the form stored.
    return CodGrupo;
}

// Both codes keep their last three characters, as the product's group code does; the
// search looks for the pair the insert would store, so a second call finds it.
QString TConversao::FSubGrupoComCodigoPredefinido(const QString& CodGrupo, const QString& CodSubgrupo,
                                                  const QString& Descricao)
{
    // A longer code loses its front: "12345" becomes "345".
    const TParametros chave{{QStringLiteral("CODGRUPO"), StrZero(RightStr(CodGrupo, 3), 3)},
                            {QStringLiteral("CODSUBGRUPO"), StrZero(RightStr(CodSubgrupo, 3), 3)}};
    // The insert starts from the search's own key, so the two cannot drift apart.
    TParametros valores = chave;
    valores.push_back({QStringLiteral("DESCRICAO"), LeftStr(UpperCase(Descricao), 30)});
    GaranteRegistro(
        QStringLiteral("SELECT DESCRICAO FROM SUBGRUP WHERE CODGRUPO = :CODGRUPO AND CODSUBGRUPO = :CODSUBGRUPO"),
        chave,
        QStringLiteral(
            "INSERT INTO SUBGRUP (CODGRUPO, CODSUBGRUPO, DESCRICAO) VALUES (:CODGRUPO, :CODSUBGRUPO, :DESCRICAO)"),
        valores);
    return CodSubgrupo;
}

// Textos needs at least one text and at most two, as Busca and ParamTextos have two places;
// OutrosValores are bound only in the insert. AposGravar receives the new code after the insert,
// and is not called when a row was found.
QString TConversao::ConsultaCodigo(const TConsultaCodigo& Consulta, const QStringList& Textos,
                                   const TParametros& OutrosValores,
                                   const std::function<void(const QString& Codigo)>& AposGravar)
{
    QStringList preparados;
    for (const QString& texto : Textos) {
        // Each text gets the same preparation, so a city's state is upper-cased along with its
        // name.
        const QString cortado = Consulta.Corte > 0 ? LeftStr(texto, Consulta.Corte) : texto;
        preparados.append(Consulta.Maiusculas ? UpperCase(cortado) : cortado);
    }
    const QString coluna = Texto(Consulta.ColunaCodigo);
    TIBQuery& q = *QAuxiliar;

    // Stays what it was when an error stops the work: empty before a new code is chosen.
    QString resultado;
    try {
        if (Consulta.Comparacao == TComparacao::Literal) {
            QStringList busca;
            // For kCidade with "Santos" and "SP" the text ends in WHERE CIDADE = 'SANTOS' AND
            // ESTADO = 'SP'. QuotedStr doubles a quote inside a name, which would otherwise end
            // the literal early.
            for (int i = 0; i < preparados.size(); ++i)
                busca.append(Texto(Consulta.Busca[i]) + QLatin1Char(' ') + QuotedStr(preparados[i]));
            q.SQL().SetText(busca.join(QLatin1Char(' ')));
        } else {
            q.SQL().SetText(Texto(Consulta.Busca[0]));
            q.ParamByName(Texto(Consulta.ParamTextos[0])).SetAsString(preparados[0]);
        }
        q.Open();
        resultado = TrimPadding(q.FieldByName(coluna).AsString());
        // Without NuloComoAusente any row ends the search, even one whose code is null, and
        // nothing is stored.
        const bool achou = !q.Eof() && !(Consulta.NuloComoAusente && q.FieldByName(coluna).IsNull());
        // The empty-text exit belongs to the parameter kind only; in the literal kind an empty
        // text that is not found goes on to be stored.
        if (achou || (Consulta.Comparacao == TComparacao::Parametro && preparados[0].isEmpty()))
            return resultado;

        // The text is compared as passed, before cutting or upper-casing, so "bhte" does not take
        // this path. If the alias search finds no row either, the text is stored as a new one.
        if (Consulta.Apelido && Textos[0] == Texto(Consulta.Apelido)) {
            q.SQL().SetText(Texto(Consulta.BuscaApelido));
            q.Open();
            if (!q.Eof())
                return TrimPadding(q.FieldByName(coluna).AsString());
        }

        // From here on the new code is the result, so a member with Falha returns it even when a
        // later step fails.
        resultado = ProximoCodigo(Consulta);

        q.SQL().SetText(Texto(Consulta.Inclusao));
        q.ParamByName(Texto(Consulta.ParamCodigo)).SetAsString(resultado);
        // A place left null is skipped; its column has to come through OutrosValores, as CODIGONCM
        // does for the classifications.
        for (int i = 0; i < preparados.size(); ++i)
            if (Consulta.ParamTextos[i])
                q.ParamByName(Texto(Consulta.ParamTextos[i])).SetAsString(preparados[i]);
        AtribuiParametros(OutrosValores);
        q.ExecSQL();
        if (Consulta.Confirma) {
            // The commit also takes in whatever else was pending in the same transaction.
            q.SQL().SetText(QStringLiteral("COMMIT"));
            q.ExecSQL();
        }
        // Called after the commit, so with Confirma set an error in it leaves the new row stored.
        if (AposGravar)
            AposGravar(resultado);
    } catch (const std::exception& e) {
        // Without a warning text the same exception goes on to the caller, and no code is
        // returned.
        if (!Consulta.Falha)
            throw;
        ShowMessage(TMsgKind::Warning, Texto(Consulta.Falha) + QChar(13) + ErrorText(e));
    }
    return resultado;
}

// Chave fills the search and Valores the insert, so Valores must repeat the key columns. An
// existing row is left untouched, and the insert is not committed here.
void TConversao::GaranteRegistro(const QString& Busca, const TParametros& Chave, const QString& Inclusao,
                                 const TParametros& Valores)
{
    QAuxiliar->SQL().SetText(Busca);
    AtribuiParametros(Chave);
    QAuxiliar->Open();
    if (!QAuxiliar->Eof())
        return;
    QAuxiliar->SQL().SetText(Inclusao);
    AtribuiParametros(Valores);
    QAuxiliar->ExecSQL();
}

// The parameters are those of QAuxiliar's current statement, so its text must be set first and
// contain each name given.
void TConversao::AtribuiParametros(const TParametros& Valores)
{
    for (const auto& [nome, valor] : Valores)
        QAuxiliar->ParamByName(nome).SetAsString(valor);
}
