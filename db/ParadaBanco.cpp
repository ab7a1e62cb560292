#include "db/ParadaBanco.h"

#include "db/IBDatabase.h"

TParadaBanco::TParadaBanco(TIBDatabase& Db, TCancelamento* Cancelamento) : FDb(Db), FCancelamento(Cancelamento)
{
    FLigacao.emplace(Cancelamento, static_cast<IParada&>(*this));
}

TParadaBanco::~TParadaBanco()
{
    // No cancel may come once it has been dropped.
    FLigacao.reset();
    if (FCancelamento && FCancelamento->Pedido())
        FDb.DropCancel();
}

void TParadaBanco::Para() noexcept
{
    FDb.CancelOperation();
}
