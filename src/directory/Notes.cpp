#include "directory/Notes.h"

#include "common/Cp1252.h"
#include "common/FileOps.h"
#include "directory/MemberOps.h"
#include "platform/Paths.h"
#include "store/AppContext.h"
#include "store/Basic.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <map>

namespace {

// `readPack` strips exactly this many bytes from a marker line to get the note's name.
const QByteArray kMarker = QByteArrayLiteral("<file>");

QString notesFolder(AppContext& ctx) {
    return Paths::withSlash(ctx.dataPath(QStringLiteral("Notes")));
}

// Lines of a text: CR LF, a lone CR and a lone LF all end a line; a final line break adds none.
std::vector<QByteArray> splitLines(const QByteArray& bytes) {
    std::vector<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        lines.push_back(bytes.mid(start, i - start));
        // A CR directly followed by LF is consumed as one break, so "a\r\nb" yields "a" and "b"
        // with no empty line between them.
        if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last break is still a line; when the bytes end with a break, `start` equals
    // `n` and nothing is added.
    if (start < n) lines.push_back(bytes.mid(start));
    return lines;
}

// "<file>", "<<file>", "<<<file>"...: how many "<" stand before "file>", 0 when the line is
// not of that shape.
int markerDepth(const QByteArray& line) {
    int k = 0;
    while (k < line.size() && line[k] == '<')
        ++k;
    return k > 0 && line.mid(k, 5) == "file>" ? k : 0;
}

// `ok` only reports whether the open succeeded; callers that pass no `ok` treat an unreadable file
// as an empty one.
QByteArray readBytes(const QString& path, bool* ok = nullptr) {
    QFile f(path);
    const bool opened = f.open(QIODevice::ReadOnly);
    if (ok) *ok = opened;
    return opened ? f.readAll() : QByteArray();
}

// The loose notes of a user: canonical name -> path on disk.
std::map<QString, QString> looseNotes(AppContext& ctx, int user) {
    std::map<QString, QString> out;
    const QDir dir(notesFolder(ctx));
    for (const QString& name : dir.entryList(QDir::Files)) {
        const int member = Notes::memberOfNote(name, user);
        // Keying by the canonical name merges differently-cased spellings of the same note; member
        // 0, the person being created, is kept.
        if (member >= 0) out[nomNote(user, member)] = dir.filePath(name);
    }
    return out;
}

// A note's bytes as stored: its lines, each followed by CR LF.
QByteArray normalised(const QByteArray& bytes) {
    // Any mix of CR, LF and CR LF comes out as CR LF after every line, the last one included;
    // empty input stays empty.
    QByteArray out;
    for (const QByteArray& line : splitLines(bytes))
        out += line + "\r\n";
    return out;
}

} // namespace

