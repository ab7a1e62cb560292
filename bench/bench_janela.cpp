// Times the correction through the real window (run it under a display, e.g. xvfb-run)
// against the same run without a window, on two copies of one database, neither journalled.
// With --database, only the run through the window, on that database, journalled as the
// program journals it, with its peak resident memory. With --copy, the run with the
// window's safety copy (the box ticked, the default kind) against the file's copy (cp, and
// cp with its pages written out) and the run alone; --movements M makes the file a store's
// size with M rows of MVGERAL.
//
//   xvfb-run -a bench_janela [--products N]
//   bench_janela --database PATH          (QT_QPA_PLATFORM=offscreen will do)
//   bench_janela --copy [--products N] [--movements M] [--repeat R]
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <unistd.h>

#include "app/FileDialog.h"
#include "app/QtAdapters.h"
#include "app/TelaPrincipal.h"
#include "bench/BenchDatabase.h"
#include "controllers/ClassesConversaoController.h"
#include "db/IBDatabase.h"
#include "journal/ConfiguracaoDiario.h"
#include "runtime/Errors.h"
#include "runtime/FormatSettings.h"

namespace {

// "Abrir" picks the given file without showing a dialog.
class TFixedDialog : public IFileDialog {
public:
    explicit TFixedDialog(QString path) : FPath(std::move(path)) {}
    std::optional<QString> Execute(QWidget*, const QString&, const QString&, const QString&,
                                   const QStringList&) override
    {
        return FPath;
    }

private:
    QString FPath;
};

// Journalled, as the program is, where the settings say, when asked; with the safety copy
// beside the database when asked.
double ThroughTheWindow(const QString& path, bool journalled, bool withCopy = false)
{
    TFixedDialog dialog(path);
    TConnectionSettings settings;
    TFPrincipal window(settings, dialog);
    if (journalled) {
        QStringList warnings;
        window.SetDiario(LeConfiguracaoDiario(SettingsFilePath(), warnings));
    }
    TSilentBoxes boxes;
    TQtMessagePump pump;
    const TUiInstallation ui(boxes, pump);
    window.show();
    QApplication::processEvents();
    window.btnAbrirOrvantaClick(window.findChild<QPushButton*>(QStringLiteral("btnAbrirOrvanta")));
    const TStringList params = TypicalList();
    const std::pair<QLineEdit*, const char*> fields[] = {
        {window.findChild<QLineEdit*>(QStringLiteral("edtCST")), "CST"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtCSOSN")), "CODCSOSN"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtAliqICMS")), "ALIQICMS"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtBaseICMS")), "BASEICMS"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtAliqECF")), "ALIQECF"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtSubstTrib")), "SUBSTRIB"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtLucroST")), "LUCROST"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtAliqISS")), "ALIQISS"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtAliqPISEnt")), "ALIQPISENT"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtAliqPISSaida")), "ALIQPIS"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtAliqCOFINSEnt")), "ALIQCOFINSENT"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtAliqCOFINSSaida")), "ALIQCOFINS"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtCSTCOFINSEnt")), "CSTCOFINSENT"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtSTCOFINSEnt")), "STCOFINSENT"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtCSTCOFINSSaida")), "CSTCOFINS"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtSTCOFINSSaida")), "STCOFINS"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtCSTPISEnt")), "CSTPISENT"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtSTPISEnt")), "STPISENT"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtCSTPISSaida")), "CSTPIS"},
        {window.findChild<QLineEdit*>(QStringLiteral("edtSTPISSaida")), "STPIS"}};
    for (const auto& [field, key] : fields)
        field->setText(params.Values(QLatin1String(key)));
    window.findChild<QCheckBox*>(QStringLiteral("chkAtualizaProdutos"))->setChecked(true);
    window.findChild<QCheckBox*>(QStringLiteral("chkCopiaSeguranca"))->setChecked(withCopy);
    QElapsedTimer timer;
    timer.start();
    window.btnConverterClick(window.findChild<QPushButton*>(QStringLiteral("btnConverter")));
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (boxes.Failed)
        throw Exception(QStringLiteral("the run through the window failed"));
    return seconds;
}

