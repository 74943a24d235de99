#pragma once
#include <QtGlobal>

class AppContext;

// The events of the demo parish: baptisms, confirmations, weddings (one event for each spouse),
// commitments, funerals and objectives, spread over the persons' lives, written in date order
// through the event file. The same seed on the same day over the same parish gives the same
// events. Returns the number of events written.
namespace DemoEvents {
int generate(AppContext& ctx, quint64 seed);
}
