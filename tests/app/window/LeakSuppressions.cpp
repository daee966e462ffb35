// What the leak checker leaves out in the test program: D-Bus, which SDL's video start-up
// connects to, keeps a buffer of its connection for the life of the process. (Graphics drivers
// stay loaded through XvfbDisplay::KeepLibrariesLoaded and free what they allocate.)
extern "C" const char* __lsan_default_suppressions();

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
