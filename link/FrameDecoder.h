// Turns the frame held in TrameBuffer into the data model, and marks the
// live values as missing. Touches no control, so tests and the fuzzer call
// these directly.
#pragma once

#include "DeviceDataModel.h"

namespace nqlink {

// Decodes model.TrameBuffer (bytes 0 to 9 at fixed positions). A live-data
// frame (length byte 7, 8 or 16) stamps timeLastDataNQ with `nowMs`.
void decodeTrameRS232(DeviceDataModel& model, int64_t nowMs);

// Sets every field of the live-data record to the no-data value -1.
void stopDataConverter(DeviceDataModel& model);

}  // namespace nqlink
