#include "printing/OutputFiles.h"

#include "printing/PrintDocument.h"
#include "store/AppContext.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QSaveFile>
#include <QUrl>

namespace OutputFiles {

namespace {
// Catalogue: a file that could not be written.
constexpr int MsgFileNotWritten = 1510;
} // namespace

QString NettoyerNomFichier(const QString& text) {
    QString out = text;
    for (QChar& c : out) {
        switch (c.unicode()) {
        case '/':
        case '\\':
        case ':':
        case '*':
        case '?':
        case '"':
        case '<':
        case '>':
        case '|': c = QLatin1Char('-'); break;
        default:
            if (c.unicode() < 32 || c.unicode() == 127) c = QLatin1Char('-');
        }
    }
    if (out.isEmpty()) return QStringLiteral("Sans titre");
    // "." and ".." name folders, not files.
    if (out == QLatin1String(".") || out == QLatin1String("..")) return QString(out.size(), QLatin1Char('-'));
    return out;
}

QString NomFichierLibre(const QString& base, const QString& extension) {
    for (int n = 0;; ++n) {
        const QString name = base + QLatin1Char('_') + QString::number(n) + extension;
        if (!QFileInfo::exists(name)) return name;
    }
}

QString writeNewFile(const QString& base, const QString& extension, const QByteArray& bytes, QString* error) {
    for (int n = 0; n < 100000; ++n) {
        const QString path = base + QLatin1Char('_') + QString::number(n) + extension;
        if (QFileInfo::exists(path)) continue;
        QFile f(path);
        // NewOnly: created here or not at all, even if another copy took the name meanwhile.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (QFileInfo::exists(path)) continue;
            if (error) *error = f.errorString();
            return QString();
        }
        const bool written = f.write(bytes) == bytes.size() && f.flush();
        const QString reason = f.errorString();
        f.close();
        if (!written || f.error() != QFileDevice::NoError) {
            f.remove();
            if (error) *error = reason;
            return QString();
        }
        return path;
    }
    if (error) *error = QStringLiteral("aucun nom libre");
    return QString();
}

bool writePdf(const PrintDocument& document, const QString& path, const QString& title, QString* error) {
    if (document.pageCount() == 0) {
        if (error) *error = QStringLiteral("document vide");
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error) *error = file.errorString();
        return false;
    }
    bool drawn = false;
    {
        QPdfWriter writer(&file);
        writer.setResolution(1440);
        writer.setCreator(QStringLiteral("Ovilia"));
        writer.setTitle(title);
        drawn = document.render(writer);
    }
    if (!drawn) {
        file.cancelWriting();
        if (error) *error = QStringLiteral("le document n'a pas pu être dessiné");
        return false;
    }
    if (!file.commit()) {
        if (error) *error = file.errorString();
        return false;
    }
    return true;
}

void openWithSystem(const QString& path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); }

bool askCatalogue(AppContext& ctx, int number, const QString& parameter) {
    const auto m = ctx.catalogue.readMessage(number);
    if (!m) return false;
    QString text = m->text;
    text.replace(QLatin1String("<Parametre1>"), parameter);
    return ctx.dialogs.question(m->icon, m->title, text, false) == Dialogs::Answer::Yes;
}

void showCatalogue(AppContext& ctx, int number, const QString& p1, const QString& p2) {
    const auto m = ctx.catalogue.readMessage(number);
    QString text = m ? m->text : p1 + QLatin1Char('\n') + p2;
    text.replace(QLatin1String("<Parametre1>"), p1);
    text.replace(QLatin1String("<Parametre2>"), p2);
    ctx.dialogs.message(m ? m->icon : Dialogs::Icon::Error, m ? m->title : ctx.programTitle, text);
}

void EnregistrerPDF(AppContext& ctx, const PrintDocument& document, const QString& title, const OpenDocument& open) {
    if (!document.isComplete() || document.pageCount() == 0) return;
    QDir().mkpath(ctx.outputFolder);
    const QString proposed = ctx.outputFolder + NettoyerNomFichier(title) + QStringLiteral(".pdf");
    QString path = ctx.dialogs.saveFile(QStringLiteral("Enregistrer sous..."), proposed,
                                        QStringLiteral("Fichier au format pdf (*.pdf)"));
    if (path.isEmpty()) return;
    if (QFileInfo(path).suffix().isEmpty()) path += QStringLiteral(".pdf");
    QString reason;
    if (!writePdf(document, path, title, &reason)) {
        showCatalogue(ctx, MsgFileNotWritten, QDir::toNativeSeparators(path), reason);
        return;
    }
    const QString question = QStringLiteral("Le fichier ") + QDir::toNativeSeparators(path) +
                             QStringLiteral(" vient d'être créé.\r\nFaut-il l'ouvrir ?");
    if (ctx.dialogs.question(Dialogs::Icon::Question, ctx.programTitle, question, false) == Dialogs::Answer::Yes) {
        open(path);
    }
}

} // namespace OutputFiles
