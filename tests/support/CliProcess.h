#pragma once
// Runs the built `ovilia-cli` as a user would, on a test's own root: OVILIA_ROOT and HOME are the
// root, the command starts in it when it exists, and OVILIA_PASSWORD is set only when a test gives one.
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>

struct CliOutput {
    int status = -1;
    QString out;
    QString err;
    QStringList errLines() const { return err.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
};

inline CliOutput runCli(const QString& root, const QStringList& args, const QString& password = QString()) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("OVILIA_ROOT"), root);
    env.insert(QStringLiteral("HOME"), root);
    env.remove(QStringLiteral("OVILIA_PASSWORD"));
    if (!password.isNull()) env.insert(QStringLiteral("OVILIA_PASSWORD"), password);
    p.setProcessEnvironment(env);
    // A root the command is to create cannot be its starting folder.
    if (QFileInfo(root).isDir()) p.setWorkingDirectory(root);
    p.start(qEnvironmentVariable("OVILIA_BIN") + QStringLiteral("/ovilia-cli"), args);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
