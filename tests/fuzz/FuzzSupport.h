#pragma once
// What the fuzz targets share: a scratch folder for inputs that are read from files, and the one
// way a target reports a broken promise (the process aborts, so both libFuzzer and the replay
// driver see it as a crash and keep the input).
#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace Fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}

// A folder of this process's own, removed when the process ends normally.
inline QString scratchFolder() {
    static QTemporaryDir dir;
    return dir.path() + QLatin1Char('/');
}

// Writes the input as the file `name` of the scratch folder and returns its path.
inline QString scratchFile(const QString& name, const QByteArray& content) {
    const QString path = scratchFolder() + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
    return path;
}

[[noreturn]] inline void broken(const char* promise) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

inline void require(bool holds, const char* promise) {
    if (!holds) broken(promise);
}

} // namespace Fuzz
