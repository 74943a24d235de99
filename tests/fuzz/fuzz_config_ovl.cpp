// "Config.OVL" on any bytes: it reads, and what it writes back reads to the same values.
#include "fuzz/FuzzSupport.h"
#include "store/ConfigOvl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ConfigOvl read;
    read.read(Fuzz::scratchFile(QStringLiteral("Config.OVL"), Fuzz::bytes(data, size)));
    const QString again = Fuzz::scratchFolder() + QStringLiteral("again.OVL");
    Fuzz::require(read.write(again), "the options read can be written");
    ConfigOvl reread;
    reread.read(again);
    Fuzz::require(reread.printFont == read.printFont && reread.lastUser == read.lastUser &&
                      reread.printOptions == read.printOptions && reread.exportOptions == read.exportOptions,
                  "options written then read keep their values");
    return 0;
}
