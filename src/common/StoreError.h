#pragma once
#include <QString>
#include <stdexcept>

// A file of the data folder could not be opened, read or written. Carries the French text shown
// to the user by whoever catches it at the end of the user action.
class StoreError : public std::runtime_error {
public:
    explicit StoreError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};
