#pragma once

#include <QString>

// One column's value as a record writes it: text, integer or number, and its SQL literal.
struct TValorColuna {
    enum class TTipo { Texto, Inteiro, Numero };

    const char* Coluna;
    TTipo Tipo;
    QString Texto;
    int Inteiro = 0;
    double Numero = 0;

    static TValorColuna DeTexto(const char* coluna, const QString& v) { return {coluna, TTipo::Texto, v, 0, 0}; }
    static TValorColuna DeInteiro(const char* coluna, int v) { return {coluna, TTipo::Inteiro, QString(), v, 0}; }
    static TValorColuna DeNumero(const char* coluna, double v) { return {coluna, TTipo::Numero, QString(), 0, v}; }

    // The literal form the record's statements embed.
    QString Literal() const;
    // The number the database stores from that literal: the literal keeps 15 significant
    // digits, so a bound value must be rounded the same way to store the same number.
    double NumeroDoLiteral() const;

    bool operator==(const TValorColuna& o) const
    {
        return Tipo == o.Tipo && Texto == o.Texto && Inteiro == o.Inteiro
               && (Numero == o.Numero || (Numero != Numero && o.Numero != o.Numero));
    }
    bool operator!=(const TValorColuna& o) const { return !(*this == o); }
};
