/*
 * Keeps a folder of numbered files named MessageNNNN.txt as a queue between a writer and a reader.
 * write checks the message, writes it to a temporary file and publishes it under the first free
 * number. A reader takes a file by renaming it with a ".held" suffix and remembers that path as
 * the loaded message. It then discards it, releases it under a free name, or replaces it through
 * putBack. recoverHeld brings back held files other than the loaded one. m_next caches the next
 * free number after one folder listing, so a batch written through one queue object lists the
 * folder only once.
 */
#include "mail/handoff/MessageQueue.h"

#include "common/FileOps.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString kHeldSuffix = QStringLiteral(".held");
constexpr int kLastNumber = 99999999;

const QRegularExpression& namePattern() {
    // Names need four or more digits and match in any case. "Message0042.txt" and
    // "message12345.TXT" match; "Message42.txt" does not.
    static const QRegularExpression re(QStringLiteral("^Message(\\d{4,})\\.txt$"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re;
}

QString withSlash(const QString& folder) {
    return folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
}

} // namespace

MessageQueue::MessageQueue(const QString& folder) : m_folder(withSlash(folder)) {}

QString MessageQueue::fileName(int number) {
    // Numbers are padded to four digits: 7 gives "Message0007.txt" and 12345 gives
    // "Message12345.txt", so both match namePattern.
    return QStringLiteral("Message%1.txt").arg(number, 4, 10, QLatin1Char('0'));
}

int MessageQueue::numberOf(const QString& fileName) {
    const auto m = namePattern().match(fileName);
    if (!m.hasMatch()) return -1;
    bool ok = false;
    // A run of digits too long for an int fails toInt, so the name does not count as a message.
    const int n = m.captured(1).toInt(&ok);
    return ok ? n : -1;
}

QStringList MessageQueue::waitingFiles() const {
    QStringList names;
    for (const QString& name : QDir(m_folder).entryList(QDir::Files)) {
        if (numberOf(name) >= 0) names << name;
    }
    // By number, so that the messages of a batch come in the order they were written.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int na = numberOf(a), nb = numberOf(b);
        // Equal numbers, as in "Message00001.txt" and "Message0001.txt", fall back to name order
        // so that the sort is total.
        return na != nb ? na < nb : a < b;
    });
    return names;
}

bool MessageQueue::publish(const QString& temp, QString* error, QString* path) {
    // A negative m_next means the folder has not been listed yet; after that, numbering carries on
    // from the last one used.
    if (m_next < 0) {
        m_next = 0;
        // One listing, then the first free names in turn: a mass mailing does not look at every
        // earlier name again for each message.
        QStringList taken = QDir(m_folder).entryList(QDir::Files);
        for (QString& name : taken) {
            name = name.toLower();
            // A message held in Maris Mails' window keeps its place: its name is not free.
            if (name.endsWith(kHeldSuffix)) name.chop(kHeldSuffix.size());
        }
        std::sort(taken.begin(), taken.end());
        // Names are compared in lower case, to match the pattern's case-insensitive reading.
        while (std::binary_search(taken.begin(), taken.end(), fileName(m_next).toLower()))
            ++m_next;
    }
    for (; m_next < kLastNumber; ++m_next) {
        const QString target = m_folder + fileName(m_next);
        // A number with a held copy is skipped, unless temp is that very held file returning to
        // its own name.
        if (target != temp.chopped(kHeldSuffix.size()) && QFileInfo::exists(target + kHeldSuffix)) continue;
        // NameTaken means another writer took this number after the listing, so the next number is
        // tried.
        switch (FileOps::publishNew(temp, target, error)) {
        case FileOps::NewFile::Written:
            if (path) *path = target;
            ++m_next;
            return true;
        case FileOps::NewFile::NameTaken:
            continue;
        case FileOps::NewFile::Failed:
            return false;
        }
    }
    // Reached only when no number below kLastNumber could be used.
    if (error) *error = QStringLiteral("aucun nom de message n'est libre");
    return false;
}

