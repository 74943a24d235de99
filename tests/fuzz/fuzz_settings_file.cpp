// "OVILIA9.INI" on any bytes: it reads, and what it writes back reads to the same values.
#include "frame/SettingsFile.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = Fuzz::scratchFile(QStringLiteral("OVILIA9.INI"), Fuzz::bytes(data, size));
    // Both reads get the same screen size, so the values read from the original file and from the
    // file written back can be compared.
    constexpr int screenWidth = 1600 * 15, screenHeight = 1000 * 15;
    SettingsFile read;
    read.read(path, screenWidth, screenHeight);
    const QString again = Fuzz::scratchFolder() + QStringLiteral("again.INI");
    // Whatever the input was, what it reads to must be writable.
    Fuzz::require(read.write(again), "the settings read can be written");
    SettingsFile reread;
    reread.read(again, screenWidth, screenHeight);
    // The round trip is checked on these fields only: data parent, options text and the window's
    // state, left and width.
    Fuzz::require(reread.dataParent == read.dataParent && reread.optionsText == read.optionsText &&
                      reread.window.state == read.window.state && reread.window.left == read.window.left &&
                      reread.window.width == read.window.width,
                  "settings written then read keep their values");
    return 0;
}
