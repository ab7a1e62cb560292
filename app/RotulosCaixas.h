#pragma once

// The captions of the main window's two check boxes (UTF-8), which the history's details
// repeat beside what each run was told.
inline constexpr const char* kRotuloAtualizaProdutos =
    "Lançar valores informados acima também na tabela de PRODUTOS (Ex.: CST)";
inline constexpr const char* kRotuloCopiaSeguranca = "Fazer cópia de segurança antes de gravar";
