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

// The leak checker's own record of dynamic thread-local storage is left off in the test program:
// it follows each call of __tls_get_addr, and with the graphics driver's libraries (loaded while
// a window opens) it has recorded a block at a bogus address that its scan at exit then read and
// crashed on ("Tracer caught signal 11", a test that had passed failing), depending on the
// program's layout. Without it, memory held only through such storage would be reported as
// leaked, never hidden; the program's own thread-locals are static and still scanned.
extern "C" const char* __asan_default_options();

extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
