// Sanitizer builds of the client only. The X11 and GL drivers a real window
// loads are dlopen'ed, keep a few allocations until exit and are unloaded
// again when SDL quits, so the leak checker cannot name them and no
// suppression (see the SDL front end's) can match. Keeping every library
// loaded until the process ends lets the report name them.

#if defined(__SANITIZE_ADDRESS__)
extern "C" int dlclose(void* /*handle*/) {
    return 0;
}
#endif
