// What the leak checker leaves out in the test program: D-Bus, which SDL's video start-up
// connects to, keeps a buffer of its connection for the life of the process. (Graphics drivers
// stay loaded through XvfbDisplay::KeepLibrariesLoaded and free what they allocate.)
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}

// Libraries are never unloaded in the test program. The graphics driver loads code of its own
// while a window runs, after XvfbDisplay::KeepLibrariesLoaded pinned what was there; unloading
// it at the window's end would leave thread-local storage behind that the leak checker's scan at
// exit reads and crashes on. This definition takes the place of the C library's for every caller
// in the process.
extern "C" int dlclose(void* handle);

extern "C" int dlclose(void* /*handle*/) {
    return 0;
}
