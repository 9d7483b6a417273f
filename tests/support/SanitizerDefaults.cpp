// Options the sanitizer runtime asks for before main, so a test program runs the same under ctest, under
// gtest's test discovery at build time and by hand.
#ifdef NIMBREL_LSAN_SUPPRESSIONS

extern "C" {

// Static constructors are checked for reading another file's statics before those are built.
const char* __asan_default_options() {
    return "detect_leaks=1:check_initialization_order=1:strict_init_order=1";
}

const char* __lsan_default_options() {
    return "suppressions=" NIMBREL_LSAN_SUPPRESSIONS ":print_suppressions=0";
}

const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}

// The GL driver Mesa loads for a window is unloaded again when the window closes, and the leak report at exit
// could then name neither the library nor the function of what it left behind: a leak of ours would look
// like one of the driver's. Libraries stay loaded until the test program exits instead, so every report keeps
// its names and the suppressions can name exactly the library whose leak is not ours.
int dlclose(void*) {
    return 0;
}

}  // extern "C"

#endif
