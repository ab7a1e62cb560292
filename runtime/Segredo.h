#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

// A secret's bytes (the database password, in UTF-8), owned here alone and overwritten
// when it ends, so that a memory image of the program holds them only while a call needs
// them. It moves but never copies; Bytes() is for the call at hand, never to be kept.
class TSegredo {
public:
    TSegredo() = default;
    TSegredo(const char* Bytes, std::size_t Tamanho);
    // Takes Texto's characters as UTF-8 and overwrites Texto's own.
    static TSegredo DoTexto(QString& Texto);
    ~TSegredo();
    TSegredo(TSegredo&& Outro) noexcept;
    TSegredo& operator=(TSegredo&& Outro) noexcept;
    TSegredo(const TSegredo&) = delete;
    TSegredo& operator=(const TSegredo&) = delete;

    bool Vazio() const { return FTamanho == 0; }
    // Ends with a NUL, for the calls that take a C string.
    std::string_view Bytes() const { return {FBytes ? FBytes.get() : "", FTamanho}; }

private:
    void Apaga() noexcept;

    std::unique_ptr<char[]> FBytes;
    std::size_t FTamanho = 0;
};

// Overwrite the characters of a string that shares them with no other, then empty it. A
// shared one is only emptied: its other holder overwrites them.
void ApagaTexto(QString& Texto) noexcept;
void ApagaBytes(QByteArray& Bytes) noexcept;

// Where a password is kept (the environment, the keyring, the settings file), read again
// each time a connection needs it, so that none is kept between. Empty: no password.
using TLeSenha = std::function<TSegredo()>;
