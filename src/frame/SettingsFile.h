#pragma once
#include <QString>
#include <QStringList>

// The main window's state and place as the settings file keeps them (twips).
struct WindowPlacement {
    int state = 2; // 0 normal, 1 minimised, 2 maximised
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// "OVILIA9.INI": the computer's settings, eleven lines.
struct SettingsFile {
    QString dataParent;
    QString optionsText;
    QString reserved3;
    QString versionText;
    WindowPlacement window;
    QString reserved10;
    QString reserved11;

    // Reads the file line by line over the current values (a line that cannot be read keeps its
    // value, and so does a data parent that is not an absolute path) and applies the normalisations: options
    // cut or padded to 10, a minimised or empty state maximised, a normal window's position kept on a screen
    // of the given size (twips). Returns false when the file does not exist.
    bool read(const QString& path, int screenWidth, int screenHeight);
    bool write(const QString& path, QString* error = nullptr) const;
};
