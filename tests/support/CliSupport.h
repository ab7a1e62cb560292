#pragma once

// What the tests of the command line share: the program run as its own process in a home
// of its own, the typical values, and the tables compared row by row. The test target
// defines CLI_EXECUTABLE.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include "controllers/ClassesConversaoController.h"
#include "db/IBQuery.h"
#include "db/IBTransaction.h"
#include "runtime/FormatSettings.h"
#include "runtime/StringList.h"
#include "support/TestSupport.h"
#include "support/TypicalValues.h"

// The typical values as they may be typed on the command line: keys in any letter case,
// the S/N flag in lower case.
inline QStringList TypicalAssignments()
{
    QStringList assignments;
    for (const auto& kv : kTypical) {
        const QString key = QLatin1String(kv[0]);
        const QString value = key == QLatin1String("SUBSTRIB") ? QStringLiteral("s") : QString::fromUtf8(kv[1]);
        assignments << (key == QLatin1String("CST") ? key.toLower() : key) + QLatin1Char('=') + value;
    }
    return assignments;
}

// Every row and column of a table in a stable order; DOUBLE PRECISION values with all the
// digits that tell two doubles apart, NULL apart from empty text.
inline QString Table(const TTestDatabase& t, const QString& table)
{
    auto db = t.Connect();
    TIBQuery columns(db.get());
    columns.SQL().SetText("SELECT F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F "
                          "ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE WHERE RF.RDB$RELATION_NAME = :T "
                          "ORDER BY RF.RDB$FIELD_POSITION");
    columns.ParamByName("T").SetAsString(table);
    std::vector<bool> isDouble;
    for (columns.Open(); !columns.Eof(); columns.Next())
        isDouble.push_back(columns.Fields(0).AsInteger() == 27);

    TIBQuery q(db.get());
    q.SQL().SetText("SELECT * FROM " + table + " T ORDER BY T.CODPROD, T.RDB$DB_KEY");
    QStringList rows;
    for (q.Open(); !q.Eof(); q.Next()) {
        QStringList values;
        for (int i = 0; i < q.FieldCount(); ++i) {
            const TField f = q.Fields(i);
            values << (f.IsNull()       ? QStringLiteral("NULL")
                       : isDouble.at(i) ? QString::number(f.AsFloat(), 'g', 17)
                                        : f.AsString());
        }
        rows << values.join('|');
    }
    return rows.join('\n');
}

inline QString Database(const TTestDatabase& t)
{
    return Table(t, "PRODUTO") + "\n--\n" + Table(t, "PRODUTODETALHE");
}

// The code and seven tax columns of every PRODUTO row, in the table's order, as texts.
inline std::vector<QStringList> TaxRows(const TTestDatabase& t)
{
    auto db = t.Connect();
    TIBQuery q(db.get());
    q.SQL().SetText("SELECT CODPROD, CODTRIBUT00, SUBSTRIB, LUCROSUBSTRIB, ALIQICMSREG00, BASEICMSREG00, "
                    "ALIQICMSPDV, ALIQISS FROM PRODUTO P ORDER BY P.CODPROD, P.RDB$DB_KEY");
    std::vector<QStringList> rows;
    for (q.Open(); !q.Eof(); q.Next()) {
        QStringList row;
        for (int i = 0; i < q.FieldCount(); ++i)
            row << q.Fields(i).AsString();
        rows.push_back(row);
    }
    return rows;
}

inline int Number(const QString& text, const QString& label)
{
    for (const QString& line : text.split('\n'))
        if (line.startsWith(label + ": "))
            return line.mid(label.size() + 2).toInt();
    ADD_FAILURE() << "no line " << label << " in " << text;
    return -1;
}

struct TCliRun {
    int Status = -1;
    QString Out;
    QString Err;
    // Whether standard error ends with this text as its last line (or lines).
    bool EndsWith(const QString& text) const { return ('\n' + Err).endsWith('\n' + text + '\n'); }
};

class Cli : public ::testing::Test {
protected:
    Cli() { FormatSettings() = BrazilianFormatSettings(); }

    // The program's environment: its own settings folder, a locale without the decimal
    // comma, and no credentials unless a test gives them.
    QProcessEnvironment Environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("ISC_USER");
        env.remove("ISC_PASSWORD");
        env.insert("HOME", home.path());
        env.insert("XDG_CONFIG_HOME", home.path() + "/config");
        env.insert("XDG_DATA_HOME", home.path() + "/data");
        env.insert("LC_ALL", "C.UTF-8");
        return env;
    }
    QProcessEnvironment ServerEnvironment() const
    {
        QProcessEnvironment env = Environment();
        env.insert("ISC_PASSWORD", ServerPassword());
        return env;
    }
    QString SettingsFile() const { return home.path() + "/config/corrige-detalhes/corrige-detalhes.ini"; }
    // Where the program keeps its journal unless the settings move it.
    QString JournalDir() const { return home.path() + "/data/corrige-detalhes"; }

    TCliRun Run(const QStringList& args, const QProcessEnvironment& env) const { return RunWith(args, env, {}); }
    // The same on a disk that takes no more bytes: no file the program writes may grow.
    TCliRun RunOnAFullDisk(const QStringList& args, const QProcessEnvironment& env) const
    {
        return RunWith(args, env, [] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlimit none{0, 0};
            ::setrlimit(RLIMIT_FSIZE, &none);
        });
    }
    TCliRun RunWith(const QStringList& args, const QProcessEnvironment& env,
                    const std::function<void()>& inTheChild) const
    {
        QProcess p;
        p.setProcessEnvironment(env);
        if (inTheChild)
            p.setChildProcessModifier(inTheChild);
        p.start(QStringLiteral(CLI_EXECUTABLE), args);
        TCliRun run;
        if (!p.waitForFinished(120000)) {
            ADD_FAILURE() << "the program did not finish: " << args.join(' ');
            p.kill();
            p.waitForFinished();
            return run;
        }
        run.Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        run.Out = QString::fromUtf8(p.readAllStandardOutput());
        run.Err = QString::fromUtf8(p.readAllStandardError());
        return run;
    }
    TCliRun Run(const QStringList& args) const { return Run(args, Environment()); }

    // The window's run of the same correction, in this process.
    bool WindowRun(TTestDatabase& t, const TStringList& params, bool updateProducts)
    {
        TClassesConversaoController controller;
        return controller.FEfetuaConversao(params, updateProducts, t.Db(), t.Db().DefaultTransaction(), gauge, label);
    }

    QString File(const QString& name, const QByteArray& content) const
    {
        const QString path = home.path() + '/' + name;
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
            ADD_FAILURE() << "could not write " << path;
        return path;
    }
    QStringList ReadLines(const QString& path) const
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) {
            ADD_FAILURE() << "no file " << path;
            return {};
        }
        return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
    }

    TFormatSettingsGuard settings;
    QTemporaryDir home;
    TMessageRecorder boxes;
    TRecordingGauge gauge;
    TRecordingLabel label;
};
