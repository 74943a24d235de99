#include "platform/Programs.h"

#include <QFileInfo>
#include <QProcess>

namespace Programs {

bool startIfPresent(const QString& folder, const QString& program, const QStringList& arguments) {
    const QFileInfo info(folder + program);
    if (!info.isFile() || !info.isExecutable()) return false;
    return QProcess::startDetached(info.absoluteFilePath(), arguments);
}

} // namespace Programs
