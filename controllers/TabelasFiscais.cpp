#include "controllers/TabelasFiscais.h"

#include <QStringList>
#include <array>
#include <cstring>

#include "controllers/CamposParametros.h"

namespace {

// A run of codes, both ends included.
struct TFaixa {
    int De;
    int Ate;
};

// How a field's text names a code of its table.
enum class TLeitura {
    // The two digits of the code, nothing else.
    Codigo,
    // The origin (0 to 8) and then the code's two digits; one or two digits are the code
    // with origin 0, as the product record zero-fills them.
    OrigemECodigo,
    // The code's three digits, or the origin (0 to 8) and then them.
    CodigoOuOrigemECodigo,
};

struct TTabelaFiscal {
    const char* Chave;
    const char* Nome;     // "da tabela ..." in a warning, UTF-8
    const char* Prefixo;  // what comes before the codes in a warning's listing, UTF-8
    TLeitura Leitura;
    int Digitos;  // of a code
    const TFaixa* Faixas;
    std::size_t QuantasFaixas;
};

// ICMS situation (CST): Tabela A (origem, 0 to 8) and Tabela B (tributação) of the Código
// de Situação Tributária, annex of the Convênio s/nº of 15 December 1970 (SINIEF), with
// the codes of single-phase fuel taxation (02, 15, 53, 61) added in 2023.
constexpr TFaixa kCstIcms[] = {{0, 0},   {2, 2},   {10, 10}, {15, 15}, {20, 20}, {30, 30}, {40, 40}, {41, 41},
                               {50, 50}, {51, 51}, {53, 53}, {60, 60}, {61, 61}, {70, 70}, {90, 90}};
// Código de Situação da Operação no Simples Nacional (CSOSN): Tabela B of the same annex,
// as Ajuste SINIEF 03/2010 gave it.
constexpr TFaixa kCsosn[] = {{101, 101}, {102, 102}, {103, 103}, {201, 201}, {202, 202},
                             {203, 203}, {300, 300}, {400, 400}, {500, 500}, {900, 900}};
// CST of PIS and of COFINS (Instrução Normativa RFB nº 1.009/2010, the tables 4.3.3 and
// 4.3.4 of the EFD-Contribuições): exits are 01 to 49, of which 10 to 48 are unused, and
// 99; entries 50 to 98 and 99.
constexpr TFaixa kCstPisCofinsSaida[] = {{1, 9}, {49, 49}, {99, 99}};
constexpr TFaixa kCstPisCofinsEntrada[] = {{50, 56}, {60, 67}, {70, 75}, {98, 98}, {99, 99}};

template <std::size_t N>
constexpr TTabelaFiscal Tabela(const char* chave, const char* nome, const char* prefixo, TLeitura leitura, int digitos,
                               const TFaixa (&faixas)[N])
{
    return {chave, nome, prefixo, leitura, digitos, faixas, N};
}

constexpr std::array<TTabelaFiscal, 6> kTabelas = {{
    Tabela("CST", "do ICMS", "origem 0 a 8, seguida de ", TLeitura::OrigemECodigo, 2, kCstIcms),
    Tabela("CODCSOSN", "do Simples Nacional", "", TLeitura::CodigoOuOrigemECodigo, 3, kCsosn),
    Tabela("CSTPIS", "do PIS nas saídas", "", TLeitura::Codigo, 2, kCstPisCofinsSaida),
    Tabela("CSTCOFINS", "da COFINS nas saídas", "", TLeitura::Codigo, 2, kCstPisCofinsSaida),
    Tabela("CSTPISENT", "do PIS nas entradas", "", TLeitura::Codigo, 2, kCstPisCofinsEntrada),
    Tabela("CSTCOFINSENT", "da COFINS nas entradas", "", TLeitura::Codigo, 2, kCstPisCofinsEntrada),
}};

const TTabelaFiscal* TabelaDoCampo(const TCampoParametro& campo)
{
    for (const TTabelaFiscal& tabela : kTabelas)
        if (std::strcmp(tabela.Chave, campo.Chave) == 0)
            return &tabela;
    return nullptr;
}

// The codes, a run written "50 a 56"; the last two joined by Ultimo.
QString Listagem(const TTabelaFiscal& tabela, const QString& ultimo)
{
    const auto codigo = [&](int c) { return QStringLiteral("%1").arg(c, tabela.Digitos, 10, QLatin1Char('0')); };
    QStringList partes;
    for (std::size_t i = 0; i < tabela.QuantasFaixas; ++i) {
        const TFaixa& f = tabela.Faixas[i];
        partes << (f.De == f.Ate ? codigo(f.De) : QStringLiteral("%1 a %2").arg(codigo(f.De), codigo(f.Ate)));
    }
    const QString fim = partes.takeLast();
    return partes.isEmpty() ? fim : partes.join(QStringLiteral(", ")) + ultimo + fim;
}

bool SoDigitos(const QString& texto)
{
    for (const QChar c : texto)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !texto.isEmpty();
}

bool Listado(const TTabelaFiscal& tabela, const QString& valor)
{
    QString codigo = valor;
    if (tabela.Leitura == TLeitura::OrigemECodigo && codigo.size() < tabela.Digitos + 1)
        codigo = codigo.rightJustified(tabela.Digitos + 1, QLatin1Char('0'));
    const bool comOrigem = tabela.Leitura == TLeitura::OrigemECodigo
                           || (tabela.Leitura == TLeitura::CodigoOuOrigemECodigo
                               && codigo.size() == tabela.Digitos + 1);
    if (!SoDigitos(codigo) || codigo.size() != tabela.Digitos + (comOrigem ? 1 : 0))
        return false;
    if (comOrigem) {
        if (codigo.front() > QLatin1Char('8'))
            return false;
        codigo.remove(0, 1);
    }
    const int numero = codigo.toInt();
    for (std::size_t i = 0; i < tabela.QuantasFaixas; ++i)
        if (numero >= tabela.Faixas[i].De && numero <= tabela.Faixas[i].Ate)
            return true;
    return false;
}

}  // namespace

QString ListagemTabelaFiscal(const TCampoParametro& Campo)
{
    const TTabelaFiscal* tabela = TabelaDoCampo(Campo);
    return tabela ? Listagem(*tabela, QStringLiteral(" ou ")) : QString();
}

std::optional<QString> AvisoCodigoFiscal(const TCampoParametro& Campo, const QString& Valor)
{
    const TTabelaFiscal* tabela = TabelaDoCampo(Campo);
    if (!tabela || Valor.isEmpty() || Listado(*tabela, Valor))
        return std::nullopt;
    return QStringLiteral("%1 %2 não está na tabela %3 (%4%5).")
        .arg(RotuloComDoisPontos(Campo), Valor, QString::fromUtf8(tabela->Nome), QString::fromUtf8(tabela->Prefixo),
             Listagem(*tabela, QStringLiteral(", ")));
}
