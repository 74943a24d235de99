#pragma once
#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// One Maris Mails per user and system root. The running copy holds a lock file for as long as it
// runs (the system frees it if the copy dies) and listens on a local socket, so that a second
// start can ask it to come to the front.
class SingleInstance : public QObject {
    Q_OBJECT
public:
    explicit SingleInstance(const QString& systemRoot, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Becomes the running copy. `waitMs`: how long to wait for a copy that is ending (a restart
    // of the program by itself); 0 for a plain start. False when another copy runs.
    bool acquire(int waitMs);

    // Asks the running copy to show its window. False when none answers.
    bool askRunningToShow(int timeoutMs = 1000) const;

    const QString& key() const { return m_key; }

Q_SIGNALS:
    void showRequested();

private:
    QString m_key;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
