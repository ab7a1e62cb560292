#pragma once

#include <QStringList>
#include <vector>

#include "controllers/ProdutoCorrigido.h"

// Every product a run reports, whole and in the walk's order; a walk that starts again
// forgets those told before it, as the journal and the report do.
class TCorrectedProducts : public IProdutosCorrigidos {
public:
    void ProdutoCorrigido(const TProdutoCorrigido& p) override { All.push_back(p); }
    void Recomeca() override { All.clear(); }
    void Concluidos() override {}

    // Each product as "number:code:rows", the code trimmed.
    QStringList Summary() const
    {
        QStringList summary;
        for (const TProdutoCorrigido& p : All)
            summary << QStringLiteral("%1:%2:%3").arg(p.Numero).arg(p.CodProd.trimmed()).arg(p.Linhas.size());
        return summary;
    }

    std::vector<TProdutoCorrigido> All;
};
