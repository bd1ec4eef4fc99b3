#pragma once

// Heap allocations the program has made so far (every benchmark program counts them), so a measured
// step can be checked for making none.
long long AllocationCount();
