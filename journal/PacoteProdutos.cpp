/*
 * Turns products into a compact byte block and back without loss. A block is a version byte
 * followed by products until the bytes run out, with no product count of its own. Packing and
 * unpacking each keep a TLinhaAnterior and must update it at the same points, because a one-byte
 * reference means whatever that memory holds at that moment. Field order in Empacota and
 * Desempacota must therefore match exactly, and a changed layout needs a new version number.
 * TLeitura checks the bounds of every read, so a truncated block raises EDiario.
 */
#include "journal/PacoteProdutos.h"

#include <cstring>

#include "journal/Sqlite.h"

namespace {

// The packing's own version, first in each block, so that a later layout still reads the
// blocks of this one.
const quint8 kVersao = 1;

// A value's first byte: its kind (TFieldValue::TKind, 0 to 4) with the value after it, or
// one of these, with nothing after it.
const quint8 kComoAnterior = 5;  // as the same column of the block's previous row
const quint8 kComoAntes = 6;     // after the writes: as this row's own value before them

const quint8 kTemAntes = 1;
const quint8 kTemDepois = 2;

// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Unfolded, -1 would take ten bytes.
quint64 ZigZag(qint64 v)
{
    return (quint64(v) << 1) ^ quint64(v >> 63);
}

qint64 DesfazZigZag(quint64 v)
{
    // For 5: 5 >> 1 is 2, the low bit gives -1, and 2 ^ -1 is -3.
    return qint64(v >> 1) ^ -qint64(v & 1);
}

[[noreturn]] void Danificado()
{
    throw EDiario(QStringLiteral("Um bloco do diário de correções está danificado."));
}

// A cursor over a block. It holds a reference, so the bytes must outlive it.
class TLeitura {
public:
    explicit TLeitura(const QByteArray& bloco) : FBloco(bloco) {}
    bool Fim() const { return FPosicao == std::size_t(FBloco.size()); }
    quint8 Byte() { return quint8(*Avanca(1)); }
    quint64 Natural()
    {
        quint64 v = 0;
        // Ten bytes at most, with shifts 0 to 63; if the tenth still announces another, the block
        // is damaged.
        for (int deslocamento = 0; deslocamento < 64; deslocamento += 7) {
            const quint8 b = Byte();
            v |= quint64(b & 0x7F) << deslocamento;
            if ((b & 0x80) == 0)
                return v;
        }
        Danificado();
    }
    double Real()
    {
        double v = 0;
        std::memcpy(&v, Avanca(sizeof v), sizeof v);
        return v;
    }
    QByteArray Bytes()
    {
        const quint64 tamanho = Natural();
        // Compared as 64 bits before the casts below, which could otherwise cut a huge length down
        // to a plausible one.
        if (tamanho > quint64(FBloco.size()))
            Danificado();
        return QByteArray(Avanca(std::size_t(tamanho)), qsizetype(tamanho));
    }

private:
    const char* Avanca(std::size_t tamanho)
    {
        // Compares with what is left instead of adding to FPosicao, a sum that could wrap around.
        // FPosicao thus never passes the end.
        if (tamanho > std::size_t(FBloco.size()) - FPosicao)
            Danificado();
        const char* dados = FBloco.constData() + FPosicao;
        FPosicao += tamanho;
        return dados;
    }
    const QByteArray& FBloco;
    std::size_t FPosicao = 0;
};

TFieldValue LeValor(TLeitura& l, const TFieldValue* anterior, const TFieldValue* antes)
{
    const quint8 codigo = l.Byte();
    // A reference with nothing to refer to, such as kComoAnterior in a block's first row, falls
    // through to the switch and is reported as damage.
    if (codigo == kComoAnterior && anterior)
        return *anterior;
    if (codigo == kComoAntes && antes)
        return *antes;
    TFieldValue v;
    switch (codigo) {
    case quint8(TFieldValue::TKind::Null):
        break;
    case quint8(TFieldValue::TKind::Text):
    case quint8(TFieldValue::TKind::Decimal):
        v.Text = QString::fromUtf8(l.Bytes());
        break;
    case quint8(TFieldValue::TKind::Integer):
        v.Integer = DesfazZigZag(l.Natural());
        break;
    case quint8(TFieldValue::TKind::Float):
        v.Float = l.Real();
        break;
    default:
        Danificado();
    }
    // Safe to cast only here, after the switch has rejected codes that are not a kind.
    v.Kind = static_cast<TFieldValue::TKind>(codigo);
    return v;
}

}  // namespace

void TLinhaAnterior::Lembra(const TLinhaCorrigida& Linha)
{
    // A row without one side leaves that side's memory alone, so a later row may repeat values
    // from further back than the row just before it.
    if (Linha.TemAntes)
        FAntes = Linha.Antes;
    if (Linha.TemDepois)
        FDepois = Linha.Depois;
    FTemAntes = FTemAntes || Linha.TemAntes;
    FTemDepois = FTemDepois || Linha.TemDepois;
}

