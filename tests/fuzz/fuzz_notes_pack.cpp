// A notes pack on any bytes: it reads, and a pack written from what was read reads back the same.
#include "directory/Notes.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto entries = Notes::readPack(Fuzz::bytes(data, size));
    const auto again = Notes::readPack(Notes::writePack(entries));
    const auto third = Notes::readPack(Notes::writePack(again));
    Fuzz::require(again == third, "a pack written and read again stays the same");
    return 0;
}
