#pragma once

#include <QByteArray>
#include <array>
#include <vector>

#include "journal/ProdutoDiario.h"

// The block's previous PRODUTO row, whose values a row may repeat; packing and unpacking
// keep it alike.
class TLinhaAnterior {
public:
    const TFieldValue* Antes(std::size_t Coluna) const { return FTemAntes ? &FAntes[Coluna] : nullptr; }
    const TFieldValue* Depois(std::size_t Coluna) const { return FTemDepois ? &FDepois[Coluna] : nullptr; }
    void Lembra(const TLinhaCorrigida& Linha);

private:
    std::array<TFieldValue, 7> FAntes;
    std::array<TFieldValue, 7> FDepois;
    bool FTemAntes = false;
    bool FTemDepois = false;
};

// Products packed into one block of bytes, exactly, in little space: numbers as variable
// length integers, texts as UTF-8, and a value that repeats the same column of the
// block's previous PRODUTO row (the values a run writes, the values most products had)
// or, after the writes, the row's own value before them, as one byte.
class TEmpacotador {
public:
    explicit TEmpacotador(QByteArray& Bloco);
    void Empacota(const TProdutoDiario& Produto);

private:
    void Valor(const TFieldValue& Valor, const TFieldValue* Anterior, const TFieldValue* Antes);
    void Natural(quint64 Valor);
    void Bytes(const QByteArray& Valor);

    QByteArray& FBloco;
    TLinhaAnterior FAnterior;
};

// The products of a block, in the order they were packed. Raises EDiario when the block
// is not one of this packing or is damaged.
std::vector<TProdutoDiario> Desempacota(const QByteArray& Bloco);
