/*
 * Chooses between the two walks; PorProduto is tested first, so asking for single statements skips
 * the question of support.
 */
#include "controllers/PercursoCorrecao.h"

#include "controllers/CorrecaoEmBloco.h"
#include "controllers/CorrecaoPorProduto.h"

std::unique_ptr<IPercursoCorrecao> NovoPercurso(const TParametrosPercurso& Parametros, bool PorProduto)
{
    if (!PorProduto && TCorrecaoEmBloco::Suportado(Parametros.Db))
        return std::make_unique<TCorrecaoEmBloco>(Parametros);
    return std::make_unique<TCorrecaoPorProduto>(Parametros);
}
