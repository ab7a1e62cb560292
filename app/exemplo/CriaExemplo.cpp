// Makes a sample Orvanta database for trying the tool: the test schema, a few hundred
// products, and detail rows for most but not all of them.
//
//   cria-exemplo SCHEMA.sql OUT.FB [PRODUCTS]
//
// Does nothing when OUT.FB already exists. The file is built under a temporary name and
// renamed at the end, so an interrupted run leaves no half-made database behind.

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

#include "db/IBDatabase.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "db/SqlScript.h"
#include "runtime/Errors.h"
#include <exception>

namespace {

const char* const kDescricoes[] = {
    "ARROZ TIPO 1 5KG",       "FEIJAO CARIOCA 1KG",      "ACUCAR CRISTAL 2KG",      "CAFE TORRADO 500G",
    "OLEO DE SOJA 900ML",     "MACARRAO ESPAGUETE 500G", "FARINHA DE TRIGO 1KG",    "LEITE INTEGRAL 1L",
    "SABAO EM PO 1KG",        "DETERGENTE LIQUIDO 500ML", "PAPEL HIGIENICO 4 ROLOS", "CREME DENTAL 90G",
    "SHAMPOO 350ML",          "BISCOITO RECHEADO 140G",  "REFRIGERANTE 2L",         "AGUA MINERAL 500ML",
    "SAL REFINADO 1KG",       "MOLHO DE TOMATE 340G",    "SARDINHA EM LATA 125G",   "ACHOCOLATADO 400G",
};

// Creates the database at path, runs the schema script and inserts the products in one
// transaction. Failures leave as exceptions, and the local objects are destroyed before main's
// handler deletes the file.
void CriaBanco(const QString& schemaPath, const QString& path, int produtos)
{
    // Opened before the database is created, so an unreadable schema fails without producing a
    // file.
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("cannot read %1").arg(schemaPath));

    TIBDatabase db;
    db.SetDatabaseName(path);
    db.SetParam(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
    CreateDatabase(db, 1, QStringLiteral("WIN1252"));
    RunSqlScript(db, QString::fromUtf8(schema.readAll()));

    // Both statements are set up once and run repeatedly with new parameter values.
    TIBQuery produto(&db);
    produto.SQL().SetText(QStringLiteral(
        "INSERT INTO PRODUTO (CODPROD, DESCRICAO, UNIDADESAIDA, PRECO, ALIQICMSREG00, CODTRIBUT00, SUBSTRIB) "
        "VALUES (:CODPROD, :DESCRICAO, 'UN', :PRECO, 0, '', 'N')"));
    TIBQuery detalhe(&db);
    detalhe.SQL().SetText(QStringLiteral(
        "INSERT INTO PRODUTODETALHE (CODPROD, CODCSOSN, PIS_CST, COFINS_CST, ALIQPIS, ALIQCOFINS) "
        "VALUES (:CODPROD, '0102', '01', '01', 1.65, 7.6)"));

    const int nDescricoes = int(sizeof kDescricoes / sizeof kDescricoes[0]);
    for (int i = 1; i <= produtos; ++i) {
        // Pads the number to six digits, so product 7 becomes "000007".
        const QString codigo = QStringLiteral("%1").arg(i, 6, 10, QLatin1Char('0'));
        produto.ParamByName(QStringLiteral("CODPROD")).SetAsString(codigo);
        // The 20 descriptions repeat, and the number appended keeps each one distinct: product 1
        // takes index 1 and product 20 takes index 0, "ARROZ TIPO 1 5KG 20".
        produto.ParamByName(QStringLiteral("DESCRICAO"))
            .SetAsString(QStringLiteral("%1 %2").arg(QLatin1String(kDescricoes[i % nDescricoes])).arg(i));
        // Spreads prices from 1.5 to 51.4 in a repeatable way. Product 20 gives 740 % 500 = 240,
        // so its price is 25.5.
        produto.ParamByName(QStringLiteral("PRECO")).SetAsFloat(1.5 + (i * 37 % 500) / 10.0);
        produto.ExecSQL();
        // About one product in four lacks its detail row, as after an import.
        if (i % 4 != 0) {
            // Reuses the product's code. With the default 300 products, 225 get a detail row and
            // 75 do not.
            detalhe.ParamByName(QStringLiteral("CODPROD")).SetAsString(codigo);
            detalhe.ExecSQL();
        }
    }
    // The inserts become permanent only here, before the connection closes.
    db.DefaultTransaction().Commit();
    db.Close();
}

}  // namespace

// Returns 2 for wrong usage, 1 for a failure, and 0 on success or when the target already exists.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: cria-exemplo SCHEMA.sql OUT.FB [PRODUCTS]\n");
        return 2;
    }
    const QString destino = QFileInfo(args[2]).absoluteFilePath();
    if (QFileInfo::exists(destino))
        return 0;
    // Text that is not a number converts to 0, which makes a database with the schema but no
    // products.
    const int produtos = args.size() == 4 ? args[3].toInt() : 300;
    const QString temporario = destino + QStringLiteral(".criando");
    // Clears what an interrupted run may have left under this name.
    QFile::remove(temporario);
    try {
        CriaBanco(args[1], temporario, produtos);
    } catch (const std::exception& e) {
        QFile::remove(temporario);
        std::fprintf(stderr, "cria-exemplo: %s\n", e.what());
        return 1;
    }
    // QFile::rename does not overwrite, so a target that appeared meanwhile is kept and the
    // temporary file is removed.
    if (!QFile::rename(temporario, destino)) {
        QFile::remove(temporario);
        std::fprintf(stderr, "cria-exemplo: could not rename the new database to %s\n", qPrintable(destino));
        return 1;
    }
    std::printf("%s: %d products\n", qPrintable(destino), produtos);
    return 0;
}
