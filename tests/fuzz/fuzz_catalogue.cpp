// The catalogue reader on any bytes, as both of its files: every number reads without a crash.
#include "fuzz/FuzzSupport.h"
#include "store/Catalogue.h"
#include "support/ScriptedDialogs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = Fuzz::bytes(data, size);
    Fuzz::scratchFile(QStringLiteral("Messages.OVL"), input);
    Fuzz::scratchFile(QStringLiteral("Messages.OV2"), input);
    ScriptedDialogs dialogs;
    Catalogue catalogue(Fuzz::scratchFolder(), dialogs);
    for (int n : {-1, 0, 1, 6, 7, 129, 999, 1000, Catalogue::MaxNumber, Catalogue::MaxNumber + 1}) {
        catalogue.TexteCatalogue(n, QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"));
        catalogue.readMessage(n);
    }
    return 0;
}
