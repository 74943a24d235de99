// A sender configuration on any bytes: it reads, its file never carries a password, and once
// written it reads back as written.
#include "fuzz/FuzzSupport.h"
#include "mail/sender/SenderConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const SenderConfiguration first = SenderConfiguration::fromBytes(Fuzz::bytes(data, size));
    const SenderConfiguration second = SenderConfiguration::fromBytes(first.toBytes());
    Fuzz::require(second.password.isEmpty() && !second.passwordInFile,
                  "a written configuration holds no password");
    const SenderConfiguration third = SenderConfiguration::fromBytes(second.toBytes());
    Fuzz::require(second.toBytes() == third.toBytes(),
                  "a configuration written and read again stays the same");
    return 0;
}