TEmpacotador::TEmpacotador(QByteArray& Bloco) : FBloco(Bloco)
{
    // Only Float values depend on this, as their bytes are copied as they lie in memory; the
    // integers are built by shifts.
    static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "the journal's blocks are little-endian");
    FBloco.append(char(kVersao));
}

void TEmpacotador::Natural(quint64 Valor)
{
    // Seven bits per byte, lowest first, with the high bit meaning that more follow: 300 is
    // written as AC 02, and read back as 44 + (2 << 7).
    while (Valor >= 0x80) {
        FBloco.append(char(Valor | 0x80));
        Valor >>= 7;
    }
    FBloco.append(char(Valor));
}

void TEmpacotador::Bytes(const QByteArray& Valor)
{
    Natural(quint64(Valor.size()));
    FBloco.append(Valor);
}

void TEmpacotador::Valor(const TFieldValue& Valor, const TFieldValue* Anterior, const TFieldValue* Antes)
{
    // Identical must compare the kind as well as the value, because the reader copies the
    // referenced value whole, kind included.
    if (Antes && Valor.Identical(*Antes)) {
        FBloco.append(char(kComoAntes));
        return;
    }
    if (Anterior && Valor.Identical(*Anterior)) {
        FBloco.append(char(kComoAnterior));
        return;
    }
    FBloco.append(char(Valor.Kind));
    switch (Valor.Kind) {
    case TFieldValue::TKind::Null:
        break;
    case TFieldValue::TKind::Text:
    case TFieldValue::TKind::Decimal:
        Bytes(Valor.Text.toUtf8());
        break;
    case TFieldValue::TKind::Integer:
        Natural(ZigZag(Valor.Integer));
        break;
    case TFieldValue::TKind::Float:
        FBloco.append(reinterpret_cast<const char*>(&Valor.Float), sizeof Valor.Float);
        break;
    }
}

void TEmpacotador::Empacota(const TProdutoDiario& Produto)
{
    const TProdutoCorrigido& p = Produto.Produto;
    Natural(quint64(p.Numero));
    Bytes(p.CodProd.toUtf8());
    Bytes(p.ChaveDetalhe);
    Natural(ZigZag(Produto.VersaoDetalhe));
    FBloco.append(char(Produto.Ignorado ? 1 : 0));
    Natural(p.Linhas.size());
    for (const TLinhaCorrigida& linha : p.Linhas) {
        Bytes(linha.Chave);
        // 3 for a row with both sides, 1 for before only, 2 for after only; a side that is absent
        // writes no values at all.
        FBloco.append(char((linha.TemAntes ? kTemAntes : 0) | (linha.TemDepois ? kTemDepois : 0)));
        for (std::size_t i = 0; linha.TemAntes && i < linha.Antes.size(); ++i)
            Valor(linha.Antes[i], FAnterior.Antes(i), nullptr);
        for (std::size_t i = 0; linha.TemDepois && i < linha.Depois.size(); ++i)
            Valor(linha.Depois[i], FAnterior.Depois(i), linha.TemAntes ? &linha.Antes[i] : nullptr);
        // Only after both sides are written, so that a row never refers to itself as the previous
        // one. The memory runs on from one product to the next within the block.
        FAnterior.Lembra(linha);
    }
}

std::vector<TProdutoDiario> Desempacota(const QByteArray& Bloco)
{
    TLeitura l(Bloco);
    const quint8 versao = l.Byte();
    if (versao != kVersao)
        throw EDiario(QStringLiteral("Um bloco do diário de correções tem um formato desconhecido (%1).").arg(versao));
    std::vector<TProdutoDiario> produtos;
    TLinhaAnterior anterior;
    while (!l.Fim()) {
        TProdutoDiario produto;
        TProdutoCorrigido& p = produto.Produto;
        p.Numero = int(l.Natural());
        p.CodProd = QString::fromUtf8(l.Bytes());
        p.ChaveDetalhe = l.Bytes();
        produto.VersaoDetalhe = DesfazZigZag(l.Natural());
        produto.Ignorado = l.Byte() != 0;
        const quint64 linhas = l.Natural();
        // A damaged count cannot loop for long: each row consumes at least two bytes, so reading
        // soon hits the end and raises.
        for (quint64 n = 0; n < linhas; ++n) {
            TLinhaCorrigida linha;
            linha.Chave = l.Bytes();
            const quint8 tem = l.Byte();
            linha.TemAntes = (tem & kTemAntes) != 0;
            linha.TemDepois = (tem & kTemDepois) != 0;
            for (std::size_t i = 0; linha.TemAntes && i < linha.Antes.size(); ++i)
                linha.Antes[i] = LeValor(l, anterior.Antes(i), nullptr);
            for (std::size_t i = 0; linha.TemDepois && i < linha.Depois.size(); ++i)
                linha.Depois[i] = LeValor(l, anterior.Depois(i), linha.TemAntes ? &linha.Antes[i] : nullptr);
            // Must come before the move below, which empties linha.
            anterior.Lembra(linha);
            p.Linhas.push_back(std::move(linha));
        }
        produtos.push_back(std::move(produto));
    }
    return produtos;
}
