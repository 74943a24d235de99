#pragma once
#include <QString>

// "Config.OVL": the data folder's display and print options, four lines.
struct ConfigOvl {
    static constexpr int PrintOptionsLength = 15;
    static constexpr int ExportOptionsLength = 30;

    QString printFont = QStringLiteral("Arial");
    QString lastUser; // the login window preselects this user
    QString printOptions = QStringLiteral("N") + QString(14, QLatin1Char('O'));
    QString exportOptions = QStringLiteral("OOOON") + QString(25, QLatin1Char('O'));

    // Reads the lines that can be read; the others keep their values. False when the file is missing.
    bool read(const QString& path);
    bool write(const QString& path, QString* error = nullptr) const;
};
