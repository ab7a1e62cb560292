/*
 * Turns an exception into a sentence for the user by looking its status codes up in a fixed table.
 * ExplainFailure takes the first row whose step bits, code and local-file condition all fit, and
 * FailureRowText puts the context's names into it. The engine's own text then moves to Details,
 * while a failure without a row keeps its own text. ExplainOpenFailure builds on this and reads an
 * empty Details as the sign that a lead-in is needed.
 */
#include "db/FailureMessages.h"

#include <QFileInfo>
#include <firebird/Interface.h>

#include "db/ConnectionString.h"
#include "db/IBDatabase.h"
#include "runtime/Errors.h"

namespace {

// Each step is a bit of its own, so a row can hold several: kOpen | kBackup is 3, and 3 & 4 is 0,
// which keeps such a row away from a Run failure.
constexpr unsigned kOpen = unsigned(TFailureStep::Open);
constexpr unsigned kBackup = unsigned(TFailureStep::Backup);
constexpr unsigned kRun = unsigned(TFailureStep::Run);

bool MissingLocalFile(const QString& database)
{
    // The path of a server's database belongs to the server's machine, so looking for it here
    // would prove nothing.
    const TConnectionTarget target = ParseConnectionString(database);
    return target.Server.isEmpty() && !QFileInfo::exists(target.Path);
}

}  // namespace

const std::vector<TFailureRow>& FailureRows()
{
    // Order matters where codes overlap. missing-file and cannot-open share isc_io_open_err and
    // the same steps, so the conditional row has to come first or it would never be reached. The
    // broader isc_io_error comes after both, because Firebird can report it together with
    // isc_io_open_err.
    static const std::vector<TFailureRow> rows = {
        {"login", isc_login, kOpen | kBackup, false,
         "O servidor recusou o usuário {usuario} ou a senha. Confira o usuário e a senha em Configurações.",
         "senha errada ou em branco, ou usuário que o servidor não conhece"},
        {"no-server", isc_network_error, kOpen | kBackup, false,
         "Nenhum servidor Firebird respondeu em {servidor}. Confira se o servidor está ligado e se o nome e a porta "
         "em servidor:caminho estão certos (a porta padrão é a 3050).",
         "nada responde no endereço do servidor"},
        {"other-engine", isc_already_opened, kOpen | kBackup, false,
         "O banco {banco} está aberto por outro programa, com outro motor do Firebird (o servidor ou outra versão). "
         "Feche esse programa, ou abra o banco pelo servidor (servidor:caminho).",
         "o mesmo arquivo aberto em outro programa, por outro motor"},
        {"missing-file", isc_io_open_err, kOpen | kBackup, true,
         "O arquivo {banco} não existe. Confira o caminho; num servidor, escreva servidor:caminho, com o caminho como "
         "o servidor o vê.",
         "o arquivo não existe neste computador"},
        {"cannot-open", isc_io_open_err, kOpen | kBackup, false,
         "Não foi possível abrir o arquivo {banco}: ele não existe nesse caminho, ou quem o abre (num servidor, o "
         "usuário do serviço do Firebird, como firebird) não pode lê-lo. Confira o caminho como o servidor o vê e as "
         "permissões do arquivo e da pasta dele.",
         "o caminho não existe no servidor, ou o usuário do servidor não pode ler o arquivo"},
        {"read-only", isc_no_priv, kOpen, false,
         "O arquivo {banco} pode ser lido, mas não gravado, por quem o abre (num servidor, o usuário do serviço do "
         "Firebird, como firebird). Dê a esse usuário permissão de escrita no arquivo e na pasta dele (por exemplo, "
         "chown firebird e chmod 660).",
         "arquivo só de leitura (modo 444) para quem o abre"},
        {"not-a-database", isc_bad_db_format, kOpen | kBackup, false,
         "O arquivo {banco} não é um banco de dados Firebird. Confira se escolheu o arquivo .FB certo.",
         "arquivo que não é um banco (bytes quaisquer)"},
        {"shut-down", isc_shutdown, kOpen | kBackup, false,
         "O banco {banco} está desligado para manutenção (shutdown). Quando a manutenção terminar, ligue-o com "
         "gfix -online no servidor.",
         "banco desligado com gfix -shut"},
        {"unreadable", isc_io_error, kOpen | kBackup, false,
         "O arquivo {banco} não pôde ser lido como um banco de dados Firebird: está vazio, cortado ou não é um banco. "
         "Confira se escolheu o arquivo .FB certo.",
         "arquivo de texto, vazio ou cortado"},
        {"connection-lost", isc_net_read_err, kBackup | kRun, false,
         "A conexão com o servidor do banco {banco} caiu no meio do trabalho; o servidor desfaz o que não foi "
         "confirmado, e nada dele ficou gravado. Confira a rede e o servidor, clique em Abrir e tente de novo.",
         "a conexão com o servidor cai no meio da correção, da reversão ou da cópia"},
    };
    return rows;
}

QString FailureRowText(const TFailureRow& row, const TFailureContext& context)
{
    QString text = QString::fromUtf8(row.Text);
    text.replace(QLatin1String("{banco}"), context.Database);
    text.replace(QLatin1String("{usuario}"), context.User);
    // Server keeps its port, so srv/3050:/data/a.fb shows srv/3050; for a local file the
    // placeholder becomes empty.
    text.replace(QLatin1String("{servidor}"), ParseConnectionString(context.Database).Server);
    return text;
}

TFailureMessage ExplainFailure(const std::exception& e, const TFailureContext& context)
{
    // The table is keyed by status codes, which are read from EDatabaseError; other exceptions
    // give just their text.
    const auto* failure = dynamic_cast<const EDatabaseError*>(&e);
    if (!failure)
        return {ErrorText(e), QString()};
    for (const TFailureRow& row : FailureRows()) {
        if (!(row.Steps & unsigned(context.Step)) || !failure->HasCode(row.Code))
            continue;
        // For a database on a server, or a local file that exists, missing-file is passed over and
        // the search goes on to cannot-open.
        if (row.MissingLocalFile && !MissingLocalFile(context.Database))
            continue;
        return {FailureRowText(row, context), failure->Message()};
    }
    return {failure->Message(), failure->Details()};
}

TFailureContext FailureContext(TFailureStep step, const TIBDatabase& db)
{
    return {step, db.DatabaseName(), db.Param(QStringLiteral("user_name"))};
}

TFailureMessage ExplainOpenFailure(const std::exception& e, const TIBDatabase& db)
{
    TFailureMessage message = ExplainFailure(e, FailureContext(TFailureStep::Open, db));
    // A matched row has put the engine's text in Details and its sentence stands alone. An
    // unmatched error that brings details of its own also goes without the lead-in.
    if (message.Details.isEmpty())
        message.Text = QStringLiteral("Não foi possível abrir o banco %1.\n%2").arg(db.DatabaseName(), message.Text);
    return message;
}
