#pragma once
#include "common/Dialogs.h"

#include <QString>
#include <array>
#include <optional>

// The numbered wording of the program: "Messages.OVL" (messages shown in a box) and
// "Messages.OV2" (texts returned to the caller), read from the program folder.
class Catalogue {
public:
    static constexpr int MaxNumber = 2000;

    Catalogue(QString programFolder, Dialogs& dialogs, QString programTitle = QStringLiteral("OVILIA"));

    // A catalogue text with its parameters (each trimmed). Texts are cached once found.
    QString TexteCatalogue(int number, const QString& p1 = {}, const QString& p2 = {},
                           const QString& p3 = {});

    // Shows a catalogue message in a box with one OK button. Messages are read afresh each time.
    void AfficherMessage(int number);

    // The kind, title and text of a message, placeholders replaced; nullopt when not found.
    struct Message {
        Dialogs::Icon icon;
        QString title;
        QString text;
    };
    std::optional<Message> readMessage(int number) const;

    const QString& programFolder() const { return m_folder; }
    QString textsPath() const;
    QString messagesPath() const;

private:
    QString applyPlaceholders(QString content, const QString& p1, const QString& p2, const QString& p3) const;

    QString m_folder;
    Dialogs& m_dialogs;
    QString m_title;
    std::array<std::optional<QString>, MaxNumber + 1> m_cache;
};

// Field n (from 1) of a text split on one separator character (TAB when the separator is empty).
QString ChampTexte(const QString& text, int n, const QString& separator = QString());
