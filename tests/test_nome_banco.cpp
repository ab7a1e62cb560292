// Which database names go through a server and which are files for the embedded engine.

#include <gtest/gtest.h>

#include "db/DatabaseName.h"

namespace {

struct TNome {
    const char* Nome;
    bool Servidor;
};

const TNome kNomes[] = {
    {"localhost:/tmp/st.FB", true},
    {"loja01:/dados/ORVANTA.FB", true},
    {"192.168.0.10:C:\\Orvanta\\ORVANTA.FB", true},
    {"servidor.loja.local:orvanta", true},          // an alias the server knows
    {"localhost/3051:/dados/ORVANTA.FB", true},
    {"localhost/gds_db:/dados/ORVANTA.FB", true},
    {"[::1]:/dados/ORVANTA.FB", true},
    {"[fe80::1]/3051:/dados/ORVANTA.FB", true},
    {"ab:x.FB", true},                              // two characters make a host
    {"C:\\Orvanta\\ORVANTA.FB", false},             // a drive letter
    {"c:/Orvanta/ORVANTA.FB", false},
    {"/dados/ORVANTA.FB", false},
    {"/dados/loja:1/ORVANTA.FB", false},            // a colon further down a path
    {"./loja:1.FB", false},
    {"ORVANTA.FB", false},
    {"\\\\servidor\\dados\\ORVANTA.FB", false},      // a Windows share is a file path
    {"localhost:", false},                          // no path
    {":/dados/ORVANTA.FB", false},                  // no host
    {"loja 01:/dados/ORVANTA.FB", false},           // a blank is no part of a host name
    {"", false},
};

void PrintTo(const TNome& nome, std::ostream* os)
{
    *os << '"' << nome.Nome << '"';
}

class NomeBanco : public ::testing::TestWithParam<TNome> {};

TEST_P(NomeBanco, ServerOrFile)
{
    EXPECT_EQ(IsServerDatabaseName(QString::fromUtf8(GetParam().Nome)), GetParam().Servidor) << GetParam().Nome;
}

INSTANTIATE_TEST_SUITE_P(Nomes, NomeBanco, ::testing::ValuesIn(kNomes));

}  // namespace
