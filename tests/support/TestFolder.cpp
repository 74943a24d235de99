/*
 * Sets up and tears down a root of its own. The constructor points OVILIA_ROOT, HOME and
 * XDG_DOCUMENTS_DIR at a temporary folder, builds a context on the scripted dialogs, recording
 * progress and fixed clock, and installs the subsystems; initialise then runs the startup steps.
 * The data-file helpers go through the context's data folder. The free functions read, write and
 * dump bytes, or add a user through a separate context on another root.
 */
#include "support/TestFolder.h"

#include "admin/Assembly.h"
#include "frame/Startup.h"
#include "frame/Users.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

TestFolder::TestFolder(const QDateTime& now) : m_clock(now) {
    // Only OVILIA_ROOT is saved and restored; HOME and XDG_DOCUMENTS_DIR keep the temporary paths
    // after destruction.
    m_previousRoot = qgetenv("OVILIA_ROOT");
    qputenv("OVILIA_ROOT", m_dir.path().toLocal8Bit());
    qputenv("HOME", m_dir.path().toLocal8Bit());
    qputenv("XDG_DOCUMENTS_DIR", (m_dir.path() + QStringLiteral("/Documents")).toLocal8Bit());
    m_ctx = std::make_unique<AppContext>(m_dialogs, m_progress, m_clock, QStringLiteral(OVILIA_PROGRAM_DIR),
                                         root());
    Assembly::installSubsystems(*m_ctx);
}

TestFolder::~TestFolder() {
    // The context is released first, while the temporary folder it works in still exists.
    m_ctx.reset();
    if (m_previousRoot.isNull())
        qunsetenv("OVILIA_ROOT");
    else
        qputenv("OVILIA_ROOT", m_previousRoot);
}

QString TestFolder::root() const {
    return m_dir.path() + QLatin1Char('/');
}

void TestFolder::initialise() {
    Startup startup(*m_ctx);
    startup.computerSetup(1 << 20, 1 << 20);
    startup.openDataFolder();
    startup.initialiseData();
}

QString TestFolder::dataFile(const QString& name) const {
    return m_ctx->dataFolder() + name;
}

QByteArray TestFolder::readData(const QString& name) const {
    QFile f(dataFile(name));
    if (!f.open(QIODevice::ReadOnly)) return QByteArray();
    return f.readAll();
}

void TestFolder::writeData(const QString& name, const QByteArray& bytes) const {
    QDir().mkpath(m_ctx->dataFolder());
    QFile f(dataFile(name));
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

void TestFolder::writeCatalogue(const QString& folder, const QByteArray& ovl, const QByteArray& ov2) {
    QDir().mkpath(folder);
    auto put = [&](const char* name, const QByteArray& bytes) {
        const QString path = folder + QLatin1Char('/') + QLatin1String(name);
        QFile::remove(path);
        // A null array removes the file and writes nothing; an empty but non-null one leaves an
        // empty file.
        if (bytes.isNull()) return;
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    };
    put("Messages.OVL", ovl);
    put("Messages.OV2", ov2);
}

QString hexDump(const QByteArray& bytes) {
    QString out;
    for (qsizetype i = 0; i < bytes.size(); i += 16) {
        // Each line shows the offset as six hex digits, then up to 16 bytes; for example, the 17th
        // byte starts the line "000010: ".
        out += QStringLiteral("%1: ").arg(i, 6, 16, QLatin1Char('0'));
        out += QString::fromLatin1(bytes.mid(i, 16).toHex(' '));
        out += QLatin1Char('\n');
    }
    return out;
}

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // True only when the whole array was written.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

int addUserAt(const QString& root, const QString& name, const QString& password, const QString& rights) {
    ScriptedDialogs dialogs;
    SilentProgress progress;
    SystemClock clock;
    AppContext ctx(dialogs, progress, clock, QStringLiteral(OVILIA_PROGRAM_DIR), root);
    ctx.dataParent = ctx.systemRoot;
    UserRecord u;
    u.Pseudo = name;
    u.MotDePasse = password;
    u.Acces = rights;
    const int number = Users::save(ctx, 0, u);
    ctx.files.FermerTousLesFichiers();
    return number;
}
