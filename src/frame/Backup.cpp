/*
 * Builds the backup archives of a data folder. It decides whether a backup or restore may run now,
 * names the archive, and gathers the relative file names to store from catalogue patterns, photos
 * and group membership files before handing them to ZipArchive. The same catalogue patterns,
 * turned into regular expressions, tell a restore which names belong to the logged-in user. A
 * personal archive is written while PackedNotes keeps the user's notes packed into their one file.
 */
#include "frame/Backup.h"

#include "frame/AccessMarkers.h"
#include "frame/ZipArchive.h"
#include "platform/Paths.h"
#include "store/AppContext.h"
#include "store/Basic.h"
#include "store/ChurchRecord.h"
#include "store/FileTable.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <optional>

namespace Backup {

namespace {

// Only the first fifty names of a catalogue text are used; the rest are dropped.
constexpr int kMaxNames = 50;

QStringList catalogueNames(AppContext& ctx, Kind kind) {
    const QString text = kind == Kind::Common ? ctx.TexteCatalogue(44)
                                              : ctx.TexteCatalogue(45, Basic::format000(ctx.user.number),
                                                                   Basic::zeroPadded(ctx.user.number, 2));
    // The catalogue text is tab-separated, and empty fields between tabs are skipped.
    QStringList names = text.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    if (names.size() > kMaxNames) names = names.mid(0, kMaxNames);
    return names;
}

// Files of the data folder matching one name or pattern, relative, with their case on disk.
QStringList filesMatching(AppContext& ctx, const QString& pattern) {
    const QString relative = Paths::relativeInside(pattern);
    // A pattern that relativeInside turns into an empty text yields no file.
    if (relative.isEmpty()) return {};
    const qsizetype slash = relative.lastIndexOf(QLatin1Char('/'));
    const QString folderPart = slash < 0 ? QString() : relative.left(slash);
    QString namePart = relative.mid(slash + 1);
    if (namePart == QLatin1String("*.*")) namePart = QStringLiteral("*");

    const QString data = ctx.dataFolder();
    const QString folder = folderPart.isEmpty() ? data : Paths::resolvePath(data, folderPart);
    if (!QFileInfo(folder).isDir()) return {};
    // The prefix is built from the resolved folder, so the entries carry that folder's spelling on
    // disk rather than the pattern's.
    const QString prefix =
        folderPart.isEmpty() ? QString() : QDir(data).relativeFilePath(folder) + QLatin1Char('/');
    QStringList out;
    for (const QString& name : QDir(folder).entryList({namePart}, QDir::Files, QDir::Name))
        out << prefix + name;
    return out;
}

QString postcode(AppContext& ctx) {
    OpenedSlot church(ctx.files, Slot::Church);
    QString code = ctx.files.read<ChurchRecord>(Slot::Church, 1).CodePostal.trimmed();
    // A file name, whatever was typed.
    code.replace(QLatin1Char('/'), QLatin1Char('-'));
    code.replace(QLatin1Char('\\'), QLatin1Char('-'));
    return code;
}

} // namespace

Refusal refusal(AppContext& ctx, Operation operation) {
    // The checks run in this order: login, then the right (restoring the common archive only),
    // then the marker count. A count of one passes; two or more refuse.
    if (!ctx.user.loggedIn()) return Refusal::NotLoggedIn;
    if (operation == Operation::RestoreCommon && !ctx.user.has(Right::ManageUsers)) return Refusal::MissingRight;
    if (AccessMarkers::usersAtWork(ctx.dataFolder()) >= 2) return Refusal::Crowded;
    return Refusal::None;
}

QString refusalText(AppContext& ctx, Refusal r) {
    switch (r) {
    case Refusal::NotLoggedIn:
        return QStringLiteral("aucun utilisateur n'est connecté");
    case Refusal::MissingRight:
        return QStringLiteral(
            "la restauration des données communes est réservée à l'utilisateur qui a le droit de gérer les "
            "utilisateurs");
    case Refusal::Crowded:
        return QStringLiteral("d'autres utilisateurs travaillent dans le dossier « %1 »")
            .arg(ctx.dataFolder());
    case Refusal::None:
        break;
    }
    // None, and any value the switch leaves, gives an empty text.
    return {};
}

QString defaultName(AppContext& ctx, Kind kind, const QDateTime& now) {
    const QString head = kind == Kind::Common ? QStringLiteral("Ovilia.OVL")
                                              : QStringLiteral("Ovilia ") + Basic::format000(ctx.user.number);
    QString name = head + QStringLiteral(" [") + postcode(ctx) + QStringLiteral("][") +
                   now.toString(QStringLiteral("yyyy-MM-dd hh:mm")) + QStringLiteral("].zip");
    // The replacement runs over the whole name, so "14:05" becomes "14h05", and a ":" in the
    // postcode turns into "h" as well.
    return name.replace(QLatin1Char(':'), QLatin1Char('h'));
}

QStringList entries(AppContext& ctx, Kind kind, bool withPhotos) {
    QStringList out;
    // Keeps each name once, in the order it was first found, since patterns can overlap.
    auto take = [&](const QStringList& found) {
        for (const QString& f : found) {
            if (!out.contains(f)) out << f;
        }
    };
    for (const QString& pattern : catalogueNames(ctx, kind))
        take(filesMatching(ctx, pattern));
    // A personal archive holds only the files named by its catalogue text.
    if (kind == Kind::Personal) return out;

    if (withPhotos) take(filesMatching(ctx, QStringLiteral("Photos/*.jpg")));
    ctx.files.OuvrirFichier(Slot::Groups);
    const qint64 groups = ctx.files.count(Slot::Groups);
    // The groups file is opened only to count its records and is closed again. Each number from 1
    // to that count gives a numbered membership name, and a group without such a file adds
    // nothing.
    ctx.files.close(Slot::Groups);
    for (qint64 g = 1; g <= groups; ++g)
        take(filesMatching(ctx, FileTable::numberedName(QStringLiteral("Appartenance"), g)));
    return out;
}

bool matchesPattern(const QString& pattern, const QString& relative) {
    QString p = Paths::relativeInside(pattern);
    if (p.isEmpty()) return false;
    if (p.endsWith(QLatin1String("*.*"))) p.chop(2);
    QString rx;
    for (const QChar c : p) {
        // "*" and "?" stop at "/" so they never cross into another folder part; every other
        // character is escaped and matched literally.
        if (c == QLatin1Char('*'))
            rx += QStringLiteral("[^/]*");
        else if (c == QLatin1Char('?'))
            rx += QStringLiteral("[^/]");
        else
            rx += QRegularExpression::escape(QString(c));
    }
    // The anchored pattern must match the whole relative name, not a part of it.
    const QRegularExpression re(QRegularExpression::anchoredPattern(rx),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(relative).hasMatch();
}

bool isPersonalName(AppContext& ctx, const QString& relative) {
    // Without a logged-in user no name counts as personal.
    if (!ctx.user.loggedIn()) return false;
    for (const QString& pattern : catalogueNames(ctx, Kind::Personal)) {
        if (matchesPattern(pattern, relative)) return true;
    }
    return false;
}

PackedNotes::PackedNotes(AppContext& ctx)
    : m_ctx(ctx),
      m_wereLoose(!QFileInfo::exists(ctx.dataPath(
          QStringLiteral("Notes") + Basic::format000(ctx.user.number) + QStringLiteral(".OVL")))) {
    m_ctx.runHooks(Hook::PackUserFiles);
}

PackedNotes::~PackedNotes() {
    if (m_wereLoose) m_ctx.runHooks(Hook::UnpackUserFiles);
}

bool write(AppContext& ctx, Kind kind, const QString& archivePath, bool withPhotos, QString* error,
           Progress* progress) {
    // The optional holds PackedNotes only for a personal archive, and for as long as write runs,
    // so the notes stay packed until the zip is finished.
    std::optional<PackedNotes> notes;
    if (kind == Kind::Personal) notes.emplace(ctx);
    BusyScope busy(ctx.progress);
    const QStringList names = entries(ctx, kind, withPhotos);
    return ZipArchive::write(archivePath, ctx.dataFolder(), names, progress ? *progress : ctx.progress, error);
}

} // namespace Backup
