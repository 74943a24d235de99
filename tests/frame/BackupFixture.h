#pragma once
// A small parish for the backup and restore tests, and what they look at (header only).
#include "frame/Session.h"
#include "frame/Users.h"
#include "store/AppContext.h"
#include "support/TestFolder.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>
#include <zip.h>

inline void putFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Users 2 to `count` ("Utilisateur N", no password; only user 1 holds right 1), groups with
// membership files, two photos, each user's personal directory, notes pack and task folder.
inline void fillParish(TestFolder& t, int count, int groups = 2, bool photos = true) {
    t.initialise();
    AppContext& ctx = t.ctx();
    for (int n = 2; n <= count; ++n) {
        UserRecord u;
        u.Pseudo = QStringLiteral("Utilisateur %1").arg(n);
        u.Acces = QStringLiteral("NOOOOOOOOO");
        QCOMPARE(Users::save(ctx, 0, u), n);
    }
    t.writeData(QStringLiteral("Groupes 5.OVL"), QByteArray(245 * groups, ' '));
    for (int g = 1; g <= groups; ++g)
        t.writeData(QStringLiteral("Appartenance %1.OVL").arg(g, 3, 10, QLatin1Char('0')), "A B");
    if (photos) {
        putFile(t.dataFile("Photos/Photo 001.jpg"), QByteArray(3000, 'j'));
        putFile(t.dataFile("Photos/Photo 002.jpg"), QByteArray(100, 'k'));
    }
    for (int n = 1; n <= count; ++n) {
        const QString nnn = QStringLiteral("%1").arg(n, 3, 10, QLatin1Char('0'));
        t.writeData(QStringLiteral("Repertoire perso 5 ") + nnn + QStringLiteral(".OVL"),
                    QByteArray(454, char('a' + n)));
        t.writeData(QStringLiteral("Categories perso ") + nnn + QStringLiteral(".OVL"),
                    QByteArray(1000, 'c'));
        putFile(t.dataFile(QStringLiteral("%1-TachesMsg/Message0000.txt").arg(n, 2, 10, QLatin1Char('0'))),
                "message\r\n");
    }
}

inline void logIn(AppContext& ctx, int number) {
    QCOMPARE(Session(ctx).logIn(number, QString()), Session::Outcome::LoggedIn);
}

// The permission bits of a file, as `ls -l` shows them in octal.
inline int posixMode(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Every file under a folder, by relative name.
inline QMap<QString, QByteArray> snapshot(const QString& folder) {
    QMap<QString, QByteArray> out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        out.insert(QDir(folder).relativeFilePath(path), fileBytes(path));
    }
    return out;
}

// An archive with exactly these entries (stored, so that a test can spoil a byte of one).
inline void makeZip(const QString& path, const QList<QPair<QString, QByteArray>>& entries) {
    QFile::remove(path);
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    QVERIFY(za);
    for (const auto& [name, bytes] : entries) {
        void* copy = malloc(size_t(bytes.size()) + 1);
        memcpy(copy, bytes.constData(), size_t(bytes.size()));
        zip_source_t* src = zip_source_buffer(za, copy, zip_uint64_t(bytes.size()), 1);
        const zip_int64_t i = zip_file_add(za, name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8);
        QVERIFY(i >= 0);
        zip_set_file_compression(za, zip_uint64_t(i), ZIP_CM_STORE, 0);
    }
    QCOMPARE(zip_close(za), 0);
}

// Info-ZIP's own check of an archive.
inline int unzipTest(const QString& path) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-tqq"), path});
    p.waitForFinished(60000);
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}
