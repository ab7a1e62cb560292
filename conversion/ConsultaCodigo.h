#pragma once

#include <array>

// One member of the generated-code lookup family: look a text up in a reference table,
// and when it is missing store it under the greatest code as a number + 1. The members
// differ only by this description, made by the two makers at the end; TConversao::ConsultaCodigo
// runs it.

enum class TComparacao {
    // The search text is followed, per prepared text, by a blank and its text literal.
    Literal,
    // The search binds the first prepared text as a parameter; an empty text that
    // matches nothing is not stored.
    Parametro,
};

struct TConsultaCodigo {
    int Corte;        // prepared text keeps its first Corte characters; 0: whole
    bool Maiusculas;  // prepared text has a-z upper-cased
    TComparacao Comparacao;
    int Largura;        // codes are zero-filled to this width; the first is 1
    bool Confirma;      // "COMMIT" runs right after the insert
    const char* Falha;  // null: errors reach the caller; else a warning starting so

    // Literal kind: one part per prepared text. Parameter kind: the whole statement.
    std::array<const char*, 2> Busca;
    const char* Tabela;  // the reference table, as its system tables name it
    const char* Inclusao;
    const char* ColunaCodigo;  // read from the search; its greatest value gives the next code
    const char* ParamCodigo;   // insert parameter of the new code
    // Insert parameters of the prepared texts, in order (null: the text is only searched).
    // The parameter kind binds the first one in the search as well.
    std::array<const char*, 2> ParamTextos;

    // A matching row whose code is null counts as no row: the text is stored anew.
    bool NuloComoAusente = false;

    // A text that may stand for another row: when the search finds nothing and the first
    // text is exactly Apelido, BuscaApelido runs and its row's code is the answer.
    const char* Apelido = nullptr;
    const char* BuscaApelido = nullptr;

    // Named changes to what a maker below gives, so that a member reads as what sets it apart.
    // Com comes first: clang evaluates it in a constant only once it is defined above.
    template <class V>
    using TMembro = V TConsultaCodigo::*;
    template <class V>
    constexpr TConsultaCodigo Com(TMembro<V> Campo, V Valor) const
    {
        TConsultaCodigo c = *this;
        c.*Campo = Valor;
        return c;
    }
    constexpr TConsultaCodigo Cortada(int Caracteres) const { return Com(&TConsultaCodigo::Corte, Caracteres); }
    constexpr TConsultaCodigo EmMaiusculas() const { return Com(&TConsultaCodigo::Maiusculas, true); }
    constexpr TConsultaCodigo CodigoNuloComoAusente() const { return Com(&TConsultaCodigo::NuloComoAusente, true); }
    constexpr TConsultaCodigo ComApelido(const char* Texto, const char* Busca) const
    {
        return Com(&TConsultaCodigo::Apelido, Texto).Com(&TConsultaCodigo::BuscaApelido, Busca);
    }
};

// The literal kind: the search text is followed by each prepared text as a literal; the
// insert's code parameter is named after the code column; no commit, and errors reach
// the caller. The text is kept whole and in its own letter case unless changed above.
constexpr TConsultaCodigo ConsultaPorLiteral(const char* Tabela, const char* ColunaCodigo, int Largura,
                                             std::array<const char*, 2> Busca, const char* Inclusao,
                                             std::array<const char*, 2> ParamTextos)
{
    TConsultaCodigo c{};
    c.Comparacao = TComparacao::Literal;
    c.Tabela = Tabela;
    c.ColunaCodigo = ColunaCodigo;
    c.ParamCodigo = ColunaCodigo;
    c.Largura = Largura;
    c.Busca = Busca;
    c.Inclusao = Inclusao;
    c.ParamTextos = ParamTextos;
    return c;
}

// The parameter kind: the search binds the text as ParamTexto; the insert is committed at
// once, and an error becomes a warning that starts with Falha.
constexpr TConsultaCodigo ConsultaPorParametro(const char* Tabela, const char* ColunaCodigo, int Largura,
                                               const char* Busca, const char* Inclusao, const char* ParamCodigo,
                                               const char* ParamTexto, const char* Falha)
{
    TConsultaCodigo c = ConsultaPorLiteral(Tabela, ColunaCodigo, Largura, {Busca}, Inclusao, {ParamTexto});
    c.Comparacao = TComparacao::Parametro;
    c.ParamCodigo = ParamCodigo;
    c.Confirma = true;
    c.Falha = Falha;
    return c;
}
