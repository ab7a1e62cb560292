/*
 * Wraps a fixed password as a reader, and turns a reader's secret back into text.
 */
#include "support/Senhas.h"

TLeSenha SenhaFixa(const QString& Senha)
{
    return [Senha] {
        // Built from pointer and size, the copy shares no buffer with the captured Senha.
        QString copia(Senha.constData(), Senha.size());
        return TSegredo::DoTexto(copia);
    };
}

QString SenhaLida(const TLeSenha& Le)
{
    if (!Le)
        return QString();
    const TSegredo lida = Le();
    return QString::fromUtf8(lida.Bytes().data(), qsizetype(lida.Bytes().size()));
}
