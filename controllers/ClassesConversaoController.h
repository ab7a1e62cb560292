#pragma once

class IGauge;
class ILabel;
class TIBDatabase;
class TIBTransaction;
class TStringList;

// Runs one correction in one transaction and tells the user the outcome.
class TClassesConversaoController {
public:
    // True when the run committed; false when an error was caught and rolled back.
    // An error in starting the transaction is not caught.
    bool FEfetuaConversao(const TStringList& MParams, bool pAtualizaProdutos, TIBDatabase& BDDestino,
                          TIBTransaction& Transacao, IGauge& Barra, ILabel& lblInfo);
    void PConverteProdutos(const TStringList& MParams, TIBDatabase& BDDestino, bool pAtualizaProdutos,
                           IGauge& Barra, ILabel& lblInfo);
};