namespace Notes {

QString noteFilePath(AppContext& ctx, int user, int member) {
    return notesFolder(ctx) + nomNote(user, member);
}

QString packFilePath(AppContext& ctx, int user) {
    return ctx.dataPath(QStringLiteral("Notes") + Basic::format000(user) + QStringLiteral(".OVL"));
}

// The user part must equal `format000(user)` exactly. The member part must be its own 5-digit
// zero-padded form and at most 32767. For user 7, "Notes007_00012.txt" gives 12, but
// "Notes007_012345.txt" gives -1.
int memberOfNote(const QString& fileName, int user) {
    static const QRegularExpression re(QStringLiteral("^Notes(\\d{3,})_(\\d{5,})\\.txt$"),
                                       QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(fileName);
    if (!m.hasMatch() || m.captured(1) != Basic::format000(user)) return -1;
    bool ok = false;
    const int member = m.captured(2).toInt(&ok);
    if (!ok || member > 32767 || m.captured(2) != Basic::zeroPadded(member, 5)) return -1;
    return member;
}

std::set<int> membersWithNotes(AppContext& ctx, int user) {
    std::set<int> out;
    for (const QString& name : QDir(notesFolder(ctx)).entryList(QDir::Files)) {
        const int member = memberOfNote(name, user);
        // Member 0, the person being created, is left out of the set.
        if (member > 0) out.insert(member);
    }
    return out;
}

QString readNote(const QString& path) {
    const QByteArray bytes = readBytes(path);
    QString text = Cp1252::decode(bytes);
    // CR LF is replaced before a lone CR, so a Windows break becomes one "\n", not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

bool saveNote(const QString& path, const QString& textIn, QString* error) {
    QString text = textIn;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // Breaks only were normalised to CR LF above, so removing pairs here drops every trailing line
    // break.
    while (text.size() > 1 && text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    if (text.isEmpty()) {
        // An empty note deletes the file; an already missing file counts as success.
        if (FileOps::FichierExiste(path) && !FileOps::SupprimerFichier(path)) {
            if (error)
                *error = QStringLiteral("La note « %1 » ne peut pas être supprimée.")
                             .arg(QFileInfo(path).fileName());
            return false;
        }
        return true;
    }
    return FileOps::replaceWholeFile(path, Cp1252::encode(text) + "\r\n", error);
}

QByteArray writePack(const std::vector<PackEntry>& entries) {
    QByteArray out;
    for (const auto& [name, bytes] : entries) {
        out += kMarker + Cp1252::encode(name) + "\r\n";
        for (const QByteArray& line : splitLines(bytes)) {
            // A note line shaped like a marker gains one "<", so `readPack` sees depth 2 or more
            // and strips it back off.
            if (markerDepth(line) > 0) out += '<';
            out += line + "\r\n";
        }
    }
    return out;
}

std::vector<PackEntry> readPack(const QByteArray& pack) {
    std::vector<PackEntry> entries;
    for (const QByteArray& line : splitLines(pack)) {
        const int depth = markerDepth(line);
        // Only depth 1 starts a new entry; the rest of that line is the note's name.
        if (depth == 1) {
            entries.emplace_back(Cp1252::decode(line.mid(kMarker.size())), QByteArray());
            continue;
        }
        if (entries.empty()) continue; // nothing before the first marker belongs to a note
        // Removing one "<" undoes `writePack`'s escaping, and every content line comes back ending
        // in CR LF.
        entries.back().second += (depth > 1 ? line.mid(1) : line) + "\r\n";
    }
    return entries;
}

bool EmpaqueterNotes(AppContext& ctx, QString* error) {
    const int user = ctx.user.number;
    // No logged-in user means nothing to pack, and that counts as success.
    if (user <= 0) return true;
    const std::map<QString, QString> loose = looseNotes(ctx, user);
    if (loose.empty()) return true;
    BusyScope busy(ctx.progress);

    // A pack left by an interrupted session keeps what the loose notes do not replace.
    const QString packPath = packFilePath(ctx, user);
    std::map<QString, QByteArray> notes;
    if (FileOps::FichierExiste(packPath)) {
        // Pack entries go in first, so a loose note with the same canonical name replaces them
        // below.
        for (auto& [name, bytes] : readPack(readBytes(packPath))) {
            const int member = memberOfNote(name, user);
            if (member >= 0) notes[nomNote(user, member)] = bytes;
        }
    }
    for (const auto& [name, path] : loose) {
        bool ok = false;
        const QByteArray bytes = readBytes(path, &ok);
        // An unreadable loose note stops here, before the pack is written, so no loose note is
        // deleted.
        if (!ok) {
            if (error)
                *error =
                    QStringLiteral("La note « %1 » ne peut pas être lue.").arg(QFileInfo(path).fileName());
            return false;
        }
        notes[name] = normalised(bytes);
    }
    std::vector<PackEntry> entries;
    for (auto& [name, bytes] : notes) {
        // Notes with no bytes, such as an empty loose file, get no entry in the pack.
        if (!bytes.isEmpty()) entries.emplace_back(name, bytes);
    }
    if (!FileOps::replaceWholeFile(packPath, writePack(entries), error)) return false;
    // Reached only after the whole pack was written, so every loose note's content is already in
    // the pack.
    for (const auto& [name, path] : loose)
        FileOps::SupprimerFichier(path);
    return true;
}

bool DepaqueterNotes(AppContext& ctx, QString* error) {
    const int user = ctx.user.number;
    if (user <= 0) return true;
    const QString packPath = packFilePath(ctx, user);
    // Without a pack there is nothing to unpack; that counts as success.
    if (!FileOps::FichierExiste(packPath)) return true;
    BusyScope busy(ctx.progress);

    bool ok = false;
    const QByteArray pack = readBytes(packPath, &ok);
    if (!ok) {
        if (error)
            *error =
                QStringLiteral("Le fichier « %1 » ne peut pas être lu.").arg(QFileInfo(packPath).fileName());
        return false;
    }
    // The folder may not exist yet; it must be there before any note is written into it.
    QDir().mkpath(notesFolder(ctx));
    const std::map<QString, QString> loose = looseNotes(ctx, user);
    // Only this user's notes are written, under their canonical name in "Notes"; the last entry
    // of a name wins, and a loose note already there (newer) is kept.
    std::map<QString, QByteArray> notes;
    for (auto& [name, bytes] : readPack(pack)) {
        const int member = memberOfNote(name, user);
        if (member >= 0) notes[nomNote(user, member)] = bytes;
    }
    for (const auto& [name, bytes] : notes) {
        // An existing loose note is kept, and an empty entry creates no file.
        if (loose.count(name) || bytes.isEmpty()) continue;
        if (!FileOps::replaceWholeFile(notesFolder(ctx) + name, bytes, error)) return false;
    }
    // Reached only when every write succeeded; an earlier failure returns and leaves the pack in
    // place.
    FileOps::SupprimerFichier(packPath);
    return true;
}

void oublierMembre(AppContext& ctx, int member) {
    static const QRegularExpression packName(QStringLiteral("^Notes(\\d{3,})\\.OVL$"),
                                             QRegularExpression::CaseInsensitiveOption);
    const QDir notesDir(notesFolder(ctx));
    // For member 12 this is "_00012.txt", which matches that person's notes from every user, in
    // any letter case.
    const QString suffix = QLatin1Char('_') + Basic::zeroPadded(member, 5) + QStringLiteral(".txt");
    for (const QString& name : notesDir.entryList(QDir::Files)) {
        if (name.endsWith(suffix, Qt::CaseInsensitive) &&
            name.startsWith(QLatin1String("Notes"), Qt::CaseInsensitive)) {
            FileOps::SupprimerFichier(notesDir.filePath(name));
        }
    }
    const QDir data(ctx.dataFolder());
    for (const QString& name : data.entryList(QDir::Files)) {
        const auto m = packName.match(name);
        if (!m.hasMatch()) continue;
        // The user number comes from the pack's own name, so `memberOfNote` checks its entries
        // against that user.
        const int user = m.captured(1).toInt();
        const QString path = data.filePath(name);
        std::vector<PackEntry> entries = readPack(readBytes(path));
        const auto before = entries.size();
        std::erase_if(entries, [&](const PackEntry& e) { return memberOfNote(e.first, user) == member; });
        // A pack holding nothing on this member is left untouched; a pack left with no entries is
        // deleted rather than rewritten empty.
        if (entries.size() == before) continue;
        if (entries.empty())
            FileOps::SupprimerFichier(path);
        else
            FileOps::replaceWholeFile(path, writePack(entries), nullptr);
    }
}

} // namespace Notes
