// The HEVC encoder keeps a few allocations of its own for the life of the process; under the
// leak checker of the sanitizer builds they are not the service's leaks.
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() { return "leak:x265_malloc\n"; }
