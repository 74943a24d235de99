/*
 * Drives a marker_holder child process: start launches it on a marker path and returns its first
 * line, finish closes its input to let it end, and kill stops it; the destructor kills.
 */
#include "support/MarkerHolder.h"

MarkerHolder::~MarkerHolder() { kill(); }

QString MarkerHolder::start(const QString& markerPath) {
    m_process.start(QStringLiteral(OVILIA_TEST_BIN_DIR "/marker_holder"), {markerPath});
    if (!m_process.waitForStarted(5000)) return QStringLiteral("not started");
    // Each wait is bounded: five silent seconds give "silent".
    while (!m_process.canReadLine()) {
        if (!m_process.waitForReadyRead(5000)) return QStringLiteral("silent");
    }
    return QString::fromLatin1(m_process.readLine()).trimmed();
}

void MarkerHolder::finish() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.closeWriteChannel();
    m_process.waitForFinished(5000);
}

void MarkerHolder::kill() {
    if (m_process.state() == QProcess::NotRunning) return;
    m_process.kill(); // SIGKILL: no chance to let go of anything
    m_process.waitForFinished(5000);
}
