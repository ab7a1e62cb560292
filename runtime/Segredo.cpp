/*
 * Keeps a secret in one heap buffer with a closing NUL and overwrites it before release.
 * Destruction and move assignment both go through Apaga, and DoTexto also wipes the two strings
 * the secret passed through.
 */
#include "runtime/Segredo.h"

#include <cstring>
#include <utility>

TSegredo::TSegredo(const char* Bytes, std::size_t Tamanho)
{
    if (Tamanho == 0)
        return;
    FBytes = std::make_unique<char[]>(Tamanho + 1);
    std::memcpy(FBytes.get(), Bytes, Tamanho);
    FBytes[Tamanho] = '\0';
    FTamanho = Tamanho;
}

TSegredo TSegredo::DoTexto(QString& Texto)
{
    QByteArray utf8 = Texto.toUtf8();
    TSegredo segredo(utf8.constData(), std::size_t(utf8.size()));
    // Wiped only now, since the constructor has just copied from this buffer.
    ApagaBytes(utf8);
    ApagaTexto(Texto);
    return segredo;
}

TSegredo::~TSegredo()
{
    Apaga();
}

// Zeroing the source's size keeps its Vazio() true once its buffer is gone.
TSegredo::TSegredo(TSegredo&& Outro) noexcept
    : FBytes(std::move(Outro.FBytes)), FTamanho(std::exchange(Outro.FTamanho, 0))
{
}

TSegredo& TSegredo::operator=(TSegredo&& Outro) noexcept
{
    if (this != &Outro) {
        Apaga();
        FBytes = std::move(Outro.FBytes);
        FTamanho = std::exchange(Outro.FTamanho, 0);
    }
    return *this;
}

void TSegredo::Apaga() noexcept
{
    // explicit_bzero is used because a plain memset just before the release could be optimised
    // away.
    if (FBytes)
        explicit_bzero(FBytes.get(), FTamanho);
    FBytes.reset();
    FTamanho = 0;
}

void ApagaTexto(QString& Texto) noexcept
{
    // data() would copy a shared string first, and overwrite the copy.
    if (Texto.isDetached() && Texto.capacity() > 0)
        explicit_bzero(Texto.data(), std::size_t(Texto.capacity()) * sizeof(QChar));
    Texto.clear();
}

void ApagaBytes(QByteArray& Bytes) noexcept
{
    if (Bytes.isDetached() && Bytes.capacity() > 0)
        explicit_bzero(Bytes.data(), std::size_t(Bytes.capacity()));
    Bytes.clear();
}
