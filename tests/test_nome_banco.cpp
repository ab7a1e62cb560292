// Which database names go through a server and which are files for the embedded engine,
// and the server and path each names.

#include <gtest/gtest.h>

#include "db/ConnectionString.h"
#include "db/DatabaseName.h"

namespace {

struct TNome {
    const char* Nome;
    const char* Servidor;  // empty for a file the embedded engine opens
    const char* Caminho;
};

const TNome kNomes[] = {
    {"localhost:/tmp/st.FB", "localhost", "/tmp/st.FB"},
    {"loja01:/dados/ORVANTA.FB", "loja01", "/dados/ORVANTA.FB"},
    {"192.168.0.10:C:\\Orvanta\\ORVANTA.FB", "192.168.0.10", "C:\\Orvanta\\ORVANTA.FB"},
    {"servidor.loja.local:orvanta", "servidor.loja.local", "orvanta"},  // an alias the server knows
    {"localhost/3051:/dados/ORVANTA.FB", "localhost/3051", "/dados/ORVANTA.FB"},
    {"localhost/gds_db:/dados/ORVANTA.FB", "localhost/gds_db", "/dados/ORVANTA.FB"},
    {"[::1]:/dados/ORVANTA.FB", "[::1]", "/dados/ORVANTA.FB"},
    {"[::1]/3051:/dados/ORVANTA.FB", "[::1]/3051", "/dados/ORVANTA.FB"},
    {"[fe80::1]/3051:/dados/ORVANTA.FB", "[fe80::1]/3051", "/dados/ORVANTA.FB"},
    {"ab:x.FB", "ab", "x.FB"},  // two characters make a host
    {"loja01:/dados/loja:1/ORVANTA.FB", "loja01", "/dados/loja:1/ORVANTA.FB"},
    {"C:\\Orvanta\\ORVANTA.FB", "", "C:\\Orvanta\\ORVANTA.FB"},  // a drive letter
    {"c:/Orvanta/ORVANTA.FB", "", "c:/Orvanta/ORVANTA.FB"},
    {"/dados/ORVANTA.FB", "", "/dados/ORVANTA.FB"},
    {"/dados/loja:1/ORVANTA.FB", "", "/dados/loja:1/ORVANTA.FB"},  // a colon further down a path
    {"./loja:1.FB", "", "./loja:1.FB"},
    {"ORVANTA.FB", "", "ORVANTA.FB"},
    {"\\\\servidor\\dados\\ORVANTA.FB", "", "\\\\servidor\\dados\\ORVANTA.FB"},  // a Windows share is a file path
    {"localhost:", "", "localhost:"},                                            // no path
    {":/dados/ORVANTA.FB", "", ":/dados/ORVANTA.FB"},                            // no host
    {"loja 01:/dados/ORVANTA.FB", "", "loja 01:/dados/ORVANTA.FB"},              // a blank is no part of a host name
    {"", "", ""},
};

void PrintTo(const TNome& nome, std::ostream* os)
{
    *os << '"' << nome.Nome << '"';
}

class NomeBanco : public ::testing::TestWithParam<TNome> {};

TEST_P(NomeBanco, ServerOrFileAndWhatEachPartIs)
{
    const QString nome = QString::fromUtf8(GetParam().Nome);
    const TConnectionTarget alvo = ParseConnectionString(nome);
    EXPECT_EQ(alvo.Server, QString::fromUtf8(GetParam().Servidor));
    EXPECT_EQ(alvo.Path, QString::fromUtf8(GetParam().Caminho));
    EXPECT_EQ(IsServerDatabaseName(nome), *GetParam().Servidor != '\0');
}

INSTANTIATE_TEST_SUITE_P(Nomes, NomeBanco, ::testing::ValuesIn(kNomes));

}  // namespace
