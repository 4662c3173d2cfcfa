#pragma once

namespace orbis::test {

// Installs the counting hooks; first thing in main().
void counting_install();
// Allocations from any thread are counted between start and stop.
void counting_start();
void counting_stop();
long counted_allocations();
void counting_reset();

}  // namespace orbis::test
