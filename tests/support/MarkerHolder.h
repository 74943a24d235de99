#pragma once
#include <QProcess>
#include <QString>

// Another copy of the program holding an access marker, in a process of its own.
class MarkerHolder {
public:
    ~MarkerHolder();
    // Starts the holder on that file; returns what it said: "held" or "refused".
    QString start(const QString& markerPath);
    // Ends it cleanly (it lets go of its marker) or kills it as a crash would (SIGKILL).
    void finish();
    void kill();

private:
    QProcess m_process;
};
