#include "frame/StagedReplace.h"

#include "common/FileOps.h"
#include "common/WritePoints.h"
#include "platform/LockedFile.h"
#include "platform/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

namespace {

const QString kPrefix = QStringLiteral(".Restauration-");
const QString kLock = QStringLiteral("verrou");
const QString kJournal = QStringLiteral("journal");
const QString kNew = QStringLiteral("nouveaux/");
const QString kPrevious = QStringLiteral("anciens/");

bool moveFile(const QString& from, const QString& to) {
    QDir().mkpath(QFileInfo(to).path());
    return FileOps::replaceFile(from, to);
}

// Puts the data folder back as the journal says it was: new files placed are taken away, the
// files moved aside come back. Returns whether everything came back.
bool rollBack(const QString& data, const QString& staging) {
    QFile journal(staging + kJournal);
    if (!journal.open(QIODevice::ReadOnly)) return true; // nothing was moved yet
    const QStringList lines =
        QString::fromUtf8(journal.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    journal.close();
    bool ok = true;
    // "N staged<TAB>target": a new file is placed once its staged copy is gone.
    for (const QString& line : lines) {
        if (!line.startsWith(QLatin1String("N "))) continue;
        const QString staged = line.mid(2).section(QLatin1Char('\t'), 0, 0);
        const QString placed = data + line.mid(2).section(QLatin1Char('\t'), 1);
        if (!QFileInfo::exists(staging + kNew + staged) && QFileInfo::exists(placed) &&
            !QFile::remove(placed))
            ok = false;
    }
    for (const QString& line : lines) {
        const QString relative = line.mid(2);
        const QString aside = staging + kPrevious + relative;
        if (line.startsWith(QLatin1String("O ")) && QFileInfo::exists(aside) &&
            !moveFile(aside, data + relative))
            ok = false;
    }
    if (ok) QFile::remove(staging + kJournal);
    return ok;
}

} // namespace

StagedReplace::StagedReplace(const QString& dataFolder) : m_data(Paths::withSlash(dataFolder)) {}

StagedReplace::~StagedReplace() {
    if (m_staging.isEmpty()) return;
    // A journal left means a replace that could not be undone: the next start tries again.
    if (QFileInfo::exists(m_staging + kJournal) && !rollBack(m_data, m_staging)) return;
    m_lock.reset();
    QDir(m_staging).removeRecursively();
}

bool StagedReplace::begin(QString* error) {
    QTemporaryDir dir(m_data + kPrefix + QStringLiteral("XXXXXX"));
    if (!dir.isValid()) {
        if (error) *error = dir.errorString();
        return false;
    }
    dir.setAutoRemove(false);
    m_staging = Paths::withSlash(dir.path());
    m_lock = std::make_unique<LockedFile>();
    if (!m_lock->take(m_staging + kLock)) {
        if (error) *error = QStringLiteral("le dossier de restauration ne peut pas être verrouillé");
        return false;
    }
    return true;
}

QString StagedReplace::stage(const QString& relative) {
    if (!m_new.contains(relative)) m_new << relative;
    const QString path = m_staging + kNew + relative;
    QDir().mkpath(QFileInfo(path).path());
    return path;
}

void StagedReplace::remove(const QString& relative) {
    const QString onDisk = Paths::resolvePath(m_data, relative);
    if (QFileInfo(onDisk).isFile()) m_removed << onDisk.mid(m_data.size());
}

bool StagedReplace::commit(QString* error) {
    // Each new file takes the place of the file of that name whatever its case on disk.
    QStringList targets; // relative, as they will be named in the data folder
    QStringList aside;   // relative names on disk moved aside
    for (const QString& relative : m_new) {
        const QString onDisk = Paths::resolvePath(m_data, relative).mid(m_data.size());
        targets << onDisk;
        if (QFileInfo(m_data + onDisk).isFile() && !aside.contains(onDisk)) aside << onDisk;
    }
    for (const QString& relative : m_removed) {
        if (!aside.contains(relative)) aside << relative;
    }

    // The staged files reach the disk, all at once, before any of them takes a place.
    if (!Paths::syncFileSystem(m_staging)) {
        if (error) *error = QStringLiteral("les fichiers restaurés n'ont pas pu être écrits sur le disque");
        return false;
    }

    QByteArray journal;
    for (qsizetype i = 0; i < m_new.size(); ++i)
        journal += "N " + m_new[i].toUtf8() + '\t' + targets[i].toUtf8() + '\n';
    for (const QString& a : aside)
        journal += "O " + a.toUtf8() + '\n';
    QString why;
    if (!FileOps::replaceWholeFile(m_staging + kJournal, journal, &why)) {
        if (error) *error = why;
        return false;
    }

    auto fail = [&](const QString& what) {
        if (error) *error = what;
        rollBack(m_data, m_staging);
        return false;
    };
    for (const QString& a : aside) {
        if (!moveFile(m_data + a, m_staging + kPrevious + a))
            return fail(QStringLiteral("« %1 » ne peut pas être remplacé : %2")
                            .arg(a, QString::fromLocal8Bit(std::strerror(errno))));
    }
    for (qsizetype i = 0; i < m_new.size(); ++i) {
        if (!moveFile(m_staging + kNew + m_new[i], m_data + targets[i])) {
            return fail(QStringLiteral("« %1 » ne peut pas être mis en place : %2")
                            .arg(targets[i], QString::fromLocal8Bit(std::strerror(errno))));
        }
    }
    WritePoints::reached();
    QFile::remove(m_staging + kJournal); // from here on the replace is done
    m_placedNames = targets;
    for (const QString& r : m_removed) {
        if (!targets.contains(r)) m_deletedNames << r;
    }
    return true;
}

void StagedReplace::repairInterrupted(const QString& dataFolder) {
    const QString data = Paths::withSlash(dataFolder);
    const QStringList folders =
        QDir(data).entryList({kPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : folders) {
        const QString staging = data + name + QLatin1Char('/');
        if (LockedFile::probe(staging + kLock) == LockedFile::State::Held) continue; // at work elsewhere
        if (!rollBack(data, staging)) continue;
        QDir(staging).removeRecursively();
    }
}