// The run through the window with its safety copy beside the database, against the
// file's copy, the run alone and the window's run without a copy; best of R, each on fresh
// copies written out before the clock starts.
void WithTheCopy(const QString& source, const QString& folder, int repeat)
{
    double cp = 1e9, cpSync = 1e9, alone = 1e9, window = 1e9, copied = 1e9;
    for (int r = 0; r < repeat; ++r) {
        cp = std::min(cp, CopyFileSeconds(source, folder + QStringLiteral("/floor.fdb"), false));
        cpSync = std::min(cpSync, CopyFileSeconds(source, folder + QStringLiteral("/floor.fdb"), true));
        const QString a = folder + QStringLiteral("/alone.fdb");
        const QString b = folder + QStringLiteral("/window.fdb");
        const QString c = folder + QStringLiteral("/copied.fdb");
        for (const QString& to : {a, b, c}) {
            QFile::remove(to);
            QFile::copy(source, to);
        }
        ::sync();
        alone = std::min(alone, RunCorrection(a, false));
        // Each written out before the next starts, so that none waits for another's pages.
        ::sync();
        copied = std::min(copied, ThroughTheWindow(c, false, true));
        ::sync();
        window = std::min(window, ThroughTheWindow(b, false, false));
        for (const QString& done : QDir(folder).entryList({QStringLiteral("copied-antes-*")}, QDir::Files))
            QFile::remove(folder + QLatin1Char('/') + done);
    }
    std::printf("best of %d; seconds\n", repeat);
    std::printf("%-22s %10.2f\n%-22s %10.2f\n%-22s %10.2f\n%-22s %10.2f\n%-22s %10.2f\n", "cp", cp, "cp+sync", cpSync,
                "run alone", alone, "window", window, "window, with its copy", copied);
    std::printf("window with copy / (cp + run) %.2f, / (cp+sync + run) %.2f, / (cp + window) %.2f\n",
                copied / (cp + alone), copied / (cpSync + alone), copied / (cp + window));
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    int products = 100000;
    long long movements = 0;
    bool withCopy = false;
    int repeat = 3;
    QString database;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--products") && i + 1 < args.size())
            products = args[++i].toInt();
        else if (args[i] == QLatin1String("--movements") && i + 1 < args.size())
            movements = args[++i].toLongLong();
        else if (args[i] == QLatin1String("--database") && i + 1 < args.size())
            database = args[++i];
        else if (args[i] == QLatin1String("--copy"))
            withCopy = true;
        else if (args[i] == QLatin1String("--repeat") && i + 1 < args.size())
            repeat = std::max(1, args[++i].toInt());
    }
    FormatSettings() = BrazilianFormatSettings();
    try {
        if (!database.isEmpty()) {
            const double seconds = ThroughTheWindow(database, true);
            std::printf("window %.2f s, peak %.1f MiB\n", seconds, PeakKiB() / 1024.0);
            return 0;
        }
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/cd-bench-XXXXXX"));
        const QString source = dir.path() + QStringLiteral("/source.fdb");
        std::printf("making a database of %d products, half without their detail row, and %lld movements...\n",
                    products, movements);
        std::fflush(stdout);
        MakeDatabase(source, products, false, movements);
        if (withCopy) {
            WithTheCopy(source, dir.path(), repeat);
            return 0;
        }
        const QString a = dir.path() + QStringLiteral("/headless.fdb");
        const QString b = dir.path() + QStringLiteral("/window.fdb");
        QFile::copy(source, a);
        QFile::copy(source, b);
        const double headless = RunCorrection(a, false);
        const double window = ThroughTheWindow(b, false);
        std::printf("%-14s %10s\n%-14s %10.2f\n%-14s %10.2f\n%-14s %10.2f\n", "", "seconds", "no window", headless,
                    "window", window, "ratio", window / headless);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_janela: %s\n", qPrintable(ErrorText(e)));
        return 1;
    }
    return 0;
}
