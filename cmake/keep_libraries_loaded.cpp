// Linked into every program of the sanitizer build only. Libraries stay loaded until the process ends:
// the leak checker cannot look into a library that was unloaded, so memory that a library's globals
// still hold (Mesa's driver, unloaded when a window closes) would be reported as leaked, from an
// unnamed place.
extern "C" int dlclose(void*) {
    return 0;
}