bool MessageQueue::write(const WaitingMessage& message, QString* error, QString* path) {
    const QString problem = message.problem();
    if (!problem.isEmpty()) {
        if (error) *error = problem;
        return false;
    }
    // mkpath also answers true for a folder that already exists.
    if (!QDir().mkpath(m_folder)) {
        if (error) *error = QStringLiteral("le dossier %1 ne peut pas être créé").arg(m_folder);
        return false;
    }
    QString temp;
    if (!FileOps::writeTemporary(m_folder, message.toBytes(), &temp, error)) return false;
    if (publish(temp, error, path)) return true;
    // A temporary file that could not be published is removed, so a failure leaves no stray file
    // behind.
    QFile::remove(temp);
    return false;
}

std::optional<WaitingMessage> MessageQueue::takeNext(QString* error) {
    for (const QString& name : waitingFiles()) {
        QString why;
        auto message = take(name, &why);
        if (message) return message;
        // A file that is gone before the move gives no reason, and the next file is tried. A read
        // failure does give a reason and ends the search.
        if (!why.isEmpty()) {
            if (error) *error = why;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

std::optional<WaitingMessage> MessageQueue::take(const QString& name, QString* error) {
    const QString path = m_folder + name;
    const QString held = path + kHeldSuffix;
    // The move is what takes the message: a file another reader took first is skipped, and a
    // held file of the same name is never replaced.
    if (FileOps::publishNew(path, held) != FileOps::NewFile::Written) return std::nullopt;
    QFile f(held);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = f.errorString();
        // The held file goes back under its own name, so the message stays waiting.
        FileOps::publishNew(held, path);
        return std::nullopt;
    }
    const QByteArray bytes = f.readAll();
    f.close();
    // Only one message is loaded at a time. A second take replaces m_loaded, and the first held
    // file then stays held until recoverHeld.
    m_loaded = held;
    return WaitingMessage::fromBytes(bytes);
}

bool MessageQueue::discardLoaded() {
    // When nothing is loaded, the call counts as a success.
    if (m_loaded.isEmpty()) return true;
    const bool deleted = FileOps::SupprimerFichier(m_loaded);
    m_loaded.clear();
    return deleted;
}

bool MessageQueue::release(QString* name) {
    if (m_loaded.isEmpty()) return true;
    // On failure m_loaded is kept, so release can be tried again.
    const bool back = restoreHeld(m_loaded, name);
    if (back) m_loaded.clear();
    return back;
}

bool MessageQueue::restoreHeld(const QString& heldPath, QString* name) {
    QString path = heldPath.chopped(kHeldSuffix.size());
    // Its own name when still free, else the first free one.
    FileOps::NewFile result = FileOps::publishNew(heldPath, path);
    if (result == FileOps::NewFile::NameTaken)
        result = publish(heldPath, nullptr, &path) ? FileOps::NewFile::Written : FileOps::NewFile::Failed;
    if (result != FileOps::NewFile::Written) return false;
    if (name) *name = QFileInfo(path).fileName();
    return true;
}

bool MessageQueue::putBack(const WaitingMessage& message, QString* error, QString* name) {
    QString path;
    // The new file is written before the loaded one is deleted, so a failed write leaves the taken
    // message held.
    if (!write(message, error, &path)) return false;
    if (name) *name = QFileInfo(path).fileName();
    discardLoaded();
    return true;
}

int MessageQueue::recoverHeld() {
    int recovered = 0;
    const QStringList held = QDir(m_folder).entryList({QStringLiteral("*") + kHeldSuffix}, QDir::Files);
    for (const QString& name : held) {
        const QString path = m_folder + name;
        // Held files whose base name is not a message name are left alone.
        if (path == m_loaded) continue;
        if (numberOf(name.chopped(kHeldSuffix.size())) < 0) continue;
        if (restoreHeld(path)) ++recovered;
    }
    return recovered;
}

int MessageQueue::deleteAll() {
    int left = 0;
    for (const QString& name : waitingFiles()) {
        // waitingFiles lists no ".held" names, so held files survive. Only the loaded one goes,
        // through discardLoaded. The result counts the waiting files that could not be deleted.
        if (!FileOps::SupprimerFichier(m_folder + name)) ++left;
    }
    discardLoaded();
    return left;
}
