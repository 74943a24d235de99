/*
 * Reads and writes an eleven-line text file of program settings: the data parent folder, the
 * options text, the version text, the window state and placement, and reserved lines. read fills
 * the members from whichever lines exist and leaves the rest at their current values. It also
 * keeps a restored window inside the screen. write emits the same lines in the same positions, so
 * the two must stay in step.
 */
#include "frame/SettingsFile.h"

#include "common/TextFile.h"
#include "platform/Paths.h"
#include "store/Basic.h"

namespace {
// A missing or blank line returns false and leaves `out` untouched. Otherwise Basic::val's value
// is truncated to int.
bool readInt(const QStringList& lines, int index, int& out) {
    if (index >= lines.size()) return false;
    bool ok = false;
    const int v = static_cast<int>(Basic::val(lines[index]));
    ok = !lines[index].trimmed().isEmpty();
    if (ok) out = v;
    return ok;
}
} // namespace

bool SettingsFile::read(const QString& path, int screenWidth, int screenHeight) {
    QStringList lines;
    if (!TextFile::readLines(path, lines)) return false;
    auto line = [&](int i, QString& out) {
        if (i < lines.size()) out = lines[i];
    };
    // A parent that is not an absolute path (a damaged file) would put the data folder under
    // whatever folder the program was started from: the default stays instead.
    if (!lines.isEmpty() && Paths::isAbsoluteFolder(lines[0])) dataParent = lines[0];
    // The options text is passed through Basic::fitted with a length of 10.
    line(1, optionsText);
    optionsText = Basic::fitted(optionsText, 10);
    line(2, reserved3);
    line(3, versionText);

    if (lines.size() > 4) {
        const QString s = lines[4].trimmed();
        // A blank line means state 2. A missing line keeps the current state.
        window.state = s.isEmpty() ? 2 : static_cast<int>(Basic::val(s));
    }
    if (window.state == 1) window.state = 2; // a minimised window comes back maximised
    // The placement is read only for state 0. With a screen 1920 wide, left 1500 and width 600,
    // left becomes 1320. A window too tall for the screen goes to the top.
    if (window.state == 0) {
        readInt(lines, 5, window.left);
        readInt(lines, 6, window.top);
        readInt(lines, 7, window.width);
        readInt(lines, 8, window.height);
        if (window.left < 0) window.left = 0;
        if (window.top < 0) window.top = 0;
        if (window.left + window.width > screenWidth) window.left = screenWidth - window.width;
        if (window.top + window.height > screenHeight) window.top = 0;
    }
    line(9, reserved10);
    line(10, reserved11);
    return true;
}

bool SettingsFile::write(const QString& path, QString* error) const {
    const QStringList lines = {dataParent,
                               optionsText,
                               reserved3,
                               versionText,
                               QString::number(window.state),
                               QString::number(window.left),
                               QString::number(window.top),
                               QString::number(window.width),
                               QString::number(window.height),
                               reserved10,
                               reserved11};
    return TextFile::writeLines(path, lines, error);
}
