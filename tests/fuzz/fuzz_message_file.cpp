// A waiting message file on any bytes: it reads, and once written it reads back as written.
#include "fuzz/FuzzSupport.h"
#include "mail/handoff/WaitingMessage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const WaitingMessage first = WaitingMessage::fromBytes(Fuzz::bytes(data, size));
    first.problem();
    const WaitingMessage second = WaitingMessage::fromBytes(first.toBytes());
    const WaitingMessage third = WaitingMessage::fromBytes(second.toBytes());
    Fuzz::require(second == third, "a message file written and read again stays the same");
    return 0;
}
